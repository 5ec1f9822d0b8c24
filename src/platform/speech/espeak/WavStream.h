#pragma once
// Reads a WAV as it arrives through a pipe, a piece at a time: the header first, then the samples as
// soon as they come. espeak-ng writes its WAV to a pipe, so its header cannot know the length and says
// "as long as it goes"; the samples run to the end of the stream (or to the data size, when it is less).
// 16-bit PCM, any number of channels, mixed down to mono floats.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class WavStream {
public:
    // Takes the next `n` bytes and appends the samples they complete to `out`. False once the bytes are
    // not a WAV this reads (see error()); what follows is ignored.
    bool Feed(const uint8_t* data, size_t n, std::vector<float>& out);
    // The stream ended: false when it ended before its header was whole.
    bool End();
    bool headerRead() const { return state_ == State::Samples || state_ == State::Done; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    const std::string& error() const { return error_; }

private:
    enum class State { Riff, ChunkHeader, Format, Skip, Samples, Done, Failed };
    bool Fail(std::string why);
    State state_ = State::Riff;
    std::vector<uint8_t> pending_;  // bytes of a header or a frame not yet whole
    uint32_t chunkLeft_ = 0;        // bytes of the chunk being skipped, or of the data still to come
    int sampleRate_ = 0;
    int channels_ = 0;
    bool formatSeen_ = false;
    std::string error_;
};

}  // namespace platform
