/*
 * Moves a voice between stopped, scheduled and playing, and keeps its place in clip frames. Play
 * begins at once or records a start time on the unscaled clock, leaving Begin to be called later.
 */
#include "platform/audio/Voice.h"

#include <cmath>

#include "platform/base/Time.h"

namespace platform {
namespace {
uint64_t nextOrder = 1;
}

void Voice::Play(double delaySeconds) {
    if (!std::isfinite(delaySeconds) || delaySeconds < 0) delaySeconds = 0;
    order_ = nextOrder++;
    // A voice that already has a channel is flagged, so the service can tell a replay from a sound
    // going on.
    restarted = channel >= 0;
    if (delaySeconds > 0) {
        state_ = State::Scheduled;
        startTime_ = Time::unscaledTime + delaySeconds;
        position_ = static_cast<double>(startFrame);
    } else {
        startTime_ = Time::unscaledTime;
        Begin();
    }
}

void Voice::Stop() { state_ = State::Stopped; }

void Voice::Begin() {
    state_ = State::Playing;
    const int64_t frames = clip ? clip->frames() : 0;
    // Kept inside the clip: with 1000 frames, a start of 1500 becomes 999 and a negative one 0.
    position_ = static_cast<double>(startFrame < 0 ? 0 : (startFrame >= frames ? (frames > 0 ? frames - 1 : 0) : startFrame));
    if (!clip) state_ = State::Stopped;
}

void Voice::AdvanceSilently(double seconds) {
    if (state_ != State::Playing || !clip) return;
    const double frames = static_cast<double>(clip->frames());
    // Half a second at 48000 Hz and pitch 2 is 48000 frames; a looping clip of 40000 started at 0
    // then stands at 8000.
    position_ += seconds * clip->sampleRate() * pitch;
    if (position_ < frames) return;
    if (!clip->complete()) {
        // Caught up with a clip still being made: it waits there for more, as a heard one does.
        position_ = frames;
        return;
    }
    if (loop && frames > 0)
        position_ = std::fmod(position_, frames);
    else
        state_ = State::Stopped;
}

}  // namespace platform
