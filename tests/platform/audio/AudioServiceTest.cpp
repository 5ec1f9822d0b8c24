// The audio service: which voices are heard when there are more than channels, how silent voices keep
// time, and the OpenAL loopback output (exact length, streamed clips, a lost device).
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <map>

#include "FolioRun.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/base/Time.h"
#include "platform/base/Log.h"

namespace {

using platform::Audio;
using platform::AudioClip;
using platform::Voice;

// Makes an interleaved 440 Hz sine. The length is cut to whole frames before it is multiplied by
// the channel count, so a stereo clip cannot end on half a frame. Tone(0.5) gives 4000 frames at
// 8000 Hz.
std::shared_ptr<AudioClip> Tone(double seconds, int rate = 8000, int channels = 1, float amp = 0.5f) {
    std::vector<float> s(static_cast<size_t>(seconds * rate) * channels);
    // The integer division turns a sample index into a frame index, so both samples of a stereo
    // frame get the same value: indexes 6 and 7 are both frame 3.
    for (size_t i = 0; i < s.size(); ++i) s[i] = amp * std::sin(6.2831853f * 440.0f * (i / channels) / rate);
    return AudioClip::FromSamples("tone", std::move(s), channels, rate);
}

// A backend with a fixed number of channels that remembers who is on which.
class Channels final : public platform::AudioBackend {
public:
    explicit Channels(int n) : n_(n) {}
    std::string name() const override { return "channels"; }
    int channels() const override { return n_; }
    // The key is the number the voice carries at the time of the call, so the voice must have its
    // channel set before Attach and still have it at Detach.
    void Attach(Voice& v) override { on[v.channel] = &v; }
    void Detach(Voice& v) override { on.erase(v.channel); }
    // Nothing is rendered here. Heard voices move by the same call a silent one can use, so
    // positions in these tests depend on the frame times and not on a device.
    void Advance(const std::vector<Voice*>& audible, double seconds) override {
        for (Voice* v : audible) v->AdvanceSilently(seconds);
    }
    // Borrowed pointers: the map records who is where and does not own the voices.
    std::map<int, Voice*> on;

private:
    int n_;
};

// Audio is used through static calls, so voices and a backend would outlive the test that made
// them. TearDown resets it to give the next test an empty service.
class AudioServiceTest : public ::testing::Test {
protected:
    void TearDown() override { Audio::Reset(); }
    // Moves the clock and then the audio by the same step, so whatever reads the time during
    // Update sees the end of the frame.
    void Frame(double dt) {
        platform::Time::Advance(dt);
        Audio::Update(dt);
    }
    // Sets the voice up completely before starting it. Looping is the default so that a voice does
    // not run out in tests about something else; tests about endings pass false.
    Voice* Play(std::shared_ptr<AudioClip> clip, int priority, float volume, bool loop = true) {
        Voice* v = Audio::CreateVoice();
        v->clip = std::move(clip);
        v->priority = priority;
        v->volume = volume;
        v->loop = loop;
        v->Play();
        return v;
    }
};

TEST_F(AudioServiceTest, TheMostImportantVoicesAreHeardAndTheRestTakeOverFreedChannels) {
    auto backend = std::make_unique<Channels>(2);
    // Taken before the move, because the unique_ptr is empty afterwards. The pointer is good for
    // as long as Audio keeps this backend.
    Channels* ch = backend.get();
    Audio::UseBackend(std::move(backend));
    auto clip = Tone(2);
    Voice* rain = Play(clip, 128, 0.5f);
    Voice* music = Play(clip, 0, 0.2f);
    Voice* step = Play(clip, 128, 0.9f);
    // The loudest of the four but with the least important priority, 200. With two channels the
    // order is music (0), step (128 at 0.9), rain (128 at 0.5), wind, so rain and wind go unheard.
    Voice* wind = Play(clip, 200, 1.0f);
    Frame(0.1);
    // Checks both sides: the voice believes it has a channel and the backend has that voice there.
    // The count comes first because operator[] on the map would add an entry for a missing
    // channel.
    auto heard = [&](Voice* v) { return v->channel >= 0 && ch->on.count(v->channel) && ch->on[v->channel] == v; };
    // Priority first (0 is the most important), then the louder of equals.
    EXPECT_TRUE(heard(music));
    EXPECT_TRUE(heard(step));
    EXPECT_FALSE(heard(rain));
    EXPECT_FALSE(heard(wind));
    EXPECT_TRUE(rain->playing() && wind->playing()) << "outranked voices play on silently";

    step->Stop();
    Frame(0.1);
    EXPECT_TRUE(heard(rain)) << "the freed channel goes to the next most important";
    // Two frames of 0.1 s at 8000 Hz make 1600 clip frames, although rain was heard in the second
    // one only.
    EXPECT_NEAR(rain->position(), 0.2 * 8000, 1e-6) << "it kept its place while silent";
    EXPECT_FALSE(heard(wind));

    // Quieter than rain (0.1 against 0.5) but with priority 100 against 128, which shows that
    // loudness counts only between equal priorities.
    Voice* louder = Play(clip, 100, 0.1f);
    Frame(0.1);
    EXPECT_TRUE(heard(louder)) << "a more important newcomer takes a channel";
    EXPECT_FALSE(heard(rain));
}

TEST_F(AudioServiceTest, SilentVoicesEndWithTheirClipDelayedOnesStartOnTimeAndOneShotsGo) {
    // 4000 frames at 8000 Hz, so at normal pitch the clip ends exactly with the fifth frame of 0.1
    // s.
    auto clip = Tone(0.5);
    Voice* once = Play(clip, 1, 1, false);
    Voice* looped = Play(clip, 1, 1, true);
    Voice* later = Audio::CreateVoice();
    later->clip = clip;
    later->Play(0.3);
    Voice* fast = Play(clip, 1, 1, false);
    // At double pitch the clip lasts 0.25 s: after two frames the voice is at 3200 of 4000, and
    // the third takes it past the end.
    fast->pitch = 2;
    Audio::PlayOneShot(clip, 1, 1, "shot");
    EXPECT_EQ(Audio::voices().size(), 5u);
    Frame(0.1);
    Frame(0.1);
    EXPECT_TRUE(fast->playing());
    EXPECT_EQ(later->state(), Voice::State::Scheduled);
    EXPECT_TRUE(later->playing()) << "waiting counts as playing";
    // The third frame brings the clock to the 0.3 s that the delayed voice waits for. It then
    // advances by that whole frame, which is why its position is 800 and not 0.
    Frame(0.1);
    EXPECT_EQ(later->state(), Voice::State::Playing) << "started once its 0.3 s had passed";
    EXPECT_NEAR(later->position(), 0.1 * 8000, 1e-6) << "from the start of the frame it started in";
    EXPECT_FALSE(fast->playing()) << "twice as fast, done in half the time";
    Frame(0.1);
    EXPECT_TRUE(once->playing());
    Frame(0.1);
    EXPECT_FALSE(once->playing());
    EXPECT_TRUE(looped->playing());
    // Five frames of 800 reach 4000, the length of the clip, and that wraps to 0.
    EXPECT_NEAR(looped->position(), 0, 1e-6) << "round once, back at the start";
    // Five voices less the one-shot. The two that ended, once and fast, are still counted: a voice
    // from CreateVoice stays after it stops, so the pointers held here remain usable.
    EXPECT_EQ(Audio::voices().size(), 4u) << "the one-shot freed itself";
}

// Reads a float WAV written by the loopback device.
std::vector<float> ReadWav(const std::filesystem::path& file, SF_INFO& info) {
    info = {};
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    std::vector<float> out;
    if (!f) return out;
    out.resize(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(f, out.data(), info.frames);
    sf_close(f);
    return out;
}

// The largest absolute sample from frame from up to, but not including, frame to. Both are doubled
// because the output is interleaved stereo. The range is cut at the end of the data, and an empty
// range gives 0.
float Peak(const std::vector<float>& s, int64_t from, int64_t to) {
    float p = 0;
    for (int64_t i = from * 2; i < to * 2 && i < static_cast<int64_t>(s.size()); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

class LoopbackTest : public AudioServiceTest {
protected:
    // Each call writes to the same out.wav, so a test that opens the device again must have read
    // the earlier result by then.
    bool OpenLoopback() {
        platform::AudioConfig config;
        config.output = platform::AudioConfig::Output::Loopback;
        config.wavFile = (dir / "out.wav").string();
        return Audio::Open(config);
    }
    // Destroyed after TearDown has run, so the folder still exists while Audio::Reset lets go of
    // the output.
    support_test::TempDir dir;
};

TEST_F(LoopbackTest, EveryFrameRendersExactlyItsTimeAtTheOutputRate) {
    struct Case {
        double dt;
        int frames;
        int64_t samples;
    };
    // The third step is 735.00147 samples long, and 600 of them come to 441000.88. The expected
    // 441001 is reached only if the fractions carry over from frame to frame; cutting each one to
    // 735 would give 441000.
    for (const Case c : {Case{0.1, 7, 7 * 4410}, Case{1.0 / 60, 30, 30 * 735}, Case{0.0166667, 600, 441001}}) {
        ASSERT_TRUE(OpenLoopback()) << "loopback device";
        for (int i = 0; i < c.frames; ++i) Frame(c.dt);
        // The file is read after Close, when the device has finished writing it.
        Audio::Close();
        SF_INFO info;
        ReadWav(dir / "out.wav", info);
        EXPECT_EQ(info.frames, c.samples) << c.dt;
        EXPECT_EQ(info.samplerate, 44100);
        EXPECT_EQ(info.channels, 2);
    }
}

TEST_F(LoopbackTest, ALongClipStreamsToItsEndAndTheVoiceStopsThere) {
    // Stereo at 44.1 kHz for 4 s: above the size decoded whole.
    std::vector<float> s(4 * 44100 * 2, 0.25f);
    auto clip = AudioClip::FromSamples("dc", std::move(s), 2, 44100);
    support_test::TempDir files;
    {
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE* f = sf_open((files / "long.wav").c_str(), SFM_WRITE, &info);
        ASSERT_TRUE(f);
        sf_writef_float(f, clip->samples().data(), clip->frames());
        // Closed before the clip is opened below, so that the header and the last samples are on
        // disk.
        sf_close(f);
    }
    std::string error;
    auto streamed = AudioClip::Open(files / "long.wav", error);
    ASSERT_TRUE(streamed) << error;
    // Guards the purpose of the test: a clip held whole in memory would pass the rest without
    // streaming at all.
    ASSERT_FALSE(streamed->resident());

    ASSERT_TRUE(OpenLoopback());
    Voice* v = Play(streamed, 1, 1, false);
    // The cap of 100 turns a voice that does not stop into a failed count instead of an endless
    // loop. Four seconds in steps of 0.1 s are 40 frames.
    int frames = 0;
    while (v->playing() && frames < 100) Frame(0.1), ++frames;
    EXPECT_EQ(frames, 40);
    // One more frame after the end, so that the file holds a tenth of a second in which silence
    // can be checked.
    Frame(0.1);
    Audio::Close();
    SF_INFO info;
    const auto out = ReadWav(dir / "out.wav", info);
    // Stereo plays channel for channel: 0.25 in, 0.25 out, all the way through, then silence.
    EXPECT_NEAR(Peak(out, 100, 4410 * 40 - 100), 0.25f, 1e-3f);
    EXPECT_GT(Peak(out, 4410 * 39, 4410 * 40 - 100), 0.2f) << "no gap before the end";
    EXPECT_LT(Peak(out, 4410 * 40 + 200, 4410 * 41), 1e-6f);
}

TEST_F(LoopbackTest, ALostDeviceComesBackWithTheVoicesWhereTheyWere) {
    ASSERT_TRUE(OpenLoopback());
    // Ten seconds long, so the 1.1 s played here stay far from the end and a stop could only come
    // from the lost device.
    Voice* v = Play(Tone(10, 44100, 2), 1, 1, false);
    for (int i = 0; i < 5; ++i) Frame(0.1);
    const double before = v->position();
    EXPECT_NEAR(before, 0.5 * 44100, 2);
    Audio::SimulateDeviceLoss();
    Frame(0.1);  // the frame the device went away in: silence
    EXPECT_TRUE(v->playing());
    for (int i = 0; i < 5; ++i) Frame(0.1);
    EXPECT_GE(v->channel, 0) << "heard again";
    // Six frames since the loss: the silent one counts as well as the five heard after it, so
    // 26460 is added.
    EXPECT_NEAR(v->position(), before + 6 * 4410, 2) << "played on from its place, not from the start";
    Audio::Close();
    SF_INFO info;
    const auto out = ReadWav(dir / "out.wav", info);
    EXPECT_EQ(info.frames, 11 * 4410) << "the file kept its timeline";
    EXPECT_GT(Peak(out, 0, 5 * 4410), 0.3f);
    // The silent tenth runs from frame 22050 to 26460. The first 100 frames are left out to allow
    // for the edge of the cut.
    EXPECT_LT(Peak(out, 5 * 4410 + 100, 6 * 4410), 1e-6f);
    EXPECT_GT(Peak(out, 6 * 4410 + 100, 11 * 4410), 0.3f);
}

// A thousand voices at once (a scene's worth of one-shots gone wrong): the channels go to some, every one
// keeps time, and the mix stays within full scale.
TEST_F(LoopbackTest, AThousandVoicesShareTheChannelsAndAllKeepTime) {
    ASSERT_TRUE(OpenLoopback());
    auto clip = Tone(1, 44100, 2, 1.0f);
    std::vector<Voice*> voices;
    for (int i = 0; i < 1000; ++i) voices.push_back(Play(clip, i % 7, 1, true));
    for (int i = 0; i < 3; ++i) Frame(0.1);
    int heard = 0;
    for (Voice* v : voices) {
        heard += v->channel >= 0;
        // After 0.3 s a clip of one second has not wrapped yet, so a position above 0 really means
        // movement.
        EXPECT_GT(v->position(), 0) << "a voice without a channel still moves on";
    }
    EXPECT_GT(heard, 0);
    EXPECT_LT(heard, 1000) << "there are never a thousand channels";
    Audio::Close();
    SF_INFO info;
    const auto out = ReadWav(dir / "out.wav", info);
    EXPECT_LE(Peak(out, 0, info.frames), 1.0f);
}

TEST_F(LoopbackTest, ManyLoudVoicesNeverGoBeyondFullScale) {
    ASSERT_TRUE(OpenLoopback());
    auto clip = Tone(1, 44100, 2, 1.0f);
    // Sixteen full-scale tones at volume 1000 ask for far more than 1.0. The two bounds below
    // belong together: the upper one alone would also pass on silence.
    for (int i = 0; i < 16; ++i) Play(clip, 1, 1000, true);
    for (int i = 0; i < 3; ++i) Frame(0.1);
    Audio::Close();
    SF_INFO info;
    const auto out = ReadWav(dir / "out.wav", info);
    EXPECT_LE(Peak(out, 0, info.frames), 1.0f);
    EXPECT_GT(Peak(out, 0, info.frames), 0.9f);
}

}  // namespace

namespace {

// Has no fixture, so it resets Audio itself at both ends.
TEST(AudioDevice, NoOutputDeviceIsSilenceAndALogLineNotAFailure) {
    platform::Audio::Reset();
    std::vector<std::string> lines;
    platform::Log::SetObserver([&](platform::Log::Level, const std::string& l) { lines.push_back(l); });
    platform::AudioConfig config;
    config.output = platform::AudioConfig::Output::Device;
    config.device = "no such output device";
    EXPECT_TRUE(platform::Audio::Open(config));
    // The observer writes into a local vector, so it is removed before the assertions, where a
    // failed ASSERT would leave the test with the observer still set.
    platform::Log::SetObserver(nullptr);
    EXPECT_EQ(platform::Audio::channels(), 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "no audio device; reading without sound");

    platform::Voice* v = platform::Audio::CreateVoice();
    v->clip = Tone(1);
    v->Play();
    platform::Audio::Update(0.1);
    EXPECT_TRUE(v->playing());
    EXPECT_NEAR(v->position(), 800, 1e-6) << "it keeps time while nothing is heard";
    platform::Audio::Reset();
}

}  // namespace

namespace {

// Adds nothing to its base; it gives the test below a suite name of its own while keeping
// OpenLoopback and the clean-up.
class LoopbackReplay : public LoopbackTest {};

TEST_F(LoopbackReplay, PlayingAHeardVoiceAgainStartsItOverAndLoopsKeepLooping) {
    ASSERT_TRUE(OpenLoopback());
    // A streamed clip first, so the channel a resident looping clip gets next was a stream's.
    std::vector<float> longDc(4 * 44100 * 2, 0.25f);
    support_test::TempDir files;
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* f = sf_open((files / "long.wav").c_str(), SFM_WRITE, &info);
    ASSERT_TRUE(f);
    sf_writef_float(f, longDc.data(), 4 * 44100);
    sf_close(f);
    std::string error;
    Voice* stream = Play(AudioClip::Open(files / "long.wav", error), 1, 1, false);
    Frame(0.1);
    // One frame gave the stream its channel. Stopping it and running another frame lets that
    // channel go before the looping clip asks for one.
    stream->Stop();
    Frame(0.1);
    Voice* loop = Play(Tone(0.15, 44100, 2), 1, 1, true);
    // 0.4 s of a 0.15 s clip is more than two rounds, so a voice that had lost its looping would
    // have stopped by now.
    for (int i = 0; i < 4; ++i) Frame(0.1);
    EXPECT_TRUE(loop->playing()) << "a resident clip on a stream's old channel still loops";
    EXPECT_GE(loop->channel, 0);
    const double before = loop->position();
    // The voice is still playing here and is not stopped first. It stands near 4410 of 6615
    // frames, so one more frame would wrap it to about 2205, while a restart gives 4410.
    loop->startFrame = 0;
    loop->Play();
    Frame(0.1);
    EXPECT_NEAR(loop->position(), 4410, 2) << "from the start again, not on from " << before;
}

}  // namespace
