// The sound fixture read forward and back with --audio-out: what the WAV file holds is what a reader
// would have heard, frame by frame. A continuous drone plays over steps 2 to 4; a one-shot chime at
// step 6 fades out at step 7.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include "FolioRun.h"
#include "app/save/SaveSystem.h"

namespace {

using support_test::RunFolio;
using support_test::RunOptions;

constexpr double kDt = 0.1;
constexpr int64_t kFrameSamples = 4410;  // 0.1 s at 44.1 kHz
constexpr long kFrames = 115;

// Forward presses onto steps 1 to 7, then one back onto step 6.
const char* kScript =
    "10 key down right\n11 key up right\n"
    "20 key down right\n21 key up right\n"  // step 2: the drone starts
    "30 key down right\n31 key up right\n"
    "40 key down right\n41 key up right\n"
    "50 key down right\n51 key up right\n"  // step 5: the drone fades out
    "70 key down right\n71 key up right\n"  // step 6: the chime
    "80 key down right\n81 key up right\n"  // step 7: the chime fades out
    "100 key down left\n101 key up left\n"; // back onto step 6: no chime

struct Wav {
    SF_INFO info{};
    std::vector<float> samples;
    // Root mean square of the left channel over the second half of frame N's samples (1 = the first
    // frame), past the short ramp the mixer uses for a new volume.
    double Level(long frame) const {
        const int64_t begin = (frame - 1) * kFrameSamples + kFrameSamples / 2, end = frame * kFrameSamples;
        double sum = 0;
        for (int64_t i = begin; i < end; ++i) sum += samples[2 * i] * samples[2 * i];
        return std::sqrt(sum / static_cast<double>(end - begin));
    }
    // The largest sample of frame N, both channels.
    float Peak(long frame) const {
        float p = 0;
        for (int64_t i = (frame - 1) * kFrameSamples * 2; i < frame * kFrameSamples * 2; ++i)
            p = std::max(p, std::fabs(samples[i]));
        return p;
    }
};

Wav ReadWav(const std::filesystem::path& file) {
    Wav w;
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &w.info);
    if (!f) return w;
    w.samples.resize(static_cast<size_t>(w.info.frames * w.info.channels));
    sf_readf_float(f, w.samples.data(), w.info.frames);
    sf_close(f);
    return w;
}

// The voice volume of an audio track after each frame of a fade: the gap to the aim closes by 3 per
// second (fadeTime 4 x 0.75) of frame time.
double Faded(double from, double aim, int frames) { return aim + (from - aim) * std::pow(1 - 3 * kDt, frames); }

class SoundRead : public ::testing::Test {
protected:
    support_test::RunResult Read(const std::filesystem::path& wav, std::vector<std::string> watch = {}) {
        RunOptions run;
        run.comic = support_test::Fixture("sound");
        run.frames = kFrames;
        run.dt = kDt;
        run.input = kScript;
        run.watch = std::move(watch);
        if (!wav.empty()) run.extraArgs = {"--audio-out", wav.string()};
        return RunFolio(run);
    }
    support_test::TempDir dir;
};

TEST_F(SoundRead, TheDroneStartsOnItsStepFadesUpAndOutAtThreePerSecondAndThenIsSilent) {
    const auto result = Read(dir / "out.wav");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Wav wav = ReadWav(dir / "out.wav");
    ASSERT_EQ(wav.info.channels, 2);
    ASSERT_EQ(wav.info.samplerate, 44100);
    ASSERT_EQ(wav.info.frames, kFrames * kFrameSamples) << "exactly dt x rate samples a frame";

    for (long f = 1; f < 20; ++f) EXPECT_EQ(wav.Peak(f), 0.0f) << "silent before step 2, frame " << f;
    EXPECT_GT(wav.Peak(20), 0.0f) << "the drone sounds in the frame of its step";

    // Levels relative to the settled one (master 0.5 x effect 0.5 of fresh settings: 0.25).
    const double settled = wav.Level(49);
    ASSERT_GT(settled, 0.01);
    EXPECT_NEAR(wav.Level(45) / settled, 1.0, 1e-3) << "settled well before step 5";
    for (int k = 0; k < 10; ++k) {
        const double expected = Faded(0.011, 0.25, k) / 0.25;  // a new voice starts at 0.011
        EXPECT_NEAR(wav.Level(20 + k) / settled, expected, 0.01) << "fading in, frame " << 20 + k;
    }
    // Step 5's state is silent: the voice fades from 0.25 toward 0 and stops below 0.01.
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(wav.Level(50 + k) / settled, Faded(0.25, 0, k + 1) / 0.25, 0.01) << "fading out, frame " << 50 + k;
    for (long f = 60; f < 70; ++f) EXPECT_EQ(wav.Peak(f), 0.0f) << "stopped, frame " << f;
    EXPECT_EQ(result.err.find("min: "), std::string::npos) << "the per-frame diagnostic stays at the debug level";
}

TEST_F(SoundRead, TheChimeSoundsOnlyWhenItsStepIsReachedMovingForward) {
    const auto result = Read(dir / "out.wav");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Wav wav = ReadWav(dir / "out.wav");
    ASSERT_EQ(wav.info.frames, kFrames * kFrameSamples);
    EXPECT_EQ(wav.Peak(69), 0.0f);
    EXPECT_GT(wav.Peak(70), 0.0f) << "the chime sounds in the frame of step 6";
    const double settled = wav.Level(49);
    EXPECT_NEAR(wav.Level(79) / settled, Faded(0.011, 0.25, 9) / 0.25, 0.01) << "same fade as every track";
    // Step 7 hushes it: it fades while its clip still runs and stops below 0.01, long before its end.
    EXPECT_LT(wav.Level(85), wav.Level(80));
    for (long f = 92; f <= kFrames; ++f) EXPECT_EQ(wav.Peak(f), 0.0f) << "silent, and no chime moving back, frame " << f;
}

TEST_F(SoundRead, TheSameReadWritesTheSameFileAndWithoutAFileTheVoicesKeepTheSameTime) {
    const auto first = Read(dir / "a.wav");
    const auto second = Read(dir / "b.wav");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const std::string a = support_test::ReadFile(dir / "a.wav"), b = support_test::ReadFile(dir / "b.wav");
    EXPECT_GT(a.size(), static_cast<size_t>(kFrames * kFrameSamples * 8));
    EXPECT_TRUE(a == b) << "reproducible to the sample";

    const auto silent = Read("", {"Audio.voices"});
    ASSERT_EQ(silent.exitCode, 0) << silent.err;
    const auto voices = silent.Value(21, "Audio.voices");
    ASSERT_TRUE(voices.is_array() && voices.size() == 1) << voices.dump();
    EXPECT_EQ(voices[0]["clip"], "drone");
    EXPECT_EQ(voices[0]["playing"], true);
    EXPECT_EQ(voices[0]["audible"], false) << "headless: no device";
    EXPECT_NEAR(voices[0]["volume"].get<double>(), Faded(0.011, 0.25, 1), 1e-6);
    EXPECT_NEAR(voices[0]["position"].get<double>(), 2 * kDt * 8000, 1e-3) << "two frames into the 8 kHz clip";
    const auto stopped = silent.Value(65, "Audio.voices");
    ASSERT_EQ(stopped.size(), 1u) << stopped.dump();
    EXPECT_EQ(stopped[0]["playing"], false) << "faded out and stopped";
    // Its object goes a second after its clip (6 s from step 2): by frame 95 only the chime is left.
    const auto later = silent.Value(95, "Audio.voices");
    ASSERT_EQ(later.size(), 1u) << later.dump();
    EXPECT_EQ(later[0]["clip"], "chime");
}

TEST_F(SoundRead, TheLampsTriggerFiresOnStepSixMovingForwardAndItsClipMovesIt) {
    const auto result = Read("", {"Lamp:Animator.currentState", "Lamp:Transform.localPosition"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    auto state = [&](long f) { return result.Value(f, "Lamp:Animator.currentState"); };
    auto height = [&](long f) { return result.Value(f, "Lamp:Transform.localPosition")[1].get<double>(); };
    EXPECT_EQ(state(69), "dark");
    EXPECT_EQ(state(70), "lit") << "in the frame of the step";
    EXPECT_NEAR(height(70), 0.5, 1e-4);
    EXPECT_NEAR(height(74), 2.5, 1e-4) << "keyed over one second of scaled time";
    EXPECT_EQ(state(82), "dark") << "back at the end of its clip";
    EXPECT_NEAR(height(82), 5, 1e-4) << "which leaves its last frame in place";
    for (long f = 100; f < 110; ++f)
        EXPECT_EQ(state(f), "dark") << "stepping back onto step 6 does not fire a forward-only trigger, frame " << f;
}

TEST_F(SoundRead, AnAudioFileThatCannotBeWrittenIsAUsageError) {
    const auto result = Read(dir / "no/such/folder/out.wav");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("--audio-out"), std::string::npos) << result.err;
}

// A window run on a machine without sound: ALSA is made to find no device at all (a configuration with no
// "default"), and the reader goes on looking for one every so often.
TEST(SoundWithoutDevice, AMachineWithoutSoundGetsOneLineAndReadsOnSilently) {
    support_test::TempDir dir;
    { std::ofstream(dir / "asound.conf") << "# no cards, no default device\n"; }
    const auto r = support_test::RunFolioArgs(
        {"run", support_test::Fixture("sound").string(), "--frames", "60", "--dt", "0.1", "--data-dir", (dir / "data").string()},
        {"ALSOFT_DRIVERS=alsa", "ALSA_CONFIG_PATH=" + (dir / "asound.conf").string(), "SDL_AUDIODRIVER=dummy"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::istringstream lines(r.err);
    std::vector<std::string> sound;
    for (std::string line; std::getline(lines, line);)
        if (line.find("ALSA") != std::string::npos || line.find("AL lib") != std::string::npos ||
            line.find("audio") != std::string::npos || line.find("sound") != std::string::npos)
            sound.push_back(line);
    ASSERT_EQ(sound.size(), 1u) << r.err;
    EXPECT_EQ(sound[0], "no audio device; reading without sound");
}

// The intro and chapter of the sound-scenes fixture, at 0.1 s a frame: the intro is covered for its first
// three frames, clear from frame 12, fades out over frames 32 to 41; the chapter is covered for its first
// three frames (42 to 44) and clear from frame 53; step 1 (the ping) at frame 80.
class SoundAcrossScenes : public ::testing::Test {
protected:
    static constexpr long kFrames = 140;
    Wav Read(std::optional<::SaveSettings> settings = std::nullopt) {
        support_test::TempDir data;
        if (settings) support_test::WriteFile(data / "Saves/gameSettings.brume", SaveSystem::EncodeSettings(*settings));
        RunOptions run;
        run.comic = support_test::Fixture("sound-scenes");
        run.frames = kFrames;
        run.dt = kDt;
        run.dataDir = data.path();
        run.input = "80 key down right\n81 key up right\n";
        run.extraArgs = {"--audio-out", (dir / "out.wav").string()};
        const auto r = RunFolio(run);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err.find("error"), std::string::npos) << r.err;
        return ReadWav(dir / "out.wav");
    }
    // The largest step from one sample to the next in frames [first, last], both channels.
    static float LargestStep(const Wav& w, long first, long last) {
        float step = 0;
        for (int64_t i = (first - 1) * kFrameSamples + 1; i < last * kFrameSamples; ++i)
            for (int c = 0; c < 2; ++c) step = std::max(step, std::fabs(w.samples[2 * i + c] - w.samples[2 * (i - 1) + c]));
        return step;
    }
    support_test::TempDir dir;
};

TEST_F(SoundAcrossScenes, TheSoundFadesWithThePictureOutOfOneSceneAndIntoTheNextWithoutACut) {
    const Wav wav = Read();
    ASSERT_EQ(wav.info.frames, kFrames * kFrameSamples);
    const double full = wav.Level(20);
    ASSERT_GT(full, 0.01);
    for (long f : {1, 2, 3, 42, 43, 44}) EXPECT_EQ(wav.Peak(f), 0.0f) << "covered, frame " << f;
    EXPECT_NEAR(wav.Level(12) / full, 1.0, 0.05) << "the intro's ambience is in full once its picture is";
    for (long f = 5; f <= 11; ++f) EXPECT_GT(wav.Level(f), wav.Level(f - 1)) << "rising with the picture, frame " << f;
    for (long f = 33; f <= 40; ++f) EXPECT_LT(wav.Level(f), wav.Level(f - 1)) << "falling with the picture, frame " << f;
    EXPECT_LT(wav.Level(40) / full, 0.06) << "all but silent as the picture is covered";
    for (long f = 46; f <= 53; ++f) EXPECT_GT(wav.Level(f), wav.Level(f - 1)) << "the chapter rises with its picture, frame " << f;
    // No step between two samples is larger than the steady tone's own: no cut where a scene goes, none
    // where a fade starts or ends, none where the hum's clip turns over.
    const float tone = LargestStep(wav, 15, 25);
    EXPECT_LE(LargestStep(wav, 1, 79), tone * 1.05f);
    EXPECT_LE(LargestStep(wav, 87, kFrames), tone * 1.05f);
}

TEST_F(SoundAcrossScenes, AContinuousTrackThatLoopsItsClipLastsTheWholeStayAndNaNSamplesNeverReachTheMix) {
    const Wav wav = Read();
    ASSERT_EQ(wav.info.frames, kFrames * kFrameSamples);
    const double settled = wav.Level(60);
    ASSERT_GT(settled, 0.01);
    // The hum's clip is one second long; the chapter's stay is nine.
    for (long f = 60; f <= kFrames; f += 5) EXPECT_NEAR(wav.Level(f) / settled, 1.0, 0.01) << "frame " << f;
    size_t bad = 0;
    for (float v : wav.samples) bad += !std::isfinite(v);
    EXPECT_EQ(bad, 0u) << "the ping's clip holds 80 NaN samples";
    EXPECT_GT(wav.Peak(82), wav.Peak(78)) << "and the ping is heard";
}

TEST_F(SoundAcrossScenes, EverySoundTakesTheMasterVolumeAndEffectsTakeTheEffectVolume) {
    struct Case {
        const char* name;
        float master, effects;
        double level;  // of the intro's ambience and the chapter's hum, against fresh settings (0.5 x 0.5)
    };
    const Wav fresh = Read();
    for (const Case& c : {Case{"MasterOff", 0, 1, 0}, Case{"EffectsOff", 1, 0, 0}, Case{"Full", 1, 1, 4},
                          Case{"HalfOfFull", 0.5f, 1, 2}}) {
        const Wav wav = Read(::SaveSettings(c.master, 1, c.effects, false, false, false));
        ASSERT_EQ(wav.info.frames, kFrames * kFrameSamples) << c.name;
        if (c.level == 0) {
            float peak = 0;
            for (long f = 1; f <= kFrames; ++f) peak = std::max(peak, wav.Peak(f));
            EXPECT_EQ(peak, 0.0f) << c.name << ": not one sample is heard";
            continue;
        }
        EXPECT_NEAR(wav.Level(20) / fresh.Level(20), c.level, 0.02 * c.level) << c.name << ", the intro";
        EXPECT_NEAR(wav.Level(70) / fresh.Level(70), c.level, 0.02 * c.level) << c.name << ", the chapter";
    }
}

}  // namespace
