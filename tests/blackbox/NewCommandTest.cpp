// `folio new DIR`: the starter comic it writes validates cleanly and reads from the main menu through the
// intro, its chapter, the end titles and the credits back home, in both its languages; a folder that holds
// anything is refused and left as it was.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <set>
#include <sstream>

#include "FolioRun.h"

namespace {

using support_test::RunFolio;
using support_test::RunFolioArgs;
using support_test::RunOptions;
using support_test::RunResult;
using support_test::TempDir;
using nlohmann::json;
namespace fs = std::filesystem;

const std::string kCaption = "Panel:Caption.comp";
const std::string kContinue = "Canvas/Buttons/Continue:activeSelf";

std::string Press(const std::string& key, long at) {
    return std::to_string(at) + " key down " + key + "\n" + std::to_string(at + 1) + " key up " + key + "\n";
}

// Writes the starter into DIR/comic and fails the test when that does not work.
fs::path NewComic(const TempDir& dir) {
    const fs::path comic = dir / "comic";
    const auto r = RunFolioArgs({"new", comic.string()});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("wrote a starter comic"), std::string::npos) << r.out;
    return comic;
}

// Every file under `root`, as relative path -> bytes.
std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[fs::relative(e.path(), root).generic_string()] = support_test::ReadFile(e.path());
    return files;
}

// The keys of a flat locale file (`key: "text"` lines; # starts a comment).
std::set<std::string> LocaleKeys(const fs::path& file) {
    std::set<std::string> keys;
    std::istringstream in(support_test::ReadFile(file));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t colon = line.find(": ");
        if (colon != std::string::npos) keys.insert(line.substr(0, colon));
    }
    return keys;
}

// Scene changes in order.
std::vector<std::string> Road(const RunResult& r) {
    std::vector<std::string> road;
    for (const json& f : r.frames)
        if (road.empty() || road.back() != f["scene"]) road.push_back(f["scene"]);
    return road;
}

// The steps the chapter stood on, in order.
std::vector<int> ChapterSteps(const RunResult& r) {
    std::vector<int> steps;
    for (const json& f : r.frames) {
        const json& step = f["values"]["FolioCore.targetStep"];
        if (f["scene"] == "FirstScene-Test" && step.is_number() && (steps.empty() || steps.back() != step.get<int>()))
            steps.push_back(step.get<int>());
    }
    return steps;
}

// At 0.1 s a frame: the menu has faded in by frame 15 and opens on New game; the intro opens about a
// second later and runs nine seconds; the chapter (from about frame 122) waits on step 0, so two presses
// take it to its last step, which holds three seconds before the end titles (about eight seconds) hand
// over to the credits, where enter goes home.
constexpr long kNewGame = 15, kStep1 = 140, kStep2 = 160, kHome = 310, kFrames = 340;

RunOptions ReadThrough(const fs::path& comic, const fs::path& data, const std::string& language) {
    RunOptions run;
    run.comic = comic;
    run.frames = kFrames;
    run.dt = 0.1;
    run.dataDir = data;
    run.input = Press("enter", kNewGame) + Press("right", kStep1) + Press("right", kStep2) + Press("enter", kHome);
    run.watch = {"FolioCore.targetStep", kCaption, kContinue, "Canvas/Buttons/NewGame/Label:Text.text", "Audio.voices"};
    if (!language.empty()) run.extraArgs = {"--lang", language};
    return run;
}

// The caption's working text at a frame ("" when it has none).
std::string CaptionText(const RunResult& r, long frame) {
    const json v = r.Value(frame, kCaption);
    return v.is_object() && v["text"].is_string() ? v["text"].get<std::string>() : "";
}

// Whether a voice of `clip` plays at a frame, at a level one hears (a quarter: the default master and
// effects volumes, a half each).
bool Heard(const RunResult& r, long frame, const std::string& clip) {
    const json voices = r.Value(frame, "Audio.voices");
    if (!voices.is_array()) return false;
    return std::any_of(voices.begin(), voices.end(), [&](const json& v) {
        return v["clip"] == clip && v["playing"] == true && v["gain"].get<double>() > 0.2;
    });
}

}  // namespace

TEST(NewCommandTest, WritesTheStarterFolderByteForByteAndItValidatesWithoutAWarning) {
    TempDir dir;
    const fs::path comic = NewComic(dir);
    // What the program carries is the folder in the source tree, pictures and sounds included.
    const auto written = Tree(comic), source = Tree(fs::path(FOLIO_SOURCE_DIR) / "src/main/starter");
    EXPECT_EQ(written.size(), source.size());
    for (const auto& [path, bytes] : source) {
        ASSERT_TRUE(written.count(path)) << path << " was not written";
        EXPECT_TRUE(written.at(path) == bytes) << path << " differs from the source tree's";
    }
    for (const char* needed : {"comic.yaml", "scenes/MainMenu.yaml", "scenes/IntroScene.yaml",
                               "scenes/FirstScene-Test.yaml", "scenes/TheEnd.yaml", "scenes/Credits.yaml",
                               "templates/balloon.yaml", "locale/English.yaml", "locale/French.yaml",
                               "audio/chime.wav", "README.md"})
        EXPECT_TRUE(written.count(needed)) << needed;

    const auto v = RunFolioArgs({"validate", comic.string()});
    EXPECT_EQ(v.exitCode, 0) << v.out << v.err;
    EXPECT_EQ(v.out, "ok\n");
    EXPECT_EQ(v.err.find("warning:"), std::string::npos) << v.err;
    EXPECT_EQ(v.err.find("error"), std::string::npos) << v.err;
}

TEST(NewCommandTest, EveryTextKeyIsInBothLanguages) {
    TempDir dir;
    const fs::path comic = NewComic(dir);
    const auto english = LocaleKeys(comic / "locale/English.yaml"), french = LocaleKeys(comic / "locale/French.yaml");
    EXPECT_GT(english.size(), 20u);
    EXPECT_EQ(english, french);
}

TEST(NewCommandTest, TheStarterReadsFromTheMainMenuThroughItsChapterTitlesAndCreditsBackHome) {
    TempDir dir, data;
    const fs::path comic = NewComic(dir);
    const auto r = RunFolio(ReadThrough(comic, data.path(), "English"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.frames.size(), static_cast<size_t>(kFrames));
    EXPECT_EQ(Road(r), (std::vector<std::string>{"MainMenu", "IntroScene", "FirstScene-Test", "TheEnd", "Credits",
                                                 "MainMenu"}));
    EXPECT_EQ(ChapterSteps(r), (std::vector<int>{0, 1, 2}));
    // Nothing in the log says the comic lacks a part or a text.
    EXPECT_EQ(r.err.find("warning:"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("ALERT"), std::string::npos) << r.err;

    EXPECT_EQ(r.Value(5, "Canvas/Buttons/NewGame/Label:Text.text"), "New game");
    // The narration box at steps 0 and 1, the balloon's step after; the chime rings with the moon.
    EXPECT_EQ(CaptionText(r, kStep1 - 2), "Night came down over the hill.");
    EXPECT_EQ(CaptionText(r, kStep2 - 2), "Then the moon came up.");
    EXPECT_FALSE(Heard(r, kStep1 - 2, "chime"));
    EXPECT_TRUE(Heard(r, kStep1 + 2, "chime"));
    // The finished comic leaves nothing to continue.
    EXPECT_EQ(r.Value(kFrames, kContinue), false);
}

TEST(NewCommandTest, TheStarterReadsInFrench) {
    TempDir dir, data;
    const fs::path comic = NewComic(dir);
    const auto r = RunFolio(ReadThrough(comic, data.path(), "French"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Road(r).back(), "MainMenu");
    EXPECT_EQ(r.Value(5, "Canvas/Buttons/NewGame/Label:Text.text"), "Nouvelle partie");
    EXPECT_EQ(CaptionText(r, kStep1 - 2), "La nuit tomba sur la colline.");
}

struct RefusalCase {
    const char* name;
    // Makes what is at DIR before `folio new DIR` runs; returns DIR.
    fs::path (*prepare)(const fs::path& temp);
    int exitCode;
    const char* message;
};

TEST(NewCommandTest, RefusesAFolderThatHoldsAnythingAndSaysWhyWhenItCannotWrite) {
    const std::vector<RefusalCase> cases = {
        {"a folder with a file in it",
         [](const fs::path& t) {
             support_test::WriteFile(t / "mine/notes.txt", "my own words\n");
             return t / "mine";
         },
         2, "is not empty"},
        {"a folder with an empty folder in it",
         [](const fs::path& t) {
             fs::create_directories(t / "mine/art");
             return t / "mine";
         },
         2, "is not empty"},
        {"a file",
         [](const fs::path& t) {
             support_test::WriteFile(t / "mine", "my own words\n");
             return t / "mine";
         },
         2, "is not a folder"},
        {"a folder under a file",
         [](const fs::path& t) {
             support_test::WriteFile(t / "mine", "my own words\n");
             return t / "mine/comic";
         },
         1, "cannot write the comic into"},
    };
    for (const RefusalCase& c : cases) {
        TempDir temp;
        const fs::path target = c.prepare(temp.path());
        const auto before = Tree(temp.path());
        const auto r = RunFolioArgs({"new", target.string()});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(target.string()), std::string::npos) << c.name << ": names the folder: " << r.err;
        EXPECT_EQ(Tree(temp.path()), before) << c.name << ": nothing is touched";
        EXPECT_FALSE(fs::exists(target / "comic.yaml")) << c.name;
    }
}

TEST(NewCommandTest, WritesIntoAnEmptyFolderAndMakesMissingParents) {
    TempDir temp;
    fs::create_directories(temp / "empty");
    for (const fs::path& target : {temp / "empty", temp / "new/deeper/comic"}) {
        const auto r = RunFolioArgs({"new", target.string()});
        EXPECT_EQ(r.exitCode, 0) << target << ": " << r.err;
        EXPECT_TRUE(fs::is_regular_file(target / "scenes/FirstScene-Test.yaml")) << target;
    }
    const auto usage = RunFolioArgs({"new"});
    EXPECT_EQ(usage.exitCode, 2);
}

// A disk with room for 16 KiB of each file: the chime (48 KiB) is cut short, after the README and the
// pictures are written. SIGXFSZ is ignored, so the command sees a failed write as on a full disk.
TEST(NewCommandTest, AWriteThatFailsTakesBackWhatWasWrittenAndNamesTheFile) {
    TempDir temp;
    fs::create_directories(temp / "empty");
    for (const fs::path& target : {temp / "made/comic", temp / "empty"}) {
        struct rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        const auto handler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limited = old;
        limited.rlim_cur = 16 * 1024;
        setrlimit(RLIMIT_FSIZE, &limited);
        const auto r = RunFolioArgs({"new", target.string()});
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, handler);

        EXPECT_EQ(r.exitCode, 1) << target << ": " << r.err;
        EXPECT_NE(r.err.find((target / "audio/chime.wav").string() + ": "), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(temp / "made")) << "the folders it made are gone again";
    EXPECT_TRUE(fs::is_directory(temp / "empty"));
    EXPECT_TRUE(fs::is_empty(temp / "empty")) << "the empty folder it was given is empty again";
}
