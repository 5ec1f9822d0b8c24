// The author's workbench in `folio run`: live reload of the comic's files (--reload), the content error
// shown on screen, the author overlay (--hud, F3), and a start scene that cannot be read. Files are changed
// while the run waits at a scripted `pause`, so each change lands on a known frame.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FolioRun.h"
#include "platform/render/Texture.h"

namespace fs = std::filesystem;
using support_test::RunFolio;
using support_test::RunOptions;
using support_test::TempDir;

namespace {

// Watch names, used both to ask for a value and to look it up in the result, so the two must match
// exactly. The caption's value is an object; the tests read its text and its color, whose fourth
// number is the opacity.
constexpr const char* kComp = "Panel 1:Caption.comp";
constexpr const char* kTarget = "FolioCore.targetStep";
constexpr const char* kGlide = "FolioCore.interpolatedStep";
constexpr const char* kError = "AuthorTools.errorText";
constexpr const char* kHud = "AuthorTools.hudText";
// The text held by the overlay's own label, compared with kHud to show that the reported text is
// also the displayed one.
constexpr const char* kHudLabel = "Author Overlay/Canvas/HUD/Text:Text.text";
// Two steps forward (to step 2, the narration box's second text), settled by frame 200.
constexpr const char* kToStepTwo = "10 key down right\n11 key up right\n110 key down right\n111 key up right\n";

// The captions fixture, copied so the test may edit it.
fs::path CopyOfCaptions(const TempDir& dir) {
    const fs::path root = dir / "comic";
    // The copy has to be recursive: the files the tests edit sit in the locale and scenes folders
    // below the root.
    fs::copy(support_test::Fixture("captions"), root, fs::copy_options::recursive);
    return root;
}

void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = support_test::ReadFile(file);
    // A failed ASSERT leaves only this helper, not the test that called it. The file then stays as
    // it was and the run goes on, but the test is already marked as failed. Only the first match
    // is replaced.
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    text.replace(at, from.size(), to);
    support_test::WriteFile(file, text);
}

// Runs at 60 frames a second with --reload on, so the 100 frames between the two presses of
// kToStepTwo are about 1.7 s.
RunOptions ReadingRun(const fs::path& comic, long frames, const std::string& input) {
    RunOptions run;
    run.comic = comic;
    run.frames = frames;
    run.dt = 1.0 / 60.0;
    run.input = input;
    run.watch = {kComp, kTarget, kGlide, kError};
    run.extraArgs = {"--reload"};
    return run;
}

}  // namespace

TEST(LivePreviewTest, AnEditedLocaleTextShowsAtOnceOnTheSameStepWithoutReplayingTheChapter) {
    TempDir dir;
    const fs::path comic = CopyOfCaptions(dir);
    RunOptions run = ReadingRun(comic, 260, std::string(kToStepTwo) + "200 pause\n");
    long pausedAt = 0;
    // Called while the run waits, so the edit is complete before frame 200 goes on. pausedAt stays
    // 0 if the pause never comes, which the check after the run would catch.
    run.onPause = [&](long frame) {
        pausedAt = frame;
        Replace(comic / "locale/English.yaml", "Only the lighthouse kept watch.", "Only the lamp kept watch.");
    };
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(pausedAt, 200);

    EXPECT_EQ(r.Value(199, kComp)["text"], "Only the lighthouse kept watch.");
    // The frame the run went on in reads the changed file and shows it.
    EXPECT_EQ(r.Value(200, kComp)["text"], "Only the lamp kept watch.");
    EXPECT_EQ(r.Value(260, kComp)["text"], "Only the lamp kept watch.");
    EXPECT_NEAR(r.Value(260, kComp)["color"][3].get<float>(), 1.0f, 0.01f) << "the box is shown, not faded in again";
    // The reader stays on step 2 and the glide goes on from where it was: no return to step 0.
    const float before = r.Value(199, kGlide).get<float>();
    // A chapter started afresh would show here as a target of 0 or a glide that drops below its
    // value at frame 199. The small margin only allows for float rounding.
    for (long f = 199; f <= 260; ++f) {
        EXPECT_EQ(r.Value(f, kTarget), 2) << f;
        EXPECT_GE(r.Value(f, kGlide).get<float>(), before - 1e-4f) << f;
    }
    EXPECT_EQ(r.Value(200, kError), "");
    EXPECT_NE(r.err.find("reload: locale/English.yaml changed"), std::string::npos) << r.err;
}

TEST(LivePreviewTest, WithoutReloadAnEditedFileChangesNothingWhileReading) {
    TempDir dir;
    const fs::path comic = CopyOfCaptions(dir);
    RunOptions run = ReadingRun(comic, 230, std::string(kToStepTwo) + "200 pause\n");
    // Drops the --reload that ReadingRun sets; the script and the edit are the same as in the test
    // above, so the option alone makes the difference.
    run.extraArgs.clear();
    run.onPause = [&](long) {
        Replace(comic / "locale/English.yaml", "Only the lighthouse kept watch.", "Only the lamp kept watch.");
    };
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(230, kComp)["text"], "Only the lighthouse kept watch.");
}

TEST(LivePreviewTest, ASceneBrokenWhileReadingShowsItsErrorOverTheLastPictureAndGoesWhenFixed) {
    TempDir dir;
    const fs::path comic = CopyOfCaptions(dir);
    const fs::path scene = comic / "scenes/Captions.yaml";
    // Read before the run starts, so that the second pause can put back exactly the text that the
    // first one overwrites.
    const std::string good = support_test::ReadFile(scene);
    RunOptions run = ReadingRun(comic, 300, std::string(kToStepTwo) + "200 pause\n260 pause\n");
    run.screenshots = {"230:" + (dir / "broken.png").string(), "290:" + (dir / "fixed.png").string()};
    run.onPause = [&](long frame) {
        if (frame == 200) support_test::WriteFile(scene, "objects:\n  - name: [broken\n");
        if (frame == 260) support_test::WriteFile(scene, good);
    };
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    const std::string error = r.Value(230, kError).get<std::string>();
    EXPECT_NE(error.find("Captions.yaml:3:1: expected valid YAML"), std::string::npos) << error;
    EXPECT_NE(r.err.find("Captions.yaml:3:1: expected valid YAML"), std::string::npos) << "and it is logged";
    // The last good scene runs on under the error, on its step.
    EXPECT_EQ(r.Value(230, kComp)["text"], "Only the lighthouse kept watch.");
    EXPECT_EQ(r.Value(230, kTarget), 2);
    // The fix is written during the pause at 260, and the error is already gone in that same
    // frame.
    EXPECT_EQ(r.Value(260, kError), "") << "fixed, the overlay goes";
    EXPECT_EQ(r.Value(300, kTarget), 2);
    EXPECT_EQ(r.Value(300, kComp)["text"], "Only the lighthouse kept watch.");

    // On screen: the dark red box across the top over the comic, gone once fixed; the comic's own picture
    // (the panel's grey) below it in both.
    const auto broken = platform::Texture::Load(dir / "broken.png");
    const auto fixed = platform::Texture::Load(dir / "fixed.png");
    // These must be ASSERTs: with a placeholder in place of a screenshot, the pixel comparisons
    // below would say nothing about the run.
    ASSERT_FALSE(broken->isPlaceholder());
    ASSERT_FALSE(fixed->isPlaceholder());
    // Pixels in 0..255, origin bottom-left: 520 is 200 pixels below the top of the 720-pixel screen.
    const auto at = [](const platform::Texture& img, int x, int y) {
        const platform::Color c = img.GetPixel(x, y);
        return std::array<int, 3>{static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255)};
    };
    const auto red = at(*broken, 640, 520), clear = at(*fixed, 640, 520);
    // Red must lead green by more than 30 yet stay below 120, which tells a dark red box from a
    // grey panel and from a bright red.
    EXPECT_GT(red[0], red[1] + 30) << "the error box across the top";
    EXPECT_LT(red[0], 120);
    EXPECT_LT(std::abs(clear[0] - clear[1]), 40) << "no box once fixed";
    // Height 220 is 500 pixels below the top, clear of the box. The match can be exact because
    // both pictures show the same step at rest.
    EXPECT_EQ(at(*broken, 300, 220), at(*fixed, 300, 220)) << "the comic's picture under it";
}

TEST(LivePreviewTest, TheHudShowsSceneStepsAndFrameTimeAndF3HidesIt) {
    RunOptions run;
    run.comic = support_test::Fixture("captions");
    run.frames = 160;
    run.dt = 0.05;
    run.input = "5 key down right\n6 key up right\n150 key down f3\n151 key up f3\n";
    run.watch = {kHud, kHudLabel, kTarget};
    run.extraArgs = {"--hud"};
    run.screenshots = {"140:/dev/null"};
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // The scene's name, then the gliding step, the target step and the frame time; 0.05 s gives
    // 50.0 ms. Frame 2 comes before the key press at 5, and by frame 140 the glide has reached
    // 1.00.
    EXPECT_EQ(r.Value(2, kHud), "Captions\nstep 0.00 \u2192 0   50.0 ms");
    EXPECT_EQ(r.Value(140, kHud), "Captions\nstep 1.00 \u2192 1   50.0 ms");
    EXPECT_EQ(r.Value(140, kHudLabel), r.Value(140, kHud)) << "what the trace says is what is drawn";
    // Settled, the HUD keeps a still screen still.
    for (long f = 130; f < 150; ++f) EXPECT_FALSE(r.Frame(f)["presented"].get<bool>()) << f;
    EXPECT_EQ(r.Value(150, kHud), "") << "F3 hides it";
    // Hiding the text is itself a change on screen, so this frame must be presented although the
    // still frames before it were not.
    EXPECT_TRUE(r.Frame(150)["presented"].get<bool>()) << "and the frame shows it gone";
}

// One start scene that cannot be opened. The name becomes part of the test's name, so it must be
// unique and use only letters, digits and underscores.
struct UnreadableStart {
    const char* name;
    const char* text;
    const char* message;  // after FILE:
};

class UnreadableStartSceneTest : public testing::TestWithParam<UnreadableStart> {};

TEST_P(UnreadableStartSceneTest, RefusesToOpenWithTheErrorOrWithReloadShowsItAndWaitsForTheFix) {
    const UnreadableStart& c = GetParam();
    TempDir dir;
    support_test::ComicWriter comic(dir / "comic");
    comic.Comic("Start").Scene("Start", c.text);
    const std::string file = (comic.root() / "scenes/Start.yaml").string();

    RunOptions run;
    run.comic = comic.root();
    run.frames = 5;
    // The run without --reload has to come first: the second one repairs the scene file during its
    // pause, after which there would be nothing left to refuse.
    const auto refused = RunFolio(run);
    EXPECT_EQ(refused.exitCode, 1) << refused.err;
    EXPECT_NE(refused.err.find(file + ":" + c.message), std::string::npos) << refused.err;

    run.frames = 20;
    run.input = "10 pause\n";
    run.watch = {kError, "AuthorTools.errorWithoutPicture", "A:activeSelf"};
    run.extraArgs = {"--reload"};
    run.onPause = [&](long) { comic.Scene("Start", "objects:\n  - name: A\n"); };
    const auto waited = RunFolio(run);
    ASSERT_EQ(waited.exitCode, 0) << waited.err;
    const std::string shown = waited.Value(9, kError).get<std::string>();
    EXPECT_NE(shown.find("Start.yaml:" + std::string(c.message)), std::string::npos) << shown;
    EXPECT_EQ(waited.Value(9, "AuthorTools.errorWithoutPicture"), true) << "over a dark screen";
    // The watch names an object that exists only in the repaired scene, so it reads null until
    // that scene opens at frame 10.
    EXPECT_EQ(waited.Value(9, "A:activeSelf"), nullptr);
    EXPECT_EQ(waited.Value(10, "A:activeSelf"), true) << "fixed, the scene opens";
    EXPECT_EQ(waited.Value(10, kError), "");
}

// The first text is not valid YAML. The second is, but holds a list where a mapping belongs, so
// the error points at its very start, 1:1.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableStartSceneTest,
    testing::Values(UnreadableStart{"BrokenYaml", "objects:\n  - name: [A\n", "3:1: expected valid YAML"},
                    UnreadableStart{"AListAtTheTop", "- name: A\n", "1:1: expected a mapping with an objects: list"}),
    [](const testing::TestParamInfo<UnreadableStart>& info) { return std::string(info.param.name); });

TEST(LivePreviewTest, TheErrorOverlaySpeaksTheReadersLanguage) {
    TempDir dir;
    support_test::ComicWriter comic(dir / "comic");
    comic.Comic("Start").Scene("Start", "objects:\n  - name: [A\n");
    // The scene is never repaired here; --reload keeps the run alive with the error on show, so it
    // still ends with exit code 0.
    for (const auto& [language, heading] : {std::pair{"English", "Content error \u2014 fix the file and the comic reloads"},
                                            {"French", "Erreur de contenu \u2014 corrigez le fichier"}}) {
        RunOptions run;
        run.comic = comic.root();
        run.frames = 3;
        run.watch = {kError};
        run.extraArgs = {"--reload", "--lang", language};
        const auto r = RunFolio(run);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string shown = r.Value(2, kError).get<std::string>();
        // Searching backwards from position 0 can match only at the start, so the heading must
        // open the text. The place and message after it are the same in both languages.
        EXPECT_EQ(shown.rfind(heading, 0), 0u) << language << ": " << shown;
        EXPECT_NE(shown.find("Start.yaml:3:1: expected valid YAML"), std::string::npos) << shown;
    }
}
