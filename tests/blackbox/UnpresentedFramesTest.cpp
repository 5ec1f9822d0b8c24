// Headless frames are drawn but never shown. The software GL driver queued every such frame's commands
// (the canvas batcher's vertex data among them) until the run ended: a still main menu grew by about a
// megabyte a frame. Each unpresented frame is now handed to the driver, so memory stays flat.
#include <gtest/gtest.h>

#include "FolioRun.h"

using namespace support_test;

TEST(UnpresentedFramesTest, AThousandMoreFramesNeedNoMoreMemory) {
    const auto peakAfter = [](long frames) {
        RunOptions run;
        run.comic = FOLIO_SOURCE_DIR "/content";
        run.frames = frames;
        run.dt = 1.0 / 60;
        const RunResult r = RunFolio(run);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.peakRssKb;
    };
    const long shortRun = peakAfter(120);
    const long longRun = peakAfter(1120);
    ASSERT_GT(shortRun, 0);
    // Before the fix the difference was about 1 GB; a frame's own garbage is far below this bound.
    EXPECT_LT(longRun - shortRun, 64 * 1024) << "peak resident memory: " << shortRun << " KB after 120 frames, "
                                             << longRun << " KB after 1120";
}
