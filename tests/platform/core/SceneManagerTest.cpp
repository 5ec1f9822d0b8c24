/*
 * Checks how scenes are requested, swapped, searched and outlived. A load request only records a
 * pending name; the next frame tears down the old scene, builds the new one through its registered
 * builder and then starts and updates it. Recorders on the root objects log their callbacks and
 * the scene name active at the time, which makes the moment of the switch visible. Objects marked
 * to survive move to a persistent scene and keep their component state and routines.
 */
#include "platform/core/SceneManager.h"

#include <gtest/gtest.h>

#include "CoreTestKit.h"

using namespace platform;
using platform::testing::CoreTest;
using platform::testing::Journal;
using platform::testing::Recorder;

namespace {

class SceneManagerTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Both scenes have the same shape, so a test can swap one for the other; the recorder's
        // tag is the scene name and tells their entries apart.
        for (std::string name : {"MainMenu", "FirstScene-Test"})
            source.builders[name] = [this, name](Scene& s) {
                Object* root = s.CreateObject("Root");
                auto* r = root->AddComponent<Recorder>(&journal, name);
                // Every callback notes which scene counted as the running one at that moment.
                for (const char* cb : {"Awake", "OnDisable", "OnDestroy"})
                    r->extra[cb] = [this, cb](Recorder& self) {
                        journal.push_back(self.tag() + "." + cb + ".active=" + SceneManager::ActiveSceneName());
                    };
                s.CreateObject("Panel 1", root);
            };
    }
};

TEST_F(SceneManagerTest, LoadCompletesAtTheNextFrameBoundary) {
    // Before the first load there is no active scene: the pointer is null and the name is empty.
    // Code that asks this early has to expect both.
    EXPECT_EQ(SceneManager::ActiveScene(), nullptr);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "");
    ASSERT_TRUE(SceneManager::LoadSceneAsync("MainMenu"));
    EXPECT_TRUE(SceneManager::loadPending());
    EXPECT_EQ(SceneManager::pendingSceneName(), "MainMenu");
    EXPECT_EQ(SceneManager::ActiveScene(), nullptr);
    engine.RunFrame();
    EXPECT_FALSE(SceneManager::loadPending());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenu");

    // Asked during an update: the running frame finishes in the old scene.
    auto* r = SceneManager::Find("Root")->GetComponent<Recorder>();
    // The hook erases itself, so the load is requested in one frame only.
    r->extra["Update"] = [](Recorder& self) {
        self.extra.erase("Update");
        SceneManager::LoadSceneAsync("FirstScene-Test");
    };
    journal.clear();
    engine.RunFrame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
    // The scene that asked for the load still completes its frame, LateUpdate included, and the
    // requested one logs nothing until the next frame.
    EXPECT_EQ(Only(journal, "MainMenu."), (Journal{"MainMenu.Update", "MainMenu.LateUpdate"}));
    EXPECT_EQ(Only(journal, "FirstScene-Test."), Journal{});
    engine.RunFrame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "FirstScene-Test");
}

TEST_F(SceneManagerTest, OldSceneIsStillActiveWhileItIsTornDown) {
    SceneManager::LoadSceneAsync("MainMenu");
    engine.RunFrame();
    SceneManager::LoadSceneAsync("FirstScene-Test");
    journal.clear();
    engine.RunFrame();
    // The active name changes between the last OnDestroy of the old scene and the first Awake of
    // the new one. Teardown code can therefore still ask for its own scene by name.
    const Journal expected = {"MainMenu.OnDisable",     "MainMenu.OnDisable.active=MainMenu",
                              "MainMenu.OnDestroy",     "MainMenu.OnDestroy.active=MainMenu",
                              "FirstScene-Test.Awake",  "FirstScene-Test.Awake.active=FirstScene-Test",
                              "FirstScene-Test.OnEnable", "FirstScene-Test.Start", "FirstScene-Test.Update",
                              "FirstScene-Test.LateUpdate"};
    EXPECT_EQ(journal, expected);
}

TEST_F(SceneManagerTest, SurvivorsOutliveLoadsAndKeepTheirRoutines) {
    SceneManager::LoadSceneAsync("MainMenu");
    engine.RunFrame();
    Scene& first = *SceneManager::ActiveScene();
    Object* keeper = first.CreateObject("Soundtrack");
    auto* rec = keeper->AddComponent<Recorder>(&journal, "Soundtrack");
    Object* child = first.CreateObject("Voice", keeper);
    DontDestroyOnLoad(child);  // marks the whole root
    Ref<Object> keeperRef(keeper);
    // The counterpart to keeperRef: this root is not marked, so its handle must be empty after the
    // first swap.
    Ref<Object> oldRoot(SceneManager::Find("Root"));
    int ticks = 0;
    // The counter is a parameter, not a capture. The lambda object is a temporary that dies at the
    // end of this statement, and a coroutine reading captures after its first wait would reach
    // into it.
    rec->StartRoutine([](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame();
        }
    }(ticks));
    engine.RunFrame();

    for (const char* next : {"FirstScene-Test", "MainMenu"}) {
        SceneManager::LoadSceneAsync(next);
        journal.clear();
        engine.RunFrame();
        EXPECT_EQ(SceneManager::ActiveSceneName(), next);
        // For the survivor a scene swap is an ordinary frame: no OnDisable, no second Awake or
        // Start.
        EXPECT_EQ(Only(journal, "Soundtrack."), (Journal{"Soundtrack.Update", "Soundtrack.LateUpdate"}));
    }
    EXPECT_FALSE(oldRoot);
    ASSERT_TRUE(keeperRef);
    // Only the child was marked, yet the root has moved to the persistent scene and the child is
    // still found under it.
    EXPECT_EQ(keeper->scene(), &SceneManager::Persistent());
    EXPECT_EQ(SceneManager::Find("Soundtrack/Voice"), child);
    EXPECT_EQ(SceneManager::FindObjectOfType<Recorder>()->tag(), "MainMenu");  // the running scene first
    // One tick when started, one for the frame before the loop and one for each of the two swaps:
    // 1 + 1 + 2 = 4.
    EXPECT_EQ(ticks, 4);  // its first run, then one tick per frame
}

TEST_F(SceneManagerTest, UnknownSceneIsRefusedAndTheRunningOneStays) {
    SceneManager::LoadSceneAsync("MainMenu");
    engine.RunFrame();
    EXPECT_FALSE(SceneManager::LoadSceneAsync("NoSuchScene"));
    // A refused name leaves no pending request behind, so the next frame has nothing to swap.
    EXPECT_FALSE(SceneManager::loadPending());
    engine.RunFrame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
}

TEST_F(SceneManagerTest, LastRequestBeforeTheBoundaryWins) {
    SceneManager::LoadSceneAsync("MainMenu");
    SceneManager::LoadSceneAsync("FirstScene-Test");
    engine.RunFrame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "FirstScene-Test");
    // The first request is replaced, not queued: MainMenu is never created, not even for a moment.
    EXPECT_EQ(Only(journal, "MainMenu."), Journal{});
}

TEST_F(SceneManagerTest, FindByPathNameAndType) {
    SceneManager::LoadSceneAsync("MainMenu");
    engine.RunFrame();
    Object* root = SceneManager::Find("Root");
    ASSERT_NE(root, nullptr);
    Object* panel = root->FindChild("Panel 1");
    ASSERT_NE(panel, nullptr);
    Object* deep = SceneManager::ActiveScene()->CreateObject("Box", panel);
    SceneManager::ActiveScene()->CreateObject("Text", deep)->SetActive(false);
    struct Case {
        const char* query;
        Object* expected;
    };
    // A name without a slash matches at any depth, as "Box" does, while a query with a slash is
    // followed from a root object. An empty query finds nothing.
    const Case cases[] = {
        {"Root", root},
        {"Root/Panel 1", panel},
        {"Root/Panel 1/Box", deep},
        {"Box", deep},
        {"Root/Panel 1/Box/Text", deep->FindChild("Text")},  // inactive objects are found too
        {"Root/Missing", nullptr},
        {"Panel 1/Box", nullptr},  // a path starts at a root
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(SceneManager::Find(c.query), c.expected);
    }
    // FindChild takes a path relative to the object it is called on, so the object's own name is
    // left out.
    EXPECT_EQ(root->FindChild("Panel 1/Box/Text"), deep->FindChild("Text"));
    EXPECT_EQ(deep->path(), "Root/Panel 1/Box");
}

}  // namespace

namespace {

class SurvivorAtBuild : public CoreTest {};

// A scene builder may mark an object to survive before its scene is live: it still gets created.
TEST_F(SurvivorAtBuild, MarkedWhileTheSceneIsBuiltIsCreatedWithIt) {
    source.builders["Intro"] = [this](Scene& s) {
        Object* o = s.CreateObject("Soundtrack");
        o->AddComponent<Recorder>(&journal, "Soundtrack");
        // The mark comes before any callback has been sent. "Other" stays unmarked, so the builder
        // leaves one object for each of the two scenes.
        DontDestroyOnLoad(o);
        s.CreateObject("Other")->AddComponent<Recorder>(&journal, "Other");
    };
    SceneManager::LoadSceneAsync("Intro");
    engine.RunFrame();
    // The survivor gets the full first-frame sequence, each callback once, although it no longer
    // belongs to the scene being loaded.
    EXPECT_EQ(Only(journal, "Soundtrack."), (Journal{"Soundtrack.Awake", "Soundtrack.OnEnable", "Soundtrack.Start",
                                                      "Soundtrack.Update", "Soundtrack.LateUpdate"}));
    EXPECT_EQ(SceneManager::Find("Soundtrack")->scene(), &SceneManager::Persistent());
}

}  // namespace
