// The reader's road around the chapter on the bundled comic, driven by scripted input: the intro into the
// chapter, the questions at either end of the chapter and their answers, the closing titles into the credits
// and home, and the thumbnail strip's jumps.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FolioRun.h"
#include "platform/render/Texture.h"

namespace {

namespace fs = std::filesystem;
using support_test::RunFolio;
using support_test::RunOptions;
using support_test::RunResult;
using nlohmann::json;

const std::string kQuestion = "Menu/Question:QuestionPanel.question";
const std::string kAsking = "Menu/Question/Content:activeSelf";
const std::string kFade = "Fade:FadeIn.alpha";
const std::string kStrip = "Folio:FolioThumbnailMenu.isOpen";
const std::string kSelected = "Menu/Question:QuestionPanel.currentButtonIndex";
constexpr int kSteps = 20;
// Chapter 1 moves on to step 1 by itself at frame 52 (its two-second fade, then three seconds of its first
// beat), chapter 2 at frame 57; the reader's presses begin after that.
constexpr long kReading = 60;

fs::path Bundled() { return fs::path(FOLIO_SOURCE_DIR) / "content"; }

// The bundled comic with the chapter's neighbours replaced (by the scene names given).
fs::path ChapterBetween(const support_test::TempDir& dir, const std::string& previous, const std::string& next) {
    const fs::path root = dir / "comic";
    fs::copy(Bundled(), root, fs::copy_options::recursive);
    const fs::path scene = root / "scenes" / "FirstScene-Test.yaml";
    std::string yaml = support_test::ReadFile(scene);
    for (auto [field, value] : {std::pair{std::string("previousSceneName: \"MainMenu\""), previous},
                                std::pair{std::string("nextSceneName: \"SecondScene\""), next}}) {
        const auto at = yaml.find(field);
        EXPECT_NE(at, std::string::npos) << field;
        if (at != std::string::npos) yaml.replace(at, field.size(), field.substr(0, field.find(':')) + ": \"" + value + "\"");
    }
    support_test::WriteFile(scene, yaml);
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
    run.watch = {"FolioCore.targetStep", "FolioCore.interpolatedStep", kQuestion, kAsking, kFade, kStrip, kSelected};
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
    support_test::TempDir data;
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
    support_test::TempDir dir, data;
    const fs::path comic = ChapterBetween(dir, "MainMenu", "IntroScene");
    // Step 1 comes by itself; 18 presses reach the last step; the question opens on "Yes".
    std::string input = Presses("right", kReading, kSteps - 2);
    input += Press("right", 188) + Press("enter", 190);  // no
    input += Press("right", 205);                          // back onto the last step: asked again
    input += Press("enter", 230);                          // yes
    const auto r = RunFolio(Reading(comic, "FirstScene-Test", 280, input, data.path()));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(185, "FolioCore.targetStep"), kSteps - 1);
    EXPECT_EQ(r.Value(185, kAsking), true);
    EXPECT_EQ(r.Value(185, kQuestion), "Go to Chapter 2?");
    EXPECT_EQ(r.Frame(185)["actionMap"], "UI");
    // No: one step back, reading on.
    EXPECT_EQ(r.Value(195, kAsking), false);
    EXPECT_EQ(r.Value(195, "FolioCore.targetStep"), kSteps - 2);
    EXPECT_EQ(r.Frame(200)["actionMap"], "Player");
    EXPECT_NEAR(r.Value(202, "FolioCore.interpolatedStep").get<double>(), kSteps - 2, 0.05);
    EXPECT_EQ(r.Value(220, kAsking), true) << "the question comes again on the last step";
    // Yes: the chapter fades out for its two seconds, then the next scene opens.
    EXPECT_EQ(r.Value(232, kAsking), false);
    EXPECT_GT(r.Value(245, kFade).get<double>(), 0.5);
    const long next = FirstFrameOf(r, "IntroScene");
    ASSERT_GT(next, 0) << r.err;
    EXPECT_NEAR(next, 231 + 20, 2);
}

TEST(SceneFlow, TheAdvanceKeyLeadsOnToTheNextChapterAndAPressHeldIntoTheQuestionDoesNotAnswerIt) {
    support_test::TempDir data;
    // Space all the way: 17 presses, then the 18th, onto the last step, held until well after the question.
    std::string input = Presses("space", kReading, kSteps - 3);
    const long held = kReading + (kSteps - 3) * 6;
    input += std::to_string(held) + " key down space\n" + std::to_string(held + 28) + " key up space\n";
    input += Press("space", held + 35);
    const auto r = RunFolio(Reading(Bundled(), "FirstScene-Test", held + 70, input, data.path()));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(held + 20, kQuestion), "Go to Chapter 2?");
    EXPECT_EQ(r.Value(held + 20, kAsking), true);
    EXPECT_EQ(r.Value(held + 20, kSelected), 0) << "the question opens on Yes";
    EXPECT_EQ(r.Value(held + 32, kAsking), true) << "the held press is not an answer";
    EXPECT_EQ(r.Value(held + 32, "FolioCore.targetStep"), kSteps - 1);
    const long next = FirstFrameOf(r, "SecondScene");
    ASSERT_GT(next, 0) << "the next press leads on";
    EXPECT_NEAR(next, held + 35 + 20, 2);
    for (long f = held; f < next; ++f) ASSERT_EQ(r.Value(f, "FolioCore.targetStep"), kSteps - 1) << "frame " << f;
}

TEST(SceneFlow, TheMenuButtonClosesThePauseMenuOverItsDim) {
    support_test::TempDir data;
    // Escape opens the pause menu; the round button top right (1224, 664 at 1280 x 720) closes it again.
    const std::string input = Press("escape", kReading) + "70 mouse move 1224 664\n72 mouse down left\n73 mouse up left\n";
    auto run = Reading(Bundled(), "FirstScene-Test", 80, input, data.path());
    run.screen = "1280x720";
    run.watch.push_back("Menu/Panel:activeSelf");
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Frame(68)["timeScale"], 0.0);
    EXPECT_EQ(r.Value(68, "Menu/Panel:activeSelf"), true);
    EXPECT_EQ(r.Frame(75)["timeScale"], 1.0) << "the comic runs again";
    EXPECT_EQ(r.Value(75, "Menu/Panel:activeSelf"), false);
    EXPECT_EQ(r.Frame(75)["actionMap"], "Player");
    EXPECT_EQ(r.Value(78, "FolioCore.targetStep"), 1) << "the click is no page turn";
}

// The first beat of each chapter, seen in full light for its reading time once the fade-in has lifted.
struct FirstBeatCase {
    const char* scene;
    double readSeconds;
};

class FirstBeatTest : public ::testing::TestWithParam<FirstBeatCase> {};

TEST_P(FirstBeatTest, EachChapterShowsItsFirstBeatInFullLightLongEnoughToReadBeforeMovingOn) {
    const FirstBeatCase& c = GetParam();
    support_test::TempDir data;
    const auto r = RunFolio(Reading(Bundled(), c.scene, 90, "", data.path()));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    long lit = 0, moved = 0;
    for (const json& f : r.frames) {
        const long n = f["frame"].get<long>();
        if (!lit && f["values"][kFade].get<double>() < 0.001) lit = n;
        if (!moved && f["values"]["FolioCore.targetStep"] == 1) moved = n;
    }
    ASSERT_GT(lit, 0);
    ASSERT_GT(moved, 0) << "the chapter moves on by itself";
    EXPECT_EQ(r.Value(lit, "FolioCore.targetStep"), 0) << "the first beat is still there when the fade has lifted";
    EXPECT_GE((moved - lit) * 0.1, c.readSeconds - 0.15) << "lit at frame " << lit << ", moved on at " << moved;
    EXPECT_EQ(r.Value(moved + 20, kAsking), false);
}

INSTANTIATE_TEST_SUITE_P(Bundled, FirstBeatTest,
                         ::testing::Values(FirstBeatCase{"FirstScene-Test", 3.0}, FirstBeatCase{"SecondScene", 3.5}),
                         [](const auto& info) {
                             std::string name = info.param.scene;
                             std::erase(name, '-');
                             return name;
                         });

TEST(SceneFlow, TheComicsLastBeatStaysInFullLightBeforeTheFadeToTheTitles) {
    support_test::TempDir data;
    const auto r = RunFolio(Reading(Bundled(), "SecondScene", 260, Presses("right", kReading + 5, kSteps - 2), data.path()));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    long arrived = 0, fading = 0;
    for (const json& f : r.frames) {
        if (f["scene"] != "SecondScene") break;
        const long n = f["frame"].get<long>();
        const json glide = f["values"]["FolioCore.interpolatedStep"];
        if (!arrived && glide.is_number() && glide.get<double>() > kSteps - 1.01) arrived = n;
        if (arrived && !fading && f["values"][kFade].get<double>() > 0.001) fading = n;
    }
    ASSERT_GT(arrived, 0);
    ASSERT_GT(fading, arrived);
    EXPECT_GE((fading - arrived) * 0.1, 3.9) << "arrived at frame " << arrived << ", faded from " << fading;
    EXPECT_GT(FirstFrameOf(r, "TheEnd"), fading);
}

TEST(SceneFlow, BackPastTheFirstStepAsksAndTheChapterBeforeReopensOnItsLastStep) {
    support_test::TempDir dir, data;
    // The chapter stands before itself, so going back reopens it from its end.
    const fs::path comic = ChapterBetween(dir, "FirstScene-Test", "TheEnd");
    std::string input = Press("right", kReading) + Press("left", kReading + 10) + Press("left", kReading + 20);
    input += Press("left", kReading + 40) + Press("enter", kReading + 45);  // yes
    const auto r = RunFolio(Reading(comic, "FirstScene-Test", kReading + 100, input, data.path()));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(kReading + 35, "FolioCore.targetStep"), 0);
    EXPECT_EQ(r.Value(kReading + 35, kQuestion), "Go back to Chapter 1?");
    EXPECT_EQ(r.Value(kReading + 35, kSelected), 1) << "going back opens on No";
    // The yes fades for two seconds; the reopened chapter stands on its last step at once (no first page for
    // the seconds a forward start waits) and glides back onto the one before.
    const long yes = kReading + 46;
    long reopened = 0;
    for (long f = yes + 1; f <= kReading + 100 && !reopened; ++f)
        if (r.Value(f, "FolioCore.interpolatedStep").get<double>() > kSteps - 1.5) reopened = f;
    ASSERT_GT(reopened, 0) << r.err;
    EXPECT_NEAR(reopened, yes + 20, 3);
    EXPECT_EQ(r.Value(reopened, "FolioCore.targetStep"), kSteps - 2);
    EXPECT_NEAR(r.Value(reopened, "FolioCore.interpolatedStep").get<double>(), kSteps - 1, 0.1);
    EXPECT_EQ(r.Value(reopened + 20, "FolioCore.targetStep"), kSteps - 2);
    EXPECT_EQ(r.Value(reopened + 20, kAsking), false) << "arriving is no reason to ask";
}

TEST(SceneFlow, TheBundledLastChapterGoesStraightOnToTheEndThenTheCreditsThenHome) {
    support_test::TempDir data;
    const auto r = RunFolio(Reading(Bundled(), "SecondScene", 460,
                                Presses("right", kReading + 5, kSteps - 2) + Press("enter", 400), data.path()));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (long f = 165; f < 230; ++f) EXPECT_EQ(r.Value(f, kAsking), false) << "no question before the end, frame " << f;
    const long end = FirstFrameOf(r, "TheEnd"), credits = FirstFrameOf(r, "Credits"), home = FirstFrameOf(r, "MainMenu");
    ASSERT_GT(end, 0) << r.err;
    ASSERT_GT(credits, end);
    // Titles: 1 s, 2.5 s stay, 1 s to the hand-over, 2 s fade, 4.5 s, then the 2-second fade to the credits.
    EXPECT_NEAR(credits - end, 10 * (1 + 2.5 + 1 + 4.5 + 2), 3);
    ASSERT_GT(home, credits) << "enter on the credits goes home";
    EXPECT_NEAR(home - 401, 21, 2) << "after the fade and a tenth";
}

TEST(SceneFlow, AClickOnAThumbnailJumpsToItsStepWithoutAlsoSteppingTheComic) {
    support_test::TempDir dir, data;
    const fs::path comic = ChapterBetween(dir, "", "");
    // 1280 x 720: the toggle at (40, 50); thumbnails 142.2 wide from x = 90 in steps of 152.2, y 10..90.
    auto click = [](long f, int x, int y) {
        return std::to_string(f) + " mouse move " + std::to_string(x) + " " + std::to_string(y) + "\n" +
               std::to_string(f + 1) + " mouse down left\n" + std::to_string(f + 2) + " mouse up left\n";
    };
    const int thumbnail7 = static_cast<int>(90 + 7 * 152.2 + 71);
    std::string input = click(70, 40, 50);       // open the strip
    input += click(85, thumbnail7, 50);           // jump to step 7
    input += click(100, 640, 400);                 // on the comic: only closes the strip
    input += click(115, 640, 400);                 // and now it steps
    auto run = Reading(comic, "FirstScene-Test", 130, input, data.path());
    run.screen = "1280x720";
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(70, "FolioCore.targetStep"), 1);
    EXPECT_EQ(r.Value(74, kStrip), true);
    EXPECT_EQ(r.Value(74, "FolioCore.targetStep"), 1) << "the toggle does not step";
    EXPECT_EQ(r.Value(86, "FolioCore.targetStep"), 1) << "the press on a thumbnail is no page turn";
    EXPECT_EQ(r.Value(90, "FolioCore.targetStep"), 7) << "the jump, and nothing more";
    EXPECT_EQ(r.Value(90, kStrip), true);
    EXPECT_GT(r.Value(98, "FolioCore.interpolatedStep").get<double>(), 6.5) << "eased there";
    EXPECT_EQ(r.Value(105, kStrip), false);
    EXPECT_EQ(r.Value(105, "FolioCore.targetStep"), 7);
    EXPECT_EQ(r.Value(120, "FolioCore.targetStep"), 8);
}

TEST(SceneFlow, OnAPhoneATapOnAThumbnailJumpsAndATapBesideTheOpenStripOnlyClosesIt) {
    support_test::TempDir dir, data;
    const fs::path comic = ChapterBetween(dir, "", "");
    auto tap = [](long f, int x, int y) {
        return std::to_string(f) + " touch begin 0 " + std::to_string(x) + " " + std::to_string(y) + "\n" +
               std::to_string(f + 2) + " touch end 0 " + std::to_string(x) + " " + std::to_string(y) + "\n";
    };
    const int thumbnail3 = static_cast<int>(90 + 3 * 152.2 + 71);
    std::string input = tap(70, 40, 50) + tap(85, thumbnail3, 50) + tap(100, 900, 300) + tap(115, 900, 300);
    auto run = Reading(comic, "FirstScene-Test", 130, input, data.path());
    run.screen = "1280x720";
    run.device = "handheld";
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(76, kStrip), true);
    EXPECT_EQ(r.Value(76, "FolioCore.targetStep"), 1) << "the toggle does not step";
    EXPECT_EQ(r.Value(86, "FolioCore.targetStep"), 1) << "the touch on a thumbnail is no page turn";
    EXPECT_EQ(r.Value(90, "FolioCore.targetStep"), 3);
    EXPECT_EQ(r.Value(106, kStrip), false);
    EXPECT_EQ(r.Value(106, "FolioCore.targetStep"), 3);
    EXPECT_EQ(r.Value(120, "FolioCore.targetStep"), 4) << "the strip closed, a tap on the right half steps";
}

namespace {

// Gold frame pixels along the row through the centre of the credits' buttons, left and right of the middle.
std::pair<int, int> GoldEitherSide(const platform::Texture& shot, int row) {
    int left = 0, right = 0;
    for (int x = 0; x < shot.width(); ++x) {
        const platform::Color c = shot.GetPixel(x, row);
        const bool gold = std::abs(c.r - 0.957f) < 0.06f && std::abs(c.g - 0.725f) < 0.06f && std::abs(c.b - 0.259f) < 0.08f;
        (x < shot.width() / 2 ? left : right) += gold;
    }
    return {left, right};
}

}  // namespace

TEST(SceneFlow, TheCreditsFrameTheSelectedButtonAndTheKeysMoveTheFrameAndPressIt) {
    support_test::TempDir data, shots;
    // Right moves to "Visit the studio" and enter opens its page; left and enter go home.
    const std::string input = Press("right", 30) + Press("enter", 36) + Press("left", 50) + Press("enter", 56);
    auto run = Reading(Bundled(), "Credits", 90, input, data.path());
    run.screen = "1280x720";
    run.watch = {"Input:CreditsMenu.currentButtonIndex", "Canvas/Selection:activeSelf"};
    run.screenshots = {"28:" + (shots / "back.png").string(), "45:" + (shots / "studio.png").string()};
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(28, "Input:CreditsMenu.currentButtonIndex"), 0) << "the way home is selected first";
    EXPECT_EQ(r.Value(28, "Canvas/Selection:activeSelf"), true);
    EXPECT_EQ(r.Value(45, "Input:CreditsMenu.currentButtonIndex"), 1);
    // The frame is seen around the selected button: the buttons' centres are 60 pixels above the bottom.
    const auto back = platform::Texture::Load(shots / "back.png"), studio = platform::Texture::Load(shots / "studio.png");
    ASSERT_TRUE(back && studio);
    const auto [backLeft, backRight] = GoldEitherSide(*back, 60);
    const auto [studioLeft, studioRight] = GoldEitherSide(*studio, 60);
    EXPECT_GE(backLeft, 4);
    EXPECT_EQ(backRight, 0);
    EXPECT_EQ(studioLeft, 0);
    EXPECT_GE(studioRight, 4);
    EXPECT_NE(r.err.find("open URL: http"), std::string::npos) << "enter on the studio button opens its page";
    const long home = FirstFrameOf(r, "MainMenu");
    ASSERT_GT(home, 0) << "enter on the way home";
    EXPECT_NEAR(home, 57 + 21, 2);
}
