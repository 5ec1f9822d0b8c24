/*
 * Turns WAV bytes, cut at arbitrary points, into mono floats with a state machine that keeps its
 * place between calls. Feed loops over its input: the opening header leads to the chunk headers,
 * and each of those leads to the format, the samples or a chunk to skip. pending_ carries a
 * partial header or frame into the next call, and chunkLeft_ counts what the current chunk still
 * has to deliver. A failure is final, so Feed and End both return false from then on. End belongs
 * after the last Feed, since only the end of the stream tells a short header from a slow one.
 */
#include "platform/speech/espeak/WavStream.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// The top byte is widened before its shift: as a plain int, a value of 0x80 or more would run into
// the sign bit.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

constexpr uint16_t kPcm = 1;
constexpr uint16_t kExtensible = 0xFFFE;

}  // namespace

// Returns false so that a caller can fail and return in one statement. `why` finishes the sentence
// begun here, so it must read as a clause.
bool WavStream::Fail(std::string why) {
    state_ = State::Failed;
    error_ = "expected a 16-bit PCM WAV, but " + why;
    return false;
}

bool WavStream::Feed(const uint8_t* data, size_t n, std::vector<float>& out) {
    if (state_ == State::Failed) return false;
    size_t at = 0;
    // Takes `want` bytes into pending_; true once it holds them all.
    const auto gather = [&](size_t want) {
        // The inner min keeps the unsigned subtraction from wrapping. With 12 wanted, 5 held and
        // 20 given, it takes 7 and leaves 13 for the next state.
        const size_t take = std::min(want - std::min(want, pending_.size()), n - at);
        pending_.insert(pending_.end(), data + at, data + at + take);
        at += take;
        return pending_.size() >= want;
    };
    while (at < n) {
        switch (state_) {
            case State::Riff:
                // Running out of input is no error: the part stays in pending_ and this state
                // resumes with the next call.
                if (!gather(12)) return true;
                if (std::memcmp(pending_.data(), "RIFF", 4) != 0 || std::memcmp(pending_.data() + 8, "WAVE", 4) != 0)
                    return Fail("the stream does not start as one");
                pending_.clear();
                state_ = State::ChunkHeader;
                break;
            case State::ChunkHeader: {
                if (!gather(8)) return true;
                const bool format = std::memcmp(pending_.data(), "fmt ", 4) == 0;
                const bool samples = std::memcmp(pending_.data(), "data", 4) == 0;
                chunkLeft_ = Le32(pending_.data() + 4);
                pending_.clear();
                if (format) {
                    // Format reads the first 16 bytes, so fewer cannot do; the upper limit bounds
                    // what gather collects.
                    if (chunkLeft_ < 16 || chunkLeft_ > 64) return Fail("its format chunk has " + std::to_string(chunkLeft_) + " bytes");
                    state_ = State::Format;
                } else if (samples) {
                    if (!formatSeen_) return Fail("its samples come before their format");
                    state_ = chunkLeft_ > 0 ? State::Samples : State::Done;
                } else {
                    chunkLeft_ += chunkLeft_ & 1u;  // chunks are padded to an even length
                    state_ = State::Skip;
                }
                break;
            }
            case State::Format: {
                if (!gather(chunkLeft_)) return true;
                const uint8_t* f = pending_.data();
                const uint16_t tag = Le16(f);
                const int channels = Le16(f + 2);
                const uint32_t rate = Le32(f + 4);
                const int bits = Le16(f + 14);
                if ((tag != kPcm && tag != kExtensible) || bits != 16)
                    return Fail("it holds format " + std::to_string(tag) + " at " + std::to_string(bits) + " bits");
                // Checked before anything is stored: at least one channel keeps frameBytes, a
                // divisor in Samples, above zero, and the rate limit makes the cast to int fit.
                if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000)
                    return Fail("it says " + std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz");
                channels_ = channels;
                sampleRate_ = static_cast<int>(rate);
                formatSeen_ = true;
                // The pad byte is not part of the chunk's size: after 17 bytes one is left to
                // skip, after 16 or 18 the next header follows at once.
                const bool odd = chunkLeft_ & 1u;
                pending_.clear();
                chunkLeft_ = odd ? 1 : 0;
                state_ = chunkLeft_ ? State::Skip : State::ChunkHeader;
                break;
            }
            case State::Skip: {
                const size_t take = std::min<size_t>(chunkLeft_, n - at);
                at += take;
                chunkLeft_ -= static_cast<uint32_t>(take);
                if (chunkLeft_ == 0) state_ = State::ChunkHeader;
                break;
            }
            case State::Samples: {
                const size_t frameBytes = static_cast<size_t>(channels_) * 2;
                size_t take = std::min<size_t>(chunkLeft_, n - at);
                // A frame split between two reads is finished first.
                if (!pending_.empty()) {
                    const size_t need = std::min(frameBytes - pending_.size(), take);
                    pending_.insert(pending_.end(), data + at, data + at + need);
                    at += need;
                    take -= need;
                    chunkLeft_ -= static_cast<uint32_t>(need);
                    if (pending_.size() < frameBytes) break;
                }
                const auto frame = [&](const uint8_t* p) {
                    // The channels are averaged, which keeps the result within -1 to 1: stereo
                    // samples of 16384 and 0 give 16384 / 65536 = 0.25.
                    int sum = 0;
                    for (int c = 0; c < channels_; ++c) sum += static_cast<int16_t>(Le16(p + 2 * c));
                    out.push_back(static_cast<float>(sum) / (32768.0f * channels_));
                };
                if (!pending_.empty()) {
                    frame(pending_.data());
                    pending_.clear();
                }
                // Rounds down to whole frames: 10 bytes of stereo give two frames of 4, and the
                // last 2 bytes wait in pending_.
                const size_t whole = take / frameBytes * frameBytes;
                for (size_t i = 0; i < whole; i += frameBytes) frame(data + at + i);
                pending_.assign(data + at + whole, data + at + take);
                at += take;
                chunkLeft_ -= static_cast<uint32_t>(take);
                if (chunkLeft_ == 0) state_ = State::Done;
                break;
            }
            case State::Done:
                return true;  // what follows the samples (a trailing chunk) is not sound
            case State::Failed:
                return false;
        }
    }
    return true;
}

// An end amid the samples is accepted, and a partial frame is dropped.
bool WavStream::End() {
    if (state_ == State::Failed) return false;
    if (!headerRead()) return Fail("the stream ended before its header was whole");
    state_ = State::Done;
    return true;
}

}  // namespace platform
