// The value grammars of the SVG check read what the rasteriser reads: each row is one value, whether it
// is read as written, and if not whether it is dropped whole (read as 0, grey, or not at all) or only in
// part, with a fragment of the message. The bundled comic's own SVGs have no finding.
#include "platform/content/SvgCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using platform::svg::ValueCheck;

// The two failing kinds are told apart by the dropped flag of the result: 10pts is InPart, since
// its 10 is still used, while ten is Dropped.
enum class Read { AsWritten, InPart, Dropped };

struct ValueCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores, as GoogleTest requires.
    const char* name;
    // The check is part of the row, so one table and one test body serve all six grammars.
    std::function<ValueCheck(std::string_view)> check;
    const char* value;
    Read read;
    const char* fragment;  // in the problem ("" when read as written)
    // An offset into the value counted from 0: in M0 0 B 5 5 the B is at 5. Messages that give a
    // character number count from 1, so the L at offset 5 of M0 0 L Z is called character 6.
    size_t at = 0;         // where it goes wrong
};

class SvgValueCases : public ::testing::TestWithParam<ValueCase> {};

TEST_P(SvgValueCases, AreReadAsTheRasteriserReadsThem) {
    const ValueCase& c = GetParam();
    const ValueCheck r = c.check(c.value);
    EXPECT_EQ(r.ok(), c.read == Read::AsWritten) << r.problem;
    // A value read as written has no problem to describe, so the dropped flag, the message and the
    // offset are not compared.
    if (c.read == Read::AsWritten) return;
    EXPECT_EQ(r.dropped, c.read == Read::Dropped) << r.problem;
    EXPECT_NE(r.problem.find(c.fragment), std::string::npos) << r.problem;
    EXPECT_EQ(r.at, c.at) << r.problem;
}

// Each of these names is a pointer to a check function, which a row keeps in its std::function, so
// the rows read as name, grammar and value.
const auto Path = platform::svg::CheckPathData;
const auto Length = platform::svg::CheckLength;
const auto Opacity = platform::svg::CheckOpacity;
const auto Colour = platform::svg::CheckColour;
const auto Points = platform::svg::CheckPoints;
const auto Transform = platform::svg::CheckTransform;

// A wrong number count is placed at its command: M0 0 C1 2 3 4 5 gives 5, as a curve needs six. A
// bad character is placed at itself: the p of M0 0 L10px 5 is at 8. A missing parenthesis is
// placed at the end, 9 for rotate(45. Colours are judged whole, so each of their rows that fails
// has 0. In M0 0a5 5 0 0110 10 the arc flags are single digits, so 0110 is read as 0, 1 and 10.
// M1.5.5 is 1.5 and .5, as a second dot starts a new number.
INSTANTIATE_TEST_SUITE_P(
    Grammar, SvgValueCases,
    ::testing::Values(
        // path data
        ValueCase{"pathEveryCommand", Path, "M0,0 L1 1 H2 V3 C1 2 3 4 5 6 S1 2 3 4 Q1 2 3 4 T5 6 A5 5 0 1 0 9 9 Z", Read::AsWritten, ""},
        ValueCase{"pathLowerCaseAndImplicitLines", Path, "m1 1 2 2 3 3 h1 v1 z m5 5 l1 1z", Read::AsWritten, ""},
        ValueCase{"pathNumbersRunTogether", Path, "M1.5.5-2-3e1 4E-1 0l.5.5", Read::AsWritten, ""},
        ValueCase{"pathArcFlagsWithoutSpaces", Path, "M0 0a5 5 0 0110 10", Read::AsWritten, ""},
        ValueCase{"pathEmpty", Path, "", Read::AsWritten, ""},
        ValueCase{"pathStartsWithLine", Path, "L10 10", Read::Dropped, "start with M or m", 0},
        ValueCase{"pathStartsWithNumber", Path, "10 10 L 5 5", Read::Dropped, "start with M or m", 0},
        ValueCase{"pathUnknownCommand", Path, "M0 0 B 5 5", Read::Dropped, "got \"B\"", 5},
        ValueCase{"pathUnitInside", Path, "M0 0 L10px 5", Read::Dropped, "got \"p\"", 8},
        ValueCase{"pathShortSegment", Path, "M0 0 C1 2 3 4 5", Read::Dropped, "its last segment has 5", 5},
        ValueCase{"pathShortBeforeNextCommand", Path, "M0 0 L1 2 3 Z", Read::Dropped, "its last segment has 1", 5},
        ValueCase{"pathCommandWithoutNumbers", Path, "M0 0 L Z", Read::Dropped, "L at character 6 has no numbers", 5},
        ValueCase{"pathMoveWithoutNumbers", Path, "M L 1 1", Read::Dropped, "M at character 1 has no numbers", 0},
        ValueCase{"pathNumberAfterClose", Path, "M0 0 L1 1 Z 5", Read::Dropped, "Z takes none", 12},
        ValueCase{"pathLoneSign", Path, "M0 0 L - 5", Read::Dropped, "got \"-\"", 7},
        ValueCase{"pathLoneDot", Path, "M0 0 L . 5", Read::Dropped, "got \".\"", 7},
        ValueCase{"pathArcFlagNotZeroOrOne", Path, "M0 0 A5 5 0 2 0 9 9", Read::InPart, "arc flag 0 or 1", 12},
        ValueCase{"pathBareExponent", Path, "M0 0 L1e 5", Read::InPart, "exponent", 6},
        // numbers and lengths
        ValueCase{"lengthPlain", Length, "10", Read::AsWritten, ""},
        ValueCase{"lengthEveryUnit", Length, "-1.5e2mm", Read::AsWritten, ""},
        ValueCase{"lengthPercent", Length, "50%", Read::AsWritten, ""},
        ValueCase{"lengthDotFirst", Length, ".5px", Read::AsWritten, ""},
        ValueCase{"lengthEm", Length, "2em", Read::AsWritten, ""},
        ValueCase{"lengthTrailingSpace", Length, "10 ", Read::AsWritten, ""},
        ValueCase{"lengthWord", Length, "ten", Read::Dropped, "the rasteriser takes 0", 0},
        ValueCase{"lengthEmpty", Length, "", Read::Dropped, "got \"\"", 0},
        ValueCase{"lengthLeadingSpace", Length, " 10", Read::Dropped, "reads no space before it", 0},
        ValueCase{"lengthUnknownUnit", Length, "10pts", Read::InPart, "reads 10 in user units", 2},
        ValueCase{"lengthSpaceBeforeUnit", Length, "10 px", Read::InPart, "got \" px\"", 2},
        ValueCase{"lengthCommaDecimal", Length, "1,5", Read::InPart, "reads 1 in user units", 1},
        // opacities
        ValueCase{"opacityHalf", Opacity, "0.5", Read::AsWritten, ""},
        ValueCase{"opacityBeyondOne", Opacity, "2", Read::AsWritten, ""},
        ValueCase{"opacityPercent", Opacity, "50%", Read::InPart, "write 0.5", 2},
        ValueCase{"opacityWord", Opacity, "half", Read::Dropped, "invisible", 0},
        ValueCase{"opacityLeadingSpace", Opacity, " 0.5", Read::Dropped, "reads no space before it", 0},
        // colours
        ValueCase{"colourShortHex", Colour, "#abc", Read::AsWritten, ""},
        ValueCase{"colourLongHexUpperCase", Colour, "#A0B1C2", Read::AsWritten, ""},
        ValueCase{"colourKnownName", Colour, "white", Read::AsWritten, ""},
        ValueCase{"colourGrey", Colour, "gray", Read::AsWritten, ""},
        ValueCase{"colourRgbIntegers", Colour, "rgb(255, 0,10)", Read::AsWritten, ""},
        ValueCase{"colourRgbPercentages", Colour, "rgb(100%, 50.5% ,0%)", Read::AsWritten, ""},
        ValueCase{"colourLeadingSpaces", Colour, "  #fff", Read::AsWritten, ""},
        ValueCase{"colourHexWithAlpha", Colour, "#ff000080", Read::InPart, "reads #ff0000 and leaves the alpha out", 0},
        ValueCase{"colourShortHexWithAlpha", Colour, "#f008", Read::InPart, "reads #f00", 0},
        ValueCase{"colourHexTooShort", Colour, "#ff", Read::Dropped, "grey", 0},
        ValueCase{"colourNotHex", Colour, "#ggg", Read::Dropped, "(0 digits)", 0},
        ValueCase{"colourCssName", Colour, "orange", Read::Dropped, "write #ffa500", 0},
        ValueCase{"colourCapitalised", Colour, "Red", Read::Dropped, "lower case", 0},
        ValueCase{"colourNameWithSpaceAfter", Colour, "red ", Read::Dropped, "remove the spaces", 0},
        ValueCase{"colourNoneWithSpace", Colour, " none", Read::Dropped, "remove the space", 0},
        ValueCase{"colourRgbSpaceBeforeComma", Colour, "rgb(255 , 0, 0)", Read::Dropped, "each followed at once by its comma", 0},
        ValueCase{"colourRgbFractions", Colour, "rgb(1.0, 0, 0)", Read::Dropped, "grey", 0},
        ValueCase{"colourRgba", Colour, "rgba(0,0,0,0.5)", Read::Dropped, "fill-opacity", 0},
        ValueCase{"colourHsl", Colour, "hsl(0, 100%, 50%)", Read::Dropped, "grey", 0},
        ValueCase{"colourTransparent", Colour, "transparent", Read::Dropped, "write none", 0},
        ValueCase{"colourMisspelt", Colour, "whte", Read::Dropped, "did you mean white?", 0},
        // points
        ValueCase{"pointsPairs", Points, "0,0 10,0 5,8", Read::AsWritten, ""},
        ValueCase{"pointsSpaces", Points, " 0 0  10 0 ", Read::AsWritten, ""},
        ValueCase{"pointsOddCount", Points, "0,0 10,0 5", Read::Dropped, "got 5 numbers", 0},
        ValueCase{"pointsWord", Points, "0,0 x,5", Read::Dropped, "got \"x\"", 4},
        // transforms
        ValueCase{"transformEveryKind", Transform,
                  "matrix(1,0,0,1,0,0) translate(5) translate(1 2) scale(2) scale(1,-1) rotate(45) rotate(45 5 5) "
                  "skewX(10) skewY(-10)",
                  Read::AsWritten, ""},
        ValueCase{"transformEmpty", Transform, "", Read::AsWritten, ""},
        ValueCase{"transformSpaceBeforeParenthesis", Transform, "rotate (45)", Read::AsWritten, ""},
        ValueCase{"transformMisspelt", Transform, "translate(1) rotat(45)", Read::Dropped, "did you mean rotate?", 13},
        ValueCase{"transformCamelCaseOfOther", Transform, "scaleX(2)", Read::Dropped, "got \"scaleX\"", 0},
        ValueCase{"transformMatrixShort", Transform, "matrix(1 0 0 1 0)", Read::Dropped, "with 6 numbers", 0},
        ValueCase{"transformTranslateEmpty", Transform, "translate()", Read::Dropped, "got 0", 0},
        ValueCase{"transformRotateTwo", Transform, "rotate(45 5)", Read::Dropped, "1 or 3 numbers", 0},
        ValueCase{"transformUnclosed", Transform, "rotate(45", Read::Dropped, "expected ) to end rotate(", 9},
        ValueCase{"transformNoParenthesis", Transform, "rotate 45", Read::Dropped, "expected ( after rotate", 7},
        ValueCase{"transformWordInside", Transform, "scale(two)", Read::Dropped, "got \"t\"", 6},
        ValueCase{"transformUnitInside", Transform, "translate(10px, 5)", Read::InPart, "the unit \"px\"", 12}),
    [](const auto& info) { return std::string(info.param.name); });

// A finding's place is the document's line and column (in characters, not bytes).
TEST(SvgCheckTest, FindingsArePlacedAtTheLineAndColumnOfTheValueThatGoesWrong) {
    const auto found = platform::svg::Check(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">\n"
        "<!-- é -->\n"
        "<path d=\"M0 0\n      L 1 1 Q\"/>\n"
        "<g fill=\"bleu\"/>\n"
        "</svg>\n");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].line, 4);
    // Six spaces, then L 1 1 and a space make 12 characters, so the Q without numbers stands at
    // 13.
    EXPECT_EQ(found[0].column, 13);
    EXPECT_EQ(found[0].where, "path.d");
    EXPECT_FALSE(found[0].warning);
    EXPECT_EQ(found[1].line, 5);
    // Nine characters, up to and including the opening quote of fill, come first, so bleu starts
    // at 10.
    EXPECT_EQ(found[1].column, 10);
    EXPECT_EQ(found[1].where, "g.fill");
    // An unreadable colour is a warning; broken path data, as above, is not.
    EXPECT_TRUE(found[1].warning);
}

// Only gradients are read inside <defs>; what else it holds is not drawn, so it is not checked.
TEST(SvgCheckTest, ShapesInsideDefsAreNotCheckedButTheirGradientsAre) {
    // The path's data is nonsense too, yet only the gradient's two faults may be found. The rect
    // paints with the gradient, so the document also has a use for it.
    const auto found = platform::svg::Check(
        "<svg width=\"4\" height=\"4\"><defs><path d=\"nonsense\"/>"
        "<linearGradient id=\"a\" x1=\"zero\"><stop offset=\"0\" stop-color=\"pink\"/></linearGradient></defs>"
        "<rect width=\"4\" height=\"4\" fill=\"url(#a)\"/></svg>");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].where, "linearGradient.x1");
    // pink is a CSS colour name but still a finding here, as orange is in the table above.
    EXPECT_EQ(found[1].where, "stop.stop-color");
}

TEST(SvgCheckTest, AGradientTakesItsStopsThroughXlinkHrefButNotThroughHref) {
    // The text stops with the root still open; each document below adds a second gradient and a
    // rect that paints with it, then closes the root. base holds the only stop, so b has one only
    // if its reference is followed.
    const std::string head = "<svg width=\"4\" height=\"4\"><linearGradient id=\"base\"><stop offset=\"0\"/>"
                             "</linearGradient>";
    EXPECT_TRUE(platform::svg::Check(head + "<linearGradient id=\"b\" xlink:href=\"#base\"/>"
                                            "<rect width=\"4\" height=\"4\" fill=\"url(#b)\"/></svg>")
                    .empty());
    // The same document but for the attribute name, so the finding can come only from href.
    const auto found = platform::svg::Check(head + "<linearGradient id=\"b\" href=\"#base\"/>"
                                                   "<rect width=\"4\" height=\"4\" fill=\"url(#b)\"/></svg>");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].message.find("follows xlink:href, not href"), std::string::npos) << found[0].message;
}

TEST(SvgCheckTest, TheBundledComicsSvgArtHasNoFinding) {
    // Counted so that the test cannot pass by finding no files: without the last check, a content
    // folder with no SVGs would look like one without findings.
    size_t files = 0;
    // FOLIO_SOURCE_DIR must be defined by the build as the path of the source tree. The iterator
    // goes into subfolders and throws if the content folder does not exist.
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(FOLIO_SOURCE_DIR) / "content")) {
        if (entry.path().extension() != ".svg") continue;
        // Binary mode keeps the bytes as they are on disk; text mode may change line ends on some
        // platforms.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        ++files;
        // Warnings count as failures too. ADD_FAILURE does not stop the test, so one run lists the
        // findings of all the files, each with its path, line and column.
        for (const auto& f : platform::svg::Check(text.str()))
            ADD_FAILURE() << entry.path().string() << ":" << f.line << ":" << f.column << ": " << f.where << ": "
                          << f.message;
    }
    EXPECT_GT(files, 100u);
}

}  // namespace
