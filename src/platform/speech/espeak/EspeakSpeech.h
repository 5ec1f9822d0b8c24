#pragma once
// The reader's voice: the espeak-ng program (GPL-3.0-or-later), run as a process of its own for each
// utterance and never linked. Its command line holds only fixed options and numbers we checked (voice,
// variant, speed, pitch, --stdout); the text goes through its standard input; the WAV it writes to its
// standard output is read as it comes, without waiting for the whole.
#include <string>
#include <vector>

#include "platform/speech/SpeechBackend.h"

namespace platform {

class EspeakSpeech final : public SpeechBackend {
public:
    // espeak-ng's normal speed, in words per minute: a rate of 1.
    static constexpr int kBaseWordsPerMinute = 175;
    // A synthesis that has not ended after this long is cut off (a lockstep run waits for it).
    static constexpr double kMaxSeconds = 30;

    // Finds espeak-ng once, in the folders of `searchPath` (PATH when null).
    explicit EspeakSpeech(const char* searchPath = nullptr);
    std::string name() const override { return "espeak-ng"; }
    bool Available(std::string& why) const override;
    std::unique_ptr<Synthesis> Start(const std::string& text, const SpeechVoice& voice, std::string& error) override;
    const std::string& program() const { return program_; }

    // The arguments an utterance runs with. Never -m (SSML) nor anything of the text.
    static std::vector<std::string> Arguments(const SpeechVoice& voice);
    // The bytes written to its standard input for `text`: the text, with a space between any two '['
    // in a row, since espeak-ng reads "[[...]]" as phoneme codes whatever its options say.
    static std::string InputText(const std::string& text);

private:
    std::string program_;
};

}  // namespace platform
