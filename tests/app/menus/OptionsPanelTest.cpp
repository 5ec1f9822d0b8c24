// The two options panels over their owners, driven by real keys, wheel and stick: wrap-around, slider steps
// and limits, the in-comic adjust mode, full HD and the render size, full screen, reset, and what each panel
// writes to the settings file when it closes.
#include "MenuTestKit.h"
#include "app/menus/InGameOptions.h"
#include "app/menus/Options.h"
#include "folio/RegisterTypes.h"
#include "folio/audio/SoundTrack.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/widgets/Slider.h"

namespace {

using namespace menu_test;

// Elements of the main menu's panel, in list order: three sliders, then five buttons.
enum MainElement { kMaster, kMusic, kEffects, kPan, kSwipe, kFullHD, kReset, kBack, kMainCount };
// The in-comic panel: two sliders, then four buttons.
enum ComicElement { kComicMaster, kComicEffects, kComicPan, kComicSwipe, kComicReset, kComicBack, kComicCount };

// What the menu music is heard at: its source's own level in the Music group, whose gain is the reader's
// volumes (the group also lets the music give way to the reader's voice).
float HeardMusic() {
    // Needs a scene that holds a SoundTrack with a source, which AddMainOptions builds and
    // AddComicOptions does not.
    const platform::AudioSource* source = Inkwell::Folio::SoundTrack::Instance()->audioSource.get();
    // A wrong group is reported here because the product below would then no longer describe what
    // is heard. The check is not fatal, so the product is still returned.
    EXPECT_EQ(source->mixGroup, platform::MixGroup::Music);
    return source->volume * platform::Audio::groupGain(platform::MixGroup::Music);
}

// The panel the last scene built (hidden panels are not found by name).
OptionsPanel* builtPanel = nullptr;

platform::Object* SliderElement(platform::Scene& s, const std::string& name, platform::Object* parent, float y) {
    platform::Object* o = Element(s, name, parent, 0, y);
    auto* slider = o->AddComponent<platform::Slider>();
    // Written straight to the field, before anything listens. The test without stored settings
    // relies on finding this 0.5 unchanged.
    slider->value = 0.5f;
    return o;
}

// A button that runs `action` of the panel when pressed.
template <class Panel, class Method>
platform::Object* ButtonElement(platform::Scene& s, const std::string& name, platform::Object* parent, float y,
                                Panel* panel, Method action) {
    platform::Object* o = Element(s, name, parent, 0, y);
    auto* b = o->AddComponent<platform::Button>();
    // The listener keeps a plain pointer to the panel, so the button must not be pressed after the
    // panel is gone. Both builders make the button a child of the panel's own object.
    b->onClick.AddListener([panel, action] { (panel->*action)(); });
    return o;
}

platform::Object* CheckMark(platform::Scene& s, const std::string& name, platform::Object* parent) {
    platform::Object* o = Element(s, name, parent, 0, 0);
    // Off at the start, so a mark found active later was switched on by the panel.
    o->SetActive(false);
    return o;
}

// Made to be passed as the `extra` of LoadMainMenu, as it needs the objects named Menu and Canvas
// and a filled button list.
void AddMainOptions(platform::Scene& s) {
    auto* menu = s.FindNamed("Menu")->GetComponent<UiManager>();
    // Index 4 is Options in the main menu's list. Its Button component already exists, so only a
    // listener is added.
    menu->buttons[4]->GetComponent<platform::Button>()->onClick.AddListener([menu] { menu->Options(); });
    platform::Object* panelObject = Element(s, "OptionsPanel", s.FindNamed("Canvas"), 0, 0);
    auto* p = panelObject->AddComponent<Options>();
    builtPanel = p;
    // The expected slider values in the tests follow from this step, such as 0.5 going to 0.4
    // after one press to the left.
    p->SliderSteps = 0.1f;
    const char* sliders[] = {"Master", "Music", "Effects"};
    // The panel knows its elements by position, so the order of these calls must match
    // MainElement: the loop fills 0 to 2 and the buttons below follow from 3.
    for (int i = 0; i < 3; ++i) p->buttons.emplace_back(SliderElement(s, sliders[i], panelObject, 200.0f - 50 * i));
    p->buttons.emplace_back(ButtonElement(s, "Pan", panelObject, 50, p, &Options::CallToggleCameraPan));
    p->buttons.emplace_back(ButtonElement(s, "Swipe", panelObject, 0, p, &Options::SwipeToggle));
    p->buttons.emplace_back(ButtonElement(s, "FullHD", panelObject, -50, p, &Options::ToggleFullHDViaButton));
    p->buttons.emplace_back(ButtonElement(s, "Reset", panelObject, -100, p, &Options::CallResetSettings));
    p->buttons.emplace_back(ButtonElement(s, "Back", panelObject, -150, p, &Options::GoBack));
    // The highlight and the check marks are not in the button list, so they take no part in the
    // navigation.
    p->currentSelectionImage.reset(Element(s, "OptionsSelection", panelObject, 300, 0));
    p->CameraPanButtonCheckMark.reset(CheckMark(s, "PanCheck", panelObject));
    p->swipeToAdanceButtonCheckMark.reset(CheckMark(s, "SwipeCheck", panelObject));
    p->fullHDButtonCheckMark.reset(CheckMark(s, "FullHDCheck", panelObject));
    p->FullscreenToggleCheckMark.reset(CheckMark(s, "FullscreenCheck", panelObject));
    menu->OptionsPanel.reset(panelObject);
    // The menu music, which the music slider drives.
    platform::Object* music = s.CreateObject("Music");
    auto* track = music->AddComponent<Inkwell::Folio::SoundTrack>();
    // The track and its source share one object. HeardMusic reads the volume through this
    // reference.
    track->audioSource.reset(music->AddComponent<platform::AudioSource>());
}

void AddComicOptions(platform::Scene& s) {
    auto* menu = s.FindNamed("InGameMenu")->GetComponent<InGameMenu>();
    // The kit's comic buttons come without a Button component, so one is added here before the
    // listener. Index 2 is Options in the in-comic menu.
    menu->buttons[2]->AddComponent<platform::Button>()->onClick.AddListener([menu] { menu->Options(); });
    platform::Object* panelObject = Element(s, "OptionsPanel", s.FindNamed("Canvas"), 0, 0);
    auto* p = panelObject->AddComponent<InGameOptions>();
    // Both builders store their panel in the same variable, so a test has to cast it to the type
    // that its last loaded scene built.
    builtPanel = p;
    p->SliderSteps = 0.1f;
    // The order must match ComicElement. There is no music slider and no full HD button, and no
    // check mark for full screen either.
    p->buttons.emplace_back(SliderElement(s, "Master", panelObject, 100));
    p->buttons.emplace_back(SliderElement(s, "Effects", panelObject, 50));
    p->buttons.emplace_back(ButtonElement(s, "Pan", panelObject, 0, p, &InGameOptions::CallToggleCameraPan));
    p->buttons.emplace_back(ButtonElement(s, "Swipe", panelObject, -50, p, &InGameOptions::SwipeToggle));
    p->buttons.emplace_back(ButtonElement(s, "Reset", panelObject, -100, p, &InGameOptions::CallResetSettings));
    p->buttons.emplace_back(ButtonElement(s, "Back", panelObject, -150, p, &InGameOptions::GoBack));
    p->currentSelectionImage.reset(Element(s, "OptionsSelection", panelObject, 300, 0));
    p->CameraPanButtonCheckMark.reset(CheckMark(s, "PanCheck", panelObject));
    p->swipeToAdanceButtonCheckMark.reset(CheckMark(s, "SwipeCheck", panelObject));
    menu->OptionsPanel.reset(panelObject);
}

// Adds helpers that store settings, load a scene with its options panel and open that panel with
// the same keys a reader would use.
class OptionsTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The reader's volumes as the mix groups' gains (the music is heard through its group), whatever a
        // test before this one installed.
        Inkwell::Folio::RegisterVolumeSettings();
        // A display with room for full HD, so nothing is fitted to it.
        platform::Display::ReportDisplay(3840, 2160, 60);
    }
    // The main menu with its options panel, past its start-up; the settings as stored on disk.
    Options& MainPanel(std::optional<::SaveSettings> stored = ::SaveSettings::Defaults()) {
        // The save data is set before the scene loads because the panel takes its values from it
        // at start-up. An empty optional stands for a reader without stored settings.
        SaveSystem::saveGame = SaveData::Fresh();
        SaveSystem::saveSettings = stored;
        LoadMainMenu(AddMainOptions);
        // Enough frames for the panel to start and then hide itself, so callers get it closed.
        Frames(6);
        return *static_cast<Options*>(builtPanel);
    }
    // Opens the panel from the main menu with keys: Options is the fifth button.
    Options& OpenMainPanel(std::optional<::SaveSettings> stored = ::SaveSettings::Defaults()) {
        Options& p = MainPanel(stored);
        // Three presses reach index 4 because the selection starts on New, index 1, with a fresh
        // save: 1, 2, 3, 4.
        for (int i = 0; i < 3; ++i) Press("down");
        Press("enter");
        EXPECT_TRUE(p.shown());
        return p;
    }
    InGameOptions& OpenComicPanel(std::optional<::SaveSettings> stored = ::SaveSettings::Defaults()) {
        SaveSystem::saveSettings = stored;
        LoadComic(AddComicOptions);
        Frames(2);
        auto& p = *static_cast<InGameOptions*>(builtPanel);
        // The panel has already hidden itself after its start-up. Escape then opens the in-comic
        // menu, whose Options entry opens the panel again.
        EXPECT_FALSE(p.shown());
        Press("escape");
        Press("down");  // from Main menu to Options
        Press("enter");
        EXPECT_TRUE(p.shown());
        return p;
    }
    static platform::Slider& SliderOf(OptionsPanel& p, int i) { return *p.buttons[i]->GetComponent<platform::Slider>(); }
    static ::SaveSettings OnDisk() {
        // Decodes the file itself instead of reading SaveSystem's copy in memory, so it proves
        // what was written. The result is dereferenced unchecked, so a readable settings file must
        // exist.
        return *SaveSystem::DecodeSettings(support_test::ReadFile(SaveSystem::CreateFilePath("gameSettings")));
    }
    void Select(OptionsPanel& p, int index) {
        // Walks by key presses, wrapping when needed. Ten tries are enough, as an element of the
        // eight-element panel is at most seven steps away. The assertion below ends only this
        // helper, so the calling test goes on after a failure.
        for (int i = 0; i < 10 && p.currentButtonIndex != index; ++i) Press("down");
        ASSERT_EQ(p.currentButtonIndex, index);
    }
};

// All events of a row go into one frame, so a row may move the selection by a single step at most.
struct WrapCase {
    const char* name;
    int from;
    std::vector<input_test::InputEvent> events;
    int to;
};

// The fixture already derives from GoogleTest's Test class, so only the parameter interface is
// mixed in. TestWithParam would bring in a second Test base.
class OptionsWrapTest : public OptionsTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(OptionsWrapTest, EightElementsWrapAtBothEnds) {
    const WrapCase& c = GetParam();
    Options& p = OpenMainPanel();
    ASSERT_EQ(p.buttonCount(), 8);
    // The index is set directly to put the selection at the edge. The settle then lets the lockout
    // from opening the panel run out, or the event under test could be ignored.
    p.currentButtonIndex = c.from;
    Settle();
    Frame(c.events);
    EXPECT_EQ(p.currentButtonIndex, c.to);
}

// The pad rows connect the pad before moving its stick within the same frame. In the last row the
// small x of 0.05 must not disturb the step down.
INSTANTIATE_TEST_SUITE_P(Table, OptionsWrapTest,
                         ::testing::Values(WrapCase{"UpFromTheFirst", 0, {KeyDown("up")}, 7},
                                           WrapCase{"DownFromTheLast", 7, {KeyDown("down")}, 0},
                                           WrapCase{"WheelAwayFromTheFirst", 0, {Wheel(0, 1)}, 7},
                                           WrapCase{"WheelTowardsFromTheLast", 7, {Wheel(0, -1)}, 0},
                                           WrapCase{"StickUpFromTheFirst", 0, {PadConnect(0), PadStick("left", 0, 0.8f)}, 7},
                                           WrapCase{"StickDownFromTheLast", 7, {PadConnect(0), PadStick("left", 0.05f, -0.8f)}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Start value, input and expected end of one run on the master slider. The number of announced
// changes shows whether a press at the limit stays silent.
struct SliderCase {
    const char* name;
    float start;
    std::vector<std::vector<input_test::InputEvent>> presses;  // each followed by a settle
    float end;
    int changes;  // value changes the slider announced
};

class OptionsSliderTest : public OptionsTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(OptionsSliderTest, AStepStopsAtTheLimitAndAtTheLimitNothingMoves) {
    const SliderCase& c = GetParam();
    Options& p = OpenMainPanel();
    platform::Slider& master = SliderOf(p, kMaster);
    // Set before the listener is added, so that the start value is not counted as a change.
    master.SetValue(c.start);
    int changes = 0;
    master.onValueChanged.AddListener([&](float) { ++changes; });
    for (auto& events : c.presses) {
        Frame(events);
        // Both keys are released whichever was pressed, so the next round can press the same key
        // again.
        Frame({KeyUp("right"), KeyUp("left")});
        Settle();
    }
    EXPECT_NEAR(master.value, c.end, 1e-6);
    EXPECT_EQ(changes, c.changes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OptionsSliderTest,
    ::testing::Values(SliderCase{"RightNearTheTop", 0.95f, {{KeyDown("right")}}, 1.0f, 1},
                      SliderCase{"RightTwiceNearTheTop", 0.95f, {{KeyDown("right")}, {KeyDown("right")}}, 1.0f, 1},
                      SliderCase{"LeftNearTheBottom", 0.05f, {{KeyDown("left")}, {KeyDown("left")}}, 0.0f, 1},
                      SliderCase{"LeftOneStep", 0.5f, {{KeyDown("left")}}, 0.4f, 1},
                      SliderCase{"StickRightNearTheTop", 0.95f, {{PadConnect(0), PadStick("left", 0.9f, 0.2f)}}, 1.0f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Left lowers a slider but closes the panel from a button, so a button is selected first.
TEST_F(OptionsTest, LeftOnAButtonGoesBackAndTheMainMenuHasItsKeysAgain) {
    Options& p = OpenMainPanel();
    Select(p, kPan);
    Press("left");
    EXPECT_FALSE(p.shown());
    UiManager& menu = MainMenu();
    const int before = menu.currentButtonIndex;
    Press("down");
    // No wrap is expected, as the main menu still stands on Options at index 4 and has Exit after
    // it.
    EXPECT_EQ(menu.currentButtonIndex, before + 1);
}

TEST_F(OptionsTest, TheMusicSliderMovesTheMusicAtOnceAndTheOtherSettingsWaitForTheClose) {
    Options& p = OpenMainPanel();
    auto* track = Inkwell::Folio::SoundTrack::Instance();
    ASSERT_NE(track, nullptr);
    Select(p, kMusic);
    // One step takes the music from 0.5 to 0.4. It can be heard at once, with the panel still
    // open.
    Press("left");
    EXPECT_NEAR(HeardMusic(), 0.4f * 0.5f, 1e-6) << "music 0.4 x master 0.5";
    Select(p, kPan);
    Press("enter");
    EXPECT_TRUE(p.isCameraPanInversed);
    EXPECT_TRUE(p.CameraPanButtonCheckMark->activeSelf());
    EXPECT_FALSE(SaveSystem::saveSettings->InverseCameraPan);  // not before the panel closes
    Press("escape");
    EXPECT_FALSE(p.shown());
    EXPECT_TRUE(SaveSystem::saveSettings->InverseCameraPan);
    // The arguments are the master, music and effects volumes, then inverted pan, full HD and
    // swipe.
    EXPECT_EQ(OnDisk(), ::SaveSettings(0.5f, 0.4f, 0.5f, true, false, false));
}

// The display's size, the full HD state wanted after the toggle and the render size that should
// follow from the two.
struct RenderSizeCase {
    const char* name;
    int displayW, displayH;
    bool fullHD;  // after the toggle
    int width, height;
};

class OptionsRenderSizeTest : public OptionsTest, public ::testing::WithParamInterface<RenderSizeCase> {};

TEST_P(OptionsRenderSizeTest, FullHDSetsTheRenderSizeByOrientationAndTheBaseAtSixtyHertz) {
    const RenderSizeCase& c = GetParam();
    // Replaces the display reported in SetUp, and must come before the scene loads. It runs at 75
    // Hz so that the 60 expected below can't have come from the display.
    platform::Display::ReportDisplay(c.displayW, c.displayH, 75);
    // The opposite state is stored, so that a single press of the button arrives at the wanted
    // one.
    Options& p = OpenMainPanel(::SaveSettings(0.5f, 0.5f, 0.5f, false, !c.fullHD, false));
    Select(p, kFullHD);
    Press("enter");
    EXPECT_EQ(p.fullHD, c.fullHD);
    EXPECT_EQ(p.fullHDButtonCheckMark->activeSelf(), c.fullHD);
    EXPECT_EQ(platform::Display::screenWidth(), c.width);
    EXPECT_EQ(platform::Display::screenHeight(), c.height);
    EXPECT_EQ(SaveSystem::ResX, c.width);
    EXPECT_EQ(SaveSystem::ResY, c.height);
    EXPECT_EQ(SaveSystem::RefreshRate, 60);
}

// Full HD gives 1920 by 1080 and the normal size is 1280 by 720. A display taller than wide swaps
// the two numbers.
INSTANTIATE_TEST_SUITE_P(Table, OptionsRenderSizeTest,
                         ::testing::Values(RenderSizeCase{"FullHDLandscape", 3840, 2160, true, 1920, 1080},
                                           RenderSizeCase{"FullHDPortrait", 2160, 3840, true, 1080, 1920},
                                           RenderSizeCase{"NormalLandscape", 3840, 2160, false, 1280, 720},
                                           RenderSizeCase{"NormalPortrait", 2160, 3840, false, 720, 1280}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionsTest, AtStartTheStoredSettingsFillThePanelAndSetTheRenderSize) {
    // The three volumes differ, so a value that ended up in the wrong slider would be noticed.
    Options& p = MainPanel(::SaveSettings(0.2f, 0.3f, 0.4f, true, true, true));
    EXPECT_FALSE(p.shown());
    EXPECT_NEAR(SliderOf(p, kMaster).value, 0.2f, 1e-6);
    EXPECT_NEAR(SliderOf(p, kMusic).value, 0.3f, 1e-6);
    EXPECT_NEAR(SliderOf(p, kEffects).value, 0.4f, 1e-6);
    EXPECT_NEAR(HeardMusic(), 0.3f * 0.2f, 1e-6) << "music x master";
    EXPECT_EQ(platform::Display::screenWidth(), 1920);
    EXPECT_EQ(SaveSystem::ResX, 1920);
    // The automatic hide wrote them once.
    EXPECT_EQ(OnDisk(), ::SaveSettings(0.2f, 0.3f, 0.4f, true, true, true));
}

// With nothing stored the sliders keep the 0.5 given by the scene builder, and the panel must
// leave the render size alone.
TEST_F(OptionsTest, WithoutSettingsTheSceneValuesStayAndNoResolutionIsSet) {
    Options& p = MainPanel(std::nullopt);
    EXPECT_EQ(SliderOf(p, kMaster).value, 0.5f);
    EXPECT_EQ(platform::Display::screenWidth(), 1000);
    EXPECT_EQ(SaveSystem::ResX, 3840);
}

TEST_F(OptionsTest, VolumesOutsideTheSlidersAreClampedAndWrittenReadably) {
    // NaN needs its own row because every ordered comparison with it is false, so a plain range
    // check can let it through. Expected are -3 to 0, 7 to 1 and NaN to 0.
    MainPanel(::SaveSettings(-3.0f, 7.0f, std::numeric_limits<float>::quiet_NaN(), false, false, false));
    // No key is needed before reading the file, as the panel writes its settings when it hides
    // itself after start-up.
    const ::SaveSettings s = OnDisk();
    EXPECT_EQ(s.MasterVolume, 0.0f);
    EXPECT_EQ(s.MusicVolume, 1.0f);
    EXPECT_EQ(s.EffectVolume, 0.0f);
}

// The reset and the close write different things. The reset stores the full defaults with swipe
// off, but the panel's own swipe flag stays on, so closing the panel stores swipe as on again.
TEST_F(OptionsTest, ResetWithSwipeOnGivesDefaultSlidersAndPanOffAndKeepsSwipeAfterTheClose) {
    Options& p = OpenMainPanel(::SaveSettings(0.9f, 0.8f, 0.7f, true, false, true));
    Select(p, kReset);
    Press("enter");
    for (int i : {kMaster, kMusic, kEffects}) EXPECT_EQ(SliderOf(p, i).value, 0.5f) << i;
    EXPECT_FALSE(p.isCameraPanInversed);
    EXPECT_FALSE(p.CameraPanButtonCheckMark->activeSelf());
    EXPECT_TRUE(p.swipeToAdvance);
    EXPECT_EQ(OnDisk(), ::SaveSettings::Defaults());  // written at once
    // The master volume the reset wrote is already the current one.
    EXPECT_NEAR(HeardMusic(), 0.5f * 0.5f, 1e-6);
    Press("escape");
    EXPECT_EQ(OnDisk(), ::SaveSettings(0.5f, 0.5f, 0.5f, false, false, true));
}

TEST_F(OptionsTest, FullScreenMarksTheModeInForceOneFrameLater) {
    Options& p = OpenMainPanel();
    // Called directly, because the scene has no button for it in the panel's list.
    p.ToggleFullscreen();
    EXPECT_TRUE(platform::Display::fullScreen());
    // The mode has already changed here but its mark has not, so a caller must let a frame pass
    // before trusting the mark.
    EXPECT_FALSE(p.FullscreenToggleCheckMark->activeSelf());
    Frame();
    EXPECT_TRUE(p.FullscreenToggleCheckMark->activeSelf());
    Press("escape");
    EXPECT_FALSE(OnDisk().fullHD);  // full screen is not stored
}

// In adjust mode the wheel changes the slider's value instead of the selection. Moving down ends
// the mode and goes on to the next element in the same press.
TEST_F(OptionsTest, InComicSubmitOnTheEffectsSliderEntersAdjustModeTheWheelMovesItAndMoveDownLeaves) {
    InGameOptions& p = OpenComicPanel();
    Press("down");
    ASSERT_EQ(p.currentButtonIndex, kComicEffects);
    Press("enter");
    EXPECT_TRUE(p.selected);
    Frame({Wheel(0, 120)});  // one 1/60 s frame
    // Each wheel frame adds 0.08 here, not the key step of 0.1: 0.5 becomes 0.58 and then 0.66.
    // The second frame follows directly and still counts, as adjusting starts no lockout.
    EXPECT_NEAR(SliderOf(p, kComicEffects).value, 0.58f, 1e-5);
    EXPECT_EQ(p.currentButtonIndex, kComicEffects);  // no step, no lockout
    Frame({Wheel(0, 120)});
    EXPECT_NEAR(SliderOf(p, kComicEffects).value, 0.66f, 1e-5);
    Press("down");
    EXPECT_FALSE(p.selected);
    EXPECT_EQ(p.currentButtonIndex, kComicPan);
    // Moving down was a normal step and starts the lockout, which has to run out before the wheel
    // can navigate.
    Settle();
    Frame({Wheel(0, 120)});  // the wheel navigates again
    EXPECT_EQ(p.currentButtonIndex, kComicEffects);
    // The same wheel event now goes back to the slider and must leave its value alone.
    EXPECT_NEAR(SliderOf(p, kComicEffects).value, 0.66f, 1e-5);
}

TEST_F(OptionsTest, HoveringAnotherElementEndsAdjustModeAndTheSelectedOneKeepsIt) {
    InGameOptions& p = OpenComicPanel();
    // The panel opens on the master slider, so Enter starts adjust mode there. Hovering that same
    // element must not end it.
    Press("enter");
    ASSERT_TRUE(p.selected);
    p.ButtonHoverInt(kComicMaster);
    EXPECT_TRUE(p.selected);
    p.ButtonHoverInt(kComicPan);
    EXPECT_FALSE(p.selected);
    EXPECT_EQ(p.currentButtonIndex, kComicPan);
}

TEST_F(OptionsTest, ClosingTheInComicPanelKeepsTheStoredMusicAndFullHDAndReopensTheMenu) {
    // The stored music of 0.3 and full HD differ from the defaults. This panel has no control for
    // either, so both must come through the close unchanged.
    InGameOptions& p = OpenComicPanel(::SaveSettings(0.5f, 0.3f, 0.5f, false, true, false));
    EXPECT_TRUE(p.currentSelectionImage->activeSelf());  // the menu placed the highlight
    Press("left");  // master down one step
    Select(p, kComicSwipe);
    Press("enter");
    Press("escape");
    EXPECT_FALSE(p.shown());
    EXPECT_TRUE(ComicMenu().menuOpen());
    // Master went from 0.5 to 0.4 and swipe was switched on. The 0.3 and full HD are the stored
    // values.
    EXPECT_EQ(OnDisk(), ::SaveSettings(0.4f, 0.3f, 0.5f, false, true, true));
    // The menu has its keys back.
    const int before = ComicMenu().currentButtonIndex;
    Press("down");
    // The remainder covers a wrap from the last of the four buttons to the first.
    EXPECT_EQ(ComicMenu().currentButtonIndex, (before + 1) % 4);
}

// The main menu's panel writes the file when it first hides, and this one must not, so merely
// opening a comic leaves the settings file uncreated.
TEST_F(OptionsTest, TheInComicAutomaticHideWritesNothing) {
    SaveSystem::saveSettings = ::SaveSettings::Defaults();
    LoadComic(AddComicOptions);
    Frames(3);
    EXPECT_FALSE(std::filesystem::exists(SaveSystem::CreateFilePath("gameSettings")));
    // Shows that the automatic hide has really run. Without this check the absent file would prove
    // nothing.
    EXPECT_FALSE(static_cast<InGameOptions*>(builtPanel)->initialDisable);
}

}  // namespace

namespace {

using namespace menu_test;

// Adds no behaviour. It gives the test a suite name of its own.
class OptionsHandOverTest : public OptionsTest {};

// Covers the two ways a panel can lose the keys other than being closed by the reader: hiding
// itself after a late start-up, and being destroyed while shown.
TEST_F(OptionsHandOverTest, APanelThatHidesItselfGivesTheMenuItsKeysBackAndOnceDestroyedIsNeverCalled) {
    SaveSystem::saveGame = SaveData::Fresh();
    // The panel is off at load, so its start-up (and the hide after it) comes when the reader first opens it:
    // here before the main menu's own start-up has finished.
    LoadMainMenu([](platform::Scene& s) {
        AddMainOptions(s);
        // Switched off only after AddMainOptions has built and connected everything, so the
        // component exists but has not started.
        s.FindNamed("OptionsPanel")->SetActive(false);
    });
    // A single frame leaves the menu's start-up unfinished, and the next line confirms this before
    // the panel is opened too early on purpose.
    Frames(1);
    ASSERT_FALSE(MainMenu().loadingDone);
    MainMenu().Options();
    Options& panel = *static_cast<Options*>(builtPanel);
    Frames(1);
    ASSERT_FALSE(panel.shown()) << "hidden again after its start-up";
    Settle();
    ASSERT_TRUE(MainMenu().loadingDone);
    // The menu lends its input slots to an open panel. After the panel has hidden itself they must
    // be back, or the keys would go on driving something the reader can't see.
    EXPECT_FALSE(MainMenu().slotsLentTo(panel));
    // Both indexes are kept, so the test sees that the key moved the menu and also that it did not
    // move the panel.
    const int menuIndex = MainMenu().currentButtonIndex, panelIndex = panel.currentButtonIndex;
    Press("down");
    EXPECT_EQ(MainMenu().currentButtonIndex, menuIndex + 1) << "the keys move the main menu";
    EXPECT_EQ(panel.currentButtonIndex, panelIndex) << "not the hidden panel";

    // Shown again it takes the keys; destroyed while shown, it takes them with it.
    MainMenu().Options();
    Frames(1);
    ASSERT_TRUE(panel.shown());
    EXPECT_TRUE(MainMenu().slotsLentTo(panel));
    // The frame after this lets the destruction take effect. The reference `panel` must not be
    // used from here on, so what follows looks at the main menu alone.
    platform::Destroy(&panel.object());
    Frames(1);
    Settle();
    const int before = MainMenu().currentButtonIndex;
    Press("down");
    EXPECT_NE(MainMenu().currentButtonIndex, before) << "the main menu has its keys again";
}

}  // namespace
