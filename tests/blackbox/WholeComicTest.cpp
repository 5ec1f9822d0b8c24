// The bundled comic read the way a reader reads it: from the main menu through the intro, chapter 1, the
// question at its end, chapter 2, the closing titles and the credits back to the main menu, which then has
// nothing to continue (the finished comic leaves a fresh save); and the same road in French shows French texts.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "FolioRun.h"
#include "platform/render/Texture.h"

namespace {

using support_test::RunFolio;
using support_test::RunOptions;
using support_test::RunResult;
using nlohmann::json;
namespace fs = std::filesystem;

constexpr int kSteps = 20;  // each chapter
constexpr long kStepFrames = 12;
const std::string kQuestion = "Menu/Question:QuestionPanel.question";
const std::string kQuestionText = "Menu/Question/Content/Card/Question:Text.text";
const std::string kContinue = "Canvas/Buttons/Continue:activeSelf";

fs::path Bundled() { return fs::path(FOLIO_SOURCE_DIR) / "content"; }

std::string Press(const std::string& key, long at) {
    return std::to_string(at) + " key down " + key + "\n" + std::to_string(at + 1) + " key up " + key + "\n";
}

// The reader's keys at 0.1 s a frame. The main menu fades in within half a second and opens with "New game" selected
// on a fresh data folder;
// the intro runs 35 seconds; chapter 1 (from frame 412) moves on to its step 1 by itself once its first beat
// has been seen in full light (5.1 s), then every press is one step; at its last step the question opens on
// "Yes", so the next press goes on; chapter 2 likewise (from frame 731, step 1 after 5.6 s); its last beat stays
// four seconds, then the closing titles and the credits come by themselves, where enter goes home.
constexpr long kNewGame = 30, kChapter1Presses = 480, kYes = 710, kChapter2Presses = 800, kHome = 1240;
constexpr long kEnd = 1320;

std::string ReadingScript() {
    std::string s = Press("enter", kNewGame);
    for (int i = 0; i < kSteps - 2; ++i) s += Press("right", kChapter1Presses + i * kStepFrames);
    s += Press("enter", kYes);
    for (int i = 0; i < kSteps - 1; ++i) s += Press("right", kChapter2Presses + i * kStepFrames);
    return s + Press("enter", kHome);
}

RunOptions Reading(const fs::path& data, long frames, const std::string& input) {
    RunOptions run;
    run.comic = Bundled();
    run.frames = frames;
    run.dt = 0.1;
    run.screen = "640x360";
    run.dataDir = data;
    run.input = input;
    run.watch = {"FolioCore.targetStep", kQuestion, kQuestionText, "Canvas/Buttons/NewGame/Label:Text.text",
                 "Canvas/Paragraph 1:Text.text", "Page 1/Harbour:Caption.comp", kContinue};
    return run;
}

// Scene changes in order, with the first frame of each.
std::vector<std::pair<std::string, long>> Road(const RunResult& r) {
    std::vector<std::pair<std::string, long>> road;
    for (const json& f : r.frames)
        if (road.empty() || road.back().first != f["scene"]) road.emplace_back(f["scene"], f["frame"].get<long>());
    return road;
}

long FirstFrameOf(const RunResult& r, const std::string& scene) {
    for (const auto& [name, frame] : Road(r))
        if (name == scene) return frame;
    return 0;
}

// The highest step a scene reached.
int HighestStep(const RunResult& r, const std::string& scene) {
    int best = -1;
    for (const json& f : r.frames)
        if (f["scene"] == scene && f["values"]["FolioCore.targetStep"].is_number())
            best = std::max(best, f["values"]["FolioCore.targetStep"].get<int>());
    return best;
}

std::string CaptionText(const RunResult& r, long frame, const std::string& watch) {
    const json v = r.Value(frame, watch);
    return v.is_object() && v["text"].is_string() ? v["text"].get<std::string>() : "";
}

// Colours on a grid fine enough to land on a line of titles: a picture holds several.
std::vector<int> Samples(const platform::Texture& shot) {
    std::vector<int> out;
    for (int i = 1; i < 64; ++i)
        for (int j = 1; j < 36; ++j) {
            const platform::Color c = shot.GetPixel(shot.width() * i / 64, shot.height() * j / 36);
            out.push_back(static_cast<int>(std::lround(c.r * 31)) << 10 | static_cast<int>(std::lround(c.g * 31)) << 5 |
                          static_cast<int>(std::lround(c.b * 31)));
        }
    return out;
}

}  // namespace

TEST(WholeComic, MainMenuIntroBothChaptersTitlesCreditsAndHomeWithNothingLeftToContinue) {
    support_test::TempDir data, shots;
    // One picture of each stop on the road, taken where it has settled.
    struct Shot {
        std::string name;
        long frame;
        std::string scene;
    };
    const std::vector<Shot> stops = {{"menu", 28, "MainMenu"},         {"intro", 160, "IntroScene"},
                                     {"chapter1", 475, "FirstScene-Test"}, {"question", 705, "FirstScene-Test"},
                                     {"chapter2", 850, "SecondScene"},     {"titles", 1150, "TheEnd"},
                                     {"credits", 1235, "Credits"},         {"home", 1310, "MainMenu"}};
    auto run = Reading(data.path(), kEnd, ReadingScript());
    for (const auto& s : stops) run.screenshots.push_back(std::to_string(s.frame) + ":" + (shots / (s.name + ".png")).string());
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    std::vector<std::string> names;
    for (const auto& [name, frame] : Road(r)) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"MainMenu", "IntroScene", "FirstScene-Test", "SecondScene", "TheEnd",
                                               "Credits", "MainMenu"}));
    EXPECT_EQ(HighestStep(r, "FirstScene-Test"), kSteps - 1);
    EXPECT_EQ(HighestStep(r, "SecondScene"), kSteps - 1);
    EXPECT_EQ(r.Value(kYes - 2, kQuestion), "Go to Chapter 2?") << "the question at the end of chapter 1";
    EXPECT_EQ(r.Value(kYes - 2, kQuestionText), "Go to Chapter 2?");
    const long chapter2 = FirstFrameOf(r, "SecondScene");
    ASSERT_GT(chapter2, kYes);
    EXPECT_EQ(r.Value(chapter2, "FolioCore.targetStep"), 0) << "chapter 2 opens on its first step";

    EXPECT_EQ(r.Value(28, kContinue), false) << "nothing to continue yet";
    EXPECT_EQ(r.Value(kEnd - 2, kContinue), false) << "home again after the end: nothing to continue";

    // Every stop shows a picture of its own (the main menu's two visits aside).
    std::vector<std::vector<int>> pictures;
    for (const auto& s : stops) {
        EXPECT_EQ(r.Frame(s.frame)["scene"], s.scene) << s.name;
        auto shot = platform::Texture::Load(shots / (s.name + ".png"));
        ASSERT_TRUE(shot && !shot->isPlaceholder()) << s.name;
        const auto samples = Samples(*shot);
        EXPECT_GE(std::set<int>(samples.begin(), samples.end()).size(), 3u) << s.name << " looks blank";
        for (size_t i = 0; i < pictures.size(); ++i) {
            if (stops[i].scene == s.scene && s.scene == "MainMenu") continue;
            size_t differ = 0;
            for (size_t k = 0; k < samples.size(); ++k) differ += samples[k] != pictures[i][k];
            EXPECT_GT(differ, samples.size() / 50) << s.name << " looks like " << stops[i].name;
        }
        pictures.push_back(samples);
    }

    // The next start offers no continue either, and enter starts a new game with the intro.
    const auto again = RunFolio(Reading(data.path(), 80, Press("enter", 30)));
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.Value(28, kContinue), false);
    EXPECT_GT(FirstFrameOf(again, "IntroScene"), 0) << again.err;
    EXPECT_EQ(FirstFrameOf(again, "SecondScene"), 0) << "the end of chapter 2 is not reopened";
}

TEST(WholeComic, InFrenchTheMenusTheIntroTheCaptionsAndTheQuestionAreFrench) {
    // The road as far as the question at the end of chapter 1, once in each language.
    struct Case {
        std::string language;
        std::string newGame, paragraph, narration, question;
    };
    const std::vector<Case> cases = {
        {"English", "New game", "The harbour town of Saltmere", "Saltmere, the evening the gulls came inland.",
         "Go to Chapter 2?"},
        {"French", "Nouvelle partie", "Le port de Saltmere", "Saltmere, le soir o\u00f9 les mouettes vinrent \u00e0 terre.",
         "Passer au chapitre 2 ?"},
    };
    std::string input = Press("enter", kNewGame);
    for (int i = 0; i < kSteps - 2; ++i) input += Press("right", kChapter1Presses + i * kStepFrames);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        support_test::TempDir data;
        auto run = Reading(data.path(), kYes, input);
        run.extraArgs = {"--lang", c.language};
        const auto r = RunFolio(run);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.Value(5, "Canvas/Buttons/NewGame/Label:Text.text"), c.newGame);
        const long intro = FirstFrameOf(r, "IntroScene"), chapter = FirstFrameOf(r, "FirstScene-Test");
        ASSERT_GT(intro, 0);
        ASSERT_GT(chapter, intro);
        const json paragraph = r.Value(intro + 5, "Canvas/Paragraph 1:Text.text");
        ASSERT_TRUE(paragraph.is_string());
        EXPECT_EQ(paragraph.get<std::string>().rfind(c.paragraph, 0), 0u) << paragraph;
        EXPECT_EQ(CaptionText(r, chapter + 5, "Page 1/Harbour:Caption.comp"), c.narration);
        EXPECT_EQ(r.Value(kYes - 2, kQuestionText), c.question);
    }
}
