#pragma once
// What turns a text into samples. The speech service decides what is said when (its queue, who is cut
// off, the voice each utterance plays on); a backend only synthesises one text at a time as asked.
//   espeak/  the espeak-ng program, run as a process of its own for each utterance (the reader's voice)
//   null/    tests: a tone per word, the same samples every run, without espeak-ng
#include <memory>
#include <string>
#include <vector>

namespace platform {

// How an utterance sounds. Speech::Check says whether a setting can be spoken.
struct SpeechVoice {
    std::string name = "en";  // a voice or language of espeak-ng: letters, digits, '-' and '_'
    std::string variant;      // a variant of it ("f3" makes en+f3), empty for the voice as it is
    float rate = 1;           // times the normal speed, kMinRate..kMaxRate
    int pitch = 50;           // kMinPitch..kMaxPitch, 50 the voice's own
    float volume = 1;         // 0..1, under the Speech group's gain

    static constexpr float kMinRate = 0.5f;
    static constexpr float kMaxRate = 2.5f;
    static constexpr int kMinPitch = 0;
    static constexpr int kMaxPitch = 99;
};

// One text being synthesised. Mono samples, in order, at sampleRate().
class Synthesis {
public:
    virtual ~Synthesis() = default;
    // Appends the samples that have arrived to `out`. With `wait`, returns only once the synthesis has
    // ended, whether whole or failed (a lockstep run starts the utterance with all of it).
    virtual void Poll(std::vector<float>& out, bool wait) = 0;
    // 0 until the first samples say it.
    virtual int sampleRate() const = 0;
    // No more samples will come.
    virtual bool done() const = 0;
    // Why it failed (a line for the log); empty while it goes well.
    virtual const std::string& error() const = 0;
    // Ends it at once, dropping what has not been taken; any process it ran is gone when this returns.
    virtual void Cancel() = 0;
    // The process synthesising it, 0 for none (tests check that a cancelled one is gone).
    virtual int processId() const { return 0; }
};

class SpeechBackend {
public:
    virtual ~SpeechBackend() = default;
    virtual std::string name() const = 0;
    // Whether it can speak at all; when not, `why` is one line a reader can act on.
    virtual bool Available(std::string& why) const = 0;
    // Starts synthesising `text` (UTF-8) with a voice Speech::Check has accepted. Null with `error` set
    // when it cannot start.
    virtual std::unique_ptr<Synthesis> Start(const std::string& text, const SpeechVoice& voice, std::string& error) = 0;
};

}  // namespace platform
