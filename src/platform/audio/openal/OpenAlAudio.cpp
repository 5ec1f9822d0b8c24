#include "platform/audio/openal/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>

#include "platform/audio/WavFile.h"
#include "platform/base/Time.h"
#include "platform/base/Log.h"

namespace platform {
namespace {

#ifndef ALC_SOFT_reopen_device
typedef ALCboolean(ALC_APIENTRY* LPALCREOPENDEVICESOFT)(ALCdevice*, const ALCchar*, const ALCint*);
#endif

constexpr const char* kNoDevice = "no audio output device";
constexpr int kStreamBuffers = 6;
constexpr int64_t kChunkFrames = 4096;
// A stream keeps this much decoded ahead of the play position (a frame that takes longer than this
// makes it run dry; it then resumes as soon as it is fed again).
constexpr double kAheadSeconds = 0.3;
// Looking for a device again after none was found: soon at first, then less and less often (opening a
// device that is not there is slow and some systems log every attempt).
constexpr double kRetrySeconds = 2.0;
constexpr double kMaxRetrySeconds = 60.0;

// While a device is looked for, the sound libraries under OpenAL (ALSA, PulseAudio) and OpenAL itself
// write their own complaints to stderr, a dozen lines per attempt on a machine without sound. The reader
// says it once in its own words instead; a debug run keeps them.
class QuietStderr {
public:
    QuietStderr() {
        if (Log::DebugEnabled()) return;
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = saved_ >= 0 ? open("/dev/null", O_WRONLY | O_CLOEXEC) : -1;
        if (null < 0 || dup2(null, STDERR_FILENO) < 0) {
            if (saved_ >= 0) close(saved_);
            saved_ = -1;
        }
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

struct Queued {
    ALuint buffer;
    int64_t start;   // clip frame of its first sample
    int64_t frames;
};

struct Channel {
    ALuint source = 0;
    Voice* voice = nullptr;
    bool streamed = false;
    std::unique_ptr<ClipStream> stream;
    std::vector<ALuint> spare;  // stream buffers not queued
    std::deque<Queued> queued;
    int64_t next = 0;  // clip frame the stream reads next
    bool exhausted = false;
    float gain = -1, pitch = -1;
    int looping = -1;
};

class OpenAlBackend final : public AudioBackend {
public:
    OpenAlBackend(const AudioConfig& config, bool loopback) : config_(config), loopback_(loopback) {}
    ~OpenAlBackend() override {
        TearDown();
        Finish();
    }

    bool OpenWav(std::string& error, bool& created) {
        if (config_.wavFile.empty() && config_.sink) return true;
        if (wav_.Open(config_.wavFile, config_.sampleRate, 2, error, created)) return true;
        error = "--audio-out " + error;
        return false;
    }

    bool Finish() override {
        if (!wav_.isOpen()) return wav_.ok() && sinkOk_;
        const bool wasOk = wav_.ok();
        // A failure of the last writes (the header, the close) is only known now.
        if (!wav_.Close() && wasOk) Log::Error("audio: --audio-out " + wav_.error());
        return wav_.ok() && sinkOk_;
    }

    // Opens the device, context and sources. False (with `why`) when there is no device.
    bool SetUp(std::string& why) {
        if (loopback_) {
            auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
                alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
            render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
            if (!openLoopback || !render_) {
                why = "this OpenAL library has no loopback device (ALC_SOFT_loopback)";
                return false;
            }
            device_ = openLoopback(nullptr);
        } else {
            // After a loss the default is asked again: it is where the system now sends sound.
            QuietStderr quiet;
            device_ = alcOpenDevice(config_.device.empty() || reopened_ ? nullptr : config_.device.c_str());
        }
        if (!device_) {
            why = loopback_ ? "the loopback device cannot be opened" : kNoDevice;
            return false;
        }
        std::vector<ALCint> attrs;
        if (loopback_) attrs = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                ALC_FREQUENCY, config_.sampleRate};
        if (alcIsExtensionPresent(device_, "ALC_SOFT_HRTF")) attrs.insert(attrs.end(), {ALC_HRTF_SOFT, ALC_FALSE});
        attrs.insert(attrs.end(), {ALC_MONO_SOURCES, config_.maxChannels, ALC_STEREO_SOURCES, config_.maxChannels, 0});
        context_ = alcCreateContext(device_, attrs.data());
        if (!context_ || !alcMakeContextCurrent(context_)) {
            why = "the audio device refuses a context";
            TearDown();
            return false;
        }
        floatFormats_ = alIsExtensionPresent("AL_EXT_FLOAT32");
        directChannels_ = alIsExtensionPresent("AL_SOFT_direct_channels");
        disconnectExt_ = alcIsExtensionPresent(device_, "ALC_EXT_disconnect");
        reopen_ = alcIsExtensionPresent(device_, "ALC_SOFT_reopen_device")
                      ? reinterpret_cast<LPALCREOPENDEVICESOFT>(alcGetProcAddress(device_, "alcReopenDeviceSOFT"))
                      : nullptr;
        alListener3f(AL_POSITION, 0, 0, 0);
        alListenerf(AL_GAIN, 1);
        alGetError();
        for (int i = 0; i < config_.maxChannels; ++i) {
            Channel ch;
            alGenSources(1, &ch.source);
            if (alGetError() != AL_NO_ERROR) break;
            // Voices are not placed in space: each plays as recorded, centred.
            alSourcei(ch.source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(ch.source, AL_POSITION, 0, 0, 0);
            alSourcef(ch.source, AL_ROLLOFF_FACTOR, 0);
            ch.spare.resize(kStreamBuffers);
            alGenBuffers(kStreamBuffers, ch.spare.data());
            if (alGetError() != AL_NO_ERROR) {
                alDeleteSources(1, &ch.source);
                break;
            }
            channels_.push_back(std::move(ch));
        }
        const ALCchar* name = loopback_ ? "loopback" : alcGetString(device_, ALC_DEVICE_SPECIFIER);
        deviceName_ = name ? name : "default";
        return true;
    }

    std::string name() const override { return "openal (" + deviceName_ + ")"; }
    int channels() const override { return static_cast<int>(channels_.size()); }

    void Attach(Voice& v) override {
        if (v.channel < 0 || v.channel >= channels() || !v.clip) return;
        Channel& ch = channels_[v.channel];
        ch.voice = &v;
        ch.gain = ch.pitch = -1;
        ch.looping = -1;
        const AudioClip& clip = *v.clip;
        ch.streamed = !clip.resident();
        Apply(ch);
        if (directChannels_) alSourcei(ch.source, AL_DIRECT_CHANNELS_SOFT, clip.channels() == 2 ? AL_TRUE : AL_FALSE);
        if (!ch.streamed) {
            alSourcei(ch.source, AL_BUFFER, static_cast<ALint>(ResidentBuffer(v.clip)));
            alSourcef(ch.source, AL_SAMPLE_OFFSET, static_cast<ALfloat>(v.position()));
        } else {
            alSourcei(ch.source, AL_LOOPING, AL_FALSE);
            ch.stream = clip.OpenStream();
            ch.next = static_cast<int64_t>(v.position());
            ch.exhausted = !ch.stream || !ch.stream->Seek(ch.next);
            Feed(ch, 0);
        }
        alSourcePlay(ch.source);
    }

    void Detach(Voice& v) override {
        if (v.channel < 0 || v.channel >= channels()) return;
        Channel& ch = channels_[v.channel];
        if (ch.voice != &v) return;
        if (v.playing()) v.SetPosition(Position(ch));
        Release(ch);
    }

    void Advance(const std::vector<Voice*>& audible, double seconds) override {
        const int64_t frames = loopback_ ? FramesFor(seconds) : 0;
        if (!device_ || Lost()) {
            if (!device_)
                RetryOpen();
            else
                Recover();
            // The file keeps its timeline: a frame without a device is a frame of silence.
            WriteSilence(frames);
            return;
        }
        for (Voice* v : audible)
            if (Channel* ch = ChannelOf(*v)) {
                Apply(*ch);
                if (ch->streamed) Feed(*ch, seconds);
            }
        if (loopback_) Render(frames);
        for (Voice* v : audible) {
            Channel* ch = ChannelOf(*v);
            if (!ch) continue;
            ALint state = AL_STOPPED;
            alGetSourcei(ch->source, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING || state == AL_PAUSED) {
                v->SetPosition(Position(*ch));
            } else if (ch->streamed && !ch->exhausted) {
                // Ran dry during a long frame: a stopped source would start its queue over, so take the
                // played buffers back first and play on from where the stream is.
                Feed(*ch, seconds);
                v->SetPosition(Position(*ch));
                alSourcePlay(ch->source);
            } else {
                v->Finish();
            }
        }
    }

    void SimulateDeviceLoss() override { simulatedLoss_ = true; }

private:
    Channel* ChannelOf(const Voice& v) {
        if (v.channel < 0 || v.channel >= channels()) return nullptr;
        Channel& ch = channels_[v.channel];
        return ch.voice == &v ? &ch : nullptr;
    }

    void WriteSilence(int64_t frames) {
        if ((!wav_.isOpen() && !config_.sink) || frames <= 0) return;
        mix_.assign(static_cast<size_t>(frames * 2), 0.0f);
        WriteWav(frames);
    }

    // The recording stops at the first write that fails, said once, naming the file and the time.
    void WriteWav(int64_t frames) {
        if (config_.sink && sinkOk_) sinkOk_ = config_.sink(mix_.data(), frames);
        if (!wav_.isOpen() || !wav_.ok()) return;
        if (!wav_.Write(mix_.data(), frames))
            Log::Error("audio: --audio-out " + wav_.error() + "; the recording stops at " +
                       std::to_string(static_cast<double>(renderedFrames_) / config_.sampleRate) + " s");
    }

    void Apply(Channel& ch) {
        Voice& v = *ch.voice;
        if (v.mixGain != ch.gain) alSourcef(ch.source, AL_GAIN, ch.gain = v.mixGain);
        if (v.pitch != ch.pitch) alSourcef(ch.source, AL_PITCH, ch.pitch = v.pitch);
        const int loop = v.loop ? 1 : 0;
        if (loop != ch.looping) {
            ch.looping = loop;
            if (!ch.streamed) alSourcei(ch.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        }
    }

    ALenum FormatFor(int channels) const {
        if (floatFormats_) return channels == 2 ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32;
        return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    }

    void Upload(ALuint buffer, const AudioClip& clip, const float* samples, int64_t frames) {
        const size_t n = static_cast<size_t>(frames * clip.channels());
        if (floatFormats_) {
            alBufferData(buffer, FormatFor(clip.channels()), samples, static_cast<ALsizei>(n * sizeof(float)),
                         clip.sampleRate());
            return;
        }
        pcm16_.resize(n);
        for (size_t i = 0; i < n; ++i)
            pcm16_[i] = static_cast<int16_t>(std::lrint(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
        alBufferData(buffer, FormatFor(clip.channels()), pcm16_.data(), static_cast<ALsizei>(n * sizeof(int16_t)),
                     clip.sampleRate());
    }

    // One AL buffer per resident clip, made on first use; buffers of clips no one holds any more go.
    ALuint ResidentBuffer(const std::shared_ptr<AudioClip>& clip) {
        for (auto it = resident_.begin(); it != resident_.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.buffer);
                it = resident_.erase(it);
            } else {
                ++it;
            }
        }
        auto it = resident_.find(clip.get());
        if (it != resident_.end()) return it->second.buffer;
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        Upload(buffer, *clip, clip->samples().data(), clip->frames());
        resident_[clip.get()] = {clip, buffer};
        return buffer;
    }

    int64_t Unplayed(const Channel& ch) const {
        int64_t n = 0;
        for (auto& q : ch.queued) n += q.frames;
        ALint offset = 0;
        alGetSourcei(ch.source, AL_SAMPLE_OFFSET, &offset);
        return std::max<int64_t>(0, n - offset);
    }

    // Takes back played buffers and decodes until enough is queued ahead of the play position: at least
    // kAheadSeconds, and this frame's whole render when rendering by hand.
    void Feed(Channel& ch, double seconds) {
        ALint processed = 0;
        alGetSourcei(ch.source, AL_BUFFERS_PROCESSED, &processed);
        while (processed-- > 0 && !ch.queued.empty()) {
            ALuint b = 0;
            alSourceUnqueueBuffers(ch.source, 1, &b);
            ch.queued.pop_front();
            ch.spare.push_back(b);
        }
        const AudioClip& clip = *ch.voice->clip;
        const double rate = clip.sampleRate() * static_cast<double>(ch.voice->pitch);
        const int64_t want = static_cast<int64_t>(std::ceil(std::max(kAheadSeconds, seconds * 2) * rate)) + kChunkFrames;
        // Fast voices of high-rate clips need more per buffer to stay ahead with the same few buffers.
        const int64_t chunk = std::clamp<int64_t>(want / (kStreamBuffers - 1), kChunkFrames, int64_t{1} << 20);
        int64_t ahead = Unplayed(ch);
        chunk_.resize(static_cast<size_t>(chunk * clip.channels()));
        while (!ch.exhausted && ahead < want && !ch.spare.empty()) {
            int64_t got = ch.stream->Read(chunk_.data(), chunk);
            if (got < 0) break;  // a clip still being made: more comes in a later frame
            if (got <= 0) {
                if (ch.voice->loop && ch.next > 0 && ch.stream->Seek(0)) {
                    ch.next = 0;
                    continue;
                }
                ch.exhausted = true;
                break;
            }
            const ALuint b = ch.spare.back();
            ch.spare.pop_back();
            Upload(b, clip, chunk_.data(), got);
            alSourceQueueBuffers(ch.source, 1, &b);
            ch.queued.push_back({b, ch.next, got});
            ch.next += got;
            ahead += got;
        }
    }

    double Position(const Channel& ch) const {
        ALfloat offset = 0;
        alGetSourcef(ch.source, AL_SAMPLE_OFFSET, &offset);
        if (!ch.streamed) return offset;
        double left = offset;
        for (auto& q : ch.queued) {
            if (left < static_cast<double>(q.frames)) return static_cast<double>(q.start) + left;
            left -= static_cast<double>(q.frames);
        }
        return static_cast<double>(ch.next);
    }

    void Release(Channel& ch) {
        // Rewound, not just stopped: the next voice on this source must not inherit its offset.
        alSourceRewind(ch.source);
        alSourcei(ch.source, AL_BUFFER, 0);
        for (auto& q : ch.queued) ch.spare.push_back(q.buffer);
        ch.queued.clear();
        ch.stream.reset();
        ch.voice = nullptr;
    }

    int64_t FramesFor(double seconds) {
        renderedTime_ += seconds;
        const int64_t total = static_cast<int64_t>(std::llround(renderedTime_ * config_.sampleRate));
        const int64_t n = std::max<int64_t>(0, total - renderedFrames_);
        renderedFrames_ += n;
        return n;
    }

    void Render(int64_t frames) {
        constexpr int64_t kBlock = 4096;
        mix_.resize(static_cast<size_t>(kBlock * 2));
        for (int64_t done = 0; done < frames;) {
            const int64_t n = std::min(kBlock, frames - done);
            render_(device_, mix_.data(), static_cast<ALCsizei>(n));
            // Full scale is the ceiling: many loud voices together are limited, never wrapped.
            for (int64_t i = 0; i < n * 2; ++i) mix_[i] = std::clamp(mix_[i], -1.0f, 1.0f);
            if (wav_.isOpen() || config_.sink) WriteWav(n);
            done += n;
        }
    }

    bool Lost() {
        if (simulatedLoss_) return true;
        if (!disconnectExt_ || loopback_) return false;
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
        return connected == ALC_FALSE;
    }

    // Every heard voice keeps its place and waits, silent, for the device to come back.
    void DropVoices() {
        for (Channel& ch : channels_)
            if (ch.voice) {
                Voice* v = ch.voice;
                Release(ch);
                v->channel = -1;
            }
    }

    void Recover() {
        simulatedLoss_ = false;
        Log::Warning("audio: the output device went away; reopening on the default device");
        DropVoices();
        if (reopen_ && reopen_(device_, nullptr, nullptr)) {
            Log::Info("audio: playing on " + Describe());
            return;
        }
        TearDown();
        reopened_ = true;
        std::string why;
        if (SetUp(why))
            Log::Info("audio: playing on " + deviceName_);
        else
            Log::Warning("audio: " + why + "; sound is silent until a device appears");
        retryAt_ = Time::unscaledTime + retryWait_;
    }

    void RetryOpen() {
        if (Time::unscaledTime < retryAt_) return;
        retryWait_ = std::min(retryWait_ * 2, kMaxRetrySeconds);
        retryAt_ = Time::unscaledTime + retryWait_;
        std::string why;
        if (SetUp(why)) {
            retryWait_ = kRetrySeconds / 2;
            Log::Info("audio: playing on " + deviceName_);
        }
    }

    std::string Describe() const {
        const ALCchar* name = device_ ? alcGetString(device_, ALC_DEVICE_SPECIFIER) : nullptr;
        return name ? name : "the default device";
    }

    void TearDown() {
        DropVoices();
        if (context_) {
            for (Channel& ch : channels_) {
                alDeleteSources(1, &ch.source);
                alDeleteBuffers(static_cast<ALsizei>(ch.spare.size()), ch.spare.data());
            }
            for (auto& [clip, entry] : resident_) alDeleteBuffers(1, &entry.buffer);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context_);
        }
        channels_.clear();
        resident_.clear();
        context_ = nullptr;
        if (device_) alcCloseDevice(device_);
        device_ = nullptr;
    }

    struct ResidentEntry {
        std::weak_ptr<AudioClip> clip;
        ALuint buffer = 0;
    };

    AudioConfig config_;
    bool loopback_;
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    LPALCRENDERSAMPLESSOFT render_ = nullptr;
    LPALCREOPENDEVICESOFT reopen_ = nullptr;
    bool floatFormats_ = false, directChannels_ = false, disconnectExt_ = false;
    bool simulatedLoss_ = false;
    bool reopened_ = false;
    double retryAt_ = 0;
    double retryWait_ = kRetrySeconds / 2;
    std::string deviceName_ = "none";
    std::vector<Channel> channels_;
    std::map<const AudioClip*, ResidentEntry> resident_;
    std::vector<float> chunk_, mix_;
    std::vector<int16_t> pcm16_;
    WavFile wav_;
    bool sinkOk_ = true;
    double renderedTime_ = 0;
    int64_t renderedFrames_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenAlAudio::OpenDevice(const AudioConfig& config) {
    auto backend = std::make_unique<OpenAlBackend>(config, false);
    std::string why;
    if (backend->SetUp(why))
        Log::Info("audio: playing on " + backend->name());
    else if (why == kNoDevice)
        Log::Info("no audio device; reading without sound");
    else
        Log::Warning("audio: " + why + "; reading without sound");
    return backend;
}

std::unique_ptr<AudioBackend> OpenAlAudio::OpenLoopback(const AudioConfig& config, std::string& error,
                                                       bool& fileCreated) {
    fileCreated = false;
    auto backend = std::make_unique<OpenAlBackend>(config, true);
    if (!backend->SetUp(error) || !backend->OpenWav(error, fileCreated)) return nullptr;
    return backend;
}

}  // namespace platform
