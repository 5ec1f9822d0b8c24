/*
 * Checks when routines start, resume and end, counted in frames. A routine runs inside
 * StartRoutine up to its first wait, then the engine resumes it during RunFrame; the timing tests
 * write Time::frameCount to the journal to show the exact frame. The fixture leaves frameCount at
 * 1, so a wait begun there ends at 1 plus its length in frames. A routine is tied to its host:
 * switching the object off, or destroying it or the component, ends the routine, while disabling
 * the component alone does not.
 */
#include "platform/core/Routine.h"

#include <gtest/gtest.h>

#include "CoreTestKit.h"

using namespace platform;
using platform::core_test::CoreTest;
using platform::core_test::Journal;

namespace {

class Host : public Component {};

class RoutineTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        scene = &LoadEmpty();
        host = scene->CreateObject("Host")->AddComponent<Host>();
    }
    // Runs frames until frameCount reaches `frame`.
    void RunTo(long frame) {
        while (Time::frameCount < frame) engine.RunFrame();
    }
    Scene* scene = nullptr;
    Host* host = nullptr;
};

// The tag is taken by value so that the coroutine keeps its own copy across the wait. The journal
// is a reference and has to outlive the routine, which the fixture's member does.
Routine Mark(Journal& j, std::string tag, double seconds, bool realtime) {
    j.push_back(tag + ".begin@" + std::to_string(Time::frameCount));
    if (realtime)
        co_await WaitRealtime(seconds);
    else
        co_await WaitSeconds(seconds);
    j.push_back(tag + ".end@" + std::to_string(Time::frameCount));
}

// Frames last 0.1 s. The scene's first frame was frame 1.
TEST_F(RoutineTest, ScaledWaitsStandStillAtTimeScaleZeroWhileRealtimeGoesOn) {
    host->StartRoutine(Mark(journal, "scaled", 0.3, false));
    host->StartRoutine(Mark(journal, "real", 0.3, true));
    Time::timeScale = 0.0f;
    RunTo(10);
    // 0.3 s of real time is three frames, so the wait begun at frame 1 ends at 4 although scaled
    // time stands still.
    EXPECT_EQ(journal, (Journal{"scaled.begin@1", "real.begin@1", "real.end@4"}));
    Time::timeScale = 1.0f;
    RunTo(10 + 5);
    // Scaled time moves again only after frame 10, and the full 0.3 s is still owed, so three more
    // frames give 13.
    EXPECT_EQ(journal, (Journal{"scaled.begin@1", "real.begin@1", "real.end@4", "scaled.end@13"}));
    EXPECT_EQ(Routines::count(), 0u);
}

TEST_F(RoutineTest, HalfTimeScaleDoublesAScaledWait) {
    Time::timeScale = 0.5f;
    host->StartRoutine(Mark(journal, "w", 0.3, false));
    RunTo(12);
    // Each frame adds 0.1 * 0.5 = 0.05 s of scaled time, so 0.3 s takes six frames: 1 + 6 = 7.
    EXPECT_EQ(journal, (Journal{"w.begin@1", "w.end@7"}));
}

Routine Frames(Journal& j) {
    for (int i = 0; i < 3; ++i) {
        j.push_back("tick@" + std::to_string(Time::frameCount));
        co_await NextFrame();
    }
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrameEvenAtTimeScaleZero) {
    Time::timeScale = 0.0f;
    host->StartRoutine(Frames(journal));
    RunTo(6);
    EXPECT_EQ(journal, (Journal{"tick@1", "tick@2", "tick@3"}));
}

Routine Inner(Journal& j) {
    j.push_back("inner.begin@" + std::to_string(Time::frameCount));
    // Two frames for the 0.2 s and one more for NextFrame, so a run begun at frame 1 ends at 4,
    // and one begun at 4 ends at 7.
    co_await WaitSeconds(0.2);
    co_await NextFrame();
    j.push_back("inner.end@" + std::to_string(Time::frameCount));
}
Routine Outer(Journal& j) {
    j.push_back("outer.begin@" + std::to_string(Time::frameCount));
    co_await Inner(j);
    j.push_back("outer.after@" + std::to_string(Time::frameCount));
    // Awaiting a named routine must work like awaiting the temporary above. No frame is lost in
    // between: the first Inner ends and the second begins in frame 4.
    Routine again = Inner(j);
    co_await again;
    j.push_back("outer.end@" + std::to_string(Time::frameCount));
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndBeforeTheCallerGoesOn) {
    host->StartRoutine(Outer(journal));
    RunTo(12);
    EXPECT_EQ(journal, (Journal{"outer.begin@1", "inner.begin@1", "inner.end@4", "outer.after@4",
                                "inner.begin@4", "inner.end@7", "outer.end@7"}));
}

Routine Forever(Journal& j, std::string tag) {
    for (;;) {
        j.push_back(tag + "@" + std::to_string(Time::frameCount));
        co_await NextFrame();
    }
}

struct EndCase {
    const char* name;
    std::function<void(Host&)> end;
    // Only the deferred Destroy has 1 here, because its object lives until the end of the
    // following frame.
    int framesStillRunning;  // frames the routine still runs after `end`
};

TEST_F(RoutineTest, RoutineEndsWhenItsObjectIsSwitchedOffOrDestroyed) {
    const EndCase cases[] = {
        {"switched off", [](Host& h) { h.object().SetActive(false); }, 0},
        {"parent switched off", [](Host& h) { h.object().parent()->SetActive(false); }, 0},
        {"destroyed at frame end", [](Host& h) { Destroy(&h.object()); }, 1},
        {"destroyed now", [](Host& h) { DestroyImmediate(&h.object()); }, 0},
        {"component destroyed", [](Host& h) { DestroyImmediate(&h); }, 0},
        {"stopped", [](Host& h) { h.StopAllRoutines(); }, 0},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Object* parent = scene->CreateObject("Parent");
        Host* h = scene->CreateObject("H", parent)->AddComponent<Host>();
        journal.clear();
        const long begin = Time::frameCount;
        h->StartRoutine(Forever(journal, "r"));
        engine.RunFrame();
        c.end(*h);
        engine.RunFrame();
        engine.RunFrame();
        Journal expected;
        // StartRoutine writes frame `begin` and the first RunFrame writes begin + 1, both before
        // `end` is called. With begin at 5, a case with 0 expects r@5 and r@6, and the one with 1
        // also r@7.
        for (long f = begin; f <= begin + 1 + c.framesStillRunning; ++f) expected.push_back("r@" + std::to_string(f));
        EXPECT_EQ(journal, expected);
        EXPECT_EQ(Routines::count(), 0u);
        // A switched-off object does not pick its routine up again when switched back on.
        if (Object* back = scene->FindNamed("Parent")) {
            back->SetActive(true);
            // H is missing here in the cases that destroyed its object.
            if (Object* o = back->FindChild("H")) o->SetActive(true);
            engine.RunFrame();
            EXPECT_EQ(journal, expected);
            DestroyImmediate(back);
        }
    }
}

TEST_F(RoutineTest, SwitchingOnlyTheComponentOffKeepsItsRoutines) {
    host->StartRoutine(Forever(journal, "r"));
    host->SetEnabled(false);
    engine.RunFrame();
    EXPECT_EQ(journal, (Journal{"r@1", "r@2"}));
}

TEST_F(RoutineTest, InactiveObjectStartsNoRoutine) {
    host->object().SetActive(false);
    host->StartRoutine(Forever(journal, "r"));
    engine.RunFrame();
    // Not even the part before the first wait runs, or the journal would hold r@1.
    EXPECT_EQ(journal, Journal{});
    EXPECT_EQ(Routines::count(), 0u);
}

// The body runs on to its co_await after ending its own object, but is not resumed, so "after"
// never appears. All of this happens before StartRoutine has returned, and `h` must not be used
// past DestroyImmediate.
Routine DestroysItself(Journal& j, Host& h, bool immediately) {
    j.push_back("before");
    if (immediately)
        DestroyImmediate(&h.object());
    else
        h.object().SetActive(false);
    co_await NextFrame();
    j.push_back("after");
}

TEST_F(RoutineTest, RoutineThatEndsItsOwnObjectBeforeItsFirstWait) {
    for (bool immediately : {true, false}) {
        SCOPED_TRACE(immediately);
        Host* h = scene->CreateObject("Self")->AddComponent<Host>();
        journal.clear();
        h->StartRoutine(DestroysItself(journal, *h, immediately));
        engine.RunFrame();
        engine.RunFrame();
        EXPECT_EQ(journal, Journal{"before"});
        EXPECT_EQ(Routines::count(), 0u);
    }
}

Routine StopsItselfMidway(Journal& j, Host& h) {
    co_await NextFrame();
    j.push_back("stopping");
    // Here the object goes off during a resume inside RunFrame, so the routine being ended is the
    // one currently running.
    h.object().SetActive(false);
    co_await NextFrame();
    j.push_back("after");
}

TEST_F(RoutineTest, RoutineThatSwitchesItsObjectOffWhileRunning) {
    host->StartRoutine(StopsItselfMidway(journal, *host));
    RunTo(5);
    EXPECT_EQ(journal, Journal{"stopping"});
    EXPECT_EQ(Routines::count(), 0u);
}

}  // namespace
