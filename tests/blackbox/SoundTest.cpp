// The sound fixture read forward and back with --audio-out: what the WAV file holds is what a reader
// would have heard, frame by frame. A continuous drone plays over steps 2 to 4; a one-shot chime at
// step 6 fades out at step 7.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>

#include "FolioRun.h"

namespace {

using folio::test::RunFolio;
using folio::test::RunOptions;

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
    folio::test::RunResult Read(const std::filesystem::path& wav, std::vector<std::string> watch = {}) {
        RunOptions run;
        run.comic = folio::test::Fixture("sound");
        run.frames = kFrames;
        run.dt = kDt;
        run.input = kScript;
        run.watch = std::move(watch);
        if (!wav.empty()) run.extraArgs = {"--audio-out", wav.string()};
        return RunFolio(run);
    }
    folio::test::TempDir dir;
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
    const std::string a = folio::test::ReadFile(dir / "a.wav"), b = folio::test::ReadFile(dir / "b.wav");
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

}  // namespace
