// The reader's own text settings, as a reader meets them: every caption of both chapters of the bundled comic
// laid out at twice its size still fits its box and its box the screen; high contrast makes a see-through box
// opaque with black or white text; the face chosen is the one the balloons draw with; and the reading panel
// reached by keys alone sets each of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "FolioRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using support_test::RunFolio;
using support_test::RunOptions;

fs::path Bundled() { return fs::path(FOLIO_SOURCE_DIR) / "content"; }

std::string Press(const std::string& key, long at) {
    return std::to_string(at) + " key down " + key + "\n" + std::to_string(at + 1) + " key up " + key + "\n";
}

void WritePreferences(const fs::path& dataDir, const std::string& members) {
    fs::create_directories(dataDir);
    std::ofstream(dataDir / "readingPreferences.json") << "{\"version\": 1, " << members << "}";
}

// The Caption components of a chapter's scene file.
size_t CaptionsIn(const std::string& scene) {
    std::ifstream in(Bundled() / "scenes" / (scene + ".yaml"));
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const std::regex caption(R"(- Caption:)");
    return static_cast<size_t>(std::distance(std::sregex_iterator(text.begin(), text.end(), caption), std::sregex_iterator()));
}

struct ChapterCase {
    const char* name;
    const char* scene;
    const char* language;
    const char* font;
};

class EveryCaptionAtTwiceItsSize : public ::testing::TestWithParam<ChapterCase> {};

TEST_P(EveryCaptionAtTwiceItsSize, FitsItsBoxAndItsBoxLiesOnTheScreen) {
    const ChapterCase& c = GetParam();
    support_test::TempDir data;
    WritePreferences(data.path(), std::string("\"textSize\": 200, \"font\": \"") + c.font + "\"");
    RunOptions run;
    run.comic = Bundled();
    run.scene = c.scene;
    run.screen = "1280x720";
    run.dt = 0.1;
    run.dataDir = data.path();
    run.extraArgs = {"--lang", c.language};
    // The chapter's first beat goes by itself; then a step every 1.5 s, each settled before the next, and
    // time at the end for the last one.
    constexpr int kSteps = 20;
    for (int i = 0; i < kSteps; ++i) run.input += Press("right", 70 + i * 15);
    run.frames = 70 + kSteps * 15 + 40;
    run.watch = {"ReaderText.laidOut", "ReaderText.misfits", "ReaderText.scale", "FolioCore.targetStep"};
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    EXPECT_EQ(r.Value(run.frames, "ReaderText.scale"), 2.0);
    EXPECT_EQ(r.Value(run.frames, "FolioCore.targetStep"), kSteps - 1);
    EXPECT_EQ(r.Value(run.frames, "ReaderText.misfits"), json::array());
    // Every caption of the chapter was laid out and judged.
    std::set<std::string> laidOut;
    for (const json& name : r.Value(run.frames, "ReaderText.laidOut")) {
        const std::string n = name.get<std::string>();
        if (n.rfind(std::string(c.scene) + "/", 0) == 0) laidOut.insert(n);
    }
    EXPECT_EQ(laidOut.size(), CaptionsIn(c.scene)) << r.Value(run.frames, "ReaderText.laidOut").dump();
}

INSTANTIATE_TEST_SUITE_P(
    BundledComic, EveryCaptionAtTwiceItsSize,
    ::testing::Values(ChapterCase{"ChapterOneInEnglish", "FirstScene-Test", "English", "comic"},
                      ChapterCase{"ChapterOneInFrench", "FirstScene-Test", "French", "comic"},
                      ChapterCase{"ChapterTwoInEnglish", "SecondScene", "English", "comic"},
                      ChapterCase{"ChapterTwoInFrench", "SecondScene", "French", "comic"},
                      // The widest face of the three.
                      ChapterCase{"ChapterTwoInFrenchInOpenDyslexic", "SecondScene", "French", "dyslexic"}),
    [](const auto& info) { return std::string(info.param.name); });

// The captions fixture with its speech balloon in a dark, see-through colour.
fs::path DarkBalloonComic(const fs::path& root) {
    fs::copy(support_test::Fixture("captions"), root, fs::copy_options::recursive);
    const fs::path scene = root / "scenes" / "Captions.yaml";
    std::string text = support_test::ReadFile(scene);
    const std::string skin = "skin: styles/balloon.yaml";
    text.replace(text.find(skin), skin.size(), skin + "\n              color: [0.1, 0.1, 0.25, 0.6]");
    support_test::WriteFile(scene, text);
    return root;
}

constexpr const char* kSpeech = "Panel 2:Caption.comp";
constexpr const char* kSpeechText = "Canvas/Mask/Panel 2Caption:UIText._textColor";

struct ContrastCase {
    const char* name;
    bool highContrast;
    float boxAlpha;
    std::vector<float> textColor;
};

class HighContrast : public ::testing::TestWithParam<ContrastCase> {};

TEST_P(HighContrast, ASeeThroughBalloonIsOpaqueWithWhiteTextOnlyWhenAsked) {
    const ContrastCase& c = GetParam();
    support_test::TempDir dir;
    const fs::path data = dir / "data";
    WritePreferences(data, std::string("\"highContrast\": ") + (c.highContrast ? "true" : "false"));
    RunOptions run;
    run.comic = DarkBalloonComic(dir / "comic");
    run.frames = 30;
    run.dt = 1.0 / 60.0;
    run.dataDir = data;
    run.watch = {kSpeech, kSpeechText, "ReaderText.highContrast"};
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(30, "ReaderText.highContrast"), c.highContrast);
    EXPECT_NEAR(r.Value(30, kSpeech)["color"][3].get<float>(), c.boxAlpha, 1e-4);
    const json text = r.Value(30, kSpeechText);
    ASSERT_TRUE(text.is_array()) << text.dump();
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(text[i].get<float>(), c.textColor[i], 2e-3) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, HighContrast,
    ::testing::Values(
        // As authored: the box lets the panel through and the text keeps its style's near-black.
        ContrastCase{"Off", false, 0.6f, {0.078f, 0.078f, 0.078f, 0.6f}},
        ContrastCase{"On", true, 1.0f, {1, 1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FontCase {
    const char* name;
    const char* choice;
    const char* fileOfEveryBalloon;  // a part of the font file every balloon draws with; "" not one face
};

class TheFaceChosen : public ::testing::TestWithParam<FontCase> {};

TEST_P(TheFaceChosen, IsTheOneTheBalloonsDrawWith) {
    const FontCase& c = GetParam();
    support_test::TempDir data;
    WritePreferences(data.path(), std::string("\"font\": \"") + c.choice + "\"");
    RunOptions run;
    run.comic = support_test::Fixture("captions");
    run.frames = 120;
    run.dt = 1.0 / 60.0;
    run.dataDir = data.path();
    run.input = Press("right", 10);
    run.watch = {"ReaderText.fontsInUse"};
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json fonts = r.Value(120, "ReaderText.fontsInUse");
    ASSERT_TRUE(fonts.is_array() && !fonts.empty()) << fonts.dump();
    if (*c.fileOfEveryBalloon) {
        for (const json& f : fonts) EXPECT_NE(f.get<std::string>().find(c.fileOfEveryBalloon), std::string::npos) << fonts.dump();
    } else {
        // The comic's own: its balloon lettering and its narration face, each as its style names it.
        std::string all = fonts.dump();
        EXPECT_NE(all.find("ComicNeue"), std::string::npos) << all;
        EXPECT_NE(all.find("DejaVuSans"), std::string::npos) << all;
    }
}

INSTANTIATE_TEST_SUITE_P(Faces, TheFaceChosen,
                         ::testing::Values(FontCase{"TheComicsOwn", "comic", ""}, FontCase{"Plain", "plain", "DejaVuSans"},
                                           FontCase{"OpenDyslexic", "dyslexic", "OpenDyslexic"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadingPanel, TheKeysAloneOpenItFromTheMainMenusOptionsAndSetTheSizeTheContrastAndTheFace) {
    support_test::TempDir data;
    RunOptions run;
    run.comic = Bundled();
    run.scene = "MainMenu";
    run.dt = 0.1;
    run.dataDir = data.path();
    // "New game" is selected on a fresh data folder: three down to Options, enter; five down to "Text and
    // reading", enter; right twice on the size; down twice to high contrast, enter; down three times to
    // OpenDyslexic, enter; down past Motion and Read aloud to Back, enter.
    long f = 30;
    auto press = [&](const std::string& key, int times = 1) {
        for (int i = 0; i < times; ++i, f += 3) run.input += Press(key, f);
        f += 4;
    };
    press("down", 3);
    press("enter");
    press("down", 5);
    press("enter");
    press("right", 2);
    press("down", 2);
    press("enter");
    press("down", 3);
    press("enter");
    press("down", 3);
    press("enter");
    run.frames = f + 10;
    run.watch = {"ReaderText.scale", "ReaderText.highContrast", "ReaderText.font", "Canvas/Reading:activeSelf",
                 "Canvas/Options:activeSelf"};
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(run.frames, "ReaderText.scale"), 1.5);
    EXPECT_EQ(r.Value(run.frames, "ReaderText.highContrast"), true);
    EXPECT_EQ(r.Value(run.frames, "ReaderText.font"), "OpenDyslexic");
    // Back closes the reading panel onto the options panel, which has the keys again.
    EXPECT_EQ(r.Value(run.frames, "Canvas/Reading:activeSelf"), false);
    EXPECT_EQ(r.Value(run.frames, "Canvas/Options:activeSelf"), true);
    const std::string file = support_test::ReadFile(data.path() / "readingPreferences.json");
    EXPECT_NE(file.find("\"textSize\": 150"), std::string::npos) << file;
    EXPECT_NE(file.find("\"font\": \"dyslexic\""), std::string::npos) << file;
}

}  // namespace
