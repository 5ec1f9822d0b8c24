// The reader's motion modes, read as a motion-sensitive reader reads: in Still every beat is a cut and
// nothing on screen moves or is drawn between beats, in either chapter; in Reduced the pointer, stick and
// tilt move nothing and glides take half the frames at a gentler pace, while what the author marked
// essential keeps its motion; the mode is a reading preference and --motion overrides it for a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "FolioRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using support_test::RunFolio;
using support_test::RunOptions;

const fs::path kBundled = fs::path(FOLIO_SOURCE_DIR) / "content";

// What moves on screen in a chapter: every panel's window and camera pose, every layer's and animated
// prop's transform. Read from the scene file's object tree (the generated YAML keeps one name or
// component per line).
std::vector<std::string> MovingParts(const std::string& scene) {
    std::ifstream in(kBundled / "scenes" / (scene + ".yaml"));
    std::vector<std::pair<size_t, std::string>> path;  // indent of "- name:", name
    std::vector<std::string> watch;
    std::string line;
    auto joined = [&] {
        std::string p;
        for (auto& [indent, name] : path) p += (p.empty() ? "" : "/") + name;
        return p;
    };
    while (std::getline(in, line)) {
        const size_t at = line.find("- name: ");
        if (at != std::string::npos && line.find_first_not_of(' ') == at) {
            while (!path.empty() && path.back().first >= at) path.pop_back();
            std::string name = line.substr(at + 8);
            if (name.size() >= 2 && name.front() == '"') name = name.substr(1, name.size() - 2);
            path.push_back({at, name});
            continue;
        }
        const size_t c = line.find("- ");
        if (c == std::string::npos || line.find_first_not_of(' ') != c || path.empty()) continue;
        const std::string component = line.substr(c + 2, line.find(':', c) - c - 2);
        const std::string p = joined();
        if (component == "Panel" || component == "SimplePanel") {
            for (const char* f : {".frameRect", ".passiveMotionTranslationH", ".passiveMotionTranslationV"})
                watch.push_back(p + ":" + component + f);
            for (const char* f : {":Transform.position", ":Transform.eulerAngles", ":Camera.fieldOfView"})
                watch.push_back(p + f);
        } else if (component == "Artwork" || component == "Animator") {
            for (const char* f : {":Transform.position", ":Transform.eulerAngles", ":Transform.localScale"})
                watch.push_back(p + f);
        }
    }
    return watch;
}

// A press of space every `every` frames from frame `from`, `count` of them, with the pointer and the stick
// moving between the presses (which Still and Reduced must not follow).
std::string Beats(int from, int every, int count, bool wander) {
    std::ostringstream s;
    for (int i = 0; i < count; ++i) {
        const int f = from + i * every;
        s << f << " key down space\n" << f + 1 << " key up space\n";
        if (wander) {
            s << f + every / 2 << " mouse move " << 100 + 50 * (i % 20) << " " << 600 - 20 * (i % 20) << "\n";
            s << f + every / 2 + 2 << " pad stick left " << ((i % 2) ? 0.8 : -0.8) << " 0.5\n";
            s << f + every / 2 + 4 << " pad stick left 0 0\n";
        }
    }
    return s.str();
}

struct Read {
    support_test::RunResult result;
    std::vector<std::string> watch;
};

Read ReadChapter(const std::string& scene, const std::string& motion, const std::string& input, long frames,
                 const std::string& device = "desktop", std::vector<std::string> watch = {}) {
    RunOptions run;
    run.comic = kBundled;
    run.scene = scene;
    run.frames = frames;
    run.dt = 0.1;
    run.input = input;
    run.device = device;
    run.watch = watch.empty() ? MovingParts(scene) : watch;
    run.watch.push_back("FolioCore.targetStep");
    run.watch.push_back("FolioCore.interpolatedStep");
    run.watch.push_back("ReaderMotion.mode");
    if (!motion.empty()) run.extraArgs = {"--motion", motion};
    Read r{RunFolio(run), run.watch};
    return r;
}

int Target(const support_test::RunResult& r, long frame) {
    const json v = r.Value(frame, "FolioCore.targetStep");
    return v.is_number() ? v.get<int>() : -1;
}

TEST(MotionModes, StillReadsBothChaptersInCutsWithNothingMovingOrDrawnBetweenBeats) {
    constexpr int kEvery = 20, kFirst = 20, kSteps = 19;
    for (const std::string scene : {"FirstScene-Test", "SecondScene"}) {
        SCOPED_TRACE(scene);
        const long frames = kFirst + kEvery * kSteps + 10;
        const Read read = ReadChapter(scene, "still", Beats(kFirst, kEvery, kSteps, true), frames);
        const auto& r = read.result;
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_GT(read.watch.size(), 30u) << "the chapter's panels, layers and props are watched";
        for (const std::string& w : read.watch) EXPECT_FALSE(r.Value(1, w).is_null()) << w << " names nothing";
        EXPECT_EQ(r.Value(1, "ReaderMotion.mode"), "Still");
        EXPECT_EQ(Target(r, frames), kSteps) << "every beat was reached";

        long between = 0, drawnBetween = 0, beatsDrawn = 0;
        for (long f = 2; f <= frames; ++f) {
            if (r.Frame(f)["scene"] != scene) break;
            const bool beat = Target(r, f) != Target(r, f - 1);
            if (beat) {
                // A cut: the beat is there, settled, on the frame the step changes.
                EXPECT_EQ(r.Value(f, "FolioCore.interpolatedStep").get<double>(), Target(r, f)) << "frame " << f;
                beatsDrawn += r.Frame(f).value("presented", false);
                continue;
            }
            for (const std::string& w : read.watch) {
                if (w.rfind("FolioCore.", 0) == 0) continue;
                EXPECT_EQ(r.Value(f, w), r.Value(f - 1, w)) << w << " moved in frame " << f;
            }
            // Counted where no input came in the frame before or this one: the two frames after a beat may
            // still redraw what the cut left (a caption's pooled box), and an input event is drawn once.
            const long o = (f - kFirst) % kEvery;
            const bool quiet = o > 2 && !(o >= kEvery / 2 && o <= kEvery / 2 + 5);
            // The last beat asks about the next chapter, whose dialog fades in: counted up to it.
            if (f > kFirst && f < kFirst + kEvery * (kSteps - 1) && quiet) {
                ++between;
                drawnBetween += r.Frame(f).value("presented", false);
            }
        }
        EXPECT_EQ(beatsDrawn, kSteps) << "each cut is drawn";
        // A still screen costs nothing: only the odd sound caption's change is drawn between beats.
        EXPECT_LT(drawnBetween * 20, between) << drawnBetween << " of " << between << " frames between beats drawn";
    }
}

TEST(MotionModes, FullMotionDriftsWithThePointerAndKeepsDrawingWhileTheBeamSweeps) {
    // The control for the test above: the same reading in Full moves and draws between beats.
    const std::string scene = "SecondScene";
    const long frames = 20 + 20 * 19 + 10;
    const Read read = ReadChapter(scene, "", Beats(20, 20, 19, true), frames);
    const auto& r = read.result;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(1, "ReaderMotion.mode"), "Full");
    long moved = 0, drawn = 0;
    for (long f = 2; f <= frames && r.Frame(f)["scene"] == scene; ++f) {
        if (Target(r, f) != Target(r, f - 1)) continue;
        drawn += r.Frame(f).value("presented", false);
        for (const std::string& w : read.watch)
            if (w.rfind("FolioCore.", 0) != 0 && r.Value(f, w) != r.Value(f - 1, w)) {
                ++moved;
                break;
            }
    }
    EXPECT_GT(moved, 100);
    EXPECT_GT(drawn, 300);
}

// The camera of every panel of chapter 1, with the passive input of each device kind moved between beats.
TEST(MotionModes, ReducedFollowsNoPointerStickOrTiltWhereFullDoes) {
    struct Case {
        const char* name;
        const char* device;
        std::string wander;  // between the beats
    };
    std::string tilt;
    for (int f = 12; f < 120; f += 6)
        tilt += std::to_string(f) + " accel " + std::to_string(0.3 * std::sin(f)) + " " + std::to_string(-0.2 + 0.1 * std::cos(f)) +
                " -0.9\n";
    const Case cases[] = {
        {"pointer", "desktop", "15 mouse move 100 600\n35 mouse move 1200 80\n55 mouse move 640 700\n"},
        {"stick", "desktop", "15 pad stick left 1 1\n35 pad stick left -1 -0.5\n55 pad stick left 0.2 -1\n"},
        {"tilt", "handheld", tilt},
    };
    const std::string beats = Beats(10, 30, 4, false);
    std::vector<std::string> watch;
    for (const std::string& w : MovingParts("FirstScene-Test"))
        if (w.find("Art/") == std::string::npos) watch.push_back(w);  // the panels and their cameras
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string motion : {"reduced", "full"}) {
            const Read calm = ReadChapter("FirstScene-Test", motion, beats, 130, c.device, watch);
            const Read moved = ReadChapter("FirstScene-Test", motion, beats + c.wander, 130, c.device, watch);
            ASSERT_EQ(calm.result.exitCode, 0) << calm.result.err;
            ASSERT_EQ(moved.result.exitCode, 0) << moved.result.err;
            long differing = 0;
            for (long f = 1; f <= 130; ++f)
                for (const std::string& w : watch)
                    if (calm.result.Value(f, w) != moved.result.Value(f, w)) ++differing;
            if (motion == "reduced")
                EXPECT_EQ(differing, 0) << "the wandering input moved the picture in Reduced";
            else
                EXPECT_GT(differing, 0) << "in Full the picture follows it";
        }
    }
}

TEST(MotionModes, ReducedGlidesInAtMostHalfTheFramesWithASmallerLargestStride) {
    for (const double dt : {0.1, 1.0 / 60.0}) {
        SCOPED_TRACE(dt);
        const long every = static_cast<long>(std::lround(3.0 / dt));  // a beat lasts 3 s, long enough to settle
        std::vector<long> arrival;
        std::vector<double> stride;
        for (const std::string motion : {"full", "reduced"}) {
            RunOptions run;
            run.comic = kBundled;
            run.scene = "FirstScene-Test";
            run.dt = dt;
            run.frames = 4 * every;
            run.input = Beats(static_cast<int>(every), static_cast<int>(every), 3, false);
            run.watch = {"FolioCore.targetStep", "FolioCore.interpolatedStep"};
            run.extraArgs = {"--motion", motion};
            const auto r = RunFolio(run);
            ASSERT_EQ(r.exitCode, 0) << r.err;
            long longest = 0;
            double widest = 0;
            for (long beat = every; beat < 4 * every; beat += every) {
                const int target = Target(r, beat);
                ASSERT_EQ(target, beat / every) << motion;
                long f = beat;
                while (f < beat + every &&
                       std::abs(r.Value(f, "FolioCore.interpolatedStep").get<double>() - target) >= 0.01)
                    ++f;
                longest = std::max(longest, f - beat + 1);
                for (long g = beat; g < beat + every; ++g)
                    widest = std::max(widest, r.Value(g, "FolioCore.interpolatedStep").get<double>() -
                                                  r.Value(g - 1, "FolioCore.interpolatedStep").get<double>());
            }
            arrival.push_back(longest);
            stride.push_back(widest);
        }
        EXPECT_LE(2 * arrival[1], arrival[0]) << "full " << arrival[0] << " frames, reduced " << arrival[1];
        EXPECT_GT(arrival[1], 1) << "a glide, not a cut";
        EXPECT_LT(stride[1], stride[0]) << "the reduced glide's fastest frame is gentler";
    }
}

// The fixture's three panels in Reduced: "Plain" rests and never rolls, its layers stand at one depth but
// for the one marked essential; "Kept" (essential) drifts, rolls and keeps its layers' depths; "Marked"
// rolls into its essential camera state.
TEST(MotionModes, ReducedKeepsTheMotionTheAuthorMarkedEssential) {
    RunOptions run;
    run.comic = support_test::Fixture("motion");
    run.frames = 20;
    run.dt = 0.1;
    run.input = "5 mouse move 900 600\n10 key down space\n11 key up space\n";
    run.extraArgs = {"--motion", "reduced"};
    for (const char* p : {"Plain", "Kept", "Marked"}) {
        run.watch.push_back(std::string(p) + ":Transform.eulerAngles");
        run.watch.push_back(std::string(p) + ":Panel.passiveMotionTranslationH");
    }
    for (const char* a : {"Plain Near", "Plain Far", "Plain Mark", "Kept Near", "Kept Far"}) {
        run.watch.push_back(std::string(a) + ":Transform.position");
        run.watch.push_back(std::string(a) + ":Transform.localScale");
    }
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto at = [&](long f, const std::string& spec, int i) { return r.Value(f, spec)[i].get<double>(); };

    // Drift: the pointer right of centre moves the essential panel's camera only.
    EXPECT_EQ(at(9, "Plain:Panel.passiveMotionTranslationH", 0), 0.0);
    EXPECT_GT(at(9, "Kept:Panel.passiveMotionTranslationH", 0), 0.1);
    EXPECT_EQ(at(9, "Marked:Panel.passiveMotionTranslationH", 0), 0.0);

    // Roll from 0 to 15 degrees over the glide of step 1.
    bool keptBetween = false, markedBetween = false;
    for (long f = 10; f <= 20; ++f) {
        EXPECT_NEAR(at(f, "Plain:Transform.eulerAngles", 2), 15.0, 1e-3) << "held at the target, frame " << f;
        const double kept = at(f, "Kept:Transform.eulerAngles", 2), marked = at(f, "Marked:Transform.eulerAngles", 2);
        keptBetween = keptBetween || (kept > 1 && kept < 14);
        markedBetween = markedBetween || (marked > 1 && marked < 14);
    }
    EXPECT_NEAR(at(9, "Plain:Transform.eulerAngles", 2), 0.0, 1e-3);
    EXPECT_TRUE(keptBetween) << "an essential panel rolls";
    EXPECT_TRUE(markedBetween) << "a roll into an essential camera state is kept";

    // Depth: Plain's layers 10 and 30 units from its first camera (at z -10) stand at one depth, each where
    // it was seen from there and as large; the essential layer and Kept's layers stay as authored.
    const double nearZ = at(5, "Plain Near:Transform.position", 2), farZ = at(5, "Plain Far:Transform.position", 2);
    EXPECT_LT(nearZ, farZ) << "drawn in the same order";
    EXPECT_LT(farZ - nearZ, 0.25) << "a hundredth of the 20 units between them is kept";
    EXPECT_GT(nearZ, 0.0);
    EXPECT_LT(farZ, 20.0);
    for (const char* layer : {"Plain Near", "Plain Far"}) {
        const std::string pos = std::string(layer) + ":Transform.position";
        const double authoredZ = std::string(layer) == "Plain Near" ? 0.0 : 20.0;
        const double k = (at(5, pos, 2) + 10) / (authoredZ + 10);
        EXPECT_NEAR(at(5, pos, 0), 1.0 * k, 1e-4) << layer << " seen where it was";
        EXPECT_NEAR(at(5, pos, 1), 0.5 * k, 1e-4) << layer;
        EXPECT_NEAR(at(5, std::string(layer) + ":Transform.localScale", 0), 2.0 * k, 1e-4) << layer << " as large";
    }
    EXPECT_EQ(r.Value(5, "Plain Mark:Transform.position"), json::array({1.0, 0.5, 20.0}));
    EXPECT_EQ(r.Value(5, "Kept Far:Transform.position"), json::array({101.0, 0.5, 20.0}));
    EXPECT_EQ(r.Value(5, "Kept Near:Transform.position"), json::array({101.0, 0.5, 0.0}));
}

// The stored preference is read at the start; --motion overrides it for the run and stores nothing; a word
// it does not know is a usage error.
TEST(MotionModes, TheStoredMotionIsReadAtTheStartAndTheCommandLineOverridesItForItsRun) {
    struct Case {
        const char* stored;  // the file's motion word, or none
        const char* flag;    // --motion, or none
        const char* inForce;
    };
    const Case cases[] = {{nullptr, nullptr, "Full"},     {"reduced", nullptr, "Reduced"}, {"still", nullptr, "Still"},
                          {"reduced", "still", "Still"},  {"still", "full", "Full"},       {nullptr, "reduced", "Reduced"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "-") + " / " + (c.flag ? c.flag : "-"));
        support_test::TempDir data;
        const fs::path file = data.path() / "readingPreferences.json";
        const std::string text =
            c.stored ? std::string("{\n  \"version\": 1,\n  \"soundCaptions\": false,\n  \"motion\": \"") + c.stored + "\"\n}\n" : "";
        if (c.stored) support_test::WriteFile(file, text);
        RunOptions run;
        run.comic = support_test::Fixture("motion");
        run.dataDir = data.path();
        run.frames = 2;
        run.watch = {"ReaderMotion.mode", "ReadingPreferences.motion"};
        if (c.flag) run.extraArgs = {"--motion", c.flag};
        const auto r = RunFolio(run);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.Value(1, "ReaderMotion.mode"), c.inForce);
        EXPECT_EQ(r.Value(1, "ReadingPreferences.motion"), c.stored ? c.stored : "full") << "the stored word";
        if (c.stored)
            EXPECT_EQ(support_test::ReadFile(file), text) << "the run stores nothing";
        else
            EXPECT_FALSE(fs::exists(file));
    }
    RunOptions bad;
    bad.comic = support_test::Fixture("motion");
    bad.extraArgs = {"--motion", "slow"};
    const auto r = RunFolio(bad);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--motion"), std::string::npos) << r.err;
}

// A script from (frame, key) presses: down in that frame, up in the next.
std::string Presses(std::initializer_list<std::pair<int, const char*>> presses) {
    std::string s;
    for (auto& [frame, key] : presses)
        s += std::to_string(frame) + " key down " + key + "\n" + std::to_string(frame + 1) + " key up " + key + "\n";
    return s;
}

// Motion is a row of three values in the reading panel of both options panels, before Back: enter or
// right steps on, left steps back; each choice is in force and stored at once, and it ends the command
// line's override.
TEST(MotionModes, TheMotionRowOfBothReadingPanelsStepsThroughTheModesFromTheKeyboardAndStoresEach) {
    struct PanelCase {
        std::string panel, scene, open;
        int downs;  // from the first row to Motion
        int openedAt;
    };
    // Into the options (the main menu: three down from New game; the pause menu: one down), down to
    // "Text and reading" (five rows down in the main menu's panel, four in the pause menu's), enter.
    const std::string mainOptions = Presses({{10, "down"}, {12, "down"}, {14, "down"}, {16, "enter"}});
    const std::string comicOptions = Presses({{20, "escape"}, {22, "down"}, {24, "enter"}});
    const PanelCase cases[] = {
        {"Canvas/Reading", "",
         mainOptions + Presses({{19, "down"}, {21, "down"}, {23, "down"}, {25, "down"}, {27, "down"}, {29, "enter"}}), 6,
         29},
        {"Menu/Reading", "FirstScene-Test",
         comicOptions + Presses({{27, "down"}, {29, "down"}, {31, "down"}, {33, "down"}, {35, "enter"}}), 6, 35},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.panel);
        support_test::TempDir data;
        std::string script = c.open;
        int f = c.openedAt + 3;
        for (int i = 0; i < c.downs; ++i, f += 2) script += Presses({{f, "down"}});
        const int enterAt = f, rightAt = f + 2, leftAt = f + 4, leftAgainAt = f + 6;
        script += Presses({{enterAt, "enter"}, {rightAt, "right"}, {leftAt, "left"}, {leftAgainAt, "left"}});
        RunOptions run;
        run.comic = kBundled;
        run.scene = c.scene;
        run.dataDir = data.path();
        run.frames = leftAgainAt + 3;
        run.input = script;
        run.extraArgs = {"--motion", "still"};
        const std::string value = c.panel + "/Card/Motion/Value/";
        run.watch = {"ReaderMotion.mode", "ReadingPreferences.motion", c.panel + ":activeSelf"};
        for (const char* v : {"Full", "Reduced", "Still"}) run.watch.push_back(value + v + ":activeSelf");
        const auto r = RunFolio(run);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_EQ(r.Value(c.openedAt, c.panel + ":activeSelf"), true);
        EXPECT_EQ(r.Value(enterAt - 1, value + "Still:activeSelf"), true) << "the panel shows the mode in force";
        EXPECT_EQ(r.Value(enterAt - 1, value + "Full:activeSelf"), false);
        struct Step {
            int frame;
            const char* mode;
            const char* word;
            const char* stored;
        };
        // After still comes full again; left from full goes back to still.
        for (const Step s : {Step{enterAt, "Full", "Full", "full"}, Step{rightAt, "Reduced", "Reduced", "reduced"},
                             Step{leftAt, "Full", "Full", "full"}, Step{leftAgainAt, "Still", "Still", "still"}}) {
            EXPECT_EQ(r.Value(s.frame, "ReaderMotion.mode"), s.mode) << "frame " << s.frame;
            EXPECT_EQ(r.Value(s.frame, "ReadingPreferences.motion"), s.stored) << "frame " << s.frame;
            for (const char* v : {"Full", "Reduced", "Still"})
                EXPECT_EQ(r.Value(s.frame, value + v + ":activeSelf"), std::string(v) == s.word) << v << " at " << s.frame;
        }
        EXPECT_EQ(r.Value(leftAgainAt, c.panel + ":activeSelf"), true) << "left on this row does not close the panel";
        EXPECT_NE(support_test::ReadFile(data.path() / "readingPreferences.json").find("\"motion\": \"still\""),
                  std::string::npos);
    }
}

}  // namespace
