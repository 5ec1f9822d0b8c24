#pragma once
// The audio service: every voice of the program, mixed by one backend.
//   openal/  OpenAL Soft: the default output device in a window run (reopened on the new default when the
//            device goes away), or its loopback device rendering into a WAV file in lockstep with the
//            frames (--audio-out)
//   null/    headless runs without --audio-out: silent, with the same voice timing
// Everything runs on the main thread: the service is advanced once a frame, after the frame's logic,
// and decides there which voices are heard. With more playing voices than channels the most important
// (lowest priority number, then loudest, then oldest) are heard and the rest run on silently.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/Voice.h"

namespace platform {

struct AudioConfig {
    enum class Output { Null, Device, Loopback };
    Output output = Output::Null;
    std::string wavFile;     // Loopback: where the mix is written (32-bit float WAV); may be empty with a sink
    // Loopback: also handed each rendered block of the mix (interleaved stereo floats), in order; false
    // from it stops the handing (a video encoder that went away).
    std::function<bool(const float* interleaved, int64_t frames)> sink;
    int sampleRate = 44100;  // Loopback output rate
    int maxChannels = 32;    // voices heard at once
    std::string device;      // Device: an output device by name; empty for the system's default
};

class Audio {
public:
    // Replaces the backend. False only when a requested WAV file cannot be written (`wavCreated`, when
    // given, then says whether the file was made and refused the writes, or could not be made); a missing
    // device is silence and a log line, never a failure.
    static bool Open(const AudioConfig& config, bool* wavCreated = nullptr);
    // Back to the null backend (and the WAV file, if any, finished). Voices stay. False when the WAV file
    // could not be written whole (logged, naming the file).
    static bool Close();
    static std::string backendName();
    static int channels();

    static Voice* CreateVoice();
    static void DestroyVoice(Voice* voice);
    // A voice that frees itself once it has played `clip` through.
    static Voice* PlayOneShot(std::shared_ptr<AudioClip> clip, float volume, int priority, std::string label);
    static const std::vector<std::unique_ptr<Voice>>& voices();

    // Once a frame, after the frame's logic: starts due delayed voices, hands out channels, lets the
    // backend play `seconds` of sound and moves silent voices on.
    static void Update(double seconds);

    // The running scene's sound level, 0 silent to 1 full, as its full-screen fade sets it: the voices of
    // the scene's objects fade with the picture. It holds while `setter` lives; without one the level is 1.
    static void SetSceneLevel(const Tracked& setter, float level);
    static float sceneLevel();
    // Where the gains of the mix groups come from (the reader's volume settings); asked once a frame.
    // Without it, or for MixGroup::None, the gain is 1.
    static void SetGroupGains(std::function<float(MixGroup)> gains);
    static float groupGain(MixGroup group);
    // Holds a group down to `level` (1 lets it go again), moving there in a straight line over
    // `rampSeconds` of the frames' time (0: at once). The gain a voice of the group is heard at is its
    // group's gain times this.
    static void Duck(MixGroup group, float level, double rampSeconds);
    static float duck(MixGroup group);

    // A volume as voices take it: NaN and negative give 0, above 1 gives 1.
    static float SanitizeVolume(float volume);
    static float SanitizePitch(float pitch);

    // Tests: the backend in use, one of their own, and a simulated unplugging of the device.
    static AudioBackend& backend();
    static void UseBackend(std::unique_ptr<AudioBackend> backend);
    static void SimulateDeviceLoss();
    // Every voice freed, the scene level and the ducks back to 1 and the null backend back (tests). The
    // group gains stay.
    static void Reset();
};

}  // namespace platform
