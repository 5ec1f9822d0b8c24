// Save files across runs: corrupt files, the watched records, the end of the comic.
#include <gtest/gtest.h>

#include "FolioRun.h"
#include "app/save/SaveSystem.h"

namespace {

using support_test::Fixture;
using support_test::ReadFile;
using support_test::RunFolio;
using support_test::RunOptions;

// Puts save files into a temporary data directory, runs the command on it and decodes what the run
// leaves behind. The directory is the only link between a test and its run, so files must be
// written before RunFolio and read after it returns. The last test starts two runs on one
// directory, the second opening on the save that the first left.
TEST(SaveFiles, CorruptFilesStartFreshAndAreReplacedOnExit) {
    support_test::TempDir data;
    support_test::WriteFile(data / "Saves/SaveGame.brume", "!");
    // The settings file gets an encoded game record without its first three characters, so it is
    // neither whole nor of the right kind.
    support_test::WriteFile(data / "Saves/gameSettings.brume", SaveSystem::Encode(SaveData::Fresh()).substr(3));
    RunOptions run;
    run.comic = Fixture("steps");
    run.frames = 3;
    run.dataDir = data.path();
    run.watch = {"SaveSystem.saveGame", "SaveSystem.saveSettings", "FolioCore.targetStep"};
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto game = r.Value(1, "SaveSystem.saveGame");
    // Stops here with the value in the message, since looking up a key in a JSON value that is not
    // an object throws.
    ASSERT_TRUE(game.is_object()) << game.dump();
    // A fresh record, already moved on to the chapter: its start settled in the first frame and was saved.
    EXPECT_EQ(game["sceneName"], "Chapter");
    // The saved index is 1 although targetStep is still 0 at frame 3, so the two numbers are not
    // interchangeable.
    EXPECT_EQ(game["globalTimelineIndex"], 1);
    for (const char* flag : {"the_good_old_days", "the_fall", "marrowkin"}) EXPECT_EQ(game[flag], false) << flag;
    EXPECT_EQ(r.Value(1, "SaveSystem.saveSettings")["MasterVolume"], 0.5);
    EXPECT_EQ(r.Value(3, "FolioCore.targetStep"), 0);
    EXPECT_EQ(SaveSystem::DecodeSettings(ReadFile(data / "Saves/gameSettings.brume")), SaveSettings::Defaults());
    // Read from disk after the run, while the checks above look at the watched values during it.
    EXPECT_EQ(SaveSystem::Decode(ReadFile(data / "Saves/SaveGame.brume")), SaveData::Fresh().At("Chapter", 1));
}

TEST(SaveFiles, LeavingTheEndLeavesAFreshGame) {
    support_test::TempDir data;
    // A late position and a set flag make the start differ from a fresh game in both respects, so
    // an untouched file cannot pass.
    SaveData flagged = SaveData::Fresh().At("Chapter", 9);
    flagged.the_fall = true;
    support_test::WriteFile(data / "Saves/SaveGame.brume", SaveSystem::Encode(flagged));
    RunOptions run;
    run.comic = Fixture("steps");
    run.scene = "TheEnd";
    run.frames = 2;
    run.dataDir = data.path();
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The expected record is built from the one written above, which ties the result to the flag
    // set there.
    EXPECT_EQ(SaveSystem::Decode(ReadFile(data / "Saves/SaveGame.brume")), SaveData::FreshKeepingFlags(flagged));
}

TEST(SaveFiles, TheBundledComicsClosingTitlesLeaveAFreshGameAndTheMainMenuOffersNoContinue) {
    support_test::TempDir data;
    // As chapter 2 leaves it: on its last step.
    support_test::WriteFile(data / "Saves/SaveGame.brume", SaveSystem::Encode(SaveData::Fresh().At("SecondScene", 19)));
    const std::filesystem::path bundled = std::filesystem::path(FOLIO_SOURCE_DIR) / "content";
    RunOptions titles;
    titles.comic = bundled;
    titles.scene = "TheEnd";
    titles.frames = 150;  // the titles run 13 s, then the credits open
    titles.dataDir = data.path();
    const auto r = RunFolio(titles);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.frames.back()["scene"], "Credits");
    // No flag was set in the starting save, so the plain fresh record is expected here.
    EXPECT_EQ(SaveSystem::Decode(ReadFile(data / "Saves/SaveGame.brume")), SaveData::Fresh());
    RunOptions menu;
    menu.comic = bundled;
    menu.frames = 30;
    // The same directory as the titles run: the menu has to judge the save that run left.
    menu.dataDir = data.path();
    menu.watch = {"Canvas/Buttons/Continue:activeSelf"};
    const auto home = RunFolio(menu);
    ASSERT_EQ(home.exitCode, 0) << home.err;
    // Asked at frame 30, the last of the run, when the menu has had time to set up its buttons.
    EXPECT_EQ(home.Value(30, "Canvas/Buttons/Continue:activeSelf"), false);
}

}  // namespace
