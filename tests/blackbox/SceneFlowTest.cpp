// The reader's road around the chapter on the bundled comic, driven by scripted input: the intro into the
// chapter, the questions at either end of the chapter and their answers, the closing titles into the credits
// and home, and the thumbnail strip's jumps.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FolioRun.h"

namespace {

namespace fs = std::filesystem;
using folio::test::RunFolio;
using folio::test::RunOptions;
using folio::test::RunResult;
using nlohmann::json;

const std::string kQuestion = "Menu/Question:QuestionPanel.question";
const std::string kAsking = "Menu/Question/Content:activeSelf";
const std::string kFade = "Fade:FadeIn.alpha";
const std::string kStrip = "Folio:FolioThumbnailMenu.isOpen";
constexpr int kSteps = 20;

fs::path Bundled() { return fs::path(FOLIO_SOURCE_DIR) / "content"; }

// The bundled comic with the chapter's neighbours replaced (by the scene names given).
fs::path ChapterBetween(const folio::test::TempDir& dir, const std::string& previous, const std::string& next) {
    const fs::path root = dir / "comic";
    fs::copy(Bundled(), root, fs::copy_options::recursive);
    const fs::path scene = root / "scenes" / "FirstScene-Test.yaml";
    std::string yaml = folio::test::ReadFile(scene);
    for (auto [field, value] : {std::pair{std::string("previousSceneName: \"MainMenu\""), previous},
                                std::pair{std::string("nextSceneName: \"SecondScene\""), next}}) {
        const auto at = yaml.find(field);
        EXPECT_NE(at, std::string::npos) << field;
        if (at != std::string::npos) yaml.replace(at, field.size(), field.substr(0, field.find(':')) + ": \"" + value + "\"");
    }
    folio::test::WriteFile(scene, yaml);
    return root;
}

RunOptions Reading(const fs::path& comic, const std::string& scene, long frames, const std::string& input,
               const fs::path& data) {
    RunOptions run;
    run.comic = comic;
    run.scene = scene;
    run.frames = frames;
    run.dt = 0.1;
    run.screen = "320x180";
    run.dataDir = data;
    run.input = input;
    run.watch = {"FolioCore.targetStep", "FolioCore.interpolatedStep", kQuestion, kAsking, kFade, kStrip};
    return run;
}

// The first frame showing `scene`, or 0.
long FirstFrameOf(const RunResult& r, const std::string& scene) {
    for (const json& f : r.frames)
        if (f["scene"] == scene) return f["frame"].get<long>();
    return 0;
}

// Key presses of `key`, one every `every` frames from `from`, `count` of them.
std::string Presses(const std::string& key, long from, int count, long every = 6) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        const long f = from + i * every;
        s += std::to_string(f) + " key down " + key + "\n" + std::to_string(f + 1) + " key up " + key + "\n";
    }
    return s;
}

std::string Press(const std::string& key, long at) { return Presses(key, at, 1); }

}  // namespace

TEST(SceneFlow, TheIntroRunsOnRealTimeAndLeadsIntoTheFirstChapter) {
    folio::test::TempDir data;
    const auto r = RunFolio(Reading(Bundled(), "IntroScene", 380, "", data.path()));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(1, kFade), 1.0) << "the intro starts covered";
    EXPECT_LT(r.Value(30, kFade).get<double>(), 0.01) << "and is uncovered within its two-second fade";
    // Two seconds of quiet, five paragraphs (28 s), three seconds of pause, the two-second fade out.
    const long chapter = FirstFrameOf(r, "FirstScene-Test");
    ASSERT_GT(chapter, 0) << r.err;
    EXPECT_NEAR(r.Frame(chapter)["unscaledTime"].get<double>(), 35.0, 0.45);
    EXPECT_GT(r.Value(chapter - 2, kFade).get<double>(), 0.9) << "the intro left covered";
    EXPECT_EQ(r.Frame(chapter - 1)["cursorVisible"], false) << "the intro hides the pointer";
}

TEST(SceneFlow, TheLastStepAsksNoKeepsReadingAndYesFadesIntoTheNextScene) {
    folio::test::TempDir dir, data;
    const fs::path comic = ChapterBetween(dir, "MainMenu", "IntroScene");
    // Step 1 comes by itself; 18 presses reach the last step; the question opens on "No".
    std::string input = Presses("right", 20, kSteps - 2);
    input += Press("enter", 150);                          // no
    input += Press("right", 165);                          // back onto the last step: asked again
    input += Press("left", 185) + Press("enter", 190);     // yes
    const auto r = RunFolio(Reading(comic, "FirstScene-Test", 240, input, data.path()));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(145, "FolioCore.targetStep"), kSteps - 1);
    EXPECT_EQ(r.Value(145, kAsking), true);
    EXPECT_EQ(r.Value(145, kQuestion), "Go to Chapter 2?");
    EXPECT_EQ(r.Frame(145)["actionMap"], "UI");
    // No: one step back, reading on.
    EXPECT_EQ(r.Value(155, kAsking), false);
    EXPECT_EQ(r.Value(155, "FolioCore.targetStep"), kSteps - 2);
    EXPECT_EQ(r.Frame(160)["actionMap"], "Player");
    EXPECT_NEAR(r.Value(162, "FolioCore.interpolatedStep").get<double>(), kSteps - 2, 0.05);
    EXPECT_EQ(r.Value(180, kAsking), true) << "the question comes again on the last step";
    // Yes: the chapter fades out for its two seconds, then the next scene opens.
    EXPECT_EQ(r.Value(192, kAsking), false);
    EXPECT_GT(r.Value(205, kFade).get<double>(), 0.5);
    const long next = FirstFrameOf(r, "IntroScene");
    ASSERT_GT(next, 0) << r.err;
    EXPECT_NEAR(next, 191 + 20, 2);
}

TEST(SceneFlow, BackPastTheFirstStepAsksAndTheChapterBeforeReopensOnItsLastStep) {
    folio::test::TempDir dir, data;
    // The chapter stands before itself, so going back reopens it from its end.
    const fs::path comic = ChapterBetween(dir, "FirstScene-Test", "TheEnd");
    std::string input = Press("right", 20) + Press("left", 30) + Press("left", 40);
    input += Press("left", 60) + Press("enter", 65);  // yes
    const auto r = RunFolio(Reading(comic, "FirstScene-Test", 120, input, data.path()));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(55, "FolioCore.targetStep"), 0);
    EXPECT_EQ(r.Value(55, kQuestion), "Go back to Chapter 1?");
    // The yes at frame 66 fades for two seconds; the reopened chapter stands on its last step at once (no
    // first page for the second a forward start waits) and glides back onto the one before.
    long reopened = 0;
    for (long f = 67; f <= 120 && !reopened; ++f)
        if (r.Value(f, "FolioCore.interpolatedStep").get<double>() > kSteps - 1.5) reopened = f;
    ASSERT_GT(reopened, 0) << r.err;
    EXPECT_NEAR(reopened, 66 + 20, 3);
    EXPECT_EQ(r.Value(reopened, "FolioCore.targetStep"), kSteps - 2);
    EXPECT_NEAR(r.Value(reopened, "FolioCore.interpolatedStep").get<double>(), kSteps - 1, 0.1);
    EXPECT_EQ(r.Value(reopened + 20, "FolioCore.targetStep"), kSteps - 2);
    EXPECT_EQ(r.Value(reopened + 20, kAsking), false) << "arriving is no reason to ask";
}

TEST(SceneFlow, TheBundledLastChapterGoesStraightOnToTheEndThenTheCreditsThenHome) {
    folio::test::TempDir data;
    const auto r = RunFolio(Reading(Bundled(), "SecondScene", 400,
                                Presses("right", 20, kSteps - 2) + Press("enter", 320), data.path()));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (long f = 120; f < 150; ++f) EXPECT_EQ(r.Value(f, kAsking), false) << "no question before the end, frame " << f;
    const long end = FirstFrameOf(r, "TheEnd"), credits = FirstFrameOf(r, "Credits"), home = FirstFrameOf(r, "MainMenu");
    ASSERT_GT(end, 0) << r.err;
    ASSERT_GT(credits, end);
    // Titles: 1 s, 2.5 s stay, 1 s to the hand-over, 2 s fade, 4.5 s, then the 2-second fade to the credits.
    EXPECT_NEAR(credits - end, 10 * (1 + 2.5 + 1 + 4.5 + 2), 3);
    ASSERT_GT(home, credits) << "enter on the credits goes home";
    EXPECT_NEAR(home - 321, 21, 2) << "after the fade and a tenth";
}

TEST(SceneFlow, AClickOnAThumbnailJumpsToItsStepWithoutAlsoSteppingTheComic) {
    folio::test::TempDir dir, data;
    const fs::path comic = ChapterBetween(dir, "", "");
    // 1280 x 720: the toggle at (40, 50); thumbnails 142.2 wide from x = 90 in steps of 152.2, y 10..90.
    auto click = [](long f, int x, int y) {
        return std::to_string(f) + " mouse move " + std::to_string(x) + " " + std::to_string(y) + "\n" +
               std::to_string(f + 1) + " mouse down left\n" + std::to_string(f + 2) + " mouse up left\n";
    };
    const int thumbnail7 = static_cast<int>(90 + 7 * 152.2 + 71);
    std::string input = click(30, 40, 50);       // open the strip
    input += click(45, thumbnail7, 50);           // jump to step 7
    input += click(60, 640, 400);                 // on the comic: only closes the strip
    input += click(75, 640, 400);                 // and now it steps
    auto run = Reading(comic, "FirstScene-Test", 90, input, data.path());
    run.screen = "1280x720";
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(30, "FolioCore.targetStep"), 1);
    EXPECT_EQ(r.Value(34, kStrip), true);
    EXPECT_EQ(r.Value(34, "FolioCore.targetStep"), 1) << "the toggle does not step";
    EXPECT_EQ(r.Value(46, "FolioCore.targetStep"), 1) << "the press on a thumbnail is no page turn";
    EXPECT_EQ(r.Value(50, "FolioCore.targetStep"), 7) << "the jump, and nothing more";
    EXPECT_EQ(r.Value(50, kStrip), true);
    EXPECT_GT(r.Value(58, "FolioCore.interpolatedStep").get<double>(), 6.5) << "eased there";
    EXPECT_EQ(r.Value(65, kStrip), false);
    EXPECT_EQ(r.Value(65, "FolioCore.targetStep"), 7);
    EXPECT_EQ(r.Value(80, "FolioCore.targetStep"), 8);
}

TEST(SceneFlow, OnAPhoneATapOnAThumbnailJumpsAndATapBesideTheOpenStripOnlyClosesIt) {
    folio::test::TempDir dir, data;
    const fs::path comic = ChapterBetween(dir, "", "");
    auto tap = [](long f, int x, int y) {
        return std::to_string(f) + " touch begin 0 " + std::to_string(x) + " " + std::to_string(y) + "\n" +
               std::to_string(f + 2) + " touch end 0 " + std::to_string(x) + " " + std::to_string(y) + "\n";
    };
    const int thumbnail3 = static_cast<int>(90 + 3 * 152.2 + 71);
    std::string input = tap(30, 40, 50) + tap(45, thumbnail3, 50) + tap(60, 900, 300) + tap(75, 900, 300);
    auto run = Reading(comic, "FirstScene-Test", 90, input, data.path());
    run.screen = "1280x720";
    run.device = "handheld";
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(36, kStrip), true);
    EXPECT_EQ(r.Value(36, "FolioCore.targetStep"), 1) << "the toggle does not step";
    EXPECT_EQ(r.Value(46, "FolioCore.targetStep"), 1) << "the touch on a thumbnail is no page turn";
    EXPECT_EQ(r.Value(50, "FolioCore.targetStep"), 3);
    EXPECT_EQ(r.Value(66, kStrip), false);
    EXPECT_EQ(r.Value(66, "FolioCore.targetStep"), 3);
    EXPECT_EQ(r.Value(80, "FolioCore.targetStep"), 4) << "the strip closed, a tap on the right half steps";
}
