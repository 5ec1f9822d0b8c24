#include "platform/audio/WavFile.h"

#include <sndfile.h>

#include "platform/system/OutputFile.h"

namespace platform {

struct WavFile::State {
    OutputFile out;
    SNDFILE* sound = nullptr;
    int channels = 2;
    std::string error;
};

namespace {

OutputFile& Out(void* user) { return static_cast<WavFile::State*>(user)->out; }

// libsndfile writes through these instead of its own file, whose failures it does not always hand back
// (the header it rewrites on closing, for one).
SF_VIRTUAL_IO VirtualIo() {
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* user) -> sf_count_t { return Out(user).Length(); };
    io.seek = [](sf_count_t offset, int whence, void* user) -> sf_count_t {
        OutputFile& out = Out(user);
        if (!out.Seek(offset, whence)) return -1;
        return out.Tell();
    };
    io.read = [](void*, sf_count_t, void*) -> sf_count_t { return 0; };
    io.write = [](const void* ptr, sf_count_t count, void* user) -> sf_count_t {
        return Out(user).Write({static_cast<const char*>(ptr), static_cast<size_t>(count)}) ? count : 0;
    };
    io.tell = [](void* user) -> sf_count_t { return Out(user).Tell(); };
    return io;
}

}  // namespace

WavFile::WavFile() : s_(std::make_unique<State>()) {}
WavFile::~WavFile() { Close(); }

bool WavFile::isOpen() const { return s_->sound != nullptr; }
bool WavFile::ok() const { return s_->error.empty() && s_->out.ok(); }
const std::string& WavFile::error() const { return s_->error.empty() ? s_->out.error() : s_->error; }

bool WavFile::Open(const std::string& path, int sampleRate, int channels, std::string& error, bool& created) {
    Close();
    s_->error.clear();
    created = s_->out.Open(path);
    if (!created) {
        error = s_->out.error();
        return false;
    }
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    static SF_VIRTUAL_IO io = VirtualIo();
    s_->sound = sf_open_virtual(&io, SFM_WRITE, &info, s_.get());
    if (!s_->sound || !s_->out.ok()) {
        error = !s_->out.ok() ? s_->out.error() : path + ": " + sf_strerror(nullptr);
        if (s_->sound) sf_close(s_->sound);
        s_->sound = nullptr;
        s_->out.Close();
        return false;
    }
    // The peak chunk carries the time of writing: without it the same run writes the same bytes.
    sf_command(s_->sound, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    s_->channels = channels;
    return true;
}

bool WavFile::Write(const float* interleaved, int64_t frames) {
    if (!s_->sound || !ok()) return false;
    if (frames <= 0) return true;
    if (sf_writef_float(s_->sound, interleaved, frames) != frames && s_->out.ok())
        s_->error = s_->out.path() + ": " + sf_strerror(s_->sound);
    return ok();
}

bool WavFile::Close() {
    if (!s_->sound) return ok();
    // Closing rewrites the header with the length: it is written, and checked, like the samples.
    if (sf_close(s_->sound) != 0 && ok()) s_->error = s_->out.path() + ": the recording could not be completed";
    s_->sound = nullptr;
    s_->out.Close();
    return ok();
}

}  // namespace platform
