#include <gtest/gtest.h>

#include "FolioRun.h"

namespace {

using nlohmann::json;

TEST(PanelFraming, TwoPanelsStepThroughTheirScriptsInTheTrace) {
    support_test::RunOptions run;
    run.comic = support_test::Fixture("panels");
    run.frames = 60;
    run.dt = 0.1;  // the glide halves the distance every frame
    run.screen = "1000x500";
    run.watch = {"Panel 1:Panel.frameRect", "Panel 2:Panel.frameRect", "FolioCore.targetStep",
                 "Panel 1:Camera.rect"};
    run.input = "5 key down right\n6 key up right\n20 key down right\n21 key up right\n";
    const auto result = support_test::RunFolio(run);
    ASSERT_EQ(result.exitCode, 0) << result.err;

    // Step 0: the top half; the bottom panel's next step is "End", so it is away.
    EXPECT_EQ(result.Value(4, "Panel 1:Panel.frameRect"), json({0, 250, 1000, 250}));
    EXPECT_EQ(result.Value(4, "Panel 2:Panel.frameRect"), json({0, 0, 0, 0}));
    // Gliding onto step 1, a "Hold" of the top half.
    EXPECT_EQ(result.Value(5, "FolioCore.targetStep"), 1);
    EXPECT_EQ(result.Value(5, "Panel 1:Panel.frameRect"), json({0, 250, 1000, 250}));
    // Halfway from step 1 to step 2: the top half turns into the left half.
    EXPECT_EQ(result.Value(20, "FolioCore.targetStep"), 2);
    EXPECT_EQ(result.Value(20, "Panel 1:Panel.frameRect"), json({0, 125, 750, 375}));
    EXPECT_EQ(result.Value(20, "Panel 2:Panel.frameRect"), json({0, 0, 0, 0}));
    // Still gliding in, a millionth of a step short: the bottom panel leaves "End" only on arrival.
    EXPECT_EQ(result.Value(40, "Panel 1:Panel.frameRect"), json({0, 0, 500, 500}));
    EXPECT_EQ(result.Value(40, "Panel 2:Panel.frameRect"), json({0, 0, 0, 0}));
    // At rest on step 2.
    EXPECT_EQ(result.Value(60, "Panel 1:Panel.frameRect"), json({0, 0, 500, 500}));
    EXPECT_EQ(result.Value(60, "Panel 2:Panel.frameRect"), json({0, 0, 1000, 250}));
    // The camera's viewport is the window, as a share of the screen.
    EXPECT_EQ(result.Value(60, "Panel 1:Camera.rect"), json({0, 0, 0.5, 1}));
}

}  // namespace
