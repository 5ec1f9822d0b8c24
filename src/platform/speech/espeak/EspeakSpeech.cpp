#include "platform/speech/espeak/EspeakSpeech.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/speech/espeak/ChildProcess.h"
#include "platform/speech/espeak/WavStream.h"

namespace platform {
namespace {

constexpr size_t kReadBytes = 1 << 16;
// What one pass over the pipes reads at most: seconds of speech, more than any frame needs.
constexpr size_t kReadBytesPerPass = 4 * kReadBytes;
constexpr size_t kMaxErrorBytes = 2048;

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class EspeakSynthesis final : public Synthesis {
public:
    EspeakSynthesis(std::string text) : text_(std::move(text)), deadline_(Now() + EspeakSpeech::kMaxSeconds) {}

    bool Start(const std::string& program, const std::vector<std::string>& args, std::string& error) {
        if (!process_.Start(program, args, error)) return false;
        if (text_.empty()) process_.CloseIn();
        return true;
    }

    void Poll(std::vector<float>& out, bool wait) override {
        while (!done_) {
            Pump(out);
            if (done_ || !wait) return;
            if (Now() > deadline_) {
                Fail("espeak-ng did not finish within " + std::to_string(static_cast<int>(EspeakSpeech::kMaxSeconds)) +
                     " s; cut off");
                return;
            }
            // Nothing more right now: sleep until a pipe has something (or a short while, to check the clock).
            pollfd fds[3];
            nfds_t n = 0;
            if (process_.in() >= 0) fds[n++] = {process_.in(), POLLOUT, 0};
            if (process_.out() >= 0) fds[n++] = {process_.out(), POLLIN, 0};
            if (process_.err() >= 0) fds[n++] = {process_.err(), POLLIN, 0};
            if (n > 0) ::poll(fds, n, 100);
        }
    }

    int sampleRate() const override { return wav_.headerRead() ? wav_.sampleRate() : 0; }
    bool done() const override { return done_; }
    const std::string& error() const override { return error_; }
    void Cancel() override {
        process_.Kill();
        done_ = true;
    }
    int processId() const override { return process_.running() ? process_.pid() : 0; }

private:
    // One pass over the pipes without waiting: the text out, the WAV and any complaint in.
    void Pump(std::vector<float>& out) {
        if (process_.in() >= 0) {
            while (written_ < text_.size()) {
                const ssize_t n = process_.WriteIn(text_.data() + written_, text_.size() - written_);
                const int e = errno;  // before anything else can change it
                if (n > 0) {
                    written_ += static_cast<size_t>(n);
                } else if (n < 0 && e == EINTR) {
                    continue;
                } else {
                    if (n < 0 && e != EAGAIN) written_ = text_.size();  // it stopped reading: it ends too
                    break;
                }
            }
            // Its end of input is what tells it to speak the last sentence.
            if (written_ >= text_.size()) process_.CloseIn();
        }
        buffer_.resize(kReadBytes);
        // At most so much in one pass: a pass is part of a frame, and a slow build that decodes slower than
        // espeak-ng writes would otherwise stay here until the whole text is synthesised.
        size_t readThisPass = 0;
        while (process_.out() >= 0 && readThisPass < kReadBytesPerPass) {
            const ssize_t n = ::read(process_.out(), buffer_.data(), buffer_.size());
            const int e = errno;
            if (n > 0) {
                readThisPass += static_cast<size_t>(n);
                sawOutput_ = true;
                if (!wav_.Feed(buffer_.data(), static_cast<size_t>(n), out)) {
                    Fail("espeak-ng wrote no WAV we can read: " + wav_.error());
                    return;
                }
            } else if (n == 0) {
                process_.CloseOut();
            } else if (e != EINTR) {
                if (e != EAGAIN) process_.CloseOut();
                break;
            }
        }
        while (process_.err() >= 0) {
            const ssize_t n = ::read(process_.err(), buffer_.data(), buffer_.size());
            const int e = errno;
            if (n > 0) {
                complaint_.append(reinterpret_cast<const char*>(buffer_.data()),
                                  std::min(static_cast<size_t>(n), kMaxErrorBytes - std::min(kMaxErrorBytes, complaint_.size())));
            } else if (n == 0) {
                process_.CloseErr();
            } else if (e != EINTR) {
                if (e != EAGAIN) process_.CloseErr();
                break;
            }
        }
        if (process_.out() >= 0 || process_.err() >= 0) return;
        // Both its outputs are closed: it is ending, or has.
        const int status = process_.Wait();
        done_ = true;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            const std::string said = complaint_.substr(0, complaint_.find('\n'));
            Fail(!said.empty() ? "espeak-ng: " + said
                 : WIFSIGNALED(status) ? "espeak-ng ended by signal " + std::to_string(WTERMSIG(status))
                                       : "espeak-ng exited with status " + std::to_string(WEXITSTATUS(status)));
            return;
        }
        // A text with nothing to say (punctuation alone) gives no WAV at all: an empty utterance.
        if (sawOutput_ && !wav_.End()) Fail("espeak-ng's WAV ends early: " + wav_.error());
    }

    void Fail(std::string why) {
        error_ = std::move(why);
        process_.Kill();
        done_ = true;
    }

    std::string text_;
    size_t written_ = 0;
    double deadline_;
    ChildProcess process_;
    WavStream wav_;
    std::vector<uint8_t> buffer_;
    std::string complaint_;
    bool sawOutput_ = false;
    bool done_ = false;
    std::string error_;
};

}  // namespace

EspeakSpeech::EspeakSpeech(const char* searchPath) {
    const char* path = searchPath ? searchPath : std::getenv("PATH");
    program_ = FindProgram("espeak-ng", path ? path : "");
}

bool EspeakSpeech::Available(std::string& why) const {
    if (!program_.empty()) return true;
    why = "espeak-ng is not installed (not found on PATH); install the espeak-ng package to hear the reading";
    return false;
}

std::vector<std::string> EspeakSpeech::Arguments(const SpeechVoice& voice) {
    const int wordsPerMinute = static_cast<int>(std::lround(kBaseWordsPerMinute * voice.rate));
    return {
        "-v", voice.variant.empty() ? voice.name : voice.name + "+" + voice.variant,
        "-s", std::to_string(wordsPerMinute),
        "-p", std::to_string(voice.pitch),
        "-b", "1",  // the text is UTF-8
        "-z",       // no pause after the last sentence: the queue sets the gaps
        "--stdout",
    };
}

std::string EspeakSpeech::InputText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '[' && i > 0 && text[i - 1] == '[') out += ' ';
        out += text[i];
    }
    return out;
}

std::unique_ptr<Synthesis> EspeakSpeech::Start(const std::string& text, const SpeechVoice& voice, std::string& error) {
    std::string why;
    if (!Available(why)) {
        error = why;
        return nullptr;
    }
    auto synthesis = std::make_unique<EspeakSynthesis>(InputText(text));
    if (!synthesis->Start(program_, Arguments(voice), error)) return nullptr;
    return synthesis;
}

}  // namespace platform
