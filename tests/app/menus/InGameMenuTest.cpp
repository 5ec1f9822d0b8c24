// The in-comic menu over a comic scene: opening and closing with the menu key, the comic standing still while
// it is open, the questions it asks before leaving or exiting, and the chapter-change question.
#include "MenuTestKit.h"

namespace {

using namespace menu_test;
using Inkwell::Folio::FolioCore;

// Each test here starts from a comic that is being read and ends by checking a whole state, not a
// single flag. The menu flag, the global time scale and the active input map have to change
// together: reading means closed, 1 and "Player", open means open, 0 and "UI". A mix of the two
// would leave the reader with a frozen comic or with keys that go to the wrong place.
class InGameMenuTest : public MenuTest {
protected:
    InGameMenu& Reading() {
        LoadComic();
        Frames(2);  // the one-frame fix closes the menu
        EXPECT_FALSE(ComicMenu().menuOpen());
        return ComicMenu();
    }
    void ExpectReading() {
        EXPECT_FALSE(ComicMenu().menuOpen());
        EXPECT_EQ(platform::Time::timeScale, 1.0f);
        EXPECT_EQ(ActiveMap(), "Player");
    }
    void ExpectOpen() {
        EXPECT_TRUE(ComicMenu().menuOpen());
        EXPECT_EQ(platform::Time::timeScale, 0.0f);
        EXPECT_EQ(ActiveMap(), "UI");
        EXPECT_TRUE(ComicMenu().currentSelectionImage->activeSelf());
    }
};

TEST_F(InGameMenuTest, TheMenuKeyOpensAndClosesAndTheSelectionIsKept) {
    InGameMenu& menu = Reading();
    ExpectReading();
    Press("escape");
    ExpectOpen();
    EXPECT_EQ(menu.currentButtonIndex, 1);
    Press("down");
    EXPECT_EQ(menu.currentButtonIndex, 2);
    Press("escape");
    ExpectReading();
    Press("escape");
    ExpectOpen();
    // The second opening has to show 2, the button reached before the menu was closed, and not the
    // 1 it first opened with.
    EXPECT_EQ(menu.currentButtonIndex, 2);
}

TEST_F(InGameMenuTest, LeftClosesTheOpenMenu) {
    Reading();
    Press("escape");
    Press("left");
    ExpectReading();
}

// The step animation is caught halfway, held by the open menu, and then has to go on from the same
// value.
TEST_F(InGameMenuTest, WhileOpenTheComicStandsStill) {
    Reading();
    FolioCore::targetStep = 3;
    Frames(30);
    Press("escape");
    const float frozen = FolioCore::interpolatedStep;
    // Guards the equality further down: had the animation already arrived at 3, it would stand
    // still with or without the menu.
    EXPECT_LT(frozen, 3.0f);
    Press("space");  // the Player map is not current: no step
    Frames(30);
    EXPECT_EQ(FolioCore::interpolatedStep, frozen);
    EXPECT_EQ(FolioCore::targetStep, 3);
    ComicMenu().Continue();
    ExpectReading();
    Frames(5);
    // Any growth will do, since this only shows that time runs again after Continue.
    EXPECT_GT(FolioCore::interpolatedStep, frozen);
}

TEST_F(InGameMenuTest, HammeringTheMenuKeyNeverLeavesTheComicStopped) {
    Reading();
    // The count is even, so if every press toggles, 25 openings and 25 closings end with the comic
    // running. One swallowed press would end with the menu open, and the extra press below would
    // then close it.
    for (int i = 0; i < 50; ++i) Press("escape");  // 100 frames: a bit over a second and a half
    ExpectReading();
    Press("escape");
    ExpectOpen();
}

TEST_F(InGameMenuTest, BackToTheMainMenuAnsweredNoReopensTheMenu) {
    InGameMenu& menu = Reading();
    Press("escape");
    menu.Menu();
    EXPECT_TRUE(Question().asking());
    EXPECT_EQ(Question().question, "Go back to Main Menu?");
    // The question takes the place of the menu, so a false menuOpen() does not by itself mean that
    // the comic is being read.
    EXPECT_FALSE(menu.menuOpen());
    EXPECT_EQ(Question().currentButtonIndex, 1);
    Press("up");  // only clicks
    EXPECT_EQ(Question().currentButtonIndex, 1);
    Press("left");
    EXPECT_EQ(Question().currentButtonIndex, 0);
    Question().No();
    EXPECT_FALSE(Question().asking());
    ExpectOpen();
    // Moving from 1 to 2 shows that the keys drive the menu again and no longer the question, and
    // that the selection outlived the question.
    Press("down");
    EXPECT_EQ(menu.currentButtonIndex, 2);
}

TEST_F(InGameMenuTest, TheMenuKeyAnswersAQuestionNo) {
    InGameMenu& menu = Reading();
    Press("escape");
    menu.Exit();
    EXPECT_EQ(Question().question, "Exit the Comic Book?");
    // One press has to answer the question and stop there. If it reached the menu as well, the
    // reopened menu would close at once and ExpectOpen would fail.
    Press("escape");
    EXPECT_FALSE(Question().asking());
    ExpectOpen();
    EXPECT_FALSE(platform::Engine::quitRequested());
}

TEST_F(InGameMenuTest, BackToTheMainMenuAnsweredYesFadesAndLoadsItOnce) {
    InGameMenu& menu = Reading();
    Press("escape");
    Frames(4);  // past the click lockout
    menu.Menu();
    Question().Yes();
    // Time and input map are given back as soon as the answer is given, while the scene is still
    // on its way out.
    EXPECT_EQ(platform::Time::timeScale, 1.0f);
    EXPECT_EQ(ActiveMap(), "Player");
    Question().Yes();  // a second answer runs nothing
    const int clicks = menu.uiClicksPlayed;
    Frame({KeyDown("escape")});  // clicks, opens nothing
    EXPECT_EQ(menu.uiClicksPlayed, clicks + 1);
    EXPECT_FALSE(menu.menuOpen());
    EXPECT_EQ(platform::Time::timeScale, 1.0f);
    Frames(2);
    EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "MainMenu");
}

// The scene is replaced directly, without the menu's own question. The time scale is global and
// outlives the scene, so unless it is put back on the way down, the next scene would start at 0.
TEST_F(InGameMenuTest, ASceneTakenDownWithTheMenuOpenLeavesTheNextOneRunning) {
    Reading();
    Press("escape");
    ExpectOpen();
    platform::SceneManager::LoadSceneAsync("MainMenu");
    Frame();
    EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "MainMenu");
    EXPECT_EQ(platform::Time::timeScale, 1.0f);
    EXPECT_FALSE(InGameMenu::_inGameMenu());
}

TEST_F(InGameMenuTest, BackToAMainMenuThatDoesNotExistGoesOnReading) {
    InGameMenu& menu = Reading();
    // Without its builder the main menu cannot be loaded, so the answer below leads to a load that
    // fails.
    source.builders.erase("MainMenu");
    Press("escape");
    menu.Menu();
    Question().Yes();
    Frames(3);
    EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "Comic");
    // A flag left standing would keep the menu key from opening anything, as it does during a real
    // departure. The last two lines check that the key works again.
    EXPECT_FALSE(menu.leaving);
    ExpectReading();
    Press("escape");
    ExpectOpen();
}

TEST_F(InGameMenuTest, ExitAnsweredYesQuits) {
    InGameMenu& menu = Reading();
    Press("escape");
    menu.Exit();
    Question().Yes();
    EXPECT_TRUE(platform::Engine::quitRequested());
    EXPECT_EQ(platform::Time::timeScale, 1.0f);
}

TEST_F(InGameMenuTest, AChapterQuestionAnsweredNoGivesTheComicBack) {
    InGameMenu& menu = Reading();
    int yes = 0, no = 0;
    // The arguments are the action for yes, the action for no, the question, and whether the way
    // leads into the end. Unlike the menu, this question leaves the time scale at 1 but switches
    // the menu's own input off until it is answered.
    menu.TriggerSceneChangeWindow([&] { ++yes; }, [&] { ++no; }, "Go to Chapter 2?", false);
    EXPECT_TRUE(Question().asking());
    EXPECT_EQ(platform::Time::timeScale, 1.0f);
    EXPECT_EQ(ActiveMap(), "UI");
    EXPECT_FALSE(menu.input->enabled());
    Press("right");
    EXPECT_EQ(Question().currentButtonIndex, 0);
    Question().No();
    EXPECT_EQ(yes, 0);
    EXPECT_EQ(no, 1);
    EXPECT_TRUE(menu.input->enabled());
    ExpectReading();
}

TEST_F(InGameMenuTest, TheOnScreenButtonDropsALeaveQuestionWithoutAnAnswer) {
    InGameMenu& menu = Reading();
    Press("escape");
    menu.Exit();
    ASSERT_TRUE(Question().asking());
    // The button leads straight back to the comic, whereas the menu key answers the same question
    // with no and reopens the menu.
    menu.OpenMenuViaButton();
    EXPECT_FALSE(platform::Engine::quitRequested());
    EXPECT_FALSE(Question().asking());
    ExpectReading();
}

TEST_F(InGameMenuTest, TheLastChapterAsksNothing) {
    InGameMenu& menu = Reading();
    int yes = 0;
    const int clicks = menu.uiClicksPlayed;
    // With true as the last argument, yes runs inside the call, without a click. The input stays
    // disabled afterwards because no answer follows that could give it back.
    menu.TriggerSceneChangeWindow([&] { ++yes; }, [] {}, "Go to Chapter 2?", true);
    EXPECT_EQ(yes, 1);
    EXPECT_FALSE(Question().asking());
    EXPECT_EQ(menu.uiClicksPlayed, clicks);
    EXPECT_FALSE(menu.input->enabled());
    ExpectReading();
}

// The way into the end scene asks nothing, so a menu without a question panel must not keep the reader at
// the last step for ever; any other way still needs the panel and is answered no.
TEST_F(InGameMenuTest, WithoutAQuestionPanelTheWayIntoTheEndLeadsOnAndEveryOtherWayStays) {
    LoadComic([](platform::Scene& s) {
        s.FindComponent<InGameMenu>(true)->_QuestionPanel.reset(nullptr);
    });
    Frames(2);
    InGameMenu& menu = ComicMenu();
    ASSERT_EQ(menu.questionPanel(), nullptr);
    int yes = 0, no = 0;
    menu.TriggerSceneChangeWindow([&] { ++yes; }, [&] { ++no; }, "Go to Chapter 2?", false);
    EXPECT_EQ(yes, 0);
    // With nothing to ask with, no is called at once, so the caller still gets exactly one answer.
    EXPECT_EQ(no, 1);
    menu.TriggerSceneChangeWindow([&] { ++yes; }, [&] { ++no; }, "Go to Chapter 2?", true);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 1);
    EXPECT_FALSE(menu.input->enabled());  // the chapter is on its way out
    EXPECT_EQ(platform::Time::timeScale, 1.0f);
}

TEST_F(InGameMenuTest, TheOnScreenButtonAnswersAChapterQuestionNoAndReturnsToTheComic) {
    InGameMenu& menu = Reading();
    int yes = 0, no = 0;
    menu.TriggerSceneChangeWindow([&] { ++yes; }, [&] { ++no; }, "Go to Chapter 2?", false);
    menu.OpenMenuViaButton();
    // Dropped without an answer, the chapter would wait for one for ever and never ask again.
    EXPECT_EQ(yes, 0);
    EXPECT_EQ(no, 1);
    EXPECT_FALSE(Question().asking());
    EXPECT_TRUE(menu.input->enabled());  // or the comic could never be stepped again
    ExpectReading();
    // The first press was used up by the question; only this second one opens the menu.
    menu.OpenMenuViaButton();
    ExpectOpen();
}

}  // namespace

namespace {

using namespace menu_test;

class DialogInputTest : public MenuTest {};

// One stick reading and the button expected after it. The name becomes part of the test's name, so
// it has to be unique and made of letters and digits.
struct DialogStickCase {
    const char* name;
    float x, y;
    int selected;  // from 1
};

class DialogStickTest : public DialogInputTest, public ::testing::WithParamInterface<DialogStickCase> {};

TEST_P(DialogStickTest, OnlyTheHorizontalAxisMovesBetweenTheTwoButtons) {
    const DialogStickCase& c = GetParam();
    LoadComic();
    Frames(2);
    Press("escape");
    ComicMenu().Exit();
    Frames(12);
    ASSERT_EQ(Question().currentButtonIndex, 1);
    Frame({PadConnect(0), PadStick("left", c.x, c.y)});
    EXPECT_EQ(Question().currentButtonIndex, c.selected);
    // Pushing the stick sideways only moves the selection and must not answer the question.
    EXPECT_TRUE(Question().asking());
}

// Right and left both expect 0 because two buttons wrap round: from 1, a step forward passes the
// end to 0 and a step back reaches 0 directly.
INSTANTIATE_TEST_SUITE_P(Table, DialogStickTest,
                         ::testing::Values(DialogStickCase{"Right", 0.9f, 0, 0}, DialogStickCase{"Left", -0.9f, 0, 0},
                                           DialogStickCase{"Up", 0, 0.9f, 1}, DialogStickCase{"Down", 0, -0.9f, 1},
                                           DialogStickCase{"DeadZone", 0.05f, 0.05f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogInputTest, TheWheelMovesBetweenTheButtonsAndItsReleaseDoesNot) {
    LoadComic();
    Frames(2);
    Press("escape");
    ComicMenu().Menu();
    Frames(12);
    Frame({Wheel(0, 1)});
    EXPECT_EQ(Question().currentButtonIndex, 0);
    Frame({Wheel(0, 0)});
    Frames(12);
    // This also checks the release: had the zero reading stepped from 0 to 1, this step would go
    // on to 0 and not end at 1.
    Frame({Wheel(0, -1)});
    EXPECT_EQ(Question().currentButtonIndex, 1);
}

TEST_F(DialogInputTest, PausingSilencesEveryActionAndUnpausingReturnsToTheMapBefore) {
    LoadComic();
    Frames(2);
    Press("escape");
    // Pausing with the menu open makes "UI" the map to return to. An unpause that always went back
    // to "Player" would leave the open menu without keys.
    ComicMenu().PauseGame();
    EXPECT_EQ(ActiveMap(), "Paused");
    EXPECT_TRUE(platform::Input::cursorVisible());
    const int index = ComicMenu().currentButtonIndex;
    Press("down");
    Press("escape");
    EXPECT_EQ(ComicMenu().currentButtonIndex, index);
    EXPECT_TRUE(ComicMenu().menuOpen());
    ComicMenu().UnpauseGame();
    EXPECT_EQ(ActiveMap(), "UI");
    Press("down");
    EXPECT_NE(ComicMenu().currentButtonIndex, index);
}

}  // namespace
