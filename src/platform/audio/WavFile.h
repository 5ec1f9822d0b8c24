#pragma once
// The recording of a run (--audio-out): 32-bit float WAV, written through a file whose every write is
// checked, so that a full disk ends the recording with an error naming the file instead of a short WAV
// that looks whole.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class WavFile {
public:
    WavFile();
    ~WavFile();
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    // False with `error` when the file cannot be created or its header written; `created` tells which.
    bool Open(const std::string& path, int sampleRate, int channels, std::string& error, bool& created);
    // Appends interleaved frames. False from the first failed write on (see error()); what follows is
    // dropped.
    bool Write(const float* interleaved, int64_t frames);
    // Completes the header and closes the file: false when any of the recording did not reach it.
    bool Close();
    bool isOpen() const;
    bool ok() const;
    // "PATH: what went wrong", for the first failure.
    const std::string& error() const;

    struct State;  // the file and libsndfile's handle on it

private:
    std::unique_ptr<State> s_;
};

}  // namespace platform
