/*
 * Records the order of lifecycle callbacks across frames and compares it with exact lists.
 * Recorder components append tag-and-callback strings to the fixture's shared journal, so the
 * order of its entries is the order of the calls. Scenes come either from builders registered in
 * `source`, whose objects wake in the frame after LoadSceneAsync, or from LoadEmpty, after which
 * objects are added by hand and wake at once. Hooks in a recorder's `extra` map and the engine's
 * phase observer let a test act, or leave marks, in the middle of a frame.
 */
#include <gtest/gtest.h>

#include "CoreTestKit.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/base/Time.h"

using namespace platform;
using platform::core_test::CoreTest;
using platform::core_test::Journal;
using platform::core_test::Recorder;

namespace {

class FrameOrder : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Each builder makes a root with one child, so loading "A" gives recorder A1 on the root
        // and A2 on the child. The name is captured by value because the loop variable is gone
        // when a load runs the builder.
        for (std::string name : {"A", "B"})
            source.builders[name] = [this, name](Scene& scene) {
                Object* root = scene.CreateObject("Root");
                root->AddComponent<Recorder>(&journal, name + "1");
                Object* child = scene.CreateObject("Child", root);
                child->AddComponent<Recorder>(&journal, name + "2");
            };
    }
    Journal& log = journal;
};

TEST_F(FrameOrder, PhasesRunInTheDocumentedOrder) {
    Engine engine(1.0 / 60.0);
    std::vector<FramePhase> phases;
    engine.phaseObserver = [&](FramePhase p) { phases.push_back(p); };
    engine.RunFrame();
    ASSERT_EQ(phases.size(), 11u);
    // Phase values start at 1, so index 0 must hold 1 and index 10 must hold 11; a skipped,
    // repeated or swapped phase breaks the match.
    for (int i = 0; i < 11; ++i) EXPECT_EQ(static_cast<int>(phases[i]), i + 1);
    EXPECT_EQ(phases.back(), FramePhase::Audio);
}

TEST_F(FrameOrder, SceneLoadCreatesThenStartsThenUpdates) {
    Engine engine(1.0 / 60.0);
    ASSERT_TRUE(SceneManager::LoadSceneAsync("A"));
    engine.RunFrame();
    // Awake and OnEnable come as a pair for each recorder, parent first, while Start waits until
    // both have woken.
    const std::vector<std::string> first = {"A1.Awake", "A1.OnEnable", "A2.Awake", "A2.OnEnable", "A1.Start",
                                            "A2.Start", "A1.Update", "A2.Update", "A1.LateUpdate", "A2.LateUpdate"};
    EXPECT_EQ(log, first);
    log.clear();
    ASSERT_TRUE(SceneManager::LoadSceneAsync("B"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "A");
    engine.RunFrame();
    // The old scene is taken down in two passes, OnDisable for both recorders and then OnDestroy
    // for both, before B1 wakes. A1 and A2 get no Update in the frame of the switch.
    const std::vector<std::string> second = {"A1.OnDisable", "A2.OnDisable", "A1.OnDestroy", "A2.OnDestroy",
                                             "B1.Awake",     "B1.OnEnable",  "B2.Awake",     "B2.OnEnable",
                                             "B1.Start",     "B2.Start",     "B1.Update",    "B2.Update",
                                             "B1.LateUpdate", "B2.LateUpdate"};
    EXPECT_EQ(log, second);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "B");
}

}  // namespace

namespace {

class LifecycleOrder : public CoreTest {
protected:
    Recorder* Add(Scene& scene, const std::string& name, Object* parent = nullptr) {
        Object* o = scene.CreateObject(name, parent);
        return o->AddComponent<Recorder>(&journal, name);
    }
    // Returns a copy of what one frame wrote. Clearing first drops entries made since the last
    // frame, so callbacks fired directly by SetActive or SetEnabled must be compared before
    // calling it.
    Journal Frame() {
        journal.clear();
        engine.RunFrame();
        return journal;
    }
};

TEST_F(LifecycleOrder, CallbacksAcrossFramesAndSwitching) {
    Recorder* b = nullptr;
    Recorder* c = nullptr;
    source.builders["S"] = [&](Scene& s) {
        s.CreateObject("A")->AddComponent<Recorder>(&journal, "A");
        b = s.CreateObject("B")->AddComponent<Recorder>(&journal, "B");
        // B is switched off before the scene wakes, so it gets Awake but no OnEnable, and its
        // Start is held back until it is enabled.
        b->SetEnabled(false);
        Object* co = s.CreateObject("C");
        c = co->AddComponent<Recorder>(&journal, "C");
        co->SetActive(false);
    };
    ASSERT_TRUE(SceneManager::LoadSceneAsync("S"));
    // A switched-off component is still created; an inactive object is not.
    EXPECT_EQ(Frame(), (Journal{"A.Awake", "A.OnEnable", "B.Awake", "A.Start", "A.Update", "A.LateUpdate"}));
    EXPECT_EQ(Frame(), (Journal{"A.Update", "A.LateUpdate"}));

    journal.clear();
    b->SetEnabled(true);
    c->object().SetActive(true);
    // B woke with the scene, so enabling it gives OnEnable alone; C was inactive then, so its
    // Awake comes only now. These run inside the calls, without a frame.
    EXPECT_EQ(journal, (Journal{"B.OnEnable", "C.Awake", "C.OnEnable"}));
    EXPECT_EQ(Frame(), (Journal{"B.Start", "C.Start", "A.Update", "B.Update", "C.Update", "A.LateUpdate",
                                "B.LateUpdate", "C.LateUpdate"}));

    // Switching off and on again: no second creation or first frame.
    journal.clear();
    b->object().SetActive(false);
    c->SetEnabled(false);
    EXPECT_EQ(journal, (Journal{"B.OnDisable", "C.OnDisable"}));
    EXPECT_EQ(Frame(), (Journal{"A.Update", "A.LateUpdate"}));
    journal.clear();
    b->object().SetActive(true);
    c->SetEnabled(true);
    EXPECT_EQ(journal, (Journal{"B.OnEnable", "C.OnEnable"}));
    EXPECT_EQ(Frame(), (Journal{"A.Update", "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate",
                                "C.LateUpdate"}));
}

TEST_F(LifecycleOrder, ChildFollowsItsParentsActiveFlag) {
    Scene& s = LoadEmpty();
    Recorder* parent = Add(s, "P");
    Recorder* child = Add(s, "K", &parent->object());
    journal.clear();
    child->object().SetActive(false);
    parent->object().SetActive(false);
    child->object().SetActive(true);  // still inside an inactive parent
    EXPECT_TRUE(child->object().activeSelf());
    EXPECT_FALSE(child->object().activeInHierarchy());
    // K reports its own switch-off first, so P's adds no second K.OnDisable, and setting K's flag
    // back under an inactive P stays silent.
    EXPECT_EQ(journal, (Journal{"K.OnDisable", "P.OnDisable"}));
    journal.clear();
    parent->object().SetActive(true);
    EXPECT_EQ(journal, (Journal{"P.OnEnable", "K.OnEnable"}));
}

TEST_F(LifecycleOrder, ObjectMadeDuringUpdateStartsNextFrame) {
    Scene& s = LoadEmpty();
    Recorder* a = Add(s, "A");
    Frame();
    a->extra["Update"] = [&](Recorder& self) {
        self.extra.erase("Update");
        Add(s, "D");
    };
    // D wakes inside A's Update but is left out of the rest of that frame, LateUpdate included.
    // Its Start opens the next one.
    EXPECT_EQ(Frame(), (Journal{"A.Update", "D.Awake", "D.OnEnable", "A.LateUpdate"}));
    EXPECT_EQ(Frame(), (Journal{"D.Start", "A.Update", "D.Update", "A.LateUpdate", "D.LateUpdate"}));
}

TEST_F(LifecycleOrder, DestroyWaitsForTheFrameEndWhileDestroyImmediateActsAtOnce) {
    Scene& s = LoadEmpty();
    Recorder* a = Add(s, "A");
    Recorder* later = Add(s, "Later");
    Recorder* now = Add(s, "Now");
    Add(s, "NowChild", &now->object());
    Frame();

    Ref<Object> laterRef(&later->object());
    Ref<Recorder> nowRef(now);
    Ref<Object> nowChildRef(now->object().FindChild("NowChild"));
    engine.phaseObserver = [&](FramePhase p) {
        if (p == FramePhase::Destroy) journal.push_back("phase.Destroy");
    };
    a->extra["Update"] = [&](Recorder& self) {
        self.extra.erase("Update");
        Destroy(&later->object());
        DestroyImmediate(&now->object());
        // Writes which references are still alive: "refs.later" means the queued object survives
        // here while Now and its child already read as none. If either of those lived, the entry
        // would be "refs.laternow".
        journal.push_back(std::string("refs.") + (laterRef ? "later" : "") + (nowRef || nowChildRef ? "now" : ""));
    };
    // Later still gets Update and LateUpdate after Destroy was called on it, and its end follows
    // the phase marker. Now and its child are gone before A's hook returns, both OnDisable calls
    // preceding the OnDestroy calls.
    EXPECT_EQ(Frame(), (Journal{"A.Update", "Now.OnDisable", "NowChild.OnDisable", "Now.OnDestroy",
                                "NowChild.OnDestroy", "refs.later", "Later.Update", "A.LateUpdate",
                                "Later.LateUpdate", "phase.Destroy", "Later.OnDisable", "Later.OnDestroy"}));
    EXPECT_FALSE(laterRef);
    EXPECT_EQ(s.FindNamed("Later"), nullptr);
    EXPECT_EQ(s.FindNamed("NowChild"), nullptr);
    ASSERT_NE(s.FindNamed("A"), nullptr);
}

TEST_F(LifecycleOrder, AudioPlaysAfterTheFrameEndDestroysAndBeforeTheAfterFrameHook) {
    Scene& s = LoadEmpty();
    Recorder* a = Add(s, "A");
    Recorder* later = Add(s, "Later");
    Frame();
    engine.phaseObserver = [&](FramePhase p) {
        if (p == FramePhase::Audio) journal.push_back("phase.Audio");
    };
    engine.hooks.audio = [&] { journal.push_back("audio"); };
    engine.hooks.afterFrame = [&] { journal.push_back("afterFrame"); };
    a->extra["Update"] = [&](Recorder& self) {
        self.extra.erase("Update");
        Destroy(&later->object());
    };
    // The observer hears of the Audio phase before the audio hook runs, and by then Later has
    // already been destroyed.
    EXPECT_EQ(Frame(), (Journal{"A.Update", "Later.Update", "A.LateUpdate", "Later.LateUpdate", "Later.OnDisable",
                                "Later.OnDestroy", "phase.Audio", "audio", "afterFrame"}));
}

TEST_F(LifecycleOrder, DestroyingAComponentKeepsItsObject) {
    Scene& s = LoadEmpty();
    Recorder* a = Add(s, "A");
    Recorder* second = a->object().AddComponent<Recorder>(&journal, "A2");
    Frame();
    Ref<Recorder> ref(second);
    journal.clear();
    Destroy(second);
    EXPECT_TRUE(ref);
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(a->object().GetComponents<Recorder>().size(), 1u);
    // Destroy only queued the component, so A2 still gets its full last frame before its end.
    EXPECT_EQ(Only(journal, "A2."), (Journal{"A2.Update", "A2.LateUpdate", "A2.OnDisable", "A2.OnDestroy"}));
}

TEST_F(LifecycleOrder, NeverCreatedObjectHearsNothingWhenDestroyed) {
    Scene& s = LoadEmpty();
    Object* a = s.CreateObject("A");
    // Switched off before any component is added, so neither A's recorder nor the one on Inside
    // ever wakes, and without Awake there is no OnDestroy.
    a->SetActive(false);
    a->AddComponent<Recorder>(&journal, "A");
    Add(s, "Inside", a);
    // Once created, an object hears of its end even while switched off.
    Recorder* b = Add(s, "B");
    b->object().SetActive(false);
    journal.clear();
    Ref<Object> ref(a);
    DestroyImmediate(a);
    DestroyImmediate(&b->object());
    EXPECT_FALSE(ref);
    EXPECT_EQ(journal, Journal{"B.OnDestroy"});
}

TEST_F(LifecycleOrder, DestroyedObjectIsOnlyDestroyedOnce) {
    Scene& s = LoadEmpty();
    Recorder* a = Add(s, "A");
    // Covers two kinds of repeat: an object queued twice, and one that asks for its own
    // destruction from inside OnDestroy.
    a->extra["OnDestroy"] = [](Recorder& self) { DestroyImmediate(&self.object()); };
    Destroy(&a->object());
    Destroy(&a->object());
    Frame();
    EXPECT_EQ(Only(journal, "A.On"), (Journal{"A.OnDisable", "A.OnDestroy"}));
}

}  // namespace
