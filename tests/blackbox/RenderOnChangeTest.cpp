// A still page costs nothing: once it has settled no frame is presented, and whatever changes the
// picture (a step, a pointer move, a resize) presents again. Every frame still writes its trace line.
#include <gtest/gtest.h>

#include "FolioRun.h"

namespace {

using support_test::Fixture;
using support_test::RunFolio;
using support_test::RunOptions;

constexpr long kEvent = 300;   // the page has long settled by then
constexpr long kFrames = 700;  // and settles again after whatever the event started

struct Case {
    const char* name;
    const char* input;  // at kEvent
};

std::vector<bool> Presented(const support_test::RunResult& r) {
    std::vector<bool> out;
    for (auto& f : r.frames) out.push_back(f.value("presented", false));
    return out;
}

TEST(RenderOnChange, AStillPageRestsAndChangesPresentAgain) {
    const Case cases[] = {
        {"nothing", ""},
        {"step", "300 key down right\n301 key up right\n"},
        {"pointer move", "300 mouse move 200 150\n"},
        {"resize", "300 resize 1024 768\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunOptions run;
        run.comic = Fixture("panels");
        run.frames = kFrames;
        run.dt = 1.0 / 60.0;
        run.input = c.input;
        run.watch = {"FolioCore.targetStep"};
        const auto r = RunFolio(run);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_EQ(r.frames.size(), static_cast<size_t>(kFrames)) << "every frame writes its line";
        const std::vector<bool> p = Presented(r);
        EXPECT_TRUE(p[0]) << "the first frame is drawn";
        for (long n = kEvent - 60; n < kEvent; ++n) EXPECT_FALSE(p[n - 1]) << "frame " << n << " of a still page";
        for (long n = kFrames - 60; n <= kFrames; ++n) EXPECT_FALSE(p[n - 1]) << "frame " << n << " settled again";
        if (*c.input) {
            EXPECT_TRUE(p[kEvent - 1]) << "the frame of the event presents";
        } else {
            EXPECT_FALSE(p[kEvent - 1]);
        }
    }
}

TEST(RenderOnChange, AGlidePresentsEveryFrameUntilItSettles) {
    RunOptions run;
    run.comic = Fixture("panels");
    run.frames = kFrames;
    run.dt = 1.0 / 60.0;
    run.input = "300 key down right\n301 key up right\n";
    run.watch = {"FolioCore.targetStep", "FolioCore.interpolatedStep"};
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.Value(kEvent, "FolioCore.targetStep"), 1);
    const std::vector<bool> p = Presented(r);
    // Every frame in which the step is still visibly moving is drawn.
    long last = 0;
    for (long n = kEvent; n <= kFrames; ++n) {
        const double left = 1.0 - r.Value(n, "FolioCore.interpolatedStep").get<double>();
        if (left > 1e-3) {
            EXPECT_TRUE(p[n - 1]) << "mid-glide frame " << n << " (" << left << " to go)";
        }
        if (p[n - 1]) last = n;
    }
    EXPECT_GT(last, kEvent + 30) << "the glide is drawn, not only its first frame";
}

}  // namespace
