#pragma once
// A sound file, opened once and shared by every voice that plays it. Short clips are decoded whole when
// they are opened; long ones (a three-minute song, a ten-hour ambience) are read piece by piece through
// a ClipStream while they play, so neither memory nor a frame's time grows with the clip's length.
// Voices always get mono or stereo float samples: clips with more channels are mixed down here.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class ClipStream;

class AudioClip {
public:
    // Clips up to this many output samples (frames x channels) are decoded whole; longer ones stream.
    static constexpr int64_t kResidentSamples = 1 << 18;

    // The clip of `file`, shared with every earlier caller while any of them holds it. Null with `error`
    // set when the file is missing, empty, not audio, or has no samples.
    static std::shared_ptr<AudioClip> Open(const std::filesystem::path& file, std::string& error);
    // What opening a file gives, without the cache or the log, so that it may run on a worker thread
    // (AudioPrefetch): the clip, or why there is none; a warning for Open to log.
    struct Decoded {
        std::shared_ptr<AudioClip> clip;
        std::string error;
        std::string warning;
    };
    static Decoded Decode(const std::filesystem::path& file);
    // The key Open shares clips by (the canonical path).
    static std::string FileKey(const std::filesystem::path& file);

    // File name without its extension (what voice objects are named after).
    const std::string& name() const { return name_; }
    const std::filesystem::path& path() const { return path_; }
    int64_t frames() const { return frames_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }              // 1 or 2: what voices get
    int sourceChannels() const { return sourceChannels_; }  // as stored in the file
    double length() const { return sampleRate_ > 0 ? static_cast<double>(frames_) / sampleRate_ : 0.0; }
    bool resident() const { return resident_; }
    // Interleaved samples of a resident clip (empty for streamed ones).
    const std::vector<float>& samples() const { return samples_; }

    // A fresh reader at frame 0; null when the file can no longer be read.
    std::unique_ptr<ClipStream> OpenStream() const;

    // A clip made from samples in memory (tests, generated sounds).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                                  int sampleRate);
    // A clip still being made (speech as it is synthesised): a voice may play it from its first samples;
    // it streams what has arrived and waits where it catches up, until Complete() says there is no more.
    // Appended to on the main thread, where voices are played.
    static std::shared_ptr<AudioClip> Growing(std::string name, int channels, int sampleRate);
    void Append(const float* interleaved, int64_t frames);
    void Complete() { growing_ = false; }
    // False while more may be appended.
    bool complete() const { return !growing_; }

private:
    AudioClip() = default;
    std::string name_;
    std::filesystem::path path_;
    int64_t frames_ = 0;
    int sampleRate_ = 0;
    int channels_ = 0;
    int sourceChannels_ = 0;
    bool resident_ = false;
    bool live_ = false;     // made by Growing: read from memory, even once complete
    bool growing_ = false;  // more may come
    std::vector<float> samples_;
};

// Reads a clip's samples in order, mixed down to the clip's output channels.
class ClipStream {
public:
    virtual ~ClipStream() = default;
    // Up to `frames` frames into `out` (frames x clip channels floats); fewer at the end of the clip (or
    // where a damaged file stops early), 0 once there is nothing more, -1 when a clip still being made
    // has nothing more yet.
    virtual int64_t Read(float* out, int64_t frames) = 0;
    virtual bool Seek(int64_t frame) = 0;
};

}  // namespace platform
