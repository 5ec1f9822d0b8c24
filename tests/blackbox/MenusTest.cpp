// The bundled comic's menus driven by scripted keys: the main menu on a fresh and on a used data directory,
// the overwrite question, the in-comic menu that stops the comic, and the questions before leaving or exiting.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>

#include "FolioRun.h"
#include "app/save/SaveSystem.h"

namespace {

namespace fs = std::filesystem;
using support_test::ReadFile;
using support_test::RunFolio;
using support_test::RunOptions;
using support_test::RunResult;
using nlohmann::json;

const std::string kMenu = "Menu:UiManager.";
const std::string kContinue = "Canvas/Buttons/Continue:activeSelf";
const std::string kPopup = "Canvas/Popup:activeSelf";
const std::string kPause = "Menu/Panel:activeSelf";
const std::string kQuestion = "Menu/Question/Content:activeSelf";

RunOptions Bundled(const fs::path& data, long frames, const std::string& script, const std::string& scene = "") {
    RunOptions run;
    run.comic = fs::path(FOLIO_SOURCE_DIR) / "content";
    run.frames = frames;
    run.dt = 0.1;
    run.dataDir = data;
    run.scene = scene;
    run.input = script;
    run.watch = {kMenu + "loadingDone", kMenu + "currentButtonIndex", kContinue, kPopup, kPause, kQuestion,
                 "Menu:InGameMenu.currentButtonIndex", "Menu:InGameMenu.hoovering",
                 "Menu/Question:QuestionPanel.question",
                 "FolioCore.targetStep", "FolioCore.interpolatedStep"};
    return run;
}

std::optional<SaveData> SavedGame(const fs::path& data) {
    const fs::path file = data / "Saves/SaveGame.brume";
    if (!fs::exists(file)) return std::nullopt;
    return SaveSystem::Decode(ReadFile(file));
}

// Reads the chapter to step 3 and quits (the window's close): the save remembers it.
void ReadToStepThree(const fs::path& data) {
    const auto r = RunFolio(Bundled(data, 40,
                                    "20 key down right\n21 key up right\n22 key down right\n23 key up right\n"
                                    "30 quit\n",
                                    "FirstScene-Test"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
}

TEST(Menus, TheComicOpensOnTheMainMenuWithContinueHiddenOnAFreshDataDirectory) {
    support_test::TempDir data;
    const auto r = RunFolio(Bundled(data.path(), 10, ""));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Frame(10)["scene"], "MainMenu");
    EXPECT_EQ(r.Frame(10)["actionMap"], "UI");
    EXPECT_EQ(r.Value(10, kMenu + "loadingDone"), true);
    EXPECT_EQ(r.Value(10, kContinue), false);
    EXPECT_EQ(r.Value(10, kMenu + "currentButtonIndex"), 1);
    EXPECT_EQ(r.Value(10, kPopup), false);
    for (long f = 1; f <= 10; ++f) EXPECT_EQ(r.Value(f, kPopup), false) << "the overwrite question shows at frame " << f;
}

TEST(Menus, TheMainMenuIsUncoveredWithinHalfASecondOfTheStart) {
    support_test::TempDir data;
    auto run = Bundled(data.path(), 20, "");
    run.dt = 0.05;
    run.watch.push_back("Fade:FadeIn.alpha");
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(1, "Fade:FadeIn.alpha"), 1.0) << "it opens covered and fades in";
    long uncovered = 0;
    for (long f = 1; f <= 20 && !uncovered; ++f)
        if (r.Value(f, "Fade:FadeIn.alpha").get<double>() < 0.01) uncovered = f;
    ASSERT_GT(uncovered, 0) << "still covered after a second";
    EXPECT_LE(r.Frame(uncovered)["unscaledTime"].get<double>(), 0.5);
}

TEST(Menus, AfterReadingContinueIsOfferedAndOpensTheChapterWhereTheReaderLeft) {
    support_test::TempDir data;
    ReadToStepThree(data.path());
    ASSERT_TRUE(SavedGame(data.path()));
    EXPECT_EQ(SavedGame(data.path())->sceneName, "FirstScene-Test");
    const auto r = RunFolio(Bundled(data.path(), 50, "10 key down enter\n11 key up enter\n"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(9, kContinue), true);
    EXPECT_EQ(r.Value(9, kMenu + "currentButtonIndex"), 0);
    EXPECT_EQ(r.Frame(15)["scene"], "MainMenu");  // the wait before the load
    EXPECT_EQ(r.Frame(22)["scene"], "MainMenu");  // a second, then the menu's short fade
    EXPECT_EQ(r.Frame(30)["scene"], "FirstScene-Test");
}

TEST(Menus, NewGameOverASaveAsksFirstAndNoKeepsTheSave) {
    support_test::TempDir data;
    ReadToStepThree(data.path());
    const auto before = SavedGame(data.path());
    ASSERT_TRUE(before);
    // Continue is selected; down to New game, enter opens the question, enter again answers its selected No.
    const auto r = RunFolio(Bundled(data.path(), 40,
                                    "10 key down down\n11 key up down\n13 key down enter\n14 key up enter\n"
                                    "20 key down enter\n21 key up enter\n"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(12, kMenu + "currentButtonIndex"), 1);
    EXPECT_EQ(r.Value(15, kPopup), true);
    EXPECT_EQ(r.Value(22, kPopup), false);
    EXPECT_EQ(r.Frame(40)["scene"], "MainMenu");
    EXPECT_EQ(SavedGame(data.path()), before);
}

TEST(Menus, TheInComicMenuStopsTheComicAndContinueResumesIt) {
    support_test::TempDir data;
    // Two steps forward, the menu key while the glide runs, then Continue (selected after one press up).
    const auto r = RunFolio(Bundled(data.path(), 50,
                                    "20 key down right\n21 key up right\n22 key down right\n23 key up right\n"
                                    "24 key down escape\n25 key up escape\n"
                                    "30 key down up\n31 key up up\n35 key down enter\n36 key up enter\n",
                                    "FirstScene-Test"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (long f = 1; f < 24; ++f) EXPECT_EQ(r.Value(f, kPause), false) << "the pause menu shows at frame " << f;
    EXPECT_EQ(r.Frame(24)["timeScale"], 0.0);
    EXPECT_EQ(r.Frame(24)["actionMap"], "UI");
    EXPECT_EQ(r.Value(24, kPause), true);
    const double frozen = r.Value(24, "FolioCore.interpolatedStep").get<double>();
    EXPECT_LT(frozen, r.Value(24, "FolioCore.targetStep").get<double>() - 0.01);
    for (long f = 25; f <= 34; ++f) EXPECT_EQ(r.Value(f, "FolioCore.interpolatedStep").get<double>(), frozen) << f;
    EXPECT_EQ(r.Value(32, "Menu:InGameMenu.currentButtonIndex"), 0);
    EXPECT_EQ(r.Frame(36)["timeScale"], 1.0);
    EXPECT_EQ(r.Frame(36)["actionMap"], "Player");
    EXPECT_EQ(r.Value(36, kPause), false);
    EXPECT_GT(r.Value(40, "FolioCore.interpolatedStep").get<double>(), frozen);
}

TEST(Menus, BackToTheMainMenuAsksAndYesLoadsIt) {
    support_test::TempDir data;
    // The menu opens on "Main menu"; enter asks, left moves to Yes, enter answers.
    auto run = Bundled(data.path(), 60,
                       "20 key down escape\n21 key up escape\n23 key down enter\n24 key up enter\n"
                       "27 key down left\n28 key up left\n30 key down enter\n31 key up enter\n",
                       "FirstScene-Test");
    run.watch.push_back("Fade:FadeIn.alpha");
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(23, kQuestion), true);
    EXPECT_EQ(r.Value(23, "Menu/Question:QuestionPanel.question"), "Go back to Main Menu?");
    EXPECT_EQ(r.Value(23, kPause), false);
    EXPECT_EQ(r.Frame(31)["timeScale"], 1.0);
    // The chapter's fade covers the screen for its two seconds first.
    EXPECT_EQ(r.Frame(50)["scene"], "FirstScene-Test");
    EXPECT_GT(r.Value(50, "Fade:FadeIn.alpha").get<double>(), 0.9);
    EXPECT_EQ(r.Frame(60)["scene"], "MainMenu");
}

TEST(Menus, ExitAsksAndYesQuitsWithTheSaveWritten) {
    support_test::TempDir data;
    const auto r = RunFolio(Bundled(data.path(), 120,
                                    "60 key down right\n61 key up right\n"
                                    "70 key down escape\n71 key up escape\n73 key down down\n74 key up down\n"
                                    "75 key down down\n76 key up down\n77 key down down\n78 key up down\n"
                                    "79 key down down\n80 key up down\n81 key down enter\n82 key up enter\n"
                                    "84 key down left\n85 key up left\n87 key down enter\n88 key up enter\n",
                                    "FirstScene-Test"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Exit is the last of the six rows, four below Main menu.
    EXPECT_EQ(r.Value(82, "Menu/Question:QuestionPanel.question"), "Exit the Comic Book?");
    EXPECT_LT(r.frames.size(), 92u);  // quit right after the answer
    const auto saved = SavedGame(data.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->sceneName, "FirstScene-Test");
    // The chapter advances to step 1 by itself after 5.1 s (fade-in and first beat); the press took it to 2.
    EXPECT_EQ(saved->globalTimelineIndex, 2);
}

}  // namespace

namespace {

TEST(Menus, TheMenuButtonOpensThePauseMenuWithoutSteppingAndThePointerChoosesContinue) {
    support_test::TempDir data;
    // The menu button sits in the top-right corner; Continue is the top button of the centred card.
    const auto r = RunFolio(Bundled(data.path(), 40,
                                    "20 mouse move 1224 664\n22 mouse down left\n23 mouse up left\n"
                                    "26 mouse move 640 500\n30 mouse down left\n31 mouse up left\n",
                                    "FirstScene-Test"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json step = r.Value(21, "FolioCore.targetStep");
    EXPECT_EQ(r.Value(23, kPause), true);
    EXPECT_EQ(r.Frame(23)["timeScale"], 0.0);
    EXPECT_EQ(r.Value(23, "FolioCore.targetStep"), step);
    EXPECT_EQ(r.Value(28, "Menu:InGameMenu.currentButtonIndex"), 0);  // hovering selects
    EXPECT_EQ(r.Value(28, "Menu:InGameMenu.hoovering"), true);
    EXPECT_EQ(r.Value(32, kPause), false);
    EXPECT_EQ(r.Frame(32)["timeScale"], 1.0);
    EXPECT_EQ(r.Value(35, "FolioCore.targetStep"), step);
}

}  // namespace

namespace {

// The samples of a WAV file rendered with --audio-out, and its channel count and rate.
struct Wav {
    std::vector<float> samples;
    int channels = 0, rate = 0;
};
Wav ReadWav(const fs::path& file) {
    SF_INFO info{};
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    if (!f) return {};
    Wav w{std::vector<float>(static_cast<size_t>(info.frames * info.channels)), info.channels, info.samplerate};
    sf_readf_float(f, w.samples.data(), info.frames);
    sf_close(f);
    return w;
}

// The peak of each 0.1 s frame of the difference between two renderings of the same scene: what one run
// sounds that the other does not (the menu's music plays in both).
std::vector<float> FramePeaksOfDifference(const fs::path& file, const fs::path& baseline) {
    const Wav a = ReadWav(file), b = ReadWav(baseline);
    if (a.rate == 0 || a.rate != b.rate || a.channels != b.channels) return {};
    const size_t n = std::min(a.samples.size(), b.samples.size());
    const size_t perFrame = static_cast<size_t>(a.rate / 10 * a.channels);
    std::vector<float> peaks;
    for (size_t i = 0; i + perFrame <= n; i += perFrame) {
        float p = 0;
        for (size_t k = i; k < i + perFrame; ++k) p = std::max(p, std::fabs(a.samples[k] - b.samples[k]));
        peaks.push_back(p);
    }
    return peaks;
}

TEST(Menus, AMoveInTheMainMenuSoundsOneClick) {
    support_test::TempDir data, quiet, out;
    auto run = Bundled(data.path(), 20, "10 key down down\n11 key up down\n");
    run.watch.push_back(kMenu + "uiClicksPlayed");
    run.extraArgs = {"--audio-out", (out / "menu.wav").string()};
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(9, kMenu + "uiClicksPlayed"), 0);
    EXPECT_EQ(r.Value(20, kMenu + "uiClicksPlayed"), 1);
    // The same twenty frames without the move.
    auto still = Bundled(quiet.path(), 20, "");
    still.extraArgs = {"--audio-out", (out / "still.wav").string()};
    ASSERT_EQ(RunFolio(still).exitCode, 0);
    const auto peaks = FramePeaksOfDifference(out / "menu.wav", out / "still.wav");
    ASSERT_GE(peaks.size(), 12u);
    for (size_t f = 0; f < 9; ++f) EXPECT_EQ(peaks[f], 0.0f) << "frame " << f + 1;
    EXPECT_GT(std::max(peaks[9], peaks[10]), 0.01f);
}

}  // namespace
