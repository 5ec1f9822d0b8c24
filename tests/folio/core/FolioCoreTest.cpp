/*
 * Checks the step operations of FolioCore and the way it starts up in a scene. The first fixture
 * registers the event manager and the driver by hand and calls the static operations directly,
 * while a listener records each announced change as a pair of old and new step. The second loads a
 * built scene and runs frames, so that the core finds its partners itself. Since the step, the
 * scale and the references are static, tests set the values they depend on before acting.
 */
#include <gtest/gtest.h>

#include <optional>

#include "StepsTestKit.h"
#include "folio/core/FolioScene.h"
#include "folio/render/FolioRenderer.h"
#include "platform/system/Display.h"

using namespace Inkwell::Folio;
using steps_test::Announcements;

namespace {

// The comic's main object, not live: the operations are tested on their own.
class StepOperations : public steps_test::StepsTest {
protected:
    void SetUp() override {
        StepsTest::SetUp();
        folio = scene.CreateObject("Folio");
        hub = folio->AddComponent<FolioEventManager>();
        driver = folio->AddComponent<FolioScene>();
        driver->stepCount = 30;
        // No frames run in this scene, so the references a live core would find for itself are set
        // here.
        FolioCore::eventManager.reset(hub);
        FolioCore::scene.reset(driver);
        // Comes after the event manager is registered, so that the listener has something to
        // listen to.
        listener.Listen();
    }
    platform::Scene scene{"Chapter"};
    platform::Object* folio = nullptr;
    FolioEventManager* hub = nullptr;
    FolioScene* driver = nullptr;
    Announcements listener;
};

enum class Op { Increment, Decrement };

// A starting step, the call to make, and the step and announcement expected; a refused call
// announces nothing.
struct StepCase {
    const char* name;
    Op op;
    bool ignoreStepCount;
    int from;
    int expectedTarget;
    std::optional<std::pair<int, int>> announced;  // none: refused
};

class StepBounds : public StepOperations, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepBounds, MovesWithinTheChapterUnlessToldToIgnoreIt) {
    const StepCase& c = GetParam();
    FolioCore::targetStep = c.from;
    // Any value other than -1 would do; it makes the clearing visible.
    FolioCore::lastPlayedStep = 12;
    // The opposite of what a successful change would record, so that a refusal is visible.
    const auto before = c.op == Op::Increment ? LastChangeDirection::backward : LastChangeDirection::forward;
    FolioCore::lastChangeDirection = before;

    if (c.op == Op::Increment)
        FolioCore::IncrementStep(c.ignoreStepCount);
    else
        FolioCore::DecrementStep(c.ignoreStepCount);

    EXPECT_EQ(FolioCore::targetStep, c.expectedTarget);
    EXPECT_EQ(FolioCore::lastPlayedStep, -1) << "cleared even when refused";
    if (c.announced) {
        ASSERT_EQ(listener.heard.size(), 1u);
        EXPECT_EQ(listener.heard[0], *c.announced);
        EXPECT_EQ(FolioCore::lastChangeDirection,
                  c.op == Op::Increment ? LastChangeDirection::forward : LastChangeDirection::backward);
    } else {
        EXPECT_TRUE(listener.heard.empty());
        EXPECT_EQ(FolioCore::lastChangeDirection, before);
    }
}

// With 30 steps the last is 29, so 28 can still move and 29 cannot. Ignoring the count lifts the
// limit at both ends: 29 goes on to 30, and 0 goes down to -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, StepBounds,
    ::testing::Values(StepCase{"IncrementInside", Op::Increment, false, 4, 5, std::pair{4, 5}},
                      StepCase{"IncrementOntoLast", Op::Increment, false, 28, 29, std::pair{28, 29}},
                      StepCase{"IncrementOnLastRefused", Op::Increment, false, 29, 29, std::nullopt},
                      StepCase{"IncrementOnLastIgnoringCount", Op::Increment, true, 29, 30, std::pair{29, 30}},
                      StepCase{"DecrementInside", Op::Decrement, false, 4, 3, std::pair{4, 3}},
                      StepCase{"DecrementOnZeroRefused", Op::Decrement, false, 0, 0, std::nullopt},
                      StepCase{"DecrementBelowZeroIgnoringCount", Op::Decrement, true, 0, -1, std::pair{0, -1}}),
    [](const auto& info) { return info.param.name; });

// Unlike the increments, a direct set leaves the last played step and the change direction as they
// were, and it announces even when the step stays the same, as from 3 to 3.
TEST_F(StepOperations, SetTargetStepClampsAndAlwaysAnnounces) {
    struct Case {
        int from, v, expected;
    };
    // Out of range values are pulled to the nearest end: -5 becomes 0, and 1000 becomes 29, the
    // last of 30 steps.
    for (const Case c : {Case{3, 3, 3}, Case{3, -5, 0}, Case{3, 1000, 29}, Case{0, 12, 12}}) {
        // Emptied for each case, so that the count of one below belongs to this call alone.
        listener.heard.clear();
        FolioCore::targetStep = c.from;
        FolioCore::lastPlayedStep = 7;
        FolioCore::lastChangeDirection = LastChangeDirection::backward;
        FolioCore::SetTargetStep(c.v);
        EXPECT_EQ(FolioCore::targetStep, c.expected) << c.v;
        ASSERT_EQ(listener.heard.size(), 1u) << c.v;
        EXPECT_EQ(listener.heard[0], std::pair(c.from, c.expected));
        EXPECT_EQ(FolioCore::lastPlayedStep, 7);
        EXPECT_EQ(FolioCore::lastChangeDirection, LastChangeDirection::backward);
    }
}

TEST_F(StepOperations, SetInterpolatedStepClampsInFloatsWithoutAnnouncing) {
    struct Case {
        float v, expected;
    };
    // The upper limit is the last step, 29, not the count of 30; a fraction inside the range is
    // kept and not rounded.
    for (const Case c : {Case{2.5f, 2.5f}, Case{-1.0f, 0.0f}, Case{31.0f, 29.0f}, Case{28.75f, 28.75f}}) {
        FolioCore::SetInterpolatedStep(c.v);
        EXPECT_FLOAT_EQ(FolioCore::interpolatedStep, c.expected) << c.v;
    }
    EXPECT_TRUE(listener.heard.empty());
}

TEST_F(StepOperations, FirstAndLastStepAnnounceTheJump) {
    FolioCore::targetStep = 12;
    FolioCore::GoToLastStep();
    FolioCore::GoToFirstStep();
    // Each pair starts where the previous jump ended, so the order of the two calls matters.
    EXPECT_EQ(listener.heard, (std::vector<std::pair<int, int>>{{12, 29}, {29, 0}}));
    EXPECT_EQ(FolioCore::targetStep, 0);
}

TEST_F(StepOperations, IncrementsTellThePageHandlerButJumpsDoNot) {
    platform::Object* pagesObject = scene.CreateObject("Pages");
    auto* pages = pagesObject->AddComponent<PageHandler>();
    std::vector<platform::Object*> groups;
    for (int i = 0; i < 3; ++i) {
        groups.push_back(scene.CreateObject("Page " + std::to_string(i)));
        // Three pages of ten steps: 0 to 9, 10 to 19 and 20 to 29.
        pages->comicPages.push_back({i * 10, i * 10 + 9, groups.back()});
    }
    // The step operations reach the pages through this static reference, so without it no page
    // would turn.
    PageHandler::_handler.reset(pages);
    pages->currentPageIndex = 0;

    // The last step of page 0, so that a single increment crosses onto page 1.
    FolioCore::targetStep = 9;
    FolioCore::IncrementStep();
    EXPECT_EQ(pages->currentPageIndex, 1);
    FolioCore::SetTargetStep(25);
    EXPECT_EQ(pages->currentPageIndex, 1) << "a jump leaves the pages as they are";
    // Moves from 25 to 26; the index goes from 1 to 2 because the increment looks for the page of
    // the new step.
    FolioCore::IncrementStep();
    EXPECT_EQ(pages->currentPageIndex, 2);
    FolioCore::SetTargetStep(5);
    FolioCore::GoToFirstStep();
    EXPECT_EQ(pages->currentPageIndex, 2);
    // Step 1 belongs to page 0, but a search upward from page 2 cannot reach it.
    FolioCore::IncrementStep();
    EXPECT_EQ(pages->currentPageIndex, 2) << "an increment only scans upward from the current page";
    // Going back from step 1 to step 0 does find page 0, and its group is switched on again.
    FolioCore::DecrementStep();
    EXPECT_EQ(pages->currentPageIndex, 0);
    EXPECT_TRUE(groups[0]->activeSelf());
}

TEST_F(StepOperations, AnnouncementsAreSynchronous) {
    // A value no step takes here, so a callback that did not run before the check is noticed.
    int seenInside = -100;
    FolioEventManager::Subscribe([&](int, int) { seenInside = FolioCore::targetStep; });
    FolioCore::targetStep = 5;
    FolioCore::IncrementStep();
    EXPECT_EQ(seenInside, 6);
}

// The scale is half of a blend between the width ratio and the height ratio, with the match value
// limited to 0 to 1. For 2048 by 768 against 1024 by 768 the ratios are 2 and 1: match 0 gives 2 /
// 2 = 1, match 1 gives 1 / 2 = 0.5, and match 0.5 gives 1.5 / 2 = 0.75. A match of 3 counts as 1,
// and -1 as 0.
TEST_F(StepOperations, ResolutionScaleBlendsWidthAndHeightRatios) {
    auto* renderer = folio->AddComponent<FolioRenderer>();
    FolioCore::folioRenderer.reset(renderer);
    renderer->referenceScreenSize = {1024, 768};
    struct Case {
        float width, height, match, expected;
    };
    for (const Case c : {Case{2048, 768, 0.0f, 1.0f}, Case{2048, 768, 1.0f, 0.5f}, Case{2048, 768, 0.5f, 0.75f},
                         Case{2048, 768, 3.0f, 0.5f}, Case{2048, 768, -1.0f, 1.0f}}) {
        renderer->screenRect = {0, 0, c.width, c.height};
        renderer->matchWidthHeight = c.match;
        FolioCore::CalculateResolutionScale();
        EXPECT_FLOAT_EQ(FolioCore::resolutionScale, c.expected) << c.match;
    }
}

// The core's start on a live comic scene.
class CoreStart : public steps_test::StepsTest {
protected:
    void SetUp() override {
        StepsTest::SetUp();
        scenes.builders["Chapter"] = [](platform::Scene& s) {
            platform::Object* folio = s.CreateObject("Folio");
            folio->AddComponent<FolioCore>();
            folio->AddComponent<FolioEventManager>();
            auto* driver = folio->AddComponent<FolioScene>();
            driver->stepCount = 30;
            // Keeps the driver from moving to step 1 by itself while a test is looking at the
            // core.
            driver->advanceOnStart = false;
        };
    }
};

TEST_F(CoreStart, DeviceKindChoosesThePassiveInput) {
    struct Case {
        platform::DeviceType device;
        PassiveInputType expected;
    };
    for (const Case c : {Case{platform::DeviceType::Desktop, PassiveInputType::Mouse},
                         Case{platform::DeviceType::Handheld, PassiveInputType::Accelerometer},
                         Case{platform::DeviceType::Console, PassiveInputType::Accelerometer},
                         Case{platform::DeviceType::Unknown, PassiveInputType::Accelerometer}}) {
        // The input kind is chosen when the core starts, so each case needs a newly loaded scene.
        platform::SceneManager::UnloadAll();
        // Starts from a value other than the expected one, so that a core that chose nothing would
        // fail.
        FolioCore::passiveInputType = c.expected == PassiveInputType::Mouse ? PassiveInputType::Gyroscope
                                                                            : PassiveInputType::Mouse;
        // Must be set before the scene is loaded, because the core reads the device kind as it
        // starts.
        platform::Device::SetType(c.device);
        Load("Chapter");
        Frames(1);
        EXPECT_EQ(FolioCore::passiveInputType, c.expected) << static_cast<int>(c.device);
    }
}

TEST_F(CoreStart, FindsItsPartnersOnItsOwnObject) {
    Load("Chapter");
    Frames(1);
    platform::Object* folio = platform::SceneManager::Find("Folio");
    ASSERT_NE(folio, nullptr);
    EXPECT_EQ(FolioCore::eventManager.get(), folio->GetComponent<FolioEventManager>());
    EXPECT_EQ(FolioCore::scene.get(), folio->GetComponent<FolioScene>());
    platform::SceneManager::UnloadAll();
    EXPECT_FALSE(FolioCore::scene) << "references read as none once their object is gone";
    EXPECT_FALSE(FolioCore::eventManager);
}

TEST_F(CoreStart, ArrivingBackwardStandsOnTheLastStep) {
    // Stored before loading, since the direction of arrival is looked up during the core's start.
    platform::Prefs::SetString("SceneChangeDirection", "Backward");
    Announcements listener;
    listener.Listen();
    // Only the core: the scene driver's own start sequence would move on from here.
    scenes.builders["CoreOnly"] = [](platform::Scene& s) {
        platform::Object* folio = s.CreateObject("Folio");
        folio->AddComponent<FolioCore>();
        folio->AddComponent<FolioEventManager>();
        auto* driver = folio->AddComponent<FolioScene>();
        driver->stepCount = 30;
        // A disabled driver is still found by the core, which takes the step count of 30 from it.
        driver->SetEnabled(false);
    };
    Load("CoreOnly");
    Frames(1);
    EXPECT_EQ(FolioCore::targetStep, 29);
    // The interpolated step arrives together with the target, so the page does not glide through
    // the whole chapter.
    EXPECT_FLOAT_EQ(FolioCore::interpolatedStep, 29.0f);
    EXPECT_EQ(listener.heard, (std::vector<std::pair<int, int>>{{0, 29}}));
}

TEST_F(CoreStart, ScaleFollowsTheScreenAndMissingPartnersAreFoundLater) {
    platform::Display::Reset(2048, 768);
    Load("Chapter");
    Frames(1);
    EXPECT_FALSE(FolioCore::folioRenderer);
    EXPECT_FLOAT_EQ(FolioCore::resolutionScale, 0.5f) << "nothing to compute from yet";

    platform::Object* folio = platform::SceneManager::Find("Folio");
    // Added while the scene is running, after the core has already started without a renderer.
    auto* renderer = folio->AddComponent<FolioRenderer>();
    renderer->referenceScreenSize = {1024, 768};
    renderer->matchWidthHeight = 0.5f;
    renderer->screenRect = {0, 0, 2048, 768};
    // A single frame is enough for the core to find the renderer and compute 0.75 from the ratios
    // 2 and 1.
    Frames(1);
    EXPECT_EQ(FolioCore::folioRenderer.get(), renderer);
    EXPECT_FLOAT_EQ(FolioCore::resolutionScale, 0.75f);

    platform::Display::Reset(4096, 768);  // the renderer picks the new screen up after its update
    Frames(2);
    // The width ratio is now 4096 / 1024 = 4 and the height ratio still 1, so the blend is 2.5 and
    // its half 1.25.
    EXPECT_FLOAT_EQ(FolioCore::resolutionScale, 1.25f) << "recomputed every frame";
    // The display is static, so the wide screen would otherwise stay in place for later tests.
    platform::Display::Reset();
}

}  // namespace
