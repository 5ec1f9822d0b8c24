#pragma once
// What turns voices into sound. The audio service decides which voices are heard (the most important
// ones, up to channels()) and gives each a channel; the backend plays them there.
#include <string>
#include <vector>

#include "platform/audio/Voice.h"

namespace platform {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string name() const = 0;
    // How many voices can be heard at once right now (0 without a device).
    virtual int channels() const = 0;
    // `voice.channel` was just given to the voice: play it there from voice.position().
    virtual void Attach(Voice& voice) = 0;
    // The voice leaves its channel (stopped, ended or outranked); its position is written back.
    virtual void Detach(Voice& voice) = 0;
    // One frame of `seconds`: apply the audible voices' volume, pitch and loop, feed their streams, render
    // where the backend renders itself, then write back each voice's position and Finish() those that
    // ended. A backend that loses its device sets the voices' channel to -1; the service attaches them
    // again once channels() allows.
    virtual void Advance(const std::vector<Voice*>& audible, double seconds) = 0;
    // Tests: behave as if the output device had just been unplugged.
    virtual void SimulateDeviceLoss() {}
    // Completes what the backend writes (the --audio-out recording). False when any of it did not reach
    // its file (logged, naming the file).
    virtual bool Finish() { return true; }
};

}  // namespace platform
