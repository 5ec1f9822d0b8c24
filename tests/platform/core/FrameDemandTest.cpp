// The frame loop drawing on demand: which frames draw, and what a frame leaves for the next one
// (a frame needed at once, or a wake-up time from a routine's wait).
#include "platform/core/FrameDemand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "CoreTestKit.h"
#include "platform/core/FramePacer.h"

using namespace platform;
using platform::core_test::CoreTest;

namespace {

class Host : public Component {};

Routine WaitReal(double s) { co_await WaitRealtime(s); }
Routine WaitScaled(double s) { co_await WaitSeconds(s); }
Routine Tick() {
    for (;;) co_await NextFrame();
}

class DrawOnDemand : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine.drawOnDemand = true;
        engine.hooks.render = [this] { ++draws; };
        scene = &LoadEmpty();
        host = scene->CreateObject("Host")->AddComponent<Host>();
        engine.RunFrame();  // the host's first frame
    }
    void TearDown() override {
        CoreTest::TearDown();
    }
    Scene* scene = nullptr;
    Host* host = nullptr;
    int draws = 0;
};

TEST_F(DrawOnDemand, FramesDrawOnlyWhenSomethingChanged) {
    const int before = draws;
    engine.RunFrame();
    EXPECT_FALSE(engine.presented());
    EXPECT_FALSE(engine.frameNeeded()) << "nothing asks for a frame: the loop may rest";
    EXPECT_TRUE(std::isinf(engine.nextWake()));
    FrameDemand::Redraw();
    engine.RunFrame();
    EXPECT_TRUE(engine.presented());
    EXPECT_EQ(draws, before + 1);
    engine.RunFrame();
    EXPECT_FALSE(engine.presented()) << "a redraw is for one frame";
}

TEST_F(DrawOnDemand, ASceneLoadAndANewComponentDraw) {
    engine.RunFrame();
    ASSERT_FALSE(engine.presented());
    ASSERT_TRUE(SceneManager::LoadSceneAsync("Test"));
    EXPECT_TRUE(SceneManager::loadPending());
    engine.RunFrame();
    EXPECT_TRUE(engine.presented());
    engine.RunFrame();
    ASSERT_FALSE(engine.presented());
    SceneManager::ActiveScene()->CreateObject("New")->AddComponent<Host>();
    engine.RunFrame();
    EXPECT_TRUE(engine.presented()) << "its first frame draws";
}

TEST_F(DrawOnDemand, RoutinesSayWhenTheyNextNeedAFrame) {
    // Frames last 0.1 s of unscaled time.
    struct Case {
        const char* name;
        float timeScale;
        bool scaled;
        double seconds;
        double wakeAfter;  // unscaled seconds after the frame that started it; < 0: a frame at once
    };
    const Case cases[] = {
        {"real-time wait", 1.0f, false, 0.5, 0.5},
        {"real-time wait at scale 0", 0.0f, false, 0.5, 0.5},
        {"scaled wait", 1.0f, true, 0.5, 0.5},
        {"scaled wait at half speed", 0.5f, true, 0.5, 1.0},
        {"next frame", 1.0f, false, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Routines::Clear();
        Time::timeScale = c.timeScale;
        engine.RunFrame();
        const double started = Time::unscaledTime;
        if (c.seconds < 0)
            host->StartRoutine(Tick());
        else
            host->StartRoutine(c.scaled ? WaitScaled(c.seconds) : WaitReal(c.seconds));
        engine.RunFrame();
        if (c.wakeAfter < 0) {
            EXPECT_TRUE(engine.frameNeeded());
        } else {
            EXPECT_FALSE(engine.frameNeeded());
            EXPECT_NEAR(engine.nextWake(), started + c.wakeAfter, 1e-6);
        }
    }
    Time::timeScale = 1.0f;
}

TEST_F(DrawOnDemand, AScaledWaitAtScaleZeroWakesNothing) {
    Time::timeScale = 0.0f;
    host->StartRoutine(WaitScaled(0.5));
    engine.RunFrame();
    EXPECT_FALSE(engine.frameNeeded());
    EXPECT_TRUE(std::isinf(engine.nextWake()));
    Time::timeScale = 1.0f;
}

TEST_F(DrawOnDemand, ARoutineThatResumesDraws) {
    host->StartRoutine(WaitReal(0.25));
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_FALSE(engine.presented()) << "waiting changes nothing";
    engine.RunFrame();  // 0.3 s on: due
    EXPECT_TRUE(engine.presented());
    EXPECT_EQ(Routines::count(), 0u);
}

TEST_F(DrawOnDemand, ARedrawAskedAfterTheDrawCarriesOverToTheNextFrame) {
    engine.hooks.afterFrame = [] { FrameDemand::Redraw(); };
    engine.RunFrame();
    EXPECT_TRUE(engine.frameNeeded());
    engine.hooks.afterFrame = nullptr;
    engine.RunFrame();
    EXPECT_TRUE(engine.presented());
}

TEST(TimeRest, MovesBothClocksWithoutAFrame) {
    Time::Reset();
    Time::timeScale = 0.5f;
    Time::Advance(0.1);
    Time::Rest(4.0);
    EXPECT_NEAR(Time::unscaledTime, 4.1, 1e-6);  // a frame step is a float
    EXPECT_NEAR(Time::time, 2.05, 1e-6);
    EXPECT_EQ(Time::frameCount, 1);
    Time::Rest(-1.0);
    Time::Rest(NAN);
    EXPECT_NEAR(Time::unscaledTime, 4.1, 1e-6);  // a frame step is a float
    Time::Reset();
}

TEST(FramePacerTest, IntervalFollowsTheCapAndWhetherTheDisplayPaces) {
    struct Case {
        const char* name;
        bool configured;
        double maxFps;
        bool vsync;
        double refresh;
        double interval;
    };
    const Case cases[] = {
        {"unconfigured: no limit", false, 0, false, 0, 0.0},
        {"vsync paces by itself", true, 0, true, 60, 0.0},
        {"no vsync: the refresh rate", true, 0, false, 75, 1.0 / 75},
        {"no vsync, unknown refresh: 60", true, 0, false, 0, 1.0 / 60},
        {"--max-fps over vsync", true, 30, true, 60, 1.0 / 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FramePacer p;
        if (c.configured) p.Configure(c.maxFps, c.vsync, c.refresh);
        EXPECT_NEAR(p.interval(), c.interval, 1e-12);
        EXPECT_NEAR(p.NextStart(10.0), 10.0 + c.interval, 1e-12);
    }
}

// The loop as Run drives it: each frame begins when the pacer said, plus the wake-up's lateness and any
// stall; returns when each frame began.
std::vector<double> PacedStarts(FramePacer& pacer, int frames, double lateness,
                                const std::function<double(int)>& stall = {}) {
    std::vector<double> starts;
    double start = 100.0;
    for (int n = 0; n < frames; ++n) {
        starts.push_back(start);
        start = pacer.NextStart(start) + lateness + (stall ? stall(n) : 0.0);
    }
    return starts;
}

TEST(FramePacerTest, LateWakeUpsDoNotSlowTheCappedRate) {
    // 0.3 ms late each time, the way a sleeping thread wakes: 600 frames still take ten seconds (the last
    // one late like the others, the first on time).
    FramePacer pacer;
    pacer.Configure(60, false, 60);
    const std::vector<double> starts = PacedStarts(pacer, 601, 0.0003);
    EXPECT_NEAR(starts.back() - starts.front(), 10.0 + 0.0003, 1e-6);
    // Asking again for the same frame gives the same time.
    const double next = pacer.NextStart(starts.back());
    EXPECT_EQ(pacer.NextStart(starts.back()), next);
}

TEST(FramePacerTest, AStallStartsTheClockAgainInsteadOfABurstOfFrames) {
    FramePacer pacer;
    pacer.Configure(60, false, 60);
    // Frame 100 stalls for half a second.
    const std::vector<double> starts = PacedStarts(pacer, 200, 0.0001, [](int n) { return n == 100 ? 0.5 : 0.0; });
    // No frame follows another sooner than the cap allows, and after one settling frame the period is exact.
    for (size_t n = 1; n < starts.size(); ++n) {
        EXPECT_GE(starts[n] - starts[n - 1], 1.0 / 60 - 1e-9) << "frame " << n;
        if (n > 102) {
            EXPECT_NEAR(starts[n] - starts[n - 1], 1.0 / 60, 1e-9) << "frame " << n;
        }
    }
    // A frame that begins early (an event ended a rest) is the new start of the clock.
    EXPECT_NEAR(pacer.NextStart(starts.back() + 0.001), starts.back() + 0.001 + 1.0 / 60, 1e-9);
}

TEST(FramePacerTest, VsyncThatSwapsTooFastIsNoLongerTrusted) {
    FramePacer honest, claims;
    honest.Configure(0, true, 60);
    claims.Configure(0, true, 60);
    for (int i = 0; i < 16; ++i) {
        honest.Presented(i / 60.0, true);
        claims.Presented(i / 400.0, true);
    }
    EXPECT_TRUE(honest.vsyncTrusted());
    EXPECT_EQ(honest.interval(), 0.0);
    EXPECT_FALSE(claims.vsyncTrusted());
    EXPECT_NEAR(claims.interval(), 1.0 / 60, 1e-12);

    // Presents with rests between say nothing about the swap's pace.
    FramePacer rested;
    rested.Configure(0, true, 60);
    for (int i = 0; i < 16; ++i) rested.Presented(i / 400.0, false);
    EXPECT_TRUE(rested.vsyncTrusted());
}

}  // namespace
