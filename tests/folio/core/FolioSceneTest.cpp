/*
 * Plays a chapter of thirty steps frame by frame and records the step events that its start
 * sequence sends out. The fixture's builder assembles core, event manager, driver, controller and
 * three pages; a test first sets the saved place, the direction preference or advanceOnStart, then
 * calls Load, then Frames. Whether the chapter started fresh, from a save or from behind is read
 * off the recorded pairs and the target and interpolated steps. Those steps are static state, so a
 * loop that loads the chapter again calls Restart first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "StepsTestKit.h"
#include "folio/core/FolioScene.h"
#include "folio/input/FolioController.h"

using namespace Inkwell::Folio;

namespace {

// One step event with the state at that moment. The interpolated step has to be copied here, as it
// moves on before the test looks.
struct Heard {
    int oldStep, newStep;
    long frame;
    double unscaledTime;
    float interpolatedStep;  // when it was heard
};

class SceneDriver : public steps_test::StepsTest {
protected:
    void SetUp() override {
        StepsTest::SetUp();
        heard.clear();
        scenes.builders["Chapter"] = [this](platform::Scene& s) {
            platform::Object* folio = s.CreateObject("Folio");
            folio->AddComponent<FolioCore>();
            folio->AddComponent<FolioEventManager>();
            auto* driver = folio->AddComponent<FolioScene>();
            driver->stepCount = 30;
            // Read when the builder runs, so a test that wants no advance clears the flag before
            // Load.
            driver->advanceOnStart = advanceOnStart;
            folio->AddComponent<FolioController>();
            driver->delayBeforeAdvance = 1.0f;
            auto* pages = s.CreateObject("Pages")->AddComponent<PageHandler>();
            // Ten steps to a page: 0 to 9, 10 to 19 and 20 to 29.
            for (int i = 0; i < 3; ++i)
                pages->comicPages.push_back({i * 10, i * 10 + 9, s.CreateObject("Page " + std::to_string(i))});
        };
        FolioEventManager::Subscribe([this](int o, int n) {
            heard.push_back({o, n, platform::Time::frameCount, platform::Time::unscaledTime, FolioCore::interpolatedStep});
        });
    }
    FolioScene* Driver() const { return platform::SceneManager::FindObjectOfType<FolioScene>(); }
    std::vector<std::pair<int, int>> Pairs() const {
        std::vector<std::pair<int, int>> out;
        for (auto& h : heard) out.emplace_back(h.oldStep, h.newStep);
        return out;
    }
    // One digit for each page in order, 1 for active: "100" is the first page alone.
    std::string Shown() const {
        std::string s;
        for (int i = 0; i < 3; ++i) s += platform::SceneManager::Find("Page " + std::to_string(i))->activeSelf() ? '1' : '0';
        return s;
    }

    bool advanceOnStart = true;
    std::vector<Heard> heard;
};

TEST_F(SceneDriver, FreshStartWaitsInRealTimeThenAdvancesToStepOne) {
    platform::Time::timeScale = 0.0f;  // a stopped comic clock must not hold the advance back
    Load("Chapter");
    Frames(1);
    const double started = platform::Time::unscaledTime;
    // The frame limit ends the loop if the advance does not come; the assertion after it then
    // fails.
    while (heard.empty() && platform::Time::frameCount < 200) {
        EXPECT_EQ(FolioCore::targetStep, 0);
        Frames(1);
    }
    ASSERT_EQ(Pairs(), (std::vector<std::pair<int, int>>{{0, 1}}));
    // One second of delay, plus less than three frames at 60 a second; the lower bound gives way a
    // little to rounding.
    EXPECT_GE(heard[0].unscaledTime, started + 1.0 - 1e-6);
    EXPECT_LT(heard[0].unscaledTime, started + 1.0 + 3.0 / 60.0);
    EXPECT_EQ(FolioCore::targetStep, 1);
    EXPECT_FLOAT_EQ(FolioCore::interpolatedStep, 0.0f);
    EXPECT_EQ(Driver()->initialTargetStep, 1);
    EXPECT_TRUE(Driver()->folioInit);
    EXPECT_EQ(Driver()->controller.get(), Driver()->GetComponent<FolioController>());

    Frames(1);
    EXPECT_EQ(Shown(), "100") << "pages start one frame after the start sequence";
    Frames(120);
    EXPECT_EQ(heard.size(), 1u) << "the advance happens once";
}

TEST_F(SceneDriver, TheAdvanceNeverTakesBackAStepTheReaderMadeFirst) {
    for (int presses : {0, 1, 2, 3}) {
        Restart();
        Load("Chapter");
        Frames(10);
        for (int i = 0; i < presses; ++i) FolioCore::IncrementStep();
        // The advance fires after a second; watch the glide across it.
        float lowest = 1e9f;
        for (int i = 0; i < 90; ++i) {
            Frames(1);
            // The first eleven frames are left out because the glide itself starts at 0 there;
            // after them a low value would mean that it was sent back.
            if (i > 10) lowest = std::min(lowest, FolioCore::interpolatedStep);
        }
        // With no press the advance makes step 1 and one event. With one press the target is
        // already 1 and the advance adds no event; with three it stays at 3 with three events.
        const int expected = std::max(presses, 1);
        EXPECT_EQ(FolioCore::targetStep, expected) << presses << " presses";
        EXPECT_EQ(Driver()->initialTargetStep, expected) << presses << " presses";
        EXPECT_EQ(heard.size(), static_cast<size_t>(expected))
            << presses << " presses: the advance is announced only when it moves the target";
        if (presses > 0) {
            EXPECT_GT(lowest, 0.5f) << presses << " presses: the glide is not sent back to step 0";
        }
    }
}

TEST_F(SceneDriver, WithoutAdvanceTheChapterStaysOnStepZero) {
    advanceOnStart = false;
    Load("Chapter");
    Frames(2);
    // Even without an advance the start is announced, as a pair of equal steps.
    EXPECT_EQ(Pairs(), (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(heard[0].frame, 2);
    EXPECT_EQ(Driver()->initialTargetStep, 0);
    Frames(120);
    EXPECT_EQ(FolioCore::targetStep, 0);
}

TEST_F(SceneDriver, ARestoredSaveGlidesUpToItsStepWhicheverSideTheReaderCameFrom) {
    for (const char* direction : {"", "Forward", "Backward"}) {
        Restart();
        if (*direction) platform::Prefs::SetString("SceneChangeDirection", direction);
        SavedReading::Current().place = SavedReading::Place{"Chapter", 15};
        Load("Chapter");
        Frames(1);
        heard.erase(std::remove_if(heard.begin(), heard.end(), [](const Heard& h) { return h.frame == 1; }),
                    heard.end());  // the core's own arrival from behind
        EXPECT_EQ(FolioCore::targetStep, 15) << direction;
        Frames(1);
        EXPECT_EQ(Pairs(), (std::vector<std::pair<int, int>>{{15, 15}})) << direction;
        EXPECT_FLOAT_EQ(heard[0].interpolatedStep, 0.0f) << "the glide starts from step 0";
        EXPECT_EQ(Driver()->initialTargetStep, 15);
        Frames(1);
        EXPECT_EQ(Shown(), "011") << direction;
        // Two seconds at 60 frames each, well past the delay after which an advance would show.
        Frames(120);
        EXPECT_EQ(FolioCore::targetStep, 15) << "no automatic advance after a restore";
        EXPECT_NEAR(FolioCore::interpolatedStep, 15.0f, 0.1f) << "glided up to the saved step";
    }
}

TEST_F(SceneDriver, SavesThatDoNotFitStartFresh) {
    struct Case {
        const char* name;
        std::optional<SavedReading::Place> save;
    };
    const Case cases[] = {
        {"step 1 is the start of the scene", SavedReading::Place{"Chapter", 1}},
        {"another scene", SavedReading::Place{"OtherChapter", 7}},
        {"a scene that does not exist", SavedReading::Place{"NoSuchScene", 7}},
        {"no save", std::nullopt},
    };
    for (const Case& c : cases) {
        Restart();
        FolioCore::targetStep = 9;  // left over from an earlier chapter
        SavedReading::Current().place = c.save;
        Load("Chapter");
        Frames(1);
        // Checked before the delay is over, so the 0 is the reset of the leftover 9 and not yet
        // the advance.
        EXPECT_EQ(FolioCore::targetStep, 0) << c.name;
        Frames(70);
        EXPECT_EQ(Pairs(), (std::vector<std::pair<int, int>>{{0, 1}})) << c.name;
    }
}

TEST_F(SceneDriver, ArrivingBackwardGlidesFromTheLastStepToTheOneBefore) {
    platform::Prefs::SetString("SceneChangeDirection", "Backward");
    Load("Chapter");
    Frames(70);
    // The last of thirty steps is 29. Both events give 0 as the old step, so the second is not
    // {29, 28}.
    EXPECT_EQ(Pairs(), (std::vector<std::pair<int, int>>{{0, 29}, {0, 28}}));
    EXPECT_EQ(FolioCore::targetStep, 28);
    EXPECT_FLOAT_EQ(heard[1].interpolatedStep, 29.0f);
    EXPECT_LT(FolioCore::interpolatedStep, 29.0f) << "glides down toward step 28";
    EXPECT_EQ(Driver()->initialTargetStep, 28);
}

TEST_F(SceneDriver, AnUnknownDirectionLeavesTheStepsAlone) {
    platform::Prefs::SetString("SceneChangeDirection", "Sideways");
    Load("Chapter");
    Frames(70);
    // Not even a pair of equal steps is sent, and no advance follows although advanceOnStart is
    // true.
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(FolioCore::targetStep, 0);
}

TEST_F(SceneDriver, PauseAndResumeStoreForwardAtOnceQuitOnlyInMemory) {
    Load("Chapter");
    Frames(1);
    for (bool paused : {true, false}) {
        platform::Prefs::SetString("SceneChangeDirection", "Backward");
        // Saving Backward first puts the other value on disk. Prefs are then reset and opened
        // again, so a Forward read back shows that the pause call itself wrote it.
        platform::Prefs::Save();
        platform::Engine::SendApplicationPause(paused);
        platform::Prefs::Reset();
        platform::Prefs::Open(dataDir.string());
        EXPECT_EQ(platform::Prefs::GetString("SceneChangeDirection"), "Forward") << paused;
    }
    platform::Prefs::SetString("SceneChangeDirection", "Backward");
    platform::Prefs::Save();
    platform::Engine::SendApplicationQuit();
    // Memory has Forward now, while the file still has the Backward saved above.
    EXPECT_EQ(platform::Prefs::GetString("SceneChangeDirection"), "Forward");
    platform::Prefs::Reset();
    platform::Prefs::Open(dataDir.string());
    EXPECT_EQ(platform::Prefs::GetString("SceneChangeDirection"), "Backward") << "quitting does not write by itself";
}

}  // namespace
