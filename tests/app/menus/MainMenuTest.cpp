// The main menu driven by keys, wheel and stick: its start-up check, its navigation with the hidden continue
// button, the click lockout, and the overwrite popup's borrowing of its slots.
#include "MenuTestKit.h"

namespace {

using namespace menu_test;

// Tests set the static save game first and then call Ready, because the start-up check reads it to
// decide whether continue is shown and which button is selected. With a save game the check is
// over within six frames; without one it runs far longer, so the test for that case loads the menu
// itself. Most tests then act through simulated input or the menu's public handlers and compare
// the selected index, the click count and the active scene.
class MainMenuTest : public MenuTest {
protected:
    // Loads the menu and waits out its start-up check.
    UiManager& Ready() {
        LoadMainMenu();
        Frames(6);
        EXPECT_TRUE(MainMenu().loadingDone);
        return MainMenu();
    }
};

// A saved scene and step, and whether continue should be offered for them.
struct ContinueCase {
    const char* name;
    const char* scene;
    int step;
    bool offered;
};

class ContinueOfferTest : public MainMenuTest, public ::testing::WithParamInterface<ContinueCase> {};

TEST_P(ContinueOfferTest, TheSaveGameDecides) {
    const ContinueCase& c = GetParam();
    SaveSystem::saveGame = SaveData::Fresh().At(c.scene, c.step);
    UiManager& menu = Ready();
    EXPECT_EQ(menu.shouldBeEnabled, c.offered);
    EXPECT_EQ(menu.buttons[0]->activeSelf(), c.offered);
    // The selection starts on the first button that is shown, which is 1 when continue at 0 is
    // hidden.
    EXPECT_EQ(menu.currentButtonIndex, c.offered ? 0 : 1);
    EXPECT_TRUE(menu.currentSelectionImage->activeSelf());
    // The image starts exactly on the selected button.
    EXPECT_EQ(menu.currentSelectionImage->rect->anchoredPosition,
              menu.buttons[menu.currentButtonIndex]->rect->anchoredPosition);
}

// Only the intro at step 1 counts as nothing to continue. The second row changes just the step and
// the third just the scene, and either is enough to bring the button back.
INSTANTIATE_TEST_SUITE_P(Table, ContinueOfferTest,
                         ::testing::Values(ContinueCase{"FreshIntro", "IntroScene", 1, false},
                                           ContinueCase{"IntroStep2", "IntroScene", 2, true},
                                           ContinueCase{"Chapter", "Chapter", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, WithoutAnySaveGameTheCheckGivesUpAndTheMenuIsUsable) {
    LoadMainMenu();  // nothing loads a save game in this scene
    UiManager& menu = MainMenu();
    Frames(90);
    EXPECT_FALSE(menu.loadingDone);
    // The image stays hidden for as long as the check runs, so no selection is shown before it is
    // known which buttons there are.
    EXPECT_FALSE(menu.currentSelectionImage->activeSelf());
    Frames(20);  // 2 s of fixed steps have added up
    EXPECT_TRUE(menu.loadingDone);
    EXPECT_FALSE(menu.buttons[0]->activeSelf());
    EXPECT_EQ(menu.currentButtonIndex, 1);
}

TEST_F(MainMenuTest, HiddenContinueIsSkippedByKeysWheelAndStick) {
    SaveSystem::saveGame = SaveData::Fresh();
    UiManager& menu = Ready();
    ASSERT_EQ(menu.currentButtonIndex, 1);
    Press("up");
    // The buttons run from 0 to 5. Up from 1 would land on the hidden 0, so it goes on round the
    // end to 5; down from 5 passes 0 in the same way and reaches 1.
    EXPECT_EQ(menu.currentButtonIndex, 5);
    Press("down");
    EXPECT_EQ(menu.currentButtonIndex, 1);
    Settle();
    Frame({Wheel(0, 1)});
    EXPECT_EQ(menu.currentButtonIndex, 5);
    Settle();
    Frame({Wheel(0, -1)});
    EXPECT_EQ(menu.currentButtonIndex, 1);
    Settle();
    Frame({PadConnect(0), PadStick("left", 0, 0.8f)});
    EXPECT_EQ(menu.currentButtonIndex, 5);
}

TEST_F(MainMenuTest, AKeyHeldTenSecondsStepsAndClicksOnceAndTheWheelReleaseDoesNothing) {
    SaveSystem::saveGame = SaveData::Fresh();
    UiManager& menu = Ready();
    const int before = menu.uiClicksPlayed;
    Frame({KeyDown("down")});  // the public handler and the slot both ask for a click
    Frames(600);               // held for ten seconds: no further callbacks act
    Frame({KeyUp("down")});
    // Clicks are compared with the count taken before the key went down, so earlier ones do not
    // matter. Two requests in one frame and ten seconds of holding together add just one.
    EXPECT_EQ(menu.uiClicksPlayed, before + 1);
    EXPECT_EQ(menu.currentButtonIndex, 2);
    Settle();
    Frame({Wheel(0, 0)});
    EXPECT_EQ(menu.uiClicksPlayed, before + 1);
    EXPECT_EQ(menu.currentButtonIndex, 2);
}

// A script of input played against the menu. An empty entry in the frames is a frame without
// events, during which a key pressed earlier stays down.
struct ActivationCase {
    const char* name;
    std::vector<std::vector<input_test::InputEvent>> frames;  // one entry per frame
    bool hover;                                              // the pointer rests on a button first
    int activations;                                         // of the selected button (New game)
};

class ActivationTest : public MainMenuTest, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(ActivationTest, OnlyAStartedPressActivatesAndOnlyOnce) {
    const ActivationCase& c = GetParam();
    SaveSystem::saveGame = SaveData::Fresh();
    UiManager& menu = Ready();
    // The selected button stays New game, so nothing leaves the scene.
    menu.startAction.Clear();
    // This is a reference, so the counts keep rising while the frames below are played.
    std::vector<int>& count = CountClicks();
    if (c.hover) menu.buttonHover(1);
    for (auto& events : c.frames) Frame(events);
    Settle();
    EXPECT_EQ(count[1], c.activations);
    // The other buttons are checked too, so an input that moved the selection and then activated
    // its new target would not go unnoticed.
    for (size_t i = 0; i < count.size(); ++i) {
        if (i != 1) {
            EXPECT_EQ(count[i], 0) << "button " << i;
        }
    }
}

// The enter row holds the key over two empty frames and still expects 1, so neither holding nor
// releasing activates again. In the row with 0.35 to the right and 0.3 up, the larger axis
// decides: the stick counts as right and activates, and does not move the selection up.
INSTANTIATE_TEST_SUITE_P(
    Table, ActivationTest,
    ::testing::Values(
        ActivationCase{"EnterPressHeldAndReleased", {{KeyDown("enter")}, {}, {}, {KeyUp("enter")}}, false, 1},
        ActivationCase{"RightActsAsSelect", {{KeyDown("right")}, {KeyUp("right")}}, false, 1},
        ActivationCase{"LeftIsBackAndDoesNothing", {{KeyDown("left")}, {KeyUp("left")}}, false, 0},
        ActivationCase{"PadSouth", {{PadConnect(0), PadDown("south")}, {PadUp("south")}}, false, 1},
        ActivationCase{"StickRightActivates", {{PadConnect(0), PadStick("left", 0.9f, 0)}}, false, 1},
        ActivationCase{"StickMoreRightThanUpActivates", {{PadConnect(0), PadStick("left", 0.35f, 0.3f)}}, false, 1},
        ActivationCase{"StickLeftOnlyClicks", {{PadConnect(0), PadStick("left", -0.9f, 0)}}, false, 0},
        // The mouse action only adds the sound: a pointer click reaches the button itself.
        ActivationCase{"MouseSubmitAddsNoActivation", {{MouseDown("left")}, {MouseUp("left")}}, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, HoverClicksOnlyForANewButtonAndAtMostOncePer50ms) {
    SaveSystem::saveGame = SaveData::Fresh();
    UiManager& menu = Ready();
    const int before = menu.uiClicksPlayed;
    // Hovering over the button that is already selected marks the pointer as hovering but makes no
    // sound.
    menu.buttonHover(menu.currentButtonIndex);
    EXPECT_EQ(menu.uiClicksPlayed, before);
    EXPECT_TRUE(menu.hoovering);
    menu.buttonHover(3);
    menu.buttonHover(4);  // within the same 50 ms
    EXPECT_EQ(menu.uiClicksPlayed, before + 1);
    // The limit applies to the sound only: the move to 4 takes effect although its click was
    // dropped.
    EXPECT_EQ(menu.currentButtonIndex, 4);
    // Four frames are about 67 ms, just past the 50 ms limit, so the next hover is heard again.
    Frames(4);
    menu.buttonHover(2);
    EXPECT_EQ(menu.uiClicksPlayed, before + 2);
    menu.buttonExit();
    EXPECT_FALSE(menu.hoovering);
}

TEST_F(MainMenuTest, AHeldStickStepsAtMostOncePer150ms) {
    SaveSystem::saveGame = SaveData::Fresh().At("Chapter", 3);  // continue shown: four steps from 3 go 4, 5, 0, 1
    UiManager& menu = Ready();
    menu.currentButtonIndex = 3;
    std::vector<int> seen;
    std::vector<double> when;
    Frame({PadConnect(0)});
    for (int f = 0; f < 40; ++f) {  // two thirds of a second of readings that change every frame
        // The value alternates between -0.9 and -0.95 so that every frame brings a changed
        // reading. A stick held at one constant value would not put the limit to the test.
        Frame({PadStick("left", 0, f % 2 ? -0.9f : -0.95f)});
        // Notes each new index with its time. The first reading is always noted and has already
        // stepped from 3 to 4, so the list begins with 4.
        if (seen.empty() || seen.back() != menu.currentButtonIndex) {
            seen.push_back(menu.currentButtonIndex);
            when.push_back(platform::Time::unscaledTime);
        }
    }
    // Has to stop the test on failure, since the next line reads four entries. Forty frames last
    // about 0.67 s, room for steps near 0, 0.15, 0.3 and 0.45 s even when each comes a frame late.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 4), (std::vector<int>{4, 5, 0, 1}));
    for (size_t i = 1; i < when.size(); ++i) {
        EXPECT_GE(when[i] - when[i - 1], 0.15 - 1e-6) << "step " << i;
        // A step can only happen on a frame, so it may come a little after the 0.15 s are over;
        // two frames of slack allow for that. The lower bound forgives no more than rounding.
        EXPECT_LT(when[i] - when[i - 1], 0.15 + 2.0 / 60) << "step " << i;
    }
}

TEST_F(MainMenuTest, TheSelectionImageGlidesOnRealTimeEvenAtTimeScaleZero) {
    SaveSystem::saveGame = SaveData::Fresh();
    UiManager& menu = Ready();
    platform::Time::timeScale = 0.0f;
    Press("down");
    const float target = menu.buttons[2]->rect->anchoredPosition.y;
    float distance = std::abs(menu.currentSelectionImage->rect->anchoredPosition.y - target);
    // The image must still be on its way just after the press; an image that jumped to its button
    // would fail here.
    EXPECT_GT(distance, 1.0f);
    for (int f = 0; f < 120; ++f) {
        Frame();
        const float d = std::abs(menu.currentSelectionImage->rect->anchoredPosition.y - target);
        // The distance may never grow, so an image that overshoots and swings back fails, even if
        // it comes to rest in the right place.
        ASSERT_LE(d, distance + 1e-4f) << "frame " << f;
        distance = d;
    }
    EXPECT_LT(distance, 0.5f);
}

TEST_F(MainMenuTest, NewGameOverAGameInProgressAsksAndNoKeepsTheSave) {
    SaveSystem::saveGame = SaveData::Fresh().At("Chapter", 7);
    UiManager& menu = Ready();
    ASSERT_FALSE(Popup().object().activeSelf());  // shown at load, hidden after one frame
    menu.currentButtonIndex = 1;
    menu.StartGame();
    // The popup is checked a frame after the request, not straight after the call.
    Frame();
    EXPECT_TRUE(Popup().object().activeSelf());
    EXPECT_FALSE(menu.currentSelectionImage->activeSelf());
    EXPECT_EQ(Popup().currentButtonIndex, 1);
    // Up and down only click while the popup is shown; left and right move between its two buttons.
    Press("up");
    EXPECT_EQ(menu.currentButtonIndex, 1);
    EXPECT_EQ(Popup().currentButtonIndex, 1);
    Press("left");
    EXPECT_EQ(Popup().currentButtonIndex, 0);
    Settle();
    // Left took the popup from 1 to 0, and the stick now brings it back to 1. In the plain menu
    // the same push would activate the selected button, so this also shows that the popup has
    // taken over the slot.
    Frame({PadConnect(0), PadStick("left", 0.9f, 0)});
    EXPECT_EQ(Popup().currentButtonIndex, 1);
    Popup().No();
    Frame();
    EXPECT_FALSE(Popup().object().activeSelf());
    EXPECT_TRUE(menu.currentSelectionImage->activeSelf());
    EXPECT_EQ(SaveSystem::saveGame->sceneName, "Chapter");
    EXPECT_EQ(SaveSystem::saveGame->globalTimelineIndex, 7);
    // With the popup gone, down has to move the menu again, from 1 to 2. If the slots were not
    // handed back, it would only click.
    Press("down");
    EXPECT_EQ(menu.currentButtonIndex, 2);
}

TEST_F(MainMenuTest, TheEscapeKeyAnswersThePopupNo) {
    SaveSystem::saveGame = SaveData::Fresh().At("Chapter", 7);
    UiManager& menu = Ready();
    menu.StartGame();
    Frame();
    // Left without an answer, the popup would keep the menu's slots, so the key has to close it
    // and leave the saved step at 7.
    Press("escape");
    EXPECT_FALSE(Popup().object().activeSelf());
    EXPECT_EQ(SaveSystem::saveGame->globalTimelineIndex, 7);
    EXPECT_TRUE(menu.currentSelectionImage->activeSelf());
}

TEST_F(MainMenuTest, PopupYesWritesAFreshGameEmptiesTheSlotsAndLoadsTheIntroOnce) {
    SaveSystem::saveGame = SaveData::Fresh().At("Chapter", 7);
    UiManager& menu = Ready();
    menu.StartGame();
    Frame();
    Popup().Yes();
    EXPECT_FALSE(Popup().object().activeSelf());
    ASSERT_TRUE(SaveSystem::saveGame);
    EXPECT_EQ(SaveSystem::saveGame->sceneName, "IntroScene");
    // The fresh game has to be on disk as well as in memory before the intro is loaded.
    EXPECT_TRUE(platform::Files::FileExists(SaveSystem::CreateFilePath(SaveSystem::kSaveGameName)));
    const int index = menu.currentButtonIndex;
    Press("down");  // only clicks
    EXPECT_EQ(menu.currentButtonIndex, index);
    menu.StartGame();  // a second press during the fade is ignored
    menu.Credits();
    // Together with the two frames of the key press this is about 0.87 s, still short of the wait.
    // The 20 frames that follow bring it to 1.2 s.
    Frames(50);        // waitBeforeLoad (1 s) has not passed
    EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "MainMenu");
    Frames(20);
    EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "IntroScene");
    // The direction is left in the preferences, where it outlives the change of scene.
    EXPECT_EQ(platform::Prefs::GetString("SceneChangeDirection"), "Forward");
}

TEST_F(MainMenuTest, ContinueOpensTheSavedSceneAfterTheWait) {
    SaveSystem::saveGame = SaveData::Fresh().At("Chapter", 4);
    UiManager& menu = Ready();
    menu.Continue();
    EXPECT_TRUE(menu.leaving);
    EXPECT_FALSE(menu.currentSelectionImage->activeSelf());
    // These frames end at about 0.97 s and the next four at about 1.03 s, so the load is pinned
    // closely to the one-second wait.
    Frames(58);
    EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "MainMenu");
    Frames(4);
    EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "Chapter");
    EXPECT_EQ(SaveSystem::saveGame->globalTimelineIndex, 4);  // continuing resets nothing
}

TEST_F(MainMenuTest, ContinueToASceneThatDoesNotExistKeepsTheMenuUsable) {
    SaveSystem::saveGame = SaveData::Fresh().At("NoSuchScene", 4);
    std::vector<std::string> log;
    // The observer writes into a local vector by reference, so it has to be removed before the
    // test returns.
    platform::Log::SetObserver([&](platform::Log::Level, const std::string& l) { log.push_back(l); });
    UiManager& menu = Ready();
    menu.Continue();
    // Outlasts the one-second wait, so the load has been tried and has failed by the time the
    // checks run.
    Frames(70);
    platform::Log::SetObserver(nullptr);
    EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "MainMenu");
    EXPECT_FALSE(menu.leaving);
    EXPECT_TRUE(menu.currentSelectionImage->activeSelf());
    bool named = false;
    for (auto& l : log) named |= l.find("NoSuchScene") != std::string::npos;
    EXPECT_TRUE(named);
    // Continue is shown for this save, so the selection starts at 0 and down leads to 1. A menu
    // still marked as leaving would not have moved.
    Press("down");
    EXPECT_EQ(menu.currentButtonIndex, 1);
}

TEST_F(MainMenuTest, ExitQuitsThroughTheApplication) {
    SaveSystem::saveGame = SaveData::Fresh();
    UiManager& menu = Ready();
    menu.Exit();
    EXPECT_TRUE(platform::Engine::quitRequested());
    EXPECT_FALSE(menu.currentSelectionImage->activeSelf());
}

TEST_F(MainMenuTest, AStoreAddressThatIsNotHttpIsRefused) {
    SaveSystem::saveGame = SaveData::Fresh();
    UiManager& menu = Ready();
    std::vector<std::string> opened;
    // Notes each address and reports success, so the test opens nothing outside itself.
    platform::Application::SetURLOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    std::string error;
    support_test::ComicWriter comic(data.path() / "comic");
    comic.Comic("MainMenu", "storeUrl: \"file:///etc/passwd\"\n").Scene("MainMenu", "objects: []\n");
    ASSERT_TRUE(platform::Comic::Open(comic.root(), error, false)) << error;
    // Must add nothing to the list, because the store address in this comic uses the file scheme.
    menu.PlayVH();
    platform::Comic::Close();
    comic.Comic("MainMenu", "storeUrl: \"https://example.org/game\"\n");
    // The comic was closed and is opened again so that the rewritten settings are read. The web
    // address they now hold has to get through, which shows that the refusal depends on the scheme
    // and is not general.
    ASSERT_TRUE(platform::Comic::Open(comic.root(), error, false)) << error;
    menu.PlayVH();
    platform::Comic::Close();
    platform::Application::SetURLOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/game"}));
}

TEST_F(MainMenuTest, AMenuWithoutButtonsOrImageLogsAndIgnoresInput) {
    std::vector<std::string> log;
    platform::Log::SetObserver([&](platform::Log::Level, const std::string& l) { log.push_back(l); });
    Load(
        [](platform::Scene& s) {
            platform::Object* o = s.CreateObject("Menu");
            AddInput(s, "UI", o, "UiManager");
            auto* menu = o->AddComponent<UiManager>();
            // The list holds one entry that points to nothing, so a check for an empty list alone
            // would not catch it. The log has to name the entry by its index.
            menu->buttons.emplace_back(nullptr);
        },
        "MainMenu");
    Frames(5);
    Press("up");
    Press("down");
    Frame({Wheel(0, 1)});
    Press("enter");
    platform::Log::SetObserver(nullptr);
    bool missingButton = false, missingImage = false;
    for (auto& l : log) {
        missingButton |= l.find("buttons[0]") != std::string::npos;
        missingImage |= l.find("currentSelectionImage") != std::string::npos;
    }
    EXPECT_TRUE(missingButton);
    EXPECT_TRUE(missingImage);
    // With no button to step to, none of the inputs above may move the index or crash on the null
    // entry.
    EXPECT_EQ(MainMenu().currentButtonIndex, 0);
}

}  // namespace

namespace {

using namespace menu_test;

TEST_F(MenuTest, TheClickPlaysTheClipOnceAtMasterTimesEffectVolume) {
    SaveSystem::saveGame = SaveData::Fresh();
    // The first and third values, 0.8 and 0.25, are the ones the expected volume is made of: 0.2.
    // The 0.5 between them must not enter the product.
    SaveSystem::saveSettings = ::SaveSettings(0.8f, 0.5f, 0.25f, false, false, false);
    LoadMainMenu();
    Frames(6);
    UiManager& menu = MainMenu();
    // At 44100 samples a second, 4410 samples last a tenth of a second, so the voice is still
    // there to be counted after a single frame.
    menu.uiClickClip = platform::AudioClipRef(platform::AudioClip::FromSamples("click", std::vector<float>(4410, 0.5f), 1, 44100));
    const auto before = platform::Audio::voices().size();
    Frame({KeyDown("down")});  // two requests, one click
    std::vector<float> volumes;
    // Picks out voices by their clip, so a sound from elsewhere cannot pass for the click.
    for (auto& v : platform::Audio::voices())
        if (v->clip == menu.uiClickClip.clip) volumes.push_back(v->volume);
    EXPECT_EQ(platform::Audio::voices().size(), before + 1);
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_FLOAT_EQ(volumes[0], 0.8f * 0.25f);
    // The voices are global, so the one started here is removed before the next test.
    platform::Audio::Reset();
}

}  // namespace

namespace {

using namespace menu_test;

TEST_F(MenuTest, NewGameWithoutItsQuestionKeepsTheGameInProgress) {
    SaveSystem::saveGame = SaveData::Fresh().At("Chapter", 5);
    LoadMainMenu();
    Frames(6);
    // The saved game is in progress, so a new one has to be confirmed first. Without the popup
    // nobody can confirm, and StartGame has to refuse and not overwrite the save.
    MainMenu().OverridePanel.reset();
    MainMenu().StartGame();
    // Eighty frames are about 1.33 s, longer than the wait before a load, so a load begun by
    // mistake would show up in the scene name.
    Frames(80);
    EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "MainMenu");
    EXPECT_EQ(SaveSystem::saveGame->globalTimelineIndex, 5);
    EXPECT_TRUE(MainMenu().currentSelectionImage->activeSelf());
    EXPECT_FALSE(MainMenu().leaving);
}

}  // namespace
