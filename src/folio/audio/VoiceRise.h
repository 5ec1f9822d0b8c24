#pragma once
// How a new voice of an audio track or an instrument comes up to its aim, as the state that starts it
// says (InstrumentState::attack). Without an attack the voice starts just above silence and its owner's
// fade brings it up, which leaves a short effect well below its level for most of its length; with one it
// rises in a straight line from silence to the aim over that many seconds of comic time (0: at the aim
// from its first sample), and the owner's fade follows the states from there.
#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/FrameDemand.h"

namespace Inkwell::Folio {

class VoiceRise {
public:
    // A voice was started by a state with this attack (below 0 or not a number: none).
    void Start(float attack) {
        length_ = std::isfinite(attack) && attack >= 0 ? attack : -1;
        elapsed_ = 0;
    }
    // The voice stops rising (its state fell silent: the owner's fade takes it down).
    void Cancel() { length_ = -1; }
    bool rising() const { return length_ >= 0; }
    // One frame of the rise: the volume heard over the frame's `dt` seconds is where the line stands at
    // their end, so an attack of 0 (or shorter than the frame) is the aim at once.
    void Step(platform::AudioSource& voice, float aim, float dt) {
        elapsed_ += std::max(0.0f, dt);
        const float reached = length_ > 0 ? std::min(1.0f, elapsed_ / length_) : 1.0f;
        voice.SetVolume(aim * reached);
        if (reached >= 1.0f)
            length_ = -1;
        else
            platform::FrameDemand::KeepRunning();
    }

private:
    float length_ = -1;
    float elapsed_ = 0;
};

}  // namespace Inkwell::Folio
