// Reading a chapter through scripted input (from frame 4: the chapter settles on step 0 in its first
// frames): keys, buttons, a pad, touches and the pointer reach the
// step model and the tilt, the trace shows the action map and the cursor.
#include <gtest/gtest.h>

#include "FolioRun.h"

namespace {

using support_test::Fixture;
using support_test::RunFolio;
using support_test::RunOptions;
using support_test::RunResult;

// Each script line starts with the frame it acts on. The time step is fixed at 0.1 s, so expected
// values can be worked out frame by frame. Tests change the scene, device or watch list on the
// returned options before running them.
RunOptions ChapterRun(const std::string& script, long frames) {
    RunOptions run;
    run.comic = Fixture("input");
    run.frames = frames;
    run.dt = 0.1;
    run.input = script;
    run.watch = {"FolioCore.targetStep", "FolioCore.interpolatedStep", "Folio:FolioController.horizontalTilt",
                 "Folio:FolioController.verticalTilt", "Input.padCount", "Input.mousePosition", "Input.touchCount"};
    return run;
}

// Frames count from 1, so element i of the result is frame i + 1. The get<int> throws on a value
// that is no number, so the scene must report a step on every frame.
std::vector<int> Targets(const RunResult& r) {
    std::vector<int> out;
    for (long n = 1; n <= static_cast<long>(r.frames.size()); ++n)
        out.push_back(r.Value(n, "FolioCore.targetStep").get<int>());
    return out;
}

TEST(InputReading, KeysButtonsAndThePadStepTheChapter) {
    // Forward presses on frames 4, 6, 8 and 10 take the target from 0 to 4; the right button at 15
    // and the A key at 16 take it back to 2. Space is held from 10 to 14 and still counts once,
    // and no release moves the target.
    const auto r = RunFolio(ChapterRun("4 key down right\n"
                                       "5 key up right\n"
                                       "6 mouse down left\n"
                                       "7 mouse up left\n"
                                       "8 pad down south\n"
                                       "9 pad up south\n"
                                       "10 key down space\n"
                                       "14 key up space\n"
                                       "15 mouse down right\n"
                                       "16 key down a\n",
                                       16));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Targets(r), (std::vector<int>{0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4, 4, 4, 3, 2}));
    EXPECT_EQ(r.Frame(1)["actionMap"], "Player");
}

TEST(InputReading, TheInterpolatedStepGlidesAfterAStep) {
    const auto r = RunFolio(ChapterRun("4 key down enter\n", 6));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // A tenth of a second at rate 5 halves the distance each frame.
    EXPECT_DOUBLE_EQ(r.Value(4, "FolioCore.interpolatedStep").get<double>(), 0.5);
    // The target is 1 from frame 4, so 0.5 + 0.5 * 0.5 = 0.75, and then 0.75 + 0.25 * 0.5 = 0.875.
    EXPECT_DOUBLE_EQ(r.Value(5, "FolioCore.interpolatedStep").get<double>(), 0.75);
    EXPECT_DOUBLE_EQ(r.Value(6, "FolioCore.interpolatedStep").get<double>(), 0.875);
}

TEST(InputReading, APadPressHidesTheCursorAndTheKeyboardShowsItAgain) {
    const auto r = RunFolio(ChapterRun("5 pad down south\n"
                                       "6 pad up south\n"
                                       "7 key down d\n",
                                       7));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Frame(4)["cursorVisible"], true);
    EXPECT_EQ(r.Frame(5)["cursorVisible"], false);
    EXPECT_EQ(r.Frame(7)["cursorVisible"], true);
}

TEST(InputReading, AMenuSceneListensToTheUiMapOnly) {
    // The same right key and left button each step a chapter under the Player map, so a target
    // that stays 0 means this scene did not take them as steps.
    RunOptions run = ChapterRun("4 key down right\n5 key up right\n6 mouse down left\n", 7);
    run.scene = "Menu";
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Targets(r), (std::vector<int>{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(r.Frame(7)["actionMap"], "UI");
}

TEST(InputReading, OnAHandheldTapsStepAndTheMouseIsAFinger) {
    // A touch line gives the phase, the finger's id, x and y, with y growing upwards. The last
    // touch, at height 700, lies above four fifths of the 720-pixel screen (576).
    RunOptions run = ChapterRun("4 mouse move 900 100\n"
                                "4 mouse down left\n"
                                "5 mouse up left\n"
                                "7 touch begin 4 900 100\n"
                                "8 touch end 4 900 100\n"
                                "10 touch begin 4 100 100\n"
                                "10 touch begin 5 900 100\n"
                                "11 touch end 4 100 100\n"
                                "11 touch end 5 900 100\n"
                                "12 touch begin 6 100 700\n",
                                12);
    run.device = "handheld";
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Forward at the right, not for two fingers, not in the top fifth.
    EXPECT_EQ(Targets(r), (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(r.Value(4, "Input.touchCount"), 1);
}

TEST(InputReading, ThePointerTiltsThePanelsUpToTheScreenEdge) {
    const auto r = RunFolio(ChapterRun("4 mouse move 1280 0\n7 mouse move 3000 -50\n", 22));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_GT(r.Value(6, "Folio:FolioController.horizontalTilt").get<double>(), 0.0);
    EXPECT_NEAR(r.Value(22, "Folio:FolioController.horizontalTilt").get<double>(), 1.0, 1e-6);
    EXPECT_NEAR(r.Value(22, "Folio:FolioController.verticalTilt").get<double>(), -1.0, 1e-6);
    // The position keeps its values from outside the screen while the tilt stops at 1 and -1: the
    // limit is on the tilt, not on the pointer.
    EXPECT_EQ(r.Value(7, "Input.mousePosition"), nlohmann::json::parse("[3000.0, -50.0]"));
}

TEST(InputReading, APadRemovedMidPressLeavesNothingStuck) {
    // The press at 4 gives step 1. Once the pad is gone its lines at 6 and 7 change nothing, and
    // the key at 8 still gives step 2.
    const auto r = RunFolio(ChapterRun("4 pad down south\n"
                                       "5 pad removed 0\n"
                                       "6 pad up south\n"
                                       "7 pad down south\n"
                                       "8 key down right\n",
                                       8));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Targets(r), (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2}));
    EXPECT_EQ(r.Value(4, "Input.padCount"), 1);
    EXPECT_EQ(r.Value(5, "Input.padCount"), 0);
    EXPECT_EQ(r.Value(7, "Input.padCount"), 0);
}

TEST(InputReading, OnAHandheldTheDeviceTiltDrivesTheTilt) {
    RunOptions run = ChapterRun("4 accel 0.5 0.75 1\n4 gyro -10 370 25\n", 40);
    run.device = "handheld";
    run.watch.push_back("Input.gyroAttitude");
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The windows slide to end at the reading: full tilt, reached smoothly.
    const double early = r.Value(5, "Folio:FolioController.verticalTilt").get<double>();
    EXPECT_GT(early, 0.0);
    EXPECT_LT(early, 1.0);
    EXPECT_NEAR(r.Value(40, "Folio:FolioController.verticalTilt").get<double>(), 1.0, 1e-3);
    EXPECT_NEAR(r.Value(40, "Folio:FolioController.horizontalTilt").get<double>(), 1.0, 1e-3);
    // Angles are wrapped into one turn: -10 + 360 = 350, 370 - 360 = 10, and 25 stays.
    EXPECT_EQ(r.Value(4, "Input.gyroAttitude"), nlohmann::json::parse("[350.0, 10.0, 25.0]"));
}

TEST(InputReading, AnUnknownKeyInTheScriptIsAUsageError) {
    // The run ends after 3 frames and the bad line is for frame 4, so the name must be refused
    // when the script is read, not when its frame comes.
    const auto r = RunFolio(ChapterRun("4 key down hyperspace\n", 3));
    EXPECT_EQ(r.exitCode, 2);
}

}  // namespace
