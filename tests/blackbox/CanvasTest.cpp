// The canvas interface as authors and readers meet it: content checked by `folio validate`, fields read
// by --watch, scripted clicks, and bad content that is reported while the run goes on.
#include <gtest/gtest.h>

#include "FolioRun.h"

namespace {

using support_test::Fixture;
using support_test::RunFolio;
using support_test::RunFolioArgs;
using support_test::RunOptions;
using nlohmann::json;

// Runs the folio program on a sound canvas comic and on a broken one, and judges it from outside
// by its exit code, its messages and the values it traces per frame. Two tests call validate and
// read the report; the others fill a RunOptions, run a few frames and look values up by frame
// number and spec. A spec has to be listed in run.watch before it can be looked up. The exit code
// is asserted before the traced values, because a failed run has none worth comparing.
TEST(CanvasTest, TheFixtureValidates) {
    auto r = RunFolioArgs({"validate", Fixture("ui").string()});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("ok"), std::string::npos) << r.out;
}

// Canvas pixels stay 1280 x 720 at every screen size; the screen rectangles scale with the screen.
TEST(CanvasTest, RectanglesAndTextsAreWatchedAtThreeScreenSizes) {
    struct Case {
        const char* screen;
        float scale;
    };
    // At 1024x768 the width ratio is 0.8 and the height ratio 768 / 720 = 1.0667; the expected
    // scale lies halfway, at 0.9333. A geometric mean would give about 0.9238 and miss the
    // tolerance of 1e-4.
    const Case cases[] = {{"1280x720", 1}, {"1920x1080", 1.5f}, {"1024x768", 0.8f + (768.0f / 720 - 0.8f) / 2}};
    for (const Case& c : cases) {
        RunOptions run;
        run.comic = Fixture("ui");
        run.frames = 2;
        run.screen = c.screen;
        run.watch = {"Menu/Title:Text.text", "Menu/Title:Text.fontSize", "Menu:RectTransform.rect",
                     "Menu:Canvas.scaleFactor", "Menu/Buttons:RectTransform.rect", "Menu/Buttons/Exit:RectTransform.screenRect"};
        auto r = RunFolio(run);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.Value(2, "Menu/Title:Text.text"), "Folio — “The Lighthouse”");
        EXPECT_EQ(r.Value(2, "Menu/Title:Text.fontSize"), 56) << "from the style set";
        EXPECT_NEAR(r.Value(2, "Menu:Canvas.scaleFactor").get<double>(), c.scale, 1e-4) << c.screen;
        const json canvas = r.Value(2, "Menu:RectTransform.rect");
        ASSERT_TRUE(canvas.is_array()) << canvas;
        // stod stops at the "x", so "1024x768" reads as 1024. The canvas width times its scale
        // must fill the screen: at scale 0.9333 the canvas is about 1097.14 wide.
        EXPECT_NEAR(canvas[2].get<double>() * c.scale, std::stod(c.screen), 0.01) << c.screen;
        // The column of three 56 px buttons with 12 px between them, sized by its fitter.
        EXPECT_NEAR(r.Value(2, "Menu/Buttons:RectTransform.rect")[3].get<double>(), 3 * 56 + 2 * 12, 0.01);
        // The screen rectangle is the canvas size times the scale, so at 1024x768 the 320 x 56
        // button covers about 298.67 x 52.27 screen pixels.
        const json exit = r.Value(2, "Menu/Buttons/Exit:RectTransform.screenRect");
        EXPECT_NEAR(exit[2].get<double>(), 320 * c.scale, 0.01) << c.screen;
        EXPECT_NEAR(exit[3].get<double>(), 56 * c.scale, 0.01) << c.screen;
    }
}

TEST(CanvasTest, ScriptedClicksWorkTheToggleAndTheSlider) {
    RunOptions run;
    run.comic = Fixture("ui");
    run.frames = 12;
    run.dt = 1.0 / 60;
    run.screen = "1280x720";
    run.watch = {"Menu/Swipe:Toggle.isOn", "Menu/Volume:Slider.value"};
    // The toggle covers x 800..836, y 322..358; the slider x 800..1160 at y 428.
    run.input = "2 mouse move 818 340\n3 mouse down left\n4 mouse up left\n"
                "6 mouse move 836 428\n7 mouse down left\n8 mouse up left\n";
    auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Frame 1 comes before the pointer moves and frame 5 after the release on frame 4, so the two
    // reads show one click turning the toggle off.
    EXPECT_EQ(r.Value(1, "Menu/Swipe:Toggle.isOn"), true);
    EXPECT_EQ(r.Value(5, "Menu/Swipe:Toggle.isOn"), false);
    // The first click must leave the slider at 7. The second presses at x 836, a tenth of the way
    // along the track, and is read on frame 9, after its release.
    EXPECT_EQ(r.Value(5, "Menu/Volume:Slider.value"), 7);
    EXPECT_EQ(r.Value(9, "Menu/Volume:Slider.value"), 1) << "36 of 360 px of 0..10";
}

TEST(CanvasTest, ValidateNamesEveryMistakeInCanvasContent) {
    auto r = RunFolioArgs({"validate", Fixture("ui-broken").string()});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    const std::string menu = "scenes/Menu.yaml:";
    // Each text is searched for anywhere in the output, so order and further mistakes do not
    // matter. The numbers are line and column in the fixture: adding a line to Menu.yaml shifts
    // the ones below it.
    for (const std::string& want : {
             menu + "5:79: CanvasScaler.matchWidthOrHeight: expected a finite number",
             menu + "8:82: Title.rect.pivot:",
             menu + "10:45: Text.alignment: expected one of UpperLeft",
             menu + "13:31: Image.texture: expected an existing asset",
             menu + "13:59: Image.imageType: expected one of Simple, Sliced",
             menu + "17:59: Button.onClick[0].handler: expected a registered handler Type.Method, got \"Nobody.Knows\"",
             menu + "19:51: Strip.rect.screenRect: expected one of anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta",
             menu + "21:36: ScrollRect.content:",
             menu + "21:64: ScrollRect.movementType: expected one of Unrestricted",
             std::string("styles/bad.yaml:1:39: label.fontSize: expected"),
             std::string("styles/bad.yaml:3:31: styles[0].fontStyle: expected one of Normal, Bold, Italic, BoldAndItalic"),
         })
        EXPECT_NE(r.out.find(want), std::string::npos) << want << "\n" << r.out;
}

TEST(CanvasTest, BrokenCanvasContentIsReportedAndTheRunGoesOn) {
    RunOptions run;
    run.comic = Fixture("ui-broken");
    run.frames = 3;
    run.watch = {"Menu/Title:Text.alignment", "Menu/Title:Text.fontSize", "Menu:RectTransform.rect"};
    // The same content that makes validate exit with 1 has to take a click and a screenshot here
    // and still end with 0. The picture itself is not examined.
    run.input = "2 mouse move 640 360\n2 mouse down left\n3 mouse up left\n";
    run.screenshots = {"3:" + (std::filesystem::temp_directory_path() / "folio-ui-broken.png").string()};
    auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("Text.alignment: expected one of"), std::string::npos) << r.err;
    // The style set's label applies over the text's own fields, with the default for its broken size.
    EXPECT_EQ(r.Value(3, "Menu/Title:Text.alignment"), "MiddleCenter");
    EXPECT_EQ(r.Value(3, "Menu/Title:Text.fontSize"), 14);
    // A watch that cannot be read is traced as null, so an array shows that the canvas still has a
    // rectangle in spite of its bad scaler field.
    EXPECT_TRUE(r.Value(3, "Menu:RectTransform.rect").is_array());
}

}  // namespace
