#pragma once
// Voices on OpenAL Soft. One AL source per channel; resident clips play from one shared AL buffer per
// clip, long clips through a small ring of buffers fed every frame. Two ways out:
//   OpenDevice    the default output device. When it goes away (headphones unplugged) the voices keep
//                 their places, the device is reopened on the new default (ALC_SOFT_reopen_device where
//                 the library has it, else closed and opened afresh) and they play on from there. No
//                 device at all is silence, a log line and a retry every few seconds.
//   OpenLoopback  OpenAL Soft's loopback device, rendered by hand once a frame: exactly the frame's
//                 time at the output rate, written to a 32-bit float WAV file.
#include <memory>
#include <string>

#include "platform/audio/Audio.h"

namespace platform {

class OpenAlAudio {
public:
    static std::unique_ptr<AudioBackend> OpenDevice(const AudioConfig& config);
    // Null with `error` set when the loopback device or the WAV file cannot be opened; `fileCreated` then
    // tells a file that was made but refused its header (a full disk) from one that could not be made.
    static std::unique_ptr<AudioBackend> OpenLoopback(const AudioConfig& config, std::string& error,
                                                      bool& fileCreated);
};

}  // namespace platform
