#pragma once
// Image files decoded ahead of use on one worker thread, in the order listed, so that the first frame
// does not wait for files that could be read while the window and GL were starting. Only decoding runs
// there (ImageDecoder, at the engine's largest side): Texture::Load, on the main thread, takes a file
// that is ready, waits for the one being decoded, and decodes any other itself (taking it off the list).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/ImageDecoder.h"

namespace platform {

class ImagePrefetch {
public:
    // Starts the worker; it first calls `list` (so the listing may read files too), then decodes each
    // file. A prefetch still running is stopped first.
    static void Start(std::function<std::vector<std::filesystem::path>()> list);
    // The decoded image of the file with this key (ImageDecoder::FileKey), waiting while it is being
    // decoded; none when the worker does not have it (not listed, not reached yet, or it did not decode).
    static std::optional<DecodedImage> Take(const std::string& key);
    // Waits until the worker has decoded all it will; what it decoded stays to be taken.
    static void WaitUntilRead();
    // Drops what is still listed or not taken and waits for the worker to finish.
    static void Stop();
};

}  // namespace platform
