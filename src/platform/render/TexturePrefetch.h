#pragma once
// Image files decoded ahead of use on one worker thread, in the order listed, so that the first frame
// does not wait for files that could be read while the window and GL were starting. Only decoding runs
// there: Texture::Load, on the main thread, takes a file that is ready, waits for the one being decoded,
// and decodes any other itself (taking it off the list).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Texture;

class TexturePrefetch {
public:
    // Starts the worker; it first calls `list` (so the listing may read files too), then decodes each
    // file. A prefetch still running is stopped first.
    static void Start(std::function<std::vector<std::filesystem::path>()> list);
    // For Texture::Load: the decoded texture of the file with this key, waiting while it is being decoded;
    // null when the worker does not have it (not listed, not reached yet, or unreadable).
    static std::shared_ptr<Texture> Take(const std::string& key);
    // Drops what is still listed and waits for the worker to finish.
    static void Stop();
};

}  // namespace platform
