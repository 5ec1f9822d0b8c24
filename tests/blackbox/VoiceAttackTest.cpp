// A short effect's first moments, rendered with --audio-out: without an attack a new voice starts just
// above silence and fades up, so most of a 150 ms tone is lost; `attack: 0` starts it at its level and a
// longer attack rises in a straight line.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <optional>

#include "FolioRun.h"

namespace {

namespace fs = std::filesystem;
using support_test::RunFolio;
using support_test::RunOptions;
using support_test::TempDir;

// The step is pressed at frame 10 and the tone starts in that frame.
constexpr double kDt = 1.0 / 60.0;
constexpr long kFrames = 40;

struct Levels {
    double first50ms = 0;  // RMS of the left channel over the 50 ms from the tone's first sound
    bool heard = false;
};

Levels Measure(const fs::path& wav) {
    SF_INFO info{};
    Levels l;
    SNDFILE* f = sf_open(wav.c_str(), SFM_READ, &info);
    if (!f) return l;
    std::vector<float> s(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(f, s.data(), info.frames);
    sf_close(f);
    int64_t start = 0;
    while (start < info.frames && std::fabs(s[static_cast<size_t>(start * info.channels)]) < 1e-6f) ++start;
    const int64_t n = info.samplerate / 20;
    if (start + n > info.frames) return l;
    double sum = 0;
    for (int64_t i = start; i < start + n; ++i) sum += double(s[static_cast<size_t>(i * info.channels)]) * s[static_cast<size_t>(i * info.channels)];
    l.first50ms = std::sqrt(sum / n);
    l.heard = true;
    return l;
}

double Decibels(double level, double reference) { return 20 * std::log10(level / reference); }

}  // namespace

TEST(VoiceAttackTest, AStateWithAnAttackStartsAShortEffectAtItsLevelWithoutOneItFadesUpFromNearSilence) {
    // The tone's own RMS (a sine of amplitude 0.5) times the aim of a state of volume 1 under fresh settings
    // (master 0.5 x effect 0.5).
    const double atAim = 0.5 / std::sqrt(2.0) * 0.25;
    struct Case {
        const char* name;
        const char* scene;
        const char* state;  // the state as the fixture writes it
        const char* attack; // added to it; nullptr: none
        double low, high;   // the first 50 ms, dB against the tone at its aim
    };
    const char* instrumentTick = "{ id: tick, volume: 1 }";
    const char* trackTick = "{ id: tick, instrumentScriptIndex: 1, volume: 1 }";
    const Case cases[] = {
        // Without an attack: from 0.011 at 2 per second (instruments) or 3 per second (tracks).
        {"an instrument without an attack", "Instrument", instrumentTick, nullptr, -26, -20},
        {"a track without an attack", "Track", trackTick, nullptr, -25, -18},
        {"an instrument with attack 0", "Instrument", instrumentTick, "0", -0.3, 0.3},
        {"a track with attack 0", "Track", trackTick, "0", -0.3, 0.3},
        // A straight rise over the 50 ms: its RMS is 1/sqrt(3) of the aim, -4.8 dB (a little more in
        // frame-sized steps).
        {"an instrument rising over 50 ms", "Instrument", instrumentTick, "0.05", -5.3, -4.0},
        {"a track rising over 50 ms", "Track", trackTick, "0.05", -5.3, -4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path comic = dir / "comic";
        fs::copy(support_test::Fixture("attack"), comic, fs::copy_options::recursive);
        const fs::path sceneFile = comic / "scenes" / (std::string(c.scene) + ".yaml");
        std::string scene = support_test::ReadFile(sceneFile);
        const size_t at = scene.find(c.state);
        ASSERT_NE(at, std::string::npos);
        if (c.attack) {
            std::string state = c.state;
            state.insert(state.size() - 2, std::string(", attack: ") + c.attack);
            scene.replace(at, std::strlen(c.state), state);
        }
        support_test::WriteFile(sceneFile, scene);

        RunOptions run;
        run.comic = comic;
        run.scene = c.scene;
        run.frames = kFrames;
        run.dt = kDt;
        run.input = "10 key down right\n11 key up right\n";
        run.extraArgs = {"--audio-out", (dir / "out.wav").string()};
        const auto r = RunFolio(run);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err.find("error"), std::string::npos) << r.err;
        const Levels l = Measure(dir / "out.wav");
        ASSERT_TRUE(l.heard) << "the tone sounds";
        const double db = Decibels(l.first50ms, atAim);
        EXPECT_GE(db, c.low);
        EXPECT_LE(db, c.high);
    }
}
