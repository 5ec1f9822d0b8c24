#pragma once
// One sound being played: what it plays and how, and where it is. The audio service owns every voice;
// a backend makes the most important ones audible and the rest run on silently ("virtual"), keeping
// their place so they can be heard again when a channel frees up.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"

namespace platform {

class Object;

// Which of the reader's volume settings a voice answers to, besides its own volume (Audio::SetGroupGains).
// Speech is the reader's voice (platform/speech): the music gives way to it while it speaks (Audio::Duck).
enum class MixGroup { None, Effects, Music, Speech };

class Voice : public Tracked {
public:
    enum class State { Stopped, Scheduled, Playing };

    std::shared_ptr<AudioClip> clip;
    float volume = 1;    // 0..1
    float pitch = 1;     // playback speed factor, kMinPitch..kMaxPitch
    bool loop = false;
    int priority = 128;  // 0 is the most important
    std::string label;   // for traces: who plays it
    MixGroup group = MixGroup::None;
    // The object that plays it: a voice of the running scene fades with the scene (Audio::SetSceneLevel),
    // one of an object that outlives scene changes does not. No owner counts as the running scene's.
    Ref<Object> owner;
    // False for a voice that is heard through the scene's fade (the spoken reading goes on while a page
    // fades out).
    bool followsScene = true;

    static constexpr float kMinPitch = 1.0f / 16;
    static constexpr float kMaxPitch = 16.0f;

    State state() const { return state_; }
    // Playing or waiting for its delayed start.
    bool playing() const { return state_ != State::Stopped; }
    // Frames into the clip (fractional while pitched).
    double position() const { return position_; }
    // Where the next Play starts.
    int64_t startFrame = 0;

    // Starts from startFrame once the unscaled clock passes now + delay.
    void Play(double delaySeconds = 0);
    void Stop();

    // For the service and the backends.
    double startTime() const { return startTime_; }
    uint64_t order() const { return order_; }
    int channel = -1;        // the backend channel that makes it audible; -1 while virtual
    bool restarted = false;  // played again while heard: the service moves it to a fresh channel
    bool oneShot = false;    // freed by the service once it stops
    // What is heard: volume x its group's gain x the scene's level where it follows the scene (set by the
    // service every frame; the backends play this).
    float mixGain = 1;
    void SetPosition(double frames) { position_ = frames; }
    void Begin();            // Scheduled -> Playing at startFrame
    void Finish() { state_ = State::Stopped; }
    // Moves a virtual voice on by `seconds` of playback; stops it at the end unless it loops.
    void AdvanceSilently(double seconds);

private:
    State state_ = State::Stopped;
    double startTime_ = 0;
    double position_ = 0;
    uint64_t order_ = 0;
};

}  // namespace platform
