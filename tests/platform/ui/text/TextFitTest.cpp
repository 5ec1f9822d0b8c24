// Whether a text fits its box, measured with the reader's own layout: a word too wide is broken inside,
// a text too tall loses its last lines, glyphs past the screen are cut; a text that only just fits fits.
#include <gtest/gtest.h>

#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextFit.h"

using namespace platform;

namespace {

TextSettings Sans(int size, Vector2 extents) {
    TextSettings s;
    s.font = Font::Find("DejaVu Sans");
    s.fontSize = size;
    s.extents = extents;
    return s;
}

struct FitCase {
    const char* name;
    const char* text;
    // The box, in multiples of measures of the text itself, so the rows hold whatever the font's metrics.
    const char* widthOf;  // the box is as wide as this text on one line...
    float widthExtra;     // ...plus this many pixels
    float lines;          // and this many line heights tall
    bool cut;
    const char* brokenWord;  // "" none
    const char* shown;       // what the reader sees when cut
};

class FitCases : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitCases, TheVerdictNamesWhatIsLost) {
    const FitCase& c = GetParam();
    TextSettings s = Sans(30, {0, 0});
    const float width = PreferredTextWidth(c.widthOf, s) + c.widthExtra;
    const float lineHeight = PreferredTextHeight("A", s, 1e6f);
    s.extents = {width, lineHeight * c.lines};
    const TextFit fit = FitOf(c.text, s);
    EXPECT_EQ(fit.cut, c.cut);
    EXPECT_EQ(fit.brokenWord, c.brokenWord);
    EXPECT_EQ(fit.fits, !c.cut && std::string(c.brokenWord).empty());
    if (c.cut) {
        EXPECT_EQ(fit.shown, c.shown);
        EXPECT_GT(fit.missingHeight, 0.0f);
        EXPECT_GT(fit.linesNeeded, fit.linesShown);
    }
    if (*c.brokenWord) {
        EXPECT_GT(fit.missingWidth, kFitTolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fit, FitCases,
    ::testing::Values(
        FitCase{"fitsOnOneLine", "Die Laternenmotte", "Die Laternenmotte", 1, 1, false, "", ""},
        FitCase{"fitsExactly", "Die Laternenmotte", "Die Laternenmotte", 0, 1, false, "", ""},
        FitCase{"aThirdOfAPixelShortWraps", "Die Laternenmotte", "Die Laternenmotte", -0.3f, 1, true, "", "Die"},
        FitCase{"wrapsIntoTwoLinesItHas", "Die Laternenmotte", "Laternenmotte", 1, 2, false, "", ""},
        FitCase{"secondLineDropped", "Die Laternenmotte", "Laternenmotte", 1, 1, true, "", "Die"},
        FitCase{"wordBrokenInside", "Die Laternenmotte", "Laterne", 0, 6, false, "Laternenmotte", ""},
        FitCase{"wordBrokenAndCut", "Die Laternenmotte", "Laterne", 0, 1, true, "Laternenmotte", "Die"},
        FitCase{"theWidestWordIsNamed", "Ein Nachtfalter Laternenmotte", "Nacht", 0, 9, false, "Laternenmotte", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextFitTest, GlyphsPastTheVisibleAreaAreCutByHowMuch) {
    const TextSettings s = Sans(30, {400, 60});
    const Rect whole{-1000, -1000, 3000, 3000};
    EXPECT_EQ(FitOf("Die Laternenmotte", s, &whole).offScreen, 0.0f);
    // The screen ends 50 pixels into the box: the text, from its left edge, reaches past it.
    const Rect narrow{-1000, -1000, 1050, 3000};
    const TextFit fit = FitOf("Die Laternenmotte", s, &narrow);
    EXPECT_FALSE(fit.fits);
    EXPECT_GT(fit.offScreen, 100.0f);
    EXPECT_FALSE(fit.cut);
}

TEST(TextFitTest, AnOverflowingTextIsNeitherCutNorBroken) {
    TextSettings s = Sans(30, {40, 10});
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_TRUE(FitOf("Die Laternenmotte", s).fits);
}

}  // namespace
