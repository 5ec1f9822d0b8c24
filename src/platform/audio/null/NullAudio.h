#pragma once
// The headless backend: no device, no channels. Every voice runs on silently, so a run without sound
// keeps the same timing (what plays, for how long, when it ends) as one with sound.
#include "platform/audio/AudioBackend.h"

namespace platform {

class NullAudio final : public AudioBackend {
public:
    std::string name() const override { return "null"; }
    int channels() const override { return 0; }
    void Attach(Voice&) override {}
    void Detach(Voice&) override {}
    void Advance(const std::vector<Voice*>&, double) override {}
};

}  // namespace platform
