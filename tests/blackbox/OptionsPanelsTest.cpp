// The bundled comic's two options panels driven by scripted keys: every setting changed, the panel closed,
// the settings file checked, and the panel opened again in a new run on the same data directory.
#include <gtest/gtest.h>

#include "FolioRun.h"
#include "app/save/SaveSystem.h"

namespace {

namespace fs = std::filesystem;
using support_test::ReadFile;
using support_test::RunFolio;
using support_test::RunOptions;
using nlohmann::json;

// A script from (frame, key) presses: down in that frame, up in the next.
std::string Presses(std::initializer_list<std::pair<int, const char*>> presses, const std::string& more = "") {
    std::string s;
    for (auto& [frame, key] : presses)
        s += std::to_string(frame) + " key down " + key + "\n" + std::to_string(frame + 1) + " key up " + key + "\n";
    return s + more;
}

std::optional<::SaveSettings> StoredSettings(const fs::path& data) {
    const fs::path file = data / "Saves/gameSettings.brume";
    if (!fs::exists(file)) return std::nullopt;
    return SaveSystem::DecodeSettings(ReadFile(file));
}

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const fs::path& file) {
    const std::string bytes = ReadFile(file);
    if (bytes.size() < 24) return {0, 0};
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    return {static_cast<int>(be32(16)), static_cast<int>(be32(20))};
}

const std::string kMain = "Canvas/Options";
const std::string kComic = "Menu/Options";

RunOptions Bundled(const fs::path& data, long frames, const std::string& script, const std::string& panel,
                   const std::string& scene = "") {
    RunOptions run;
    run.comic = fs::path(FOLIO_SOURCE_DIR) / "content";
    run.frames = frames;
    run.dt = 0.1;
    run.dataDir = data;
    run.scene = scene;
    run.input = script;
    run.screen = "1920x1080";
    const std::string type = panel == kMain ? "Options" : "InGameOptions";
    run.watch = {panel + ":activeSelf", panel + ":" + type + ".currentIndex"};
    for (const char* slider : {"Master", "Music", "Effects"})
        run.watch.push_back(panel + "/Card/" + slider + ":Slider.value");
    for (const char* check : {"Pan", "Swipe", "Fullhd", "Fullscreen"})
        run.watch.push_back(panel + "/Card/" + check + "/Box/Check:activeSelf");
    if (panel == kComic) {
        run.watch.push_back(panel + ":InGameOptions.selected");
        run.watch.push_back("Menu/Panel:activeSelf");
    }
    return run;
}

double Number(const json& v) { return v.is_number() ? v.get<double>() : -1.0; }

// From a fresh main menu (New game selected, once its start-up check has run): three presses down reach
// Options, enter opens it.
constexpr int kOpenedAt = 16;  // events act at the start of their frame
const std::string kOpenMainPanel = Presses({{10, "down"}, {12, "down"}, {14, "down"}, {16, "enter"}});

TEST(OptionsPanels, EverySettingChangedInTheMainMenuIsStoredAndShownAgainAfterARestart) {
    support_test::TempDir data;
    support_test::TempDir shots;
    RunOptions run = Bundled(data.path(), 70,
                             kOpenMainPanel + Presses({{20, "left"},                     // master 0.4
                                                       {22, "down"}, {24, "left"}, {26, "left"},  // music 0.3
                                                       {28, "down"}, {30, "right"},     // effects 0.6
                                                       {32, "down"}, {34, "enter"},     // inverted pan
                                                       {36, "down"}, {38, "enter"},     // swipe
                                                       {40, "down"},                    // past sound captions
                                                       {42, "down"}, {44, "enter"},     // full HD
                                                       {46, "down"}, {48, "enter"},     // full screen
                                                       {56, "escape"}}),
                             kMain);
    run.frames = 72;
    run.screenshots = {"43:" + (shots / "normal.png").string(), "45:" + (shots / "fullhd.png").string()};
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(kOpenedAt - 1, kMain + ":activeSelf"), false);
    EXPECT_EQ(r.Value(kOpenedAt, kMain + ":activeSelf"), true);
    EXPECT_EQ(r.Value(kOpenedAt, kMain + ":Options.currentIndex"), 0);
    EXPECT_NEAR(Number(r.Value(21, kMain + "/Card/Master:Slider.value")), 0.4, 1e-6);
    EXPECT_NEAR(Number(r.Value(27, kMain + "/Card/Music:Slider.value")), 0.3, 1e-6);
    EXPECT_NEAR(Number(r.Value(31, kMain + "/Card/Effects:Slider.value")), 0.6, 1e-6);
    EXPECT_EQ(r.Value(35, kMain + "/Card/Pan/Box/Check:activeSelf"), true);
    EXPECT_EQ(r.Value(39, kMain + "/Card/Swipe/Box/Check:activeSelf"), true);
    EXPECT_EQ(r.Value(45, kMain + "/Card/Fullhd/Box/Check:activeSelf"), true);
    // Full screen's mark follows the mode in force, a frame after the press.
    EXPECT_EQ(r.Value(48, kMain + "/Card/Fullscreen/Box/Check:activeSelf"), false);
    EXPECT_EQ(r.Value(49, kMain + "/Card/Fullscreen/Box/Check:activeSelf"), true);
    // The render size: 1280 x 720 from the first visit on, 1920 x 1080 at once with full HD.
    EXPECT_EQ(PngSize(shots / "normal.png"), std::make_pair(1280, 720));
    EXPECT_EQ(PngSize(shots / "fullhd.png"), std::make_pair(1920, 1080));
    // Nothing is stored before the close but what the automatic hide wrote.
    EXPECT_EQ(r.Value(55, kMain + ":activeSelf"), true);
    EXPECT_EQ(r.Value(57, kMain + ":activeSelf"), false);
    const auto stored = StoredSettings(data.path());
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, ::SaveSettings(0.4f, 0.3f, 0.6f, true, true, true));

    // A new run on the same data directory: the panel opens showing what was stored (full screen is not).
    const auto again = RunFolio(Bundled(data.path(), 20, kOpenMainPanel, kMain));
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.Value(kOpenedAt, kMain + ":activeSelf"), true);
    EXPECT_NEAR(Number(again.Value(kOpenedAt, kMain + "/Card/Master:Slider.value")), 0.4, 1e-6);
    EXPECT_NEAR(Number(again.Value(kOpenedAt, kMain + "/Card/Music:Slider.value")), 0.3, 1e-6);
    EXPECT_NEAR(Number(again.Value(kOpenedAt, kMain + "/Card/Effects:Slider.value")), 0.6, 1e-6);
    for (const char* check : {"Pan", "Swipe", "Fullhd"})
        EXPECT_EQ(again.Value(kOpenedAt, kMain + "/Card/" + check + "/Box/Check:activeSelf"), true) << check;
    EXPECT_EQ(again.Value(kOpenedAt, kMain + "/Card/Fullscreen/Box/Check:activeSelf"), false);
    EXPECT_EQ(*StoredSettings(data.path()), *stored);
}

// In the chapter: escape opens the pause menu on "Main menu"; one press down reaches Options.
constexpr int kComicOpenedAt = 24;
const std::string kOpenComicPanel = Presses({{20, "escape"}, {22, "down"}, {24, "enter"}});

TEST(OptionsPanels, TheInComicPanelStoresItsSettingsAndKeepsTheMusicAndFullHDAsTheyWere) {
    support_test::TempDir data;
    // Stored before: music 0.2 and full HD on, which the in-comic panel does not show.
    support_test::WriteFile(data / "Saves/gameSettings.brume",
                           SaveSystem::EncodeSettings(::SaveSettings(0.5f, 0.2f, 0.5f, false, true, false)));
    const auto r = RunFolio(Bundled(data.path(), 60,
                                    kOpenComicPanel + Presses({{27, "left"},                   // master 0.4
                                                               {29, "down"}, {31, "enter"}},  // effects: adjust
                                                              "33 wheel 0 50\n34 wheel 0 0\n") +  // +0.2
                                        Presses({{36, "down"}, {38, "enter"},                   // inverted pan
                                                 {40, "down"}, {42, "enter"},                   // swipe
                                                 {44, "escape"}}),
                                    kComic, "FirstScene-Test"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(kComicOpenedAt - 1, kComic + ":activeSelf"), false);
    EXPECT_EQ(r.Value(kComicOpenedAt, kComic + ":activeSelf"), true);
    EXPECT_EQ(r.Value(kComicOpenedAt, "Menu/Panel:activeSelf"), false);
    EXPECT_NEAR(Number(r.Value(28, kComic + "/Card/Master:Slider.value")), 0.4, 1e-6);
    EXPECT_EQ(r.Value(32, kComic + ":InGameOptions.selected"), true);
    EXPECT_NEAR(Number(r.Value(33, kComic + "/Card/Effects:Slider.value")), 0.7, 1e-5);
    EXPECT_EQ(r.Value(37, kComic + ":InGameOptions.selected"), false);
    EXPECT_EQ(r.Value(39, kComic + "/Card/Pan/Box/Check:activeSelf"), true);
    EXPECT_EQ(r.Value(43, kComic + "/Card/Swipe/Box/Check:activeSelf"), true);
    // Closing gives the pause menu back and writes the settings.
    EXPECT_EQ(r.Value(45, kComic + ":activeSelf"), false);
    EXPECT_EQ(r.Value(45, "Menu/Panel:activeSelf"), true);
    const auto stored = StoredSettings(data.path());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->MasterVolume, 0.4f);
    EXPECT_NEAR(stored->EffectVolume, 0.7f, 1e-5);
    EXPECT_EQ(stored->MusicVolume, 0.2f);
    EXPECT_TRUE(stored->fullHD);
    EXPECT_TRUE(stored->InverseCameraPan);
    EXPECT_TRUE(stored->swipeToAdvance);

    const auto again = RunFolio(Bundled(data.path(), 30, kOpenComicPanel, kComic, "FirstScene-Test"));
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.Value(kComicOpenedAt, kComic + ":activeSelf"), true);
    EXPECT_NEAR(Number(again.Value(kComicOpenedAt, kComic + "/Card/Master:Slider.value")), 0.4, 1e-6);
    EXPECT_NEAR(Number(again.Value(kComicOpenedAt, kComic + "/Card/Effects:Slider.value")), 0.7, 1e-5);
    EXPECT_EQ(again.Value(kComicOpenedAt, kComic + "/Card/Pan/Box/Check:activeSelf"), true);
    EXPECT_EQ(again.Value(kComicOpenedAt, kComic + "/Card/Swipe/Box/Check:activeSelf"), true);
}

TEST(OptionsPanels, ASettingsFileWithVolumesOutOfRangeIsReadableAfterTheFirstMainMenuVisit) {
    support_test::TempDir data;
    support_test::WriteFile(data / "Saves/gameSettings.brume",
                           SaveSystem::EncodeSettings(::SaveSettings(-3.0f, 7.0f, 0.5f, false, false, false)));
    const auto r = RunFolio(Bundled(data.path(), 5, "", kMain));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto stored = StoredSettings(data.path());
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, ::SaveSettings(0.0f, 1.0f, 0.5f, false, false, false));
}

TEST(OptionsPanels, F11AndAltEnterSwitchFullScreenAndTheEnterOfAltEnterPressesNoButton) {
    support_test::TempDir data;
    // In the open panel, Reset (second last) would rewrite the file if the enter reached it.
    // Up from Reset passes the Controls row, the reading pace and hands-free reading, and the author's two
    // switches on the way to Full screen (index 7).
    const auto r = RunFolio(Bundled(data.path(), 48,
                                    kOpenMainPanel + Presses({{19, "up"}, {21, "up"}, {23, "f11"}}) +
                                        "26 key down left_alt\n27 key down enter\n28 key up enter\n29 key up left_alt\n" +
                                        Presses({{30, "up"}, {32, "up"}, {34, "up"}, {36, "up"}, {38, "up"}, {40, "up"},
                                                 {42, "enter"}}),
                                    kMain));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(22, kMain + ":Options.currentIndex"), 13);
    EXPECT_EQ(r.Value(25, kMain + "/Card/Fullscreen/Box/Check:activeSelf"), false);  // F11 is not the button
    // The enter of alt+enter pressed nothing: the panel is open on the same element.
    EXPECT_EQ(r.Value(29, kMain + ":activeSelf"), true);
    EXPECT_EQ(r.Value(29, kMain + ":Options.currentIndex"), 13);
    // The button's mark shows the mode the shortcuts left: F11 on, alt+enter off, then the button on.
    EXPECT_EQ(r.Value(41, kMain + ":Options.currentIndex"), 7);
    EXPECT_EQ(r.Value(44, kMain + "/Card/Fullscreen/Box/Check:activeSelf"), true);
}

// In the chapter, the pause menu's options: Options, down twice to the camera-pan switch (or three times to
// swipe), enter, then escape twice (the panel, then the menu).
std::string ToggleInComic(int downs) {
    std::vector<std::pair<int, const char*>> presses = {{20, "escape"}, {22, "down"}, {24, "enter"}};
    int frame = 26;
    for (int i = 0; i < downs; ++i, frame += 2) presses.push_back({frame, "down"});
    std::string s;
    for (auto& [f, key] : presses)
        s += std::to_string(f) + " key down " + key + "\n" + std::to_string(f + 1) + " key up " + key + "\n";
    return s + Presses({{frame, "enter"}, {frame + 2, "escape"}, {frame + 4, "escape"}});
}

TEST(OptionsPanels, InvertedCameraPanReversesThePointersPanOnceThePanelCloses) {
    support_test::TempDir data;
    RunOptions run = Bundled(data.path(), 50, "5 mouse move 1100 360\n" + ToggleInComic(2), kComic, "FirstScene-Test");
    run.screen = "1280x720";
    run.watch.push_back("Folio:FolioController.horizontalTilt");
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const double before = Number(r.Value(19, "Folio:FolioController.horizontalTilt"));
    EXPECT_GT(before, 0.5);  // the pointer right of the centre pans right
    EXPECT_EQ(r.Value(33, "Menu/Panel:activeSelf"), true);
    EXPECT_EQ(r.Frame(36)["actionMap"], "Player");
    EXPECT_NEAR(Number(r.Value(40, "Folio:FolioController.horizontalTilt")), -before, 1e-6);
}

TEST(OptionsPanels, SwipeToAdvanceTurnsATapIntoNothingAndADragIntoAStep) {
    struct Case {
        const char* name;
        bool toggleSwipe;
        const char* gesture;  // after the menus are closed
        int steps;            // how far the target moved
    };
    const Case cases[] = {
        {"TapWithoutSwipe", false, "40 touch begin 0 1000 100\n41 touch end 0 1000 100\n", 1},
        {"TapWithSwipe", true, "40 touch begin 0 1000 100\n41 touch end 0 1000 100\n", 0},
        {"DragWithSwipe", true,
         "40 touch begin 0 1000 100\n41 touch move 0 700 100\n42 touch move 0 400 100\n43 touch end 0 400 100\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        support_test::TempDir data;
        RunOptions run = Bundled(data.path(), 50, (c.toggleSwipe ? ToggleInComic(3) : "") + c.gesture, kComic,
                                 "FirstScene-Test");
        run.device = "handheld";
        run.screen = "1280x720";
        run.watch.push_back("FolioCore.targetStep");
        const auto r = RunFolio(run);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.Frame(39)["actionMap"], "Player");
        const int before = r.Value(39, "FolioCore.targetStep").get<int>();
        EXPECT_EQ(r.Value(50, "FolioCore.targetStep").get<int>() - before, c.steps);
    }
}

TEST(OptionsPanels, EveryBundledSceneKeepsADesktopWindowAtSixteenByNineAndAtLeast1176Wide) {
    struct Case {
        const char* scene;
        const char* resize;
        std::pair<int, int> size;
    };
    const Case cases[] = {{"MainMenu", "1000 600", {1176, 662}},
                          {"MainMenu", "1366 700", {1366, 768}},
                          {"FirstScene-Test", "1000 600", {1176, 662}},
                          {"FirstScene-Test", "1 1", {1176, 662}},
                          {"FirstScene-Test", "1920 1080", {1920, 1080}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " resized to " + c.resize);
        support_test::TempDir data;
        RunOptions run = Bundled(data.path(), 12, std::string("5 resize ") + c.resize + "\n", kMain, c.scene);
        run.screen = "1920x1080";
        run.screenshots = {"10:" + (data / "shot.png").string()};
        const auto r = RunFolio(run);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(PngSize(data / "shot.png"), c.size);
    }
}

}  // namespace

// In the in-comic panel, five presses down reach Live reload (after the two sliders, pan, swipe and sound
// captions) and one more the author overlay; enter switches each at once and stores it for the next start. The command line's
// --hud then shows the overlay on for its run without storing anything.
TEST(OptionsPanels, TheAuthorSwitchesActAtOnceAndAreStoredAndTheCommandLineOverridesThemForItsRun) {
    support_test::TempDir data;
    const std::string reloadCheck = kComic + "/Card/Reload/Box/Check:activeSelf";
    const std::string hudCheck = kComic + "/Card/Hud/Box/Check:activeSelf";
    RunOptions run = Bundled(data.path(), 50,
                             kOpenComicPanel + Presses({{27, "down"}, {29, "down"}, {31, "down"}, {33, "down"},
                                                        {35, "down"}, {37, "enter"}, {39, "down"}, {41, "enter"}}),
                             kComic, "FirstScene-Test");
    for (const std::string& w : {reloadCheck, hudCheck, std::string("AuthorTools.reload"), std::string("AuthorTools.hud"),
                                 std::string("AuthorTools.hudText")})
        run.watch.push_back(w);
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(36, "AuthorTools.reload"), false);
    EXPECT_EQ(r.Value(36, reloadCheck), false);
    EXPECT_EQ(r.Value(37, "AuthorTools.reload"), true) << "at once";
    EXPECT_EQ(r.Value(37, reloadCheck), true);
    EXPECT_EQ(r.Value(40, "AuthorTools.hud"), false);
    EXPECT_EQ(r.Value(41, "AuthorTools.hud"), true);
    EXPECT_EQ(r.Value(41, hudCheck), true);
    EXPECT_NE(r.Value(42, "AuthorTools.hudText").get<std::string>().find("FirstScene-Test"), std::string::npos);

    // Stored: the next start has both on from its first frame, and the panel shows them.
    RunOptions again = Bundled(data.path(), 30, kOpenComicPanel, kComic, "FirstScene-Test");
    for (const std::string& w : {reloadCheck, hudCheck, std::string("AuthorTools.reload"), std::string("AuthorTools.hud")})
        again.watch.push_back(w);
    const auto next = RunFolio(again);
    ASSERT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(next.Value(1, "AuthorTools.reload"), true);
    EXPECT_EQ(next.Value(1, "AuthorTools.hud"), true);
    EXPECT_EQ(next.Value(kComicOpenedAt, reloadCheck), true);
    EXPECT_EQ(next.Value(kComicOpenedAt, hudCheck), true);

    // A fresh data folder stores neither; --hud turns the overlay on for the run only.
    support_test::TempDir fresh;
    RunOptions flagged = Bundled(fresh.path(), 30, kOpenComicPanel, kComic, "FirstScene-Test");
    flagged.extraArgs = {"--hud"};
    for (const std::string& w : {hudCheck, std::string("AuthorTools.reload"), std::string("AuthorTools.hud")})
        flagged.watch.push_back(w);
    const auto once = RunFolio(flagged);
    ASSERT_EQ(once.exitCode, 0) << once.err;
    EXPECT_EQ(once.Value(1, "AuthorTools.hud"), true);
    EXPECT_EQ(once.Value(1, "AuthorTools.reload"), false);
    EXPECT_EQ(once.Value(kComicOpenedAt, hudCheck), true) << "the panel shows what is in force";
    EXPECT_EQ(ReadFile(fresh / "prefs.json").find("AuthorHud"), std::string::npos) << "and nothing is stored";
}

// "Sound captions" is a switch of the Reading panel, which both options panels open from their row right after
// swipe: enter turns it on at once and stores it in the reading preferences, whose file the next start reads.
TEST(OptionsPanels, TheSoundCaptionsSwitchOfBothPanelsIsStoredAtOnceInTheReadingPreferences) {
    // The switch lives in the reading panel, opened from the "Text and reading" row of either panel.
    struct PanelCase {
        std::string panel, reading, scene, script;
        long pressedAt;
    };
    const PanelCase cases[] = {
        {kMain, "Canvas/Reading", "",
         kOpenMainPanel + Presses({{20, "down"}, {22, "down"}, {24, "down"}, {26, "down"}, {28, "down"}, {30, "enter"},
                                   {32, "down"}, {34, "enter"}}),
         34},
        {kComic, "Menu/Reading", "FirstScene-Test",
         kOpenComicPanel + Presses({{27, "down"}, {29, "down"}, {31, "down"}, {33, "down"}, {35, "enter"}, {37, "down"},
                                    {39, "enter"}}),
         39},
    };
    for (const PanelCase& c : cases) {
        support_test::TempDir data;
        const std::string check = c.reading + "/Card/Soundcaptions/Box/Check:activeSelf";
        RunOptions run = Bundled(data.path(), 45, c.script, c.panel, c.scene);
        run.watch.push_back(check);
        run.watch.push_back("ReadingPreferences.soundCaptions");
        const auto r = RunFolio(run);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.Value(c.pressedAt - 1, "ReadingPreferences.soundCaptions"), false) << c.panel;
        EXPECT_EQ(r.Value(c.pressedAt, "ReadingPreferences.soundCaptions"), true) << c.panel;
        EXPECT_EQ(r.Value(c.pressedAt, check), true) << c.panel;
        EXPECT_EQ(support_test::ReadFile(data.path() / "readingPreferences.json"),
                  "{\n  \"version\": 1,\n  \"soundCaptions\": true,\n  \"textSize\": 100,\n  \"highContrast\": false,\n"
                  "  \"font\": \"comic\",\n  \"motion\": \"full\",\n  \"autoRead\": false,\n"
                  "  \"autoReadWordsPerMinute\": 240.0,\n  \"voicing\": false,\n  \"verbosity\": \"everything\",\n"
                  "  \"speechRate\": 1.0,\n  \"speechVolume\": 1.0\n}\n")
            << c.panel;
        // The next start reads it, and the panel shows its mark when it opens.
        const std::string opener = c.panel == kMain ? kOpenMainPanel : kOpenComicPanel;
        RunOptions again = Bundled(data.path(), 30, opener, c.panel, c.scene);
        again.watch = {"ReadingPreferences.soundCaptions", check};
        const auto next = RunFolio(again);
        EXPECT_EQ(next.Value(1, "ReadingPreferences.soundCaptions"), true) << c.panel;
        EXPECT_EQ(next.Value(c.panel == kMain ? kOpenedAt : kComicOpenedAt, check), true) << c.panel;
    }
}

// "Hands-free reading" and "Reading pace" follow the author's switches in both panels: enter switches it on
// at once, right raises the pace by 32 words a minute, both kept in the reading preferences; back in the
// chapter, the comic then reads itself at that pace.
TEST(OptionsPanels, TheHandsFreeReadingSwitchAndItsPaceAreStoredAtOnceInTheReadingPreferences) {
    auto downs = [](int from, int count) {
        std::string s;
        for (int i = 0; i < count; ++i) s += Presses({{from + 2 * i, "down"}});
        return s;
    };
    struct PanelCase {
        std::string panel, scene, script;
        long switchedAt, pacedAt;
    };
    const PanelCase cases[] = {
        {kMain, "", kOpenMainPanel + downs(20, 10) + Presses({{40, "enter"}, {42, "down"}, {44, "right"}}), 40, 44},
        {kComic, "FirstScene-Test",
         kOpenComicPanel + downs(27, 7) + Presses({{41, "enter"}, {43, "down"}, {45, "right"}, {50, "escape"}, {53, "escape"}}),
         41, 45},
    };
    for (const PanelCase& c : cases) {
        support_test::TempDir data;
        const std::string check = c.panel + "/Card/Autoread/Box/Check:activeSelf";
        const std::string shown = c.panel + "/Card/Pace/Value:Text.text";
        RunOptions run = Bundled(data.path(), 110, c.script, c.panel, c.scene);
        for (const std::string& w : {check, shown, std::string("ReadingPreferences.autoRead"),
                                     std::string("ReadingPreferences.autoReadWordsPerMinute"),
                                     std::string("AutoRead.secondsPerWord"), std::string("AutoRead.waitingFor"),
                                     std::string("FolioCore.targetStep")})
            run.watch.push_back(w);
        const auto r = RunFolio(run);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.Value(c.switchedAt - 1, "ReadingPreferences.autoRead"), false) << c.panel;
        EXPECT_EQ(r.Value(c.switchedAt, "ReadingPreferences.autoRead"), true) << c.panel;
        EXPECT_EQ(r.Value(c.switchedAt, check), true) << c.panel;
        EXPECT_EQ(r.Value(c.pacedAt - 1, shown), "240") << c.panel;
        EXPECT_EQ(r.Value(c.pacedAt, "ReadingPreferences.autoReadWordsPerMinute"), 272.0) << c.panel;
        EXPECT_EQ(r.Value(c.pacedAt, shown), "272") << c.panel;
        const std::string file = ReadFile(data.path() / "readingPreferences.json");
        EXPECT_NE(file.find("\"autoRead\": true"), std::string::npos) << c.panel << file;
        EXPECT_NE(file.find("\"autoReadWordsPerMinute\": 272.0"), std::string::npos) << c.panel << file;
        if (c.panel == kComic) {
            EXPECT_NEAR(Number(r.Value(60, "AutoRead.secondsPerWord")), 60.0 / 272.0, 1e-6);
            EXPECT_EQ(r.Value(60, "AutoRead.waitingFor"), "timer") << "reading itself once the menu is closed";
            EXPECT_GT(Number(r.Value(110, "FolioCore.targetStep")), Number(r.Value(60, "FolioCore.targetStep")));
        }
    }
}
