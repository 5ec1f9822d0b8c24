#include "platform/audio/AudioPrefetch.h"

#include "platform/system/FilePrefetch.h"

namespace platform {
namespace {

// Decoded samples held ahead of use at most (a resident clip is at most a megabyte).
constexpr size_t kBudgetBytes = 16u << 20;

FilePrefetch<AudioClip::Decoded>& TheWorker() {
    static FilePrefetch<AudioClip::Decoded> w;
    return w;
}

}  // namespace

void AudioPrefetch::Start(std::function<std::vector<std::filesystem::path>()> list) {
    TheWorker().Start({
        std::move(list),
        &AudioClip::FileKey,
        [](const std::string& key) { return AudioClip::Decode(key); },
        [](const AudioClip::Decoded& d) { return d.clip ? d.clip->samples().size() * sizeof(float) : 0; },
        kBudgetBytes,
    });
}

std::optional<AudioClip::Decoded> AudioPrefetch::Take(const std::string& key) { return TheWorker().Take(key); }

void AudioPrefetch::Stop() { TheWorker().Stop(); }

}  // namespace platform
