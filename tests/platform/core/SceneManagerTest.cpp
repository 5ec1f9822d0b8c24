/*
 * Drives SceneManager through whole engine frames to pin down when a scene becomes live, when the
 * old one dies and what can be found. Builders registered in `source` create objects whose
 * Recorder components append lines such as "MainMenu.Awake" to the shared journal, and tests
 * compare that journal or a lookup with the expected result. A load request leaves the running
 * scene alone until the next RunFrame, so the tests request, run a frame, then check. Later
 * fixtures cover objects marked to survive while their scene is still being built, and scenes
 * built ahead and warmed up bit by bit.
 */
#include "platform/core/SceneManager.h"

#include <gtest/gtest.h>

#include <map>

#include "CoreTestKit.h"

using namespace platform;
using platform::core_test::CoreTest;
using platform::core_test::Journal;
using platform::core_test::Recorder;

namespace {

// Offers two scenes of the same shape, a "Root" with a Recorder and a child "Panel 1", so after a
// load only the scene name and the journal tags tell them apart.
class SceneManagerTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // A builder runs later, when its scene is built, so each one captures its own copy of the
        // name; the loop variable is gone by then.
        for (std::string name : {"MainMenu", "FirstScene-Test"})
            source.builders[name] = [this, name](Scene& s) {
                Object* root = s.CreateObject("Root");
                // The scene name doubles as the recorder's tag, which lets Only(journal,
                // "MainMenu.") pick out the lines of one scene.
                auto* r = root->AddComponent<Recorder>(&journal, name);
                // Every callback notes which scene counted as the running one at that moment.
                for (const char* cb : {"Awake", "OnDisable", "OnDestroy"})
                    r->extra[cb] = [this, cb](Recorder& self) {
                        // Lands right after the plain line of the same callback:
                        // "MainMenu.OnDisable", then "MainMenu.OnDisable.active=MainMenu".
                        journal.push_back(self.tag() + "." + cb + ".active=" + SceneManager::ActiveSceneName());
                    };
                // Has no Recorder, so it adds nothing to the journal; it is there for the path
                // lookups.
                s.CreateObject("Panel 1", root);
            };
    }
};

// A request made between frames is carried out by the next frame. One made inside a frame has to
// wait for the frame after that.
TEST_F(SceneManagerTest, LoadCompletesAtTheNextFrameBoundary) {
    EXPECT_EQ(SceneManager::ActiveScene(), nullptr);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "");
    ASSERT_TRUE(SceneManager::LoadSceneAsync("MainMenu"));
    EXPECT_TRUE(SceneManager::loadPending());
    EXPECT_EQ(SceneManager::pendingSceneName(), "MainMenu");
    // The request is accepted and pending, yet there is still no scene: nothing is swapped inside
    // LoadSceneAsync itself.
    EXPECT_EQ(SceneManager::ActiveScene(), nullptr);
    engine.RunFrame();
    EXPECT_FALSE(SceneManager::loadPending());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenu");

    // Asked during an update: the running frame finishes in the old scene.
    auto* r = SceneManager::Find("Root")->GetComponent<Recorder>();
    // The hook removes itself first, so the request is made by one update only.
    r->extra["Update"] = [](Recorder& self) {
        self.extra.erase("Update");
        SceneManager::LoadSceneAsync("FirstScene-Test");
    };
    journal.clear();
    // This frame makes the request in Update and still runs LateUpdate in MainMenu. The new scene
    // has no line yet, not even Awake.
    engine.RunFrame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
    EXPECT_EQ(Only(journal, "MainMenu."), (Journal{"MainMenu.Update", "MainMenu.LateUpdate"}));
    EXPECT_EQ(Only(journal, "FirstScene-Test."), Journal{});
    engine.RunFrame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "FirstScene-Test");
}

// Compares the whole journal, so the order across both scenes is fixed: the old one is disabled
// and destroyed under its own name, and only then does the new one wake, already active.
TEST_F(SceneManagerTest, OldSceneIsStillActiveWhileItIsTornDown) {
    SceneManager::LoadSceneAsync("MainMenu");
    engine.RunFrame();
    SceneManager::LoadSceneAsync("FirstScene-Test");
    // Drops the lines of MainMenu's first frame; only the frame that swaps the scenes is compared.
    journal.clear();
    engine.RunFrame();
    // There is no MainMenu.Update here because the swap comes before the updates, and the new
    // scene gets its full first frame, from Awake to LateUpdate, in the same RunFrame.
    const Journal expected = {"MainMenu.OnDisable",     "MainMenu.OnDisable.active=MainMenu",
                              "MainMenu.OnDestroy",     "MainMenu.OnDestroy.active=MainMenu",
                              "FirstScene-Test.Awake",  "FirstScene-Test.Awake.active=FirstScene-Test",
                              "FirstScene-Test.OnEnable", "FirstScene-Test.Start", "FirstScene-Test.Update",
                              "FirstScene-Test.LateUpdate"};
    EXPECT_EQ(journal, expected);
}

// A surviving root must pass through loads without being disabled, destroyed or started again, and
// its routine must go on ticking.
TEST_F(SceneManagerTest, SurvivorsOutliveLoadsAndKeepTheirRoutines) {
    SceneManager::LoadSceneAsync("MainMenu");
    engine.RunFrame();
    Scene& first = *SceneManager::ActiveScene();
    Object* keeper = first.CreateObject("Soundtrack");
    auto* rec = keeper->AddComponent<Recorder>(&journal, "Soundtrack");
    Object* child = first.CreateObject("Voice", keeper);
    DontDestroyOnLoad(child);  // marks the whole root
    // A Ref tests false once its object is destroyed, which a raw pointer could not tell. One
    // watches the survivor, the other an object that should die with its scene.
    Ref<Object> keeperRef(keeper);
    Ref<Object> oldRoot(SceneManager::Find("Root"));
    int ticks = 0;
    // The counter comes in as a parameter, not as a capture. The lambda is a temporary that dies
    // with this statement while the coroutine lives on, so captures would dangle; the reference
    // parameter is kept in the coroutine frame and refers to `ticks`, which must outlive the last
    // resume.
    rec->StartRoutine([](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame();
        }
    }(ticks));
    // Gets the survivor's first callbacks out of the way, so that the loop below sees nothing but
    // Update and LateUpdate.
    engine.RunFrame();

    // The second load goes back to MainMenu. That builds a new "Root", so `oldRoot` must stay
    // empty even though an object of that name exists again.
    for (const char* next : {"FirstScene-Test", "MainMenu"}) {
        SceneManager::LoadSceneAsync(next);
        journal.clear();
        engine.RunFrame();
        EXPECT_EQ(SceneManager::ActiveSceneName(), next);
        EXPECT_EQ(Only(journal, "Soundtrack."), (Journal{"Soundtrack.Update", "Soundtrack.LateUpdate"}));
    }
    EXPECT_FALSE(oldRoot);
    ASSERT_TRUE(keeperRef);
    // Only the child was marked, yet its root has moved to the persistent scene, and Find still
    // reaches both by path from there.
    EXPECT_EQ(keeper->scene(), &SceneManager::Persistent());
    EXPECT_EQ(SceneManager::Find("Soundtrack/Voice"), child);
    EXPECT_EQ(SceneManager::FindObjectOfType<Recorder>()->tag(), "MainMenu");  // the running scene first
    // Worked out: 1 for the first run, 1 for the frame before the loop and 2 for the two loads
    // make 4.
    EXPECT_EQ(ticks, 4);  // its first run, then one tick per frame
}

// An unknown name is turned down at the request itself, so nothing is left pending that a later
// frame could trip over.
TEST_F(SceneManagerTest, UnknownSceneIsRefusedAndTheRunningOneStays) {
    SceneManager::LoadSceneAsync("MainMenu");
    engine.RunFrame();
    EXPECT_FALSE(SceneManager::LoadSceneAsync("NoSuchScene"));
    EXPECT_FALSE(SceneManager::loadPending());
    // One more frame shows that the refusal has no delayed effect on the running scene.
    engine.RunFrame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
}

// There is one pending slot and a later request overwrites it. The scene asked for first leaves no
// line in the journal, so it was never brought to life.
TEST_F(SceneManagerTest, LastRequestBeforeTheBoundaryWins) {
    SceneManager::LoadSceneAsync("MainMenu");
    SceneManager::LoadSceneAsync("FirstScene-Test");
    engine.RunFrame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "FirstScene-Test");
    EXPECT_EQ(Only(journal, "MainMenu."), Journal{});
}

// A bare name matches at any depth, while a query with slashes is a path that must begin at a root
// object.
TEST_F(SceneManagerTest, FindByPathNameAndType) {
    SceneManager::LoadSceneAsync("MainMenu");
    engine.RunFrame();
    Object* root = SceneManager::Find("Root");
    ASSERT_NE(root, nullptr);
    Object* panel = root->FindChild("Panel 1");
    ASSERT_NE(panel, nullptr);
    // Extends the built scene to Root/Panel 1/Box/Text, with Text switched off, so that deep and
    // inactive objects can be looked up.
    Object* deep = SceneManager::ActiveScene()->CreateObject("Box", panel);
    SceneManager::ActiveScene()->CreateObject("Text", deep)->SetActive(false);
    struct Case {
        const char* query;
        Object* expected;
    };
    // "Box" finds the nested object by name alone, but "Panel 1/Box" finds nothing although that
    // Box exists, because Panel 1 is not a root. An empty query gives null.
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
    // FindChild takes a path too, but relative to the object it is called on, so "Root" is left
    // out here.
    EXPECT_EQ(root->FindChild("Panel 1/Box/Text"), deep->FindChild("Text"));
    EXPECT_EQ(deep->path(), "Root/Panel 1/Box");
}

}  // namespace

namespace {

// Registers no scenes up front; the test supplies its own builder.
class SurvivorAtBuild : public CoreTest {};

// A scene builder may mark an object to survive before its scene is live: it still gets created.
TEST_F(SurvivorAtBuild, MarkedWhileTheSceneIsBuiltIsCreatedWithIt) {
    // DontDestroyOnLoad is called inside the builder, while the scene is not yet the active one.
    // "Other" stays behind as an ordinary object of the scene.
    source.builders["Intro"] = [this](Scene& s) {
        Object* o = s.CreateObject("Soundtrack");
        o->AddComponent<Recorder>(&journal, "Soundtrack");
        DontDestroyOnLoad(o);
        s.CreateObject("Other")->AddComponent<Recorder>(&journal, "Other");
    };
    SceneManager::LoadSceneAsync("Intro");
    engine.RunFrame();
    // The full list shows that moving to the persistent scene neither skips a creation callback
    // nor runs one twice.
    EXPECT_EQ(Only(journal, "Soundtrack."), (Journal{"Soundtrack.Awake", "Soundtrack.OnEnable", "Soundtrack.Start",
                                                      "Soundtrack.Update", "Soundtrack.LateUpdate"}));
    EXPECT_EQ(SceneManager::Find("Soundtrack")->scene(), &SceneManager::Persistent());
}

}  // namespace

namespace {

// Counts its warm-ups.
class Warmed : public Component {
public:
    // Points at a counter of the fixture, shared by the components of both scenes; it has to
    // outlive them.
    int* count;
    explicit Warmed(int* c) : count(c) {}
    void WarmUp() override { ++*count; }
};

// Starts each test with "Menu" live and two scenes ready to be built. `builds` counts builder
// runs, which tells whether a load reused a prepared scene or built it again.
class PreparedScene : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        for (std::string name : {"Chapter", "Credits"})
            source.builders[name] = [this, name](Scene& s) {
                ++builds[name];
                for (int i = 0; i < 3; ++i) {
                    // The object is called "Chapter 0" but its recorder's tag is "Chapter0":
                    // lookups use the first, journal filters the second.
                    Object* o = s.CreateObject(name + " " + std::to_string(i));
                    o->AddComponent<Warmed>(&warmUps);
                    o->AddComponent<Recorder>(&journal, name + std::to_string(i));
                }
                // Read when the builder runs, not when it is registered, so a test can still
                // switch it on after SetUp.
                if (withSurvivor) {
                    Object* keep = s.CreateObject(name + " Soundtrack");
                    keep->AddComponent<Recorder>(&journal, name + " Soundtrack");
                    DontDestroyOnLoad(keep);
                }
            };
        LoadEmpty("Menu");
    }
    std::map<std::string, int> builds;
    int warmUps = 0;
    bool withSurvivor = false;
};

// Follows one scene from preparation to load: built once, hidden and silent while it waits,
// warmed, then made live without a second build.
TEST_F(PreparedScene, IsBuiltOnceAheadWarmsUpOverTheNextFramesAndIsWhatTheLoadMakesLive) {
    ASSERT_TRUE(SceneManager::PrepareScene("Chapter"));
    EXPECT_EQ(builds["Chapter"], 1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu") << "preparing is not loading";
    EXPECT_EQ(SceneManager::Find("Chapter 0"), nullptr) << "its objects are nobody's to find yet";
    EXPECT_TRUE(Only(journal, "Chapter").empty()) << "and hear nothing";
    EXPECT_TRUE(SceneManager::PrepareScene("Chapter")) << "asked again, it is there already";
    EXPECT_EQ(builds["Chapter"], 1);
    // A budget of nothing still warms one component a frame.
    while (SceneManager::StepPreparation(0.0)) {
    }
    // Three objects with one Warmed each make 3. The loop above ends because StepPreparation
    // returns false once nothing is left to warm.
    EXPECT_EQ(warmUps, 3) << "every component once";
    ASSERT_TRUE(SceneManager::LoadSceneAsync("Chapter"));
    engine.RunFrame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Chapter");
    EXPECT_EQ(builds["Chapter"], 1) << "the load took the prepared scene";
    // Awake appears only now: the callbacks start when the scene goes live, not when it is built.
    EXPECT_EQ(Only(journal, "Chapter0."), (Journal{"Chapter0.Awake", "Chapter0.OnEnable", "Chapter0.Start",
                                                   "Chapter0.Update", "Chapter0.LateUpdate"}));
    EXPECT_EQ(SceneManager::preparedSceneName(), "");
}

TEST_F(PreparedScene, WarmsUpAFewAFrameWithinItsBudgetDuringTheFramesBefore) {
    ASSERT_TRUE(SceneManager::PrepareScene("Chapter"));
    engine.RunFrame();
    EXPECT_GT(warmUps, 0) << "the engine warms it every frame";
    // Even at one component a frame, three frames would be enough. The extra ones show that
    // nothing is warmed twice and that waiting does not make the scene live.
    for (int i = 0; i < 10; ++i) engine.RunFrame();
    EXPECT_EQ(warmUps, 3);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
}

// Only one scene is held ready at a time. Preparing or loading a different one discards it,
// including the object its builder had already marked to survive.
TEST_F(PreparedScene, AnotherSceneFirstDropsThePreparedOneWithWhatItMarkedToSurvive) {
    withSurvivor = true;
    struct Case {
        const char* name;
        bool prepareOther;  // else: load the other scene directly
    };
    for (const Case& c : {Case{"prepared another", true}, Case{"loaded another", false}}) {
        // Each case starts from a fresh engine by running the fixture's own teardown and set-up by
        // hand. The journal is cleared after TearDown so that lines written while tearing down go
        // too.
        TearDown();
        journal.clear();
        builds.clear();
        SetUp();
        withSurvivor = true;
        ASSERT_TRUE(SceneManager::PrepareScene("Chapter"));
        // Unlike the ordinary objects of a prepared scene, a marked one can be found already, so
        // its later absence shows that it was really removed.
        EXPECT_NE(SceneManager::Find("Chapter Soundtrack"), nullptr) << c.name;
        if (c.prepareOther) {
            ASSERT_TRUE(SceneManager::PrepareScene("Credits"));
            SceneManager::LoadSceneAsync("Credits");
        } else {
            SceneManager::LoadSceneAsync("Credits");
        }
        engine.RunFrame();
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Credits") << c.name;
        EXPECT_EQ(SceneManager::Find("Chapter Soundtrack"), nullptr) << c.name << ": not kept for a scene that never came";
        // The discarded objects never woke, so they hear nothing when they go, not even OnDestroy.
        EXPECT_TRUE(Only(journal, "Chapter").empty()) << c.name;
        ASSERT_NE(SceneManager::Find("Credits Soundtrack"), nullptr) << c.name;
        EXPECT_EQ(Only(journal, "Credits Soundtrack.").front(), "Credits Soundtrack.Awake") << c.name;
        // One build either way: the load takes the prepared scene in the first case and builds it
        // on the spot in the second.
        EXPECT_EQ(builds["Credits"], 1) << c.name;
    }
}

TEST_F(PreparedScene, AnUnknownSceneIsRefusedAndNothingIsPrepared) {
    EXPECT_FALSE(SceneManager::PrepareScene("Nowhere"));
    EXPECT_EQ(SceneManager::preparedSceneName(), "");
    // With nothing prepared there is no work left, so a loop on StepPreparation ends at once.
    EXPECT_FALSE(SceneManager::StepPreparation());
}

}  // namespace
