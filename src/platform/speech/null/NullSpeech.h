#pragma once
// Speech without espeak-ng, for tests: each word a short tone, longer for longer words and quicker at a
// higher rate, higher at a higher pitch, the same samples every run. `piece` hands the samples out that
// many at a time per poll (0: all at once), the way a process's output arrives over several frames.
#include "platform/speech/SpeechBackend.h"

namespace platform {

class NullSpeech final : public SpeechBackend {
public:
    static constexpr int kSampleRate = 22050;

    explicit NullSpeech(size_t piece = 0) : piece_(piece) {}
    std::string name() const override { return "null"; }
    bool Available(std::string&) const override { return true; }
    std::unique_ptr<Synthesis> Start(const std::string& text, const SpeechVoice& voice, std::string& error) override;

    // The whole of what `text` sounds like.
    static std::vector<float> Samples(const std::string& text, const SpeechVoice& voice);

private:
    size_t piece_;
};

}  // namespace platform
