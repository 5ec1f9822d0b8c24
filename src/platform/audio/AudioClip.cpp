/*
 * Opens sound files through libsndfile, over the comic's own file access, and hands out readers
 * that give mono or stereo floats. Open looks in a cache of clips still in use, then asks the
 * prefetch worker, then calls Decode itself; Decode checks the file and either keeps all its
 * samples or just its facts. OpenStream then picks the reader: one over a clip that can grow, one
 * over decoded samples, or one that opens the file again. File readers replace NaN and infinity
 * before mixing down. The cache has no lock, so Open belongs on one thread, while Decode touches
 * neither cache nor log.
 */
#include "platform/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <system_error>

#include "platform/audio/AudioPrefetch.h"
#include "platform/base/ContentFiles.h"
#include "platform/base/Log.h"

namespace platform {
namespace {

// Largest channel count and rate a clip may have; beyond them a file is more likely damaged than real.
constexpr int kMaxChannels = 64;
// FromSamples and Growing clamp their rate to this same range, whereas Decode refuses a file
// outside it.
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 768000;
// Frames decoded per step when mixing down, which bounds the scratch buffer: 4096 frames of 64
// channels are 262144 floats.
constexpr int64_t kReadFrames = 4096;

// Weights of each source channel on the left and right output. Two channels stay as they are; more are
// mixed down in the usual WAV order (L, R, C, LFE, then surround pairs), each side normalised so a full
// scale input stays at full scale.
struct Downmix {
    int in = 1;
    int out = 1;
    // Left empty for one or two channels, where no weights are needed.
    std::vector<float> left, right;

    // With 6 channels the left side takes 0 at 1, and 2 and 4 at 0.7071 each; the sum is 2.4142,
    // so the final weights are about 0.414, 0.293 and 0.293. The right side does the same with 1,
    // 2 and 5.
    explicit Downmix(int channels) : in(channels), out(channels >= 2 ? 2 : 1) {
        if (in <= 2) return;
        left.assign(in, 0.0f);
        right.assign(in, 0.0f);
        left[0] = 1;
        right[1] = 1;
        for (int c = 2; c < in; ++c) {
            if (c == 2) {
                left[c] = right[c] = 0.7071f;  // centre
            } else if (c == 3 && in >= 6) {
                continue;  // low-frequency effects: not mixed into the main channels
            } else if ((c % 2) == 0) {
                left[c] = 0.7071f;
            } else {
                right[c] = 0.7071f;
            }
        }
        // Neither sum can be zero, since channels 0 and 1 have weight 1 on their own side.
        float sl = 0, sr = 0;
        for (int c = 0; c < in; ++c) sl += left[c], sr += right[c];
        for (int c = 0; c < in; ++c) left[c] /= sl, right[c] /= sr;
    }

    // Converts `frames` frames from `src` (in channels) to `dst` (out channels).
    void Apply(const float* src, float* dst, int64_t frames) const {
        if (in <= 2) {
            std::copy(src, src + frames * in, dst);
            return;
        }
        for (int64_t f = 0; f < frames; ++f) {
            const float* s = src + f * in;
            float l = 0, r = 0;
            for (int c = 0; c < in; ++c) l += s[c] * left[c], r += s[c] * right[c];
            dst[2 * f] = l;
            dst[2 * f + 1] = r;
        }
    }
};

// A float file can hold NaN or infinity; one such sample would poison the whole mix it reaches.
// Infinities are held at full scale, NaN is silence.
void MakeFinite(float* samples, int64_t n) {
    for (int64_t i = 0; i < n; ++i)
        if (!std::isfinite(samples[i])) samples[i] = std::isnan(samples[i]) ? 0.0f : std::copysign(1.0f, samples[i]);
}

// A sound file opened through the comic's files, whether on disk or inside its archive: libsndfile reads
// it through these callbacks, so a long sound streams from either.
struct OpenedFile {
    // Must outlive `sound`, whose callbacks hold a raw pointer to it. Moving this struct is fine:
    // the stream object itself stays where it is on the heap.
    std::unique_ptr<ContentStream> source;
    SNDFILE* sound = nullptr;
};

sf_count_t SourceLength(void* user) { return static_cast<ContentStream*>(user)->Size(); }
sf_count_t SourceSeek(sf_count_t offset, int whence, void* user) {
    return static_cast<ContentStream*>(user)->Seek(offset, whence);
}
// A failed read (negative) is passed on as 0 bytes, which libsndfile takes as the end of the data.
sf_count_t SourceRead(void* out, sf_count_t bytes, void* user) {
    return std::max<sf_count_t>(0, static_cast<ContentStream*>(user)->Read(out, bytes));
}
// Files are opened with SFM_READ, so this just fills the callback table's slot.
sf_count_t SourceWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t SourceTell(void* user) { return static_cast<ContentStream*>(user)->Tell(); }

SF_VIRTUAL_IO& SourceIo() {
    static SF_VIRTUAL_IO io{SourceLength, SourceSeek, SourceRead, SourceWrite, SourceTell};
    return io;
}

// Streams from an open file and owns both the handle and the source under it. The destructor
// closes the handle in its body, before the members go, so the source is still there while
// libsndfile closes.
class FileStream final : public ClipStream {
public:
    FileStream(OpenedFile file, int channels) : source_(std::move(file.source)), file_(file.sound), mix_(channels) {}
    ~FileStream() override { sf_close(file_); }

    int64_t Read(float* out, int64_t frames) override {
        return ReadMixed(out, frames);
    }
    bool Seek(int64_t frame) override { return sf_seek(file_, frame, SEEK_SET) >= 0; }

private:
    int64_t ReadMixed(float* out, int64_t frames) {
        // One or two channels need no mixing, so they are decoded straight into the caller's
        // buffer.
        if (mix_.in <= 2) {
            const int64_t got = std::max<sf_count_t>(0, sf_readf_float(file_, out, frames));
            MakeFinite(out, got * mix_.out);
            return got;
        }
        int64_t done = 0;
        scratch_.resize(static_cast<size_t>(kReadFrames * mix_.in));
        // Works through the request in steps: 10000 frames are read as 4096, 4096 and 1808. A step
        // that comes back short means the end or damage, and what was mixed so far is returned.
        while (done < frames) {
            const sf_count_t want = std::min<int64_t>(kReadFrames, frames - done);
            const sf_count_t got = sf_readf_float(file_, scratch_.data(), want);
            if (got <= 0) break;
            MakeFinite(scratch_.data(), got * mix_.in);  // before mixing: one NaN would spoil its whole frame
            mix_.Apply(scratch_.data(), out + done * mix_.out, got);
            done += got;
            if (got < want) break;
        }
        return done;
    }

    std::unique_ptr<ContentStream> source_;  // read by file_ until it closes
    SNDFILE* file_;
    Downmix mix_;
    std::vector<float> scratch_;
};

// Reads a resident clip's samples by reference, without copying them, so the clip must outlive the
// stream. `at_` stays within 0..frames_, which makes a read at the end return 0.
class MemoryStream final : public ClipStream {
public:
    MemoryStream(const std::vector<float>& samples, int channels, int64_t frames)
        : samples_(samples), channels_(channels), frames_(frames) {}
    int64_t Read(float* out, int64_t frames) override {
        const int64_t n = std::clamp<int64_t>(frames_ - at_, 0, frames);
        std::copy_n(samples_.data() + at_ * channels_, n * channels_, out);
        at_ += n;
        return n;
    }
    bool Seek(int64_t frame) override {
        at_ = std::clamp<int64_t>(frame, 0, frames_);
        return true;
    }

private:
    const std::vector<float>& samples_;
    int channels_;
    int64_t frames_;
    int64_t at_ = 0;
};

// Reads a growing clip's samples as they come: its storage may move as it grows, so it reads through the clip.
class GrowingStream final : public ClipStream {
public:
    explicit GrowingStream(const AudioClip& clip) : clip_(clip) {}
    int64_t Read(float* out, int64_t frames) override {
        const int64_t n = std::clamp<int64_t>(clip_.frames() - at_, 0, frames);
        // Nothing new to give: 0 tells the caller the clip is over, -1 that it should ask again
        // later.
        if (n == 0) return clip_.complete() ? 0 : -1;
        std::copy_n(clip_.samples().data() + at_ * clip_.channels(), n * clip_.channels(), out);
        at_ += n;
        return n;
    }
    bool Seek(int64_t frame) override {
        // The limit is what has arrived so far, so a seek beyond it lands at the current end.
        at_ = std::clamp<int64_t>(frame, 0, clip_.frames());
        return true;
    }

private:
    const AudioClip& clip_;
    int64_t at_ = 0;
};

// Weak, so a clip no scene uses any more is freed.
std::map<std::string, std::weak_ptr<AudioClip>>& TheCache() {
    static std::map<std::string, std::weak_ptr<AudioClip>> cache;
    return cache;
}

// On success both members are set, on failure neither is. The info is zeroed first because
// libsndfile expects a zero format when opening for reading.
OpenedFile OpenFile(const std::filesystem::path& file, SF_INFO& info) {
    info = {};
    OpenedFile out;
    out.source = ContentFiles::Open(file);
    if (out.source) out.sound = sf_open_virtual(&SourceIo(), SFM_READ, &info, out.source.get());
    if (!out.sound) out.source.reset();
    return out;
}

}  // namespace

// Weakly canonical, so a path whose last parts do not exist on disk still gets a key; if that
// fails, the path as given serves.
std::string AudioClip::FileKey(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(file, ec);
    return (ec ? file : canonical).string();
}

std::shared_ptr<AudioClip> AudioClip::Open(const std::filesystem::path& file, std::string& error) {
    const std::string key = FileKey(file);
    auto& cache = TheCache();
    // An entry outlives its clip, so finding the key is not enough: lock() gives null once the
    // last user has let go, and the file is opened anew.
    if (auto it = cache.find(key); it != cache.end())
        if (auto clip = it->second.lock()) return clip;
    std::optional<Decoded> opened = AudioPrefetch::Take(key);
    if (opened && opened->clip) opened->clip->path_ = file;  // as asked for, not as the worker found it
    // A prefetched failure counts as an answer too and is not tried again here. Failures are not
    // cached, so a later Open starts over.
    if (!opened) opened = Decode(file);
    if (!opened->warning.empty()) Log::Warning(opened->warning);
    if (!opened->clip) {
        error = std::move(opened->error);
        return nullptr;
    }
    cache[key] = opened->clip;
    return opened->clip;
}

// Each early return leaves `clip` null and `error` set. Until a FileStream takes the handle over,
// every such return has to close it by hand, while `opened` still holds the source.
AudioClip::Decoded AudioClip::Decode(const std::filesystem::path& file) {
    Decoded out;
    std::string& error = out.error;
    const ContentFiles::Info found = ContentFiles::Stat(file);
    if (found.kind != ContentFiles::Kind::Regular) {
        error = "expected an audio file, but it is missing";
        return out;
    }
    if (found.bytes == 0) {
        error = "expected an audio file, but the file is empty";
        return out;
    }
    SF_INFO info;
    OpenedFile opened = OpenFile(file, info);
    SNDFILE* sf = opened.sound;
    if (!sf) {
        error = std::string("expected an audio file (WAV, OGG Vorbis, FLAC), but it cannot be read: ") + sf_strerror(nullptr);
        return out;
    }
    // libsndfile also guesses headerless formats from a file's name; only real sound files count.
    switch (info.format & SF_FORMAT_TYPEMASK) {
        case SF_FORMAT_WAV: case SF_FORMAT_WAVEX: case SF_FORMAT_W64: case SF_FORMAT_RF64:
        case SF_FORMAT_OGG: case SF_FORMAT_FLAC: case SF_FORMAT_AIFF: break;
        default:
            error = "expected an audio file (WAV, OGG Vorbis, FLAC), but this is not one";
            sf_close(sf);
            return out;
    }
    if (info.channels < 1 || info.channels > kMaxChannels || info.samplerate < kMinRate || info.samplerate > kMaxRate) {
        error = "expected 1 to " + std::to_string(kMaxChannels) + " channels at " + std::to_string(kMinRate) + " to " +
                std::to_string(kMaxRate) + " Hz, got " + std::to_string(info.channels) + " channels at " +
                std::to_string(info.samplerate) + " Hz";
        sf_close(sf);
        return out;
    }
    if (info.frames <= 0) {
        error = "expected an audio file with samples, but it has none";
        sf_close(sf);
        return out;
    }

    // The constructor is private, so std::make_shared cannot reach it.
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->name_ = file.stem().string();
    clip->path_ = file;
    clip->sampleRate_ = info.samplerate;
    clip->sourceChannels_ = info.channels;
    clip->channels_ = info.channels >= 2 ? 2 : 1;
    clip->frames_ = info.frames;
    // The limit of 262144 output samples is 131072 stereo frames, just under 3 seconds at 44100
    // Hz. It counts samples after the mix-down, so a 6-channel file is measured as stereo.
    clip->resident_ = info.frames * clip->channels_ <= kResidentSamples;
    if (clip->resident_) {
        // The stream now owns the handle and closes it on leaving this block, also on the return
        // for a damaged file.
        FileStream stream(std::move(opened), info.channels);
        clip->samples_.resize(static_cast<size_t>(info.frames * clip->channels_));
        const int64_t got = stream.Read(clip->samples_.data(), info.frames);
        if (got <= 0) {
            error = "expected an audio file with samples, but none can be decoded (the file is damaged)";
            return out;
        }
        // The header can promise more than decodes. With 600 of 1000 stereo frames read, the clip
        // becomes 600 frames and 1200 samples; MemoryStream relies on the two agreeing.
        if (got < info.frames) {
            out.warning = "audio clip " + file.string() + ": the file ends after " + std::to_string(got) + " of " +
                          std::to_string(info.frames) + " frames; playing what is there";
            clip->frames_ = got;
            clip->samples_.resize(static_cast<size_t>(got * clip->channels_));
        }
    } else {
        // A long clip keeps no handle. Each OpenStream opens the file for itself, so several
        // voices can read at different places.
        sf_close(sf);
        opened.source.reset();
    }

    out.clip = std::move(clip);
    return out;
}

std::unique_ptr<ClipStream> AudioClip::OpenStream() const {
    // Comes first because a clip made by Growing is not resident and has no path to reopen; this
    // holds after Complete() as well.
    if (live_) return std::make_unique<GrowingStream>(*this);
    if (resident_) return std::make_unique<MemoryStream>(samples_, channels_, frames_);
    SF_INFO info;
    OpenedFile opened = OpenFile(path_, info);
    if (!opened.sound) {
        Log::Warning("audio clip " + path_.string() + ": cannot be read any more: " + sf_strerror(nullptr));
        return nullptr;
    }
    return std::make_unique<FileStream>(std::move(opened), info.channels);
}

// Only whole frames are kept: 7 floats as stereo give 3 frames, and the last float is dropped.
// Channel counts above 2 are taken as stereo, without mixing.
std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                                  int sampleRate) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels >= 2 ? 2 : 1;
    clip->sourceChannels_ = clip->channels_;
    clip->sampleRate_ = std::clamp(sampleRate, kMinRate, kMaxRate);
    clip->frames_ = static_cast<int64_t>(interleaved.size()) / clip->channels_;
    interleaved.resize(static_cast<size_t>(clip->frames_ * clip->channels_));
    MakeFinite(interleaved.data(), static_cast<int64_t>(interleaved.size()));
    clip->samples_ = std::move(interleaved);
    clip->resident_ = true;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Growing(std::string name, int channels, int sampleRate) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels >= 2 ? 2 : 1;
    clip->sourceChannels_ = clip->channels_;
    clip->sampleRate_ = std::clamp(sampleRate, kMinRate, kMaxRate);
    clip->resident_ = false;
    // Complete() clears only growing_; live_ stays set so that OpenStream keeps reading from
    // memory.
    clip->live_ = clip->growing_ = true;
    return clip;
}

// `interleaved` must hold frames x channels() floats. Clips not made by Growing, and those already
// completed, ignore the call.
void AudioClip::Append(const float* interleaved, int64_t frames) {
    if (!growing_ || frames <= 0) return;
    // An index rather than a pointer, since the insert may move the storage; just the new samples
    // are then cleaned.
    const size_t at = samples_.size();
    samples_.insert(samples_.end(), interleaved, interleaved + frames * channels_);
    MakeFinite(samples_.data() + at, frames * channels_);
    frames_ += frames;
}

}  // namespace platform
