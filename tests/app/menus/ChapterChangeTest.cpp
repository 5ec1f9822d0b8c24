/*
 * Drives a small chapter built in code frame by frame and checks how the reader leaves it at
 * either end: the question asked, the answer, the fade and the scene that loads. Each test fills
 * `setup`, and the "Chapter" builder reads it when the scene loads, so a value has to be set
 * before `Open()`. The fixture's `Frames()` samples the question panel and the driver after each
 * frame and keeps a list of questions and unasked departures, which most checks compare against.
 * URL openings and log lines go into lists as well, through process-wide hooks that `TearDown()`
 * removes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../folio/core/StepsTestKit.h"
#include "app/menus/InGameMenu.h"
#include "app/menus/QuestionPanel.h"
#include "app/scenes/FadeIn.h"
#include "folio/core/FolioScene.h"
#include "folio/input/FolioController.h"
#include "platform/core/Object.h"
#include "platform/system/Application.h"
#include "platform/base/Log.h"
#include "platform/ui/widgets/Image.h"

using namespace Inkwell::Folio;

namespace {

// Defaults give ten steps, 0 to 9, with no scene on either side. The looped tests set their fields
// after `Restart()` and before `Open()`; a change after loading does not reach the chapter already
// built.
struct ChapterSetup {
    int stepCount = 10;
    std::string previous, next;
    bool previousIsURL = false, nextIsURL = false;
    bool advanceOnStart = true;
    float fadeSpeed = 0.5f;
    float delayBeforeEnd = 0.0f;
    bool withMenu = true;
};

class ChapterChange : public steps_test::StepsTest {
protected:
    void SetUp() override {
        StepsTest::SetUp();
        // A new fixture has these empty anyway; clearing them matters when `SetUp()` runs again on
        // the same object, where old questions would spoil the counts.
        asked.clear();
        wasAsking = wasLeaving = false;
        opened.clear();
        log.clear();
        setup = {};
        // Captures `this`, not a copy of `setup`, so the values are those standing when the scene
        // is built rather than the defaults assigned just above.
        scenes.builders["Chapter"] = [this](platform::Scene& s) {
            platform::Object* folio = s.CreateObject("Folio");
            folio->AddComponent<FolioCore>();
            folio->AddComponent<FolioEventManager>();
            auto* driver = folio->AddComponent<FolioScene>();
            driver->stepCount = setup.stepCount;
            driver->previousSceneName = setup.previous;
            driver->previousSceneIsURL = setup.previousIsURL;
            driver->nextSceneName = setup.next;
            driver->nextSceneIsURL = setup.nextIsURL;
            driver->advanceOnStart = setup.advanceOnStart;
            // Short enough to be over within the 30 frames of `Open()`, half a second at 60 Hz, so
            // that a forward start stands on target step 1 when the test takes over.
            driver->delayBeforeAdvance = 0.1f;
            driver->delayBeforeEnd = setup.delayBeforeEnd;
            folio->AddComponent<FolioController>();
            auto* input = folio->GetComponent<FolioController>();
            platform::Object* fade = s.CreateObject("Fade");
            fade->AddComponent<platform::Image>();
            fade->AddComponent<FadeIn>()->fadeSpeed = setup.fadeSpeed;
            // Without the menu there is no question panel in the scene either, and `Question()`
            // finds nothing.
            if (setup.withMenu) {
                // The in-comic menu and its question panel as a comic scene carries them.
                platform::Object* question = s.CreateObject("Question");
                platform::Object* shown = s.CreateObject("Content");
                shown->SetParent(question);
                // Only the content is switched off; the object carrying the panel component stays
                // active.
                shown->SetActive(false);
                question->AddComponent<QuestionPanel>()->ContentPanel.reset(shown);
                auto* menu = s.CreateObject("Menu")->AddComponent<InGameMenu>();
                menu->fade.reset(fade);
                menu->input.reset(input);
                menu->_QuestionPanel.reset(question);
            }
        };
        // Destinations need no more than a name and one object. "Chapter 7" has no builder here,
        // and the test of names that lead nowhere depends on that.
        for (const char* other : {"MainMenu", "Chapter 0", "Chapter 2", "TheEnd"})
            scenes.builders[other] = [](platform::Scene& s) { s.CreateObject("Marker"); };
        announced.Listen();
        // Records the address and reports success, so no browser starts during the tests.
        platform::Application::SetURLOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        platform::Log::SetObserver([this](platform::Log::Level, const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        // Both hooks hold a pointer to this fixture and would outlive it, so they are taken out
        // before it is torn down.
        platform::Log::SetObserver(nullptr);
        platform::Application::SetURLOpener(nullptr);
        StepsTest::TearDown();
    }

    // Opens the chapter and runs until its start sequence has moved it (or 2 s passed).
    void Open() {
        Load("Chapter");
        Frames(30);
    }
    // These lookups run afresh on each call because the objects go with their scene. The result
    // can be null once the chapter has been left, which is why `Frames()` tests it before use.
    QuestionPanel* Question() const { return platform::SceneManager::FindObjectOfType<QuestionPanel>(true); }
    FolioScene* Driver() const { return platform::SceneManager::FindObjectOfType<FolioScene>(); }
    FadeIn* Fade() const { return platform::SceneManager::FindObjectOfType<FadeIn>(); }
    // Frames, noting each question as it comes up and each departure that asked nothing.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The qualified name reaches the base class; a plain `Frames(1)` would call this
            // method again without end.
            StepsTest::Frames(1);
            const QuestionPanel* q = Question();
            const bool asking = q && q->asking();
            // Notes only the change from not asking to asking, so a question standing for 60
            // frames is one entry.
            if (asking && !wasAsking) asked.push_back({q->question, platform::Time::frameCount, FolioCore::interpolatedStep});
            const FolioScene* d = Driver();
            const bool leaving = d && d->leavingScene;
            // `wasAsking` matters after a yes: the answer is given between frames, so the panel
            // may already be closed when the departure shows. The frame before still had the
            // question up, and the departure is not taken for an unasked one.
            if (leaving && !wasLeaving && !asking && !wasAsking)
                asked.push_back({"(leaves unasked)", platform::Time::frameCount, FolioCore::interpolatedStep});
            // Updated last, since both checks above need the state of the frame before. Being
            // members, they also carry over from one `Frames()` call to the next.
            wasAsking = asking;
            wasLeaving = leaving;
        }
    }
    std::vector<std::string> Questions() const {
        std::vector<std::string> out;
        for (auto& a : asked) out.push_back(a.question);
        return out;
    }
    // Presses the panel's answer directly, between two frames. The chapter must carry the panel,
    // as the pointer is not checked.
    void Answer(bool yes) {
        if (yes)
            Question()->Yes();
        else
            Question()->No();
    }
    // Moves to `step` as the reader would and lets the glide settle.
    void GoTo(int step) {
        // One step every three frames, so the glide trails the target. The loop also ends once the
        // driver has set `nextSceneCalled`, even if the target is not reached.
        while (FolioCore::targetStep < step && !Driver()->nextSceneCalled) {
            FolioCore::IncrementStep();
            Frames(3);
        }
        while (FolioCore::targetStep > step && !Driver()->nextSceneCalled) {
            FolioCore::DecrementStep();
            Frames(3);
        }
        // One and a half seconds at 60 Hz for the glide to arrive and the question, if there is
        // one, to come up.
        Frames(90);
    }
    // Frames until the running scene is another one; how many seconds of real time that took.
    double SecondsUntilSceneChanges(int maxFrames = 600) {
        // Unscaled time keeps running when a test sets `timeScale` to 0. If nothing changes within
        // `maxFrames`, the time waited is returned all the same, so callers check the active
        // scene's name too.
        const double from = platform::Time::unscaledTime;
        const std::string was = platform::SceneManager::ActiveSceneName();
        for (int i = 0; i < maxFrames && platform::SceneManager::ActiveSceneName() == was; ++i) Frames(1);
        return platform::Time::unscaledTime - from;
    }

    // One entry per question, or per departure without one, which carries "(leaves unasked)" in
    // place of the question.
    struct Asked {
        std::string question;
        long frame;
        float glide;  // the interpolated step when it came up
    };
    ChapterSetup setup;
    std::vector<Asked> asked;
    bool wasAsking = false, wasLeaving = false;
    steps_test::Announcements announced;
    std::vector<std::string> opened;
    std::vector<std::string> log;
};

TEST_F(ChapterChange, EachEndOfTheChapterAsksItsOwnQuestionOnceTheGlideIsThere) {
    // The wording is not simply the scene's name: "Chapter 0" is asked as "Go back to Chapter 1?".
    // An empty list means that standing on that step brings up nothing.
    struct Case {
        const char* name;
        std::string previous, next;
        int goTo;
        std::vector<std::string> questions;
    };
    const Case cases[] = {
        {"back to step 0 with the main menu before", "MainMenu", "", 0, {"Go back to Main Menu?"}},
        {"back to step 0 with a chapter before", "Chapter 0", "", 0, {"Go back to Chapter 1?"}},
        {"on to the last step with a chapter after", "", "Chapter 2", 9, {"Go to Chapter 2?"}},
        {"on to the last step before the end scene", "", "TheEnd", 9, {"(leaves unasked)"}},
        {"the last step with nothing after", "MainMenu", "", 9, {}},
        {"step 0 with nothing before", "", "Chapter 2", 0, {}},
        {"a step in between", "MainMenu", "Chapter 2", 5, {}},
    };
    for (const Case& c : cases) {
        Restart();
        setup.previous = c.previous;
        setup.next = c.next;
        Open();
        // Starting on step 1 makes the way to step 0 a real move; standing on the opening step
        // would ask nothing.
        ASSERT_EQ(FolioCore::targetStep, 1) << c.name;
        GoTo(c.goTo);
        EXPECT_EQ(Questions(), c.questions) << c.name;
        Frames(60);
        EXPECT_EQ(Questions().size(), c.questions.size()) << c.name << ": asked once, not every frame";
    }
}

TEST_F(ChapterChange, TheQuestionWaitsForTheGlideToComeWithinAHundredthOfTheEndStep) {
    setup.next = "Chapter 2";
    Open();
    // Moves the target from 1 to 9 in one go, so the glide has eight steps to cover.
    FolioCore::SetTargetStep(9);
    const long from = platform::Time::frameCount;
    // Stops on the first frame with an entry. The limit of 600 frames turns a missing question
    // into a failed assertion instead of an endless loop.
    for (int i = 0; i < 600 && Questions().empty(); ++i) Frames(1);
    ASSERT_EQ(Questions().size(), 1u);
    EXPECT_GT(asked[0].frame, from + 30) << "a glide of eight steps takes its time";
    const float left = 9.0f - asked[0].glide;
    EXPECT_LT(left, 0.01f);
    // One frame of glide at 60 Hz closes less than a tenth of the distance: asked the first frame it got there
    // (the question shows the frame the driver asks, after the controller's glide of that frame).
    EXPECT_GT(left, 0.01f * 0.85f * 0.85f);
}

TEST_F(ChapterChange, StandingOnTheOpeningStepAsksNothingUntilTheReaderHasMovedAway) {
    setup.previous = "MainMenu";
    // Leaves the chapter on step 0, an end step with a scene before it, where a question would
    // come if position alone decided.
    setup.advanceOnStart = false;
    Open();
    Frames(120);
    EXPECT_TRUE(Questions().empty());
    FolioCore::IncrementStep();
    // Gives the glide a second to leave step 0, so the return counts as a new arrival.
    Frames(60);
    FolioCore::DecrementStep();
    Frames(90);
    EXPECT_EQ(Questions(), (std::vector<std::string>{"Go back to Main Menu?"}));
}

TEST_F(ChapterChange, EnteredFromTheEndTheNextQuestionComesOnceTheReaderStepsOntoTheLastStep) {
    setup.stepCount = 30;
    setup.next = "Chapter 2";
    // Has to be stored before the chapter opens, as it decides where the chapter starts. The
    // driver writes the same key when the reader leaves.
    platform::Prefs::SetString("SceneChangeDirection", "Backward");
    Open();
    // With 30 steps the last is 29, and the chapter opens one before it, on 28.
    EXPECT_EQ(FolioCore::targetStep, 28);
    EXPECT_EQ(Driver()->initialTargetStep, 28);
    Frames(120);
    EXPECT_TRUE(Questions().empty()) << "gliding from 29 down to 28 is not arriving at the end";
    FolioCore::IncrementStep();
    Frames(120);
    EXPECT_EQ(Questions(), (std::vector<std::string>{"Go to Chapter 2?"}));
}

TEST_F(ChapterChange, EnteredFromTheEndTheLastStepStandsAtOnceWithoutTheFirstPageInBetween) {
    setup.stepCount = 30;
    setup.advanceOnStart = true;  // a forward start would wait a second on step 0 first
    platform::Prefs::SetString("SceneChangeDirection", "Backward");
    // Loads directly because `Open()` would run 30 frames before the first check, and those are
    // the frames in question.
    Load("Chapter");
    for (int f = 1; f <= 30; ++f) {
        Frames(1);
        // The first frame is left out. From the second on, the glide must be near 28 or 29; any
        // passage from step 0 would fall below 27.5.
        if (f >= 2) {
            EXPECT_GT(FolioCore::interpolatedStep, 27.5f) << "frame " << f;
        }
    }
    EXPECT_EQ(FolioCore::targetStep, 28);
}

TEST_F(ChapterChange, NoStepsBackOneWithoutAnnouncingAndTheQuestionComesAgainOnReturn) {
    struct Case {
        const char* name;
        std::string previous, next;
        // A decline leaves the reader one step inside the chapter: 9 becomes 8, and 0 becomes 1.
        int end, afterNo;
    };
    const Case cases[] = {
        {"declining the next chapter", "", "Chapter 2", 9, 8},
        {"declining the previous scene", "MainMenu", "", 0, 1},
    };
    for (const Case& c : cases) {
        Restart();
        setup.previous = c.previous;
        setup.next = c.next;
        Open();
        GoTo(c.end);
        ASSERT_EQ(Questions().size(), 1u) << c.name;
        // Taken before the answer and compared before another frame runs, so only what the decline
        // itself does can change these two.
        const size_t heardBefore = announced.heard.size();
        const int pageBefore = FolioCore::lastPlayedStep;
        EXPECT_FALSE(Driver()->GetComponent<FolioController>()->enabled()) << c.name << ": no stepping while asked";
        Answer(false);
        EXPECT_TRUE(Driver()->GetComponent<FolioController>()->enabled()) << c.name;
        EXPECT_EQ(FolioCore::targetStep, c.afterNo) << c.name;
        EXPECT_FALSE(Driver()->nextSceneCalled) << c.name;
        EXPECT_EQ(announced.heard.size(), heardBefore) << c.name << ": a decline is not announced";
        EXPECT_EQ(FolioCore::lastPlayedStep, pageBefore) << c.name;
        Frames(120);
        EXPECT_NEAR(FolioCore::interpolatedStep, static_cast<float>(c.afterNo), 0.01f) << c.name;
        // The glide is still close to the end step when the target moves back, and that must not
        // raise the question a second time.
        EXPECT_EQ(Questions().size(), 1u) << c.name;
        GoTo(c.end);
        EXPECT_EQ(Questions().size(), 2u) << c.name << ": back on the end step, asked again";
        EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "Chapter") << c.name;
    }
}

TEST_F(ChapterChange, YesCoversTheScreenThenLoadsAfterTheFadeInRealTimeAndRemembersTheDirection) {
    struct Case {
        const char* name;
        std::string previous, next;
        int end;
        const char* loads;
        const char* direction;
        float fadeSpeed;
        // `fadeSpeed` acts as a length in seconds: 1.0 takes twice as long as 0.5, and zero or
        // less adds no wait.
        double seconds;  // from the yes to the scene change
    };
    const Case cases[] = {
        {"on to the next chapter", "", "Chapter 2", 9, "Chapter 2", "Forward", 0.5f, 0.5},
        {"back to the chapter before", "Chapter 0", "", 0, "Chapter 0", "Backward", 0.5f, 0.5},
        {"back to the main menu", "MainMenu", "", 0, "MainMenu", "Backward", 1.0f, 1.0},
        {"a fade of no length loads at once", "", "Chapter 2", 9, "Chapter 2", "Forward", 0.0f, 0.0},
        {"a negative fade loads at once", "", "Chapter 2", 9, "Chapter 2", "Forward", -3.0f, 0.0},
    };
    for (const Case& c : cases) {
        Restart();
        setup.previous = c.previous;
        setup.next = c.next;
        setup.fadeSpeed = c.fadeSpeed;
        Open();
        GoTo(c.end);
        ASSERT_EQ(Questions().size(), 1u) << c.name;
        platform::Time::timeScale = 0.0f;  // the in-comic menu stops the comic clock; the fade runs on
        FadeIn* fade = Fade();
        Answer(true);
        // Yes once more, and the other way too: the load already asked for is the one that happens.
        Driver()->LoadNextScene();
        Driver()->LoadPreviousScene();
        EXPECT_EQ(platform::Prefs::GetString("SceneChangeDirection"), c.direction) << c.name;
        Frames(1);
        if (c.fadeSpeed > 0) {
            EXPECT_GT(fade->alpha, 0.0f) << c.name << ": the fade covers the screen";
        }
        // The chapter must still be active here, since the helper waits for a change from the name
        // it finds. One frame of the fade has already run, so half a second measures about 0.483,
        // within the tolerance of about 0.042.
        const double took = SecondsUntilSceneChanges();
        EXPECT_EQ(platform::SceneManager::ActiveSceneName(), c.loads) << c.name;
        EXPECT_NEAR(took, c.seconds, 2.5 / 60.0) << c.name;
        // Room for a second load to show itself, had the two extra calls above queued one.
        Frames(5);
        EXPECT_EQ(platform::SceneManager::ActiveSceneName(), c.loads) << c.name << ": loaded once";
        EXPECT_FALSE(platform::SceneManager::loadPending()) << c.name;
    }
}

TEST_F(ChapterChange, TheWayIntoTheEndSceneAsksNothingAndFadesEvenWithoutAnInComicMenu) {
    setup.next = "TheEnd";
    setup.withMenu = false;
    Open();
    FolioCore::SetTargetStep(9);
    for (int i = 0; i < 600 && !Driver()->leavingScene; ++i) Frames(1);
    ASSERT_TRUE(Driver()->leavingScene);
    const FadeIn* fade = platform::SceneManager::FindObjectOfType<FadeIn>();
    Frames(1);
    EXPECT_GT(fade->alpha, 0.0f);
    // The departure was seen one frame ago, hence one frame less than the half-second fade.
    EXPECT_NEAR(SecondsUntilSceneChanges(), 0.5 - 1.0 / 60.0, 2.5 / 60.0);
    EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "TheEnd");
}

TEST_F(ChapterChange, TheLastBeatBeforeTheEndSceneStaysItsDelayAndAStepBackMeanwhileKeepsTheReaderInTheChapter) {
    setup.next = "TheEnd";
    setup.delayBeforeEnd = 1.0f;
    Open();
    FolioCore::SetTargetStep(9);
    // `nextSceneCalled` turns true on arrival, `leavingScene` only once the delay is over; the
    // test relies on the gap between them.
    for (int i = 0; i < 600 && !Driver()->nextSceneCalled; ++i) Frames(1);
    ASSERT_TRUE(Driver()->nextSceneCalled) << "the glide arrived";
    Frames(30);  // half the delay
    EXPECT_FALSE(Driver()->leavingScene);
    EXPECT_EQ(Fade()->alpha, 0.0f) << "the beat is still in full light";
    FolioCore::DecrementStep();
    // With the 30 frames before, this makes 1.5 seconds since the arrival, past the one-second
    // delay, so a countdown still running would have shown.
    Frames(60);
    EXPECT_FALSE(Driver()->leavingScene) << "the reader stepped back: no end scene";
    EXPECT_FALSE(Driver()->nextSceneCalled);
    // Back on the last step, the whole delay again, then the fade.
    FolioCore::IncrementStep();
    for (int i = 0; i < 600 && !Driver()->nextSceneCalled; ++i) Frames(1);
    const double arrived = platform::Time::unscaledTime;
    for (int i = 0; i < 600 && !Driver()->leavingScene; ++i) Frames(1);
    ASSERT_TRUE(Driver()->leavingScene);
    // Measured from the second arrival. A countdown resumed from the first would end after about
    // half a second.
    EXPECT_NEAR(platform::Time::unscaledTime - arrived, 1.0, 1.5 / 60.0);
    // A single entry shows that the first arrival, broken off by the step back, did not count as a
    // departure.
    EXPECT_EQ(Questions(), std::vector<std::string>{"(leaves unasked)"});
    EXPECT_EQ(SecondsUntilSceneChanges() > 0.4, true);
    EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "TheEnd");
}

TEST_F(ChapterChange, NamesThatLeadNowhereAreLoggedOnceAndTheReaderStaysFreeToStepBack) {
    struct Case {
        const char* name;
        std::string next;
        bool isURL;
        const char* logged;
    };
    const Case cases[] = {
        {"a scene that does not exist", "Chapter 7", false, "no scene named \"Chapter 7\""},
        {"a file address", "file:///etc/passwd", true, "is no http or https address"},
        {"a command in disguise", "javascript:alert(1)", true, "is no http or https address"},
    };
    for (const Case& c : cases) {
        Restart();
        // Gives the chapter a working way back, which the end of each case uses.
        setup.previous = "MainMenu";
        setup.next = c.next;
        setup.nextIsURL = c.isURL;
        Open();
        GoTo(9);
        Frames(60);
        EXPECT_TRUE(Questions().empty()) << c.name;
        EXPECT_TRUE(opened.empty()) << c.name;
        int lines = 0;
        // Adds 1 for each log line containing the text. After some 150 frames on the last step, a
        // driver that tried again every frame would leave far more than one.
        for (auto& l : log) lines += l.find(c.logged) != std::string::npos;
        EXPECT_EQ(lines, 1) << c.name;
        // Must be false for the next move as well: `GoTo()` does not step while it is true.
        EXPECT_FALSE(Driver()->nextSceneCalled) << c.name;
        GoTo(0);
        EXPECT_EQ(Questions(), (std::vector<std::string>{"Go back to Main Menu?"})) << c.name << ": back still works";
    }
}

TEST_F(ChapterChange, AnAddressOpensInTheBrowserAndTheChapterStaysReadableAndUncovered) {
    setup.next = "https://inkwell.example/chapter-2";
    setup.nextIsURL = true;
    Open();
    GoTo(9);
    ASSERT_EQ(Questions().size(), 1u);
    FadeIn* fade = Fade();
    Frames(60);
    // Taken after the opening fade has had time to settle, so any rise after the yes would come
    // from leaving.
    const float before = fade->alpha;
    Answer(true);
    Frames(60);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://inkwell.example/chapter-2"}));
    EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "Chapter");
    EXPECT_LE(fade->alpha, before);
    // The same step back as after a no. It takes the reader off the end step, so that arriving
    // there again can bring the question back.
    EXPECT_EQ(FolioCore::targetStep, 8);
    EXPECT_FALSE(Driver()->leavingScene);
    EXPECT_TRUE(Driver()->GetComponent<FolioController>()->enabled()) << "the reader reads on";
    GoTo(9);
    EXPECT_EQ(Questions().size(), 2u) << "and can be asked again";
}

}  // namespace
