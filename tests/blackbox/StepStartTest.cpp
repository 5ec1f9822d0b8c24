// The chapter's start as the reader sees it: step 0, then step 1 after the delay, or the saved step.
#include <gtest/gtest.h>

#include "FolioRun.h"
#include "app/save/SaveSystem.h"

namespace {

using support_test::Fixture;
using support_test::RunFolio;
using support_test::RunOptions;

// The data folder is left for each test to set, since its content decides between a fresh start
// and a restored one. Twelve frames of 0.1 s cover about 1.2 s, well past the 0.5 s delay the
// first test measures.
RunOptions ChapterRun() {
    RunOptions run;
    run.comic = Fixture("steps");
    run.frames = 12;
    run.dt = 0.1;
    run.watch = {"FolioCore.targetStep", "FolioCore.interpolatedStep", "Page 1:activeSelf", "Page 2:activeSelf"};
    return run;
}

// The first frame whose watched value is `value`, or 0.
long FirstFrameWith(const support_test::RunResult& r, const std::string& spec, const nlohmann::json& value) {
    for (long n = 1; n <= static_cast<long>(r.frames.size()); ++n)
        if (r.Value(n, spec) == value) return n;
    // Frames count from 1, so 0 can mean the value was never seen; a caller must rule it out
    // before using the result as a frame number.
    return 0;
}

TEST(StepStart, AFreshChapterMovesToStepOneAfterItsDelay) {
    support_test::TempDir data;
    RunOptions run = ChapterRun();
    run.dataDir = data.path();
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(1, "FolioCore.targetStep"), 0);
    const long advanced = FirstFrameWith(r, "FolioCore.targetStep", 1);
    // This rejects both 0 (never reached) and 1, so frame `advanced - 1` exists below.
    ASSERT_GT(advanced, 1) << r.err;
    const double opened = r.Frame(1)["unscaledTime"].get<double>();
    const double at = r.Frame(advanced)["unscaledTime"].get<double>();
    // The small slack absorbs rounding in summed frame times. With 0.1 s frames, the upper bound
    // lets the step come up to two frames after the first one that reaches the delay.
    EXPECT_GE(at, opened + 0.5 - 1e-6) << "not before the delay";
    EXPECT_LE(at, opened + 0.5 + 0.25) << "and soon after it";
    EXPECT_EQ(r.Value(advanced - 1, "FolioCore.targetStep"), 0);
    EXPECT_EQ(r.Value(12, "Page 1:activeSelf"), true);
    EXPECT_EQ(r.Value(12, "Page 2:activeSelf"), false);

    // Leaving writes the step reached.
    const auto saved = SaveSystem::Decode(support_test::ReadFile(data / "Saves/SaveGame.brume"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, SaveData::Fresh().At("Chapter", 1));
    EXPECT_EQ(SaveSystem::DecodeSettings(support_test::ReadFile(data / "Saves/gameSettings.brume")),
              SaveSettings::Defaults());
}

TEST(StepStart, ASavedStepIsRestoredAndWrittenAgain) {
    support_test::TempDir data;
    // The save must be in place before the run starts, because frame 1 is already expected to show
    // step 10.
    support_test::WriteFile(data / "Saves/SaveGame.brume", SaveSystem::Encode(SaveData::Fresh().At("Chapter", 10)));
    RunOptions run = ChapterRun();
    run.dataDir = data.path();
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(1, "FolioCore.targetStep"), 10);
    EXPECT_EQ(r.Value(2, "FolioCore.targetStep"), 10);
    EXPECT_EQ(r.Value(12, "FolioCore.targetStep"), 10) << "no automatic advance after a restore";
    EXPECT_GT(r.Value(12, "FolioCore.interpolatedStep").get<double>(), 0.0) << "glides up from step 0";
    EXPECT_EQ(r.Value(12, "Page 1:activeSelf"), false);
    EXPECT_EQ(r.Value(12, "Page 2:activeSelf"), true);
    EXPECT_EQ(SaveSystem::Decode(support_test::ReadFile(data / "Saves/SaveGame.brume")),
              SaveData::Fresh().At("Chapter", 10));
}

}  // namespace
