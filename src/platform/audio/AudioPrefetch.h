#pragma once
// Sound files opened ahead of use on a worker thread, in the order listed: a scene's short clips are
// decoded whole when opened, which cost its first frame the time to decode every loop it starts.
// AudioClip::Open, on the main thread, takes a clip that is ready, waits for the one being decoded, and
// opens any other itself.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

class AudioPrefetch {
public:
    // Starts the worker; it first calls `list`, then opens each file. A prefetch still running is
    // stopped first.
    static void Start(std::function<std::vector<std::filesystem::path>()> list);
    // For AudioClip::Open: what opening the file with this key gave, waiting while it is being opened;
    // none when the worker does not have it.
    static std::optional<AudioClip::Decoded> Take(const std::string& key);
    // Drops what is still listed or not taken and waits for the worker to finish.
    static void Stop();
};

}  // namespace platform
