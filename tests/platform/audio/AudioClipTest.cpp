// Sound files as content gives them: every kind of file a clip may be, and every kind it must not be.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "FolioRun.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipRef.h"
#include "platform/audio/AudioPrefetch.h"
#include "platform/content/ImageFiles.h"
#include "platform/content/SceneLoader.h"

namespace {

using platform::AudioClip;
namespace fs = std::filesystem;

// Writes `seconds` of a 440 Hz tone in every channel with libsndfile.
bool WriteTone(const fs::path& file, int format, int rate, int channels, double seconds) {
    // Zeroed first, so the fields not set below hold no leftover values when libsndfile reads the
    // struct.
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    // Fractions of a frame are cut off. Half a second at 8000 Hz is 4000 frames, the number the
    // clip cases expect back.
    const int64_t frames = static_cast<int64_t>(seconds * rate);
    std::vector<float> block(4096 * static_cast<size_t>(channels));
    for (int64_t done = 0; done < frames;) {
        // The last block is whatever remains: 22050 frames go out as five blocks of 4096 and one
        // of 1570. The phase is taken from done + i, so the tone runs on smoothly from block to
        // block.
        const int64_t n = std::min<int64_t>(4096, frames - done);
        for (int64_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c) block[i * channels + c] = 0.5f * std::sin(6.2831853 * 440 * (done + i) / rate);
        sf_writef_float(f, block.data(), n);
        done += n;
    }
    // Closing completes the file, so this has to happen before a clip is opened from it.
    sf_close(f);
    return true;
}

// Ten hours of silence at 8 kHz: a plain WAV header and a sparse file behind it, so the test costs no
// disk space; decoding it whole would need over a gigabyte.
constexpr int64_t kTenHours = 10LL * 3600 * 8000;
void WriteTenHourWav(const fs::path& file) {
    // WAV numbers are little-endian, so the lowest byte goes first whatever the machine's own
    // order.
    auto u32 = [](std::string& s, uint32_t v) { for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff); };
    auto u16 = [](std::string& s, uint16_t v) { s += static_cast<char>(v & 0xff); s += static_cast<char>(v >> 8); };
    // Two bytes for each of 288,000,000 frames make 576,000,000, which still fits the 32 bits the
    // format has for a size.
    const uint32_t data = static_cast<uint32_t>(kTenHours * 2);
    std::string h = "RIFF";
    // The RIFF size leaves out its own first 8 bytes, so a header of 44 counts as 36.
    u32(h, 36 + data);
    h += "WAVEfmt ";
    u32(h, 16);
    u16(h, 1);  // PCM
    u16(h, 1);  // mono
    u32(h, 8000);
    // Bytes per second: 8000 frames of one 16-bit channel. The two values after it are the bytes
    // per frame and the bits per sample, and all three have to agree.
    u32(h, 16000);
    u16(h, 2);
    u16(h, 16);
    h += "data";
    u32(h, data);
    // The stream is a temporary and closes at the end of this statement, so the header is on disk
    // before the file is resized.
    std::ofstream(file, std::ios::binary) << h;
    // Growing the file fills the new part with zeros, which are silence in 16-bit PCM.
    fs::resize_file(file, 44 + static_cast<uintmax_t>(data));
}

// One file to make and what opening it must give. A case that must not open can leave out the
// values after `opens`, because the test stops at the error message for it. The name doubles as
// the file's stem, which the clip must report as its own name.
struct ClipCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool opens;
    int channels = 0;
    int rate = 0;
    bool resident = true;
    int64_t frames = 0;
    const char* extension = ".wav";
};

TEST(AudioClipOpen, ReadsEveryFormatAndRateAndRefusesWhatIsNotAudio) {
    const int wav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    const std::vector<ClipCase> cases = {
        {"Mono8kWav", [&](auto& p) { WriteTone(p, wav16, 8000, 1, 0.5); }, true, 1, 8000, true, 4000},
        {"Stereo192kFlac", [](auto& p) { WriteTone(p, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 192000, 2, 0.25); }, true, 2, 192000, true, 48000},
        {"SixChannelsMixDownToTwo", [&](auto& p) { WriteTone(p, wav16, 48000, 6, 0.2); }, true, 2, 48000, true, 9600},
        {"OggVorbis", [](auto& p) { WriteTone(p, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, 0.5); }, true, 2, 44100, true, 22050},
        {"LongClipStreams", [&](auto& p) { WriteTone(p, wav16, 44100, 2, 10); }, true, 2, 44100, false, 441000},
        {"TenHoursStream", [](auto& p) { WriteTenHourWav(p); }, true, 1, 8000, false, kTenHours},
        {"Missing", [](auto&) {}, false},
        {"ZeroBytes", [](auto& p) { std::ofstream(p).flush(); }, false},
        {"TextFile", [](auto& p) { std::ofstream(p) << "objects:\n  - name: not a sound\n"; }, false},
        {"TextFileNamedLikeASound", [](auto& p) { std::ofstream(p) << "objects:\n  - name: not a sound\n"; }, false, 0, 0, true, 0, ".snd"},
        {"TruncatedPlaysWhatIsThere", [&](auto& p) {
             // Writes 8000 frames and then cuts the file to the 44 bytes of header and 3000 frames
             // of two bytes each. The header still promises 8000, but the clip must report the
             // 3000 that are there.
             WriteTone(p, wav16, 8000, 1, 1.0);
             fs::resize_file(p, 44 + 2 * 3000);
         }, true, 1, 8000, true, 3000},
    };
    for (const ClipCase& c : cases) {
        // A folder of its own for each case, removed at the end of the pass.
        support_test::TempDir dir;
        const fs::path file = dir / (std::string(c.name) + c.extension);
        c.make(file);
        std::string error;
        auto clip = AudioClip::Open(file, error);
        // Prints the reason when a file is refused that should have opened.
        ASSERT_EQ(clip != nullptr, c.opens) << c.name << ": " << error;
        if (!clip) {
            // A refusal has to come with a reason, as that text is what a reader of the content
            // error gets.
            EXPECT_FALSE(error.empty()) << c.name;
            continue;
        }
        EXPECT_EQ(clip->channels(), c.channels) << c.name;
        EXPECT_EQ(clip->sampleRate(), c.rate) << c.name;
        // Tells a clip held decoded in memory from one read from disk as it plays: the ten second
        // file must stream, those of a second or less must not.
        EXPECT_EQ(clip->resident(), c.resident) << c.name;
        EXPECT_EQ(clip->frames(), c.frames) << c.name;
        EXPECT_EQ(clip->name(), c.name) << c.name;
        // Whatever the file, what a voice reads stays within full scale.
        auto stream = clip->OpenStream();
        ASSERT_TRUE(stream) << c.name;
        // Room for 4096 frames of two channels. That is enough for every clip here, since the six
        // channel file is mixed down to two.
        std::vector<float> buf(4096 * 2);
        int64_t total = 0, got;
        float peak = 0;
        // Reading ten hours through would make the test slow, and the file is silent, so the peak
        // check below could not pass either.
        if (c.frames == kTenHours) {
            // Read where it starts and near its end, nothing in between.
            EXPECT_EQ(stream->Read(buf.data(), 4096), 4096) << c.name;
            // With 100 frames left, a request for 4096 must return 100 and neither fail nor fill
            // up the rest. It also shows that seeking works far into a streamed file.
            ASSERT_TRUE(stream->Seek(kTenHours - 100)) << c.name;
            EXPECT_EQ(stream->Read(buf.data(), 4096), 100) << c.name;
            continue;
        }
        while ((got = stream->Read(buf.data(), 4096)) > 0) {
            // Read counts frames while the buffer holds interleaved samples, hence the factor of
            // the channels.
            for (int64_t i = 0; i < got * clip->channels(); ++i) peak = std::max(peak, std::fabs(buf[i]));
            total += got;
        }
        EXPECT_EQ(total, c.frames) << c.name;
        // The tone was written at half of full scale, so a peak above 0.3 shows that real sound
        // came through, with some room for lossy coding and the mix-down.
        EXPECT_GT(peak, 0.3f) << c.name;
        EXPECT_LE(peak, 1.0f) << c.name;
    }
}

// A float WAV whose every third sample is NaN and every seventh an infinity, the rest a quiet tone.
void WritePoisonedFloatWav(const fs::path& file, int channels, int64_t frames) {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    // Clipping is turned off because the file must hold the infinities just as they are given.
    sf_command(f, SFC_SET_CLIPPING, nullptr, SF_FALSE);
    std::vector<float> s(static_cast<size_t>(frames * channels));
    // Counts samples across the channels, not frames, so the bad values fall in different
    // channels. Sample 7 is plus infinity and 14 minus infinity, while 21 is NaN because the test
    // for three comes first.
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = i % 3 == 0   ? std::numeric_limits<float>::quiet_NaN()
               : i % 7 == 0 ? (i % 2 ? 1 : -1) * std::numeric_limits<float>::infinity()
                            : 0.25f * static_cast<float>(std::sin(0.01 * static_cast<double>(i)));
    sf_writef_float(f, s.data(), frames);
    sf_close(f);
}

// Both ways of playing a clip are covered, each with and without a mix-down from six channels:
// 4000 frames are under a tenth of a second and are held in memory, 200,000 are about four and a
// half seconds and stream.
TEST(AudioClipOpen, NaNAndInfiniteSamplesNeverReachAVoiceWhetherTheClipIsDecodedWholeOrStreamed) {
    struct Case {
        const char* name;
        int channels;
        int64_t frames;
        bool resident;
    };
    for (const Case& c : {Case{"ShortMono", 1, 4000, true}, Case{"ShortSixChannels", 6, 4000, true},
                          Case{"LongStereoStreams", 2, 200000, false}, Case{"LongSixChannelsStream", 6, 200000, false}}) {
        support_test::TempDir dir;
        const fs::path file = dir / (std::string(c.name) + ".wav");
        WritePoisonedFloatWav(file, c.channels, c.frames);
        std::string error;
        auto clip = AudioClip::Open(file, error);
        ASSERT_TRUE(clip) << c.name << ": " << error;
        ASSERT_EQ(clip->resident(), c.resident) << c.name;
        // Checks the samples the clip itself holds; the loop below then checks what a voice would
        // read.
        for (float v : clip->samples()) ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.0f) << c.name << ": " << v;
        auto stream = clip->OpenStream();
        ASSERT_TRUE(stream) << c.name;
        std::vector<float> buf(4096 * 2);
        int64_t total = 0, got, bad = 0, loud = 0;
        while ((got = stream->Read(buf.data(), 4096)) > 0) {
            for (int64_t i = 0; i < got * clip->channels(); ++i) {
                // NaN fails every comparison, so the size test alone would let it pass; the finite
                // test is what catches it.
                if (!std::isfinite(buf[i]) || std::fabs(buf[i]) > 1.0f) ++bad;
                if (std::fabs(buf[i]) > 0.1f) ++loud;
            }
            total += got;
        }
        EXPECT_EQ(total, c.frames) << c.name;
        EXPECT_EQ(bad, 0) << c.name;
        EXPECT_GT(loud, 0) << c.name << ": the tone between them is kept";
    }
    // Samples made in memory are held to the same rule.
    auto made = AudioClip::FromSamples("made", {0.5f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()}, 1, 8000);
    // NaN has no sign or size to keep and becomes silence, while an infinity goes to the end of
    // the range on its own side. The ordinary 0.5 is left as it was.
    EXPECT_EQ(made->samples(), (std::vector<float>{0.5f, 0.0f, -1.0f}));
}

// The second path is spelled differently but leads to the same file. The comparison is between
// pointers, so two separate clips with equal sound would not pass.
TEST(AudioClipOpen, AFileIsOpenedOnceAndShared) {
    support_test::TempDir dir;
    ASSERT_TRUE(WriteTone(dir / "a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 0.1));
    std::string error;
    auto a = AudioClip::Open(dir / "a.wav", error);
    auto b = AudioClip::Open(dir / "./a.wav", error);
    EXPECT_EQ(a, b);
}

TEST(AudioClipOpen, ABadClipInContentIsAnErrorNamingTheField) {
    support_test::TempDir dir;
    // This file exists but holds text, while audio/missing.wav below is never written, so the two
    // errors cover an unreadable clip and an absent one. The track is given two states so that its
    // clip is all that is wrong with it.
    support_test::WriteFile(dir / "audio/broken.ogg", "not audio at all");
    std::vector<platform::ContentError> errors;
    platform::content::LoadSceneText(
        "objects:\n  - name: A\n    components:\n      - AudioSource: { clip: audio/broken.ogg }\n"
        "      - AudioTrack: { clip: audio/missing.wav, states: [{id: a}, {id: b}] }\n",
        "scene.yaml", "Scene", dir.path(), errors);
    ASSERT_EQ(errors.size(), 2u);
    // The AudioSource is on the fourth line of the text above.
    EXPECT_NE(errors[0].ToString().find("scene.yaml:4:"), std::string::npos) << errors[0].ToString();
    EXPECT_NE(errors[0].ToString().find("AudioSource.clip"), std::string::npos) << errors[0].ToString();
    EXPECT_NE(errors[1].ToString().find("AudioTrack.clip"), std::string::npos) << errors[1].ToString();
}

// Each track breaks one rule: the first has a single state, the second has two but its script says
// "rian" where the state is called "rain".
TEST(AudioClipOpen, ATrackNeedsTwoStatesAndAScriptOfItsOwnStates) {
    struct Case {
        // The text is placed behind ten spaces of indent, so a second line in `track` has to bring
        // the same ten spaces to stay a field of the AudioTrack.
        const char* name;
        const char* track;
        const char* expected;
    };
    for (const Case c : {Case{"OneState", "states: [{id: only}]", "at least two states"},
                         Case{"UnknownEntry", "states: [{id: dry}, {id: rain}]\n          stateScript: [dry, 2) rian]",
                          "names no state"}}) {
        support_test::TempDir dir;
        std::vector<platform::ContentError> errors;
        platform::content::LoadSceneText(
            std::string("objects:\n  - name: A\n    components:\n      - AudioTrack:\n          ") + c.track + "\n",
            "scene.yaml", "Scene", dir.path(), errors);
        // One mistake must give one error, and the reads of errors[0] below depend on it.
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_NE(errors[0].ToString().find("scene.yaml:"), std::string::npos) << errors[0].ToString();
        EXPECT_NE(errors[0].ToString().find(c.expected), std::string::npos) << errors[0].ToString();
    }
}

// Volume is held to 0 to 1 and pitch to 1/16 to 16. Zero, negative and non-finite pitches become
// the normal pitch of 1 and not the nearest limit: 1000 gives 16, but infinity gives 1. A NaN
// volume is silence, an infinite one is full.
TEST(AudioValues, VolumesAndPitchesAreClampedToWhatAVoiceCanPlay) {
    struct Case {
        float in, volume, pitch;
    };
    for (const Case c : {Case{0.5f, 0.5f, 0.5f}, Case{NAN, 0, 1}, Case{-1, 0, 1}, Case{1000, 1, 16}, Case{0, 0, 1},
                         Case{INFINITY, 1, 1}, Case{0.01f, 0.01f, 1.0f / 16}}) {
        // Exact comparison is fine here: the limits, 1/16 among them, have exact float values, and
        // a value within range must come back unchanged.
        EXPECT_EQ(platform::Audio::SanitizeVolume(c.in), c.volume) << c.in;
        EXPECT_EQ(platform::Audio::SanitizePitch(c.in), c.pitch) << c.in;
    }
}

TEST(AudioPrefetch, AScenesSoundsAreOpenedAheadAndOpenTakesThemAsIfItHadReadThemItself) {
    support_test::TempDir dir;
    const fs::path root = dir.path();
    fs::create_directories(root / "audio");
    ASSERT_TRUE(WriteTone(root / "audio" / "loop.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 2, 0.5));
    // The capital extension is deliberate in the listing below: it has to be recognised as a sound
    // all the same.
    ASSERT_TRUE(WriteTone(root / "audio" / "Snap.OGG", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 8000, 1, 0.2));
    // Lies beside the others but is not named in the scene, so the listing must leave it out.
    ASSERT_TRUE(WriteTone(dir.path() / "audio" / "unused.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 0.1));
    // Two names here should be found. The rest are an image, a file that doesn't exist, a path
    // that leads out of the root, and loop.wav a second time.
    support_test::WriteFile(root / "scenes" / "s.yaml",
                           "objects:\n  - clip: audio/loop.wav\n    also: [audio/Snap.OGG, art/a.png, audio/gone.wav,\n"
                           "           ../outside.wav, audio/loop.wav]\n");
    const auto listed = platform::content::SoundFilesNamedIn(root / "scenes" / "s.yaml", root);
    ASSERT_EQ(listed.size(), 2u) << "existing sound files inside the comic, each once";
    // The list keeps the order in which the scene first names each file.
    EXPECT_EQ(listed[0].filename(), "loop.wav");
    EXPECT_EQ(listed[1].filename(), "Snap.OGG");

    // Open gives the same clip whether the worker got to the file first or not, under the path it was
    // asked for.
    platform::AudioPrefetch::Start([listed] { return listed; });
    std::string error;
    // Spelled with a detour through scenes, unlike the path the listing gave the worker, so a
    // match on the text of the path alone would miss it.
    const fs::path asked = root / "scenes" / ".." / "audio" / "Snap.OGG";
    // Called right after Start, without waiting for the worker, so either of them may reach the
    // file first and the result must not depend on it.
    const auto snap = AudioClip::Open(asked, error);
    platform::AudioPrefetch::Stop();
    ASSERT_TRUE(snap) << error;
    // A clip the worker opened would carry the listed path; the caller must still see the one it
    // used.
    EXPECT_EQ(snap->path(), asked);
    // Decodes the file afresh, so the shared clip is compared sample by sample with an independent
    // reading.
    const auto again = AudioClip::Decode(root / "audio" / "Snap.OGG");
    ASSERT_TRUE(again.clip);
    EXPECT_EQ(snap->samples(), again.clip->samples());
}

}  // namespace
