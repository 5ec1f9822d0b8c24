/*
 * Makes an utterance by arithmetic alone, with no process or device behind it. Start computes all
 * the samples at once, and the synthesis it returns only copies them out slice by slice. Its
 * position at_ is the sole thing that changes: finishing and cancelling both mean that it stands
 * at the end.
 */
#include "platform/speech/null/NullSpeech.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

class NullSynthesis final : public Synthesis {
public:
    NullSynthesis(std::vector<float> samples, size_t piece) : samples_(std::move(samples)), piece_(piece) {}
    void Poll(std::vector<float>& out, bool wait) override {
        // With a piece of 100 and 250 samples, polls give 100, 100 and 50. Past the end n is 0, so
        // further polls add nothing.
        const size_t n = wait || piece_ == 0 ? samples_.size() - at_ : std::min(piece_, samples_.size() - at_);
        out.insert(out.end(), samples_.begin() + static_cast<long>(at_), samples_.begin() + static_cast<long>(at_ + n));
        at_ += n;
    }
    int sampleRate() const override { return NullSpeech::kSampleRate; }
    bool done() const override { return at_ >= samples_.size(); }
    const std::string& error() const override { return error_; }
    void Cancel() override { at_ = samples_.size(); }

private:
    std::vector<float> samples_;
    size_t piece_;
    size_t at_ = 0;
    std::string error_;
};

}  // namespace

std::vector<float> NullSpeech::Samples(const std::string& text, const SpeechVoice& voice) {
    // The lower bound keeps the divisor in `seconds` away from zero.
    const double rate = std::clamp(static_cast<double>(voice.rate), 0.1, 10.0);
    const double hz = 150.0 + 3.0 * voice.pitch;
    const auto seconds = [&](double s) { return static_cast<size_t>(std::lround(s / rate * kSampleRate)); };
    const size_t gap = seconds(0.06), fade = static_cast<size_t>(0.005 * kSampleRate);
    std::vector<float> out;
    size_t letters = 0;
    const auto word = [&] {
        if (letters == 0) return;
        // Four letters at rate 1 last 0.2 s, or 4410 samples; at rate 2, half of that.
        const size_t n = seconds(0.08 + 0.03 * static_cast<double>(letters));
        if (!out.empty()) out.insert(out.end(), gap, 0.0f);
        for (size_t i = 0; i < n; ++i) {
            // Ramps up and down over 110 samples, so that a tone starts and ends at zero without a
            // click.
            const double edge = std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(n - 1 - i) / fade});
            out.push_back(static_cast<float>(0.4 * edge * std::sin(6.283185307179586 * hz * i / kSampleRate)));
        }
        letters = 0;
    };
    for (unsigned char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            word();
        else if ((c & 0xC0) != 0x80)  // a letter of UTF-8 counts once, whatever its length
            ++letters;
    }
    // The last word has no space after it to end it. A text of spaces alone leaves `out` empty.
    word();
    return out;
}

std::unique_ptr<Synthesis> NullSpeech::Start(const std::string& text, const SpeechVoice& voice, std::string&) {
    return std::make_unique<NullSynthesis>(Samples(text, voice), piece_);
}

}  // namespace platform
