// SVG art the rasteriser would silently leave undrawn is found by validate at the line of the SVG to
// change, naming where the comic uses it; the reader logs one line for such a file when it loads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "FolioRun.h"

namespace {

namespace fs = std::filesystem;
using support_test::ComicWriter;
using support_test::RunFolioArgs;
using support_test::TempDir;

// A camera and one sprite drawing art/a.svg, which is named on line 6.
const char* kScene =
    "objects:\n"
    "  - name: Cam\n"
    "    transform: { position: [0, 0, -10] }\n"
    "    components: [ Camera: {} ]\n"
    "  - name: Art\n"
    "    components: [ SpriteRenderer: { sprite: art/a.svg } ]\n";

// `body` inside a 40 x 40 root on line 1; the body starts on line 2.
std::string Svg(const std::string& body, const std::string& end = "</svg>\n") {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\">\n" + body + end;
}

// One faulty SVG and the single line of validate output it must give. Both `place` and `fragment`
// have to occur in that same line.
struct BadSvg {
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // letters, digits and underscores, or gtest rejects it.
    const char* name;
    std::string svg;
    // Keep the colon at the end: without it "2:1" would also match a finding at column 14.
    const char* place;     // FILE:LINE: relative to the comic folder
    const char* fragment;  // in the finding
    // 0 where the fragment begins with "warning:", 1 for the other cases: a warning alone does not
    // fail a plain validate.
    int exitCode;
};

// Holds no state; it only ties the parameter type to the suite, and each case builds its own comic
// in a fresh temporary folder.
class BadSvgCases : public ::testing::TestWithParam<BadSvg> {};

// Runs validate on a comic whose one sprite draws the faulty file, then reads the output line by
// line, keeping two counts: lines that match in every respect, and lines that mention the file at
// all.
TEST_P(BadSvgCases, ValidatePlacesTheFindingAtTheSvgLineAndNamesTheSceneFieldThatUsesIt) {
    const BadSvg& c = GetParam();
    TempDir dir;
    ComicWriter comic(dir.path() / "comic");
    comic.Comic("A").Scene("A", kScene).File("art/a.svg", c.svg);
    auto v = RunFolioArgs({"validate", comic.root().string()});
    EXPECT_EQ(v.exitCode, c.exitCode) << v.out;
    const std::string place = (comic.root() / c.place).string();
    const std::string user = "(the comic uses it at " + (comic.root() / "scenes/A.yaml:6:").string();
    size_t found = 0, findings = 0;
    std::istringstream lines(v.out);
    for (std::string line; std::getline(lines, line);) {
        // Counts any finding placed in the SVG, expected or not. The colon after the name keeps
        // out lines that merely mention the file without a position.
        if (line.find("a.svg:") != std::string::npos) ++findings;
        // With a start position of 0, rfind can match only at the beginning of the line, so this
        // is a prefix test: the SVG's place must lead the line, while the message and the scene's
        // place may follow anywhere.
        if (line.rfind(place, 0) == 0 && line.find(c.fragment) != std::string::npos &&
            line.find(user) != std::string::npos)
            ++found;
    }
    EXPECT_EQ(found, 1u) << "expected " << place << " ... " << c.fragment << " ... " << user << " in\n" << v.out;
    // The count above would still be 1 if the same fault also set off a second, different message;
    // this one catches such follow-on findings.
    EXPECT_EQ(findings, 1u) << "one finding per fault:\n" << v.out;
}

// Columns count from 1 and point at the offending character, inside the quotes for a bad value. In
// unknownPathCommand the opening quote of d is column 9 and X is the 12th character of the value,
// so the finding stands at column 9 + 12 = 21. A tag cut off midway is placed where it begins
// (3:1), but elements left open are placed at the end of the file: two body lines, each with its
// newline, end at 4:1.
INSTANTIATE_TEST_SUITE_P(
    Checks, BadSvgCases,
    ::testing::Values(
        BadSvg{"cutOffMidElement",
               Svg("<rect width=\"10\" height=\"10\"/>\n<circle cx=\"20\" cy=\"20\" r=\"5", ""),
               "art/a.svg:3:1:", "circle: the file ends inside the <circle> tag begun here: it is cut off", 1},
        BadSvg{"cutOffBetweenElements", Svg("<g>\n<rect width=\"10\" height=\"10\"/>\n", ""), "art/a.svg:4:1:",
               "the file ends with <g> (line 2), <svg> (line 1) still open", 1},
        BadSvg{"unclosedGroup", Svg("<g fill=\"#ff0000\">\n<rect width=\"10\" height=\"10\"/>\n"), "art/a.svg:4:1:",
               "expected </g> to close the <g> begun at line 2, got </svg>", 1},
        BadSvg{"wrongClosingTag", Svg("<g>\n<rect width=\"10\" height=\"10\"></g>\n</g>\n"), "art/a.svg:3:30:",
               "expected </rect> to close the <rect> begun at line 3, got </g>", 1},
        BadSvg{"attributeWithoutQuotes", Svg("<rect width=10 height=\"10\"/>\n"), "art/a.svg:2:13:",
               "rect.width: expected a quoted value for width", 1},
        BadSvg{"loneAmpersand", Svg("<title>Sun & sea</title>\n"), "art/a.svg:2:12:",
               "expected an entity such as &amp; after &", 1},
        BadSvg{"unknownPathCommand", Svg("<path d=\"M0 0 L10 0 X 10 10 Z\"/>\n"), "art/a.svg:2:21:",
               "path.d: expected a path command (M, L, H, V, C, S, Q, T, A or Z, or the same in lower case) at "
               "character 12, got \"X\": the rasteriser leaves out the path from there on",
               1},
        BadSvg{"pathSegmentShortOfNumbers", Svg("<path d=\"M0 0 C 1 2 3 4 5\"/>\n"), "art/a.svg:2:15:",
               "path.d: C at character 6 takes 6 numbers a segment, and its last segment has 5", 1},
        BadSvg{"numberThatDoesNotParse", Svg("<rect width=\"ten\" height=\"10\"/>\n"), "art/a.svg:2:14:",
               "rect.width: expected a number (with px, pt, pc, mm, cm, in, %, em, ex or no unit), got \"ten\": the "
               "rasteriser takes 0, so the rect is not drawn",
               1},
        BadSvg{"numberWithASpaceFirst", Svg("<circle cx=\"5\" cy=\"5\" r=\" 4\"/>\n"), "art/a.svg:2:26:",
               "circle.r: expected the number first, got \" 4\"", 1},
        BadSvg{"colourNameTheRasteriserDoesNotKnow", Svg("<rect width=\"10\" height=\"10\" fill=\"orange\"/>\n"),
               "art/a.svg:2:36:", "warning: rect.fill: expected a colour", 0},
        BadSvg{"colourGivenAsRgba", Svg("<rect width=\"10\" height=\"10\" style=\"fill: rgba(0,0,0,0.5)\"/>\n"),
               "art/a.svg:2:43:", "warning: rect.style.fill: expected a colour", 0},
        BadSvg{"gradientThatIsNotThere",
               Svg("<defs><linearGradient id=\"sky\"><stop offset=\"0\" stop-color=\"#fff\"/></linearGradient></defs>\n"
                   "<rect width=\"10\" height=\"10\" fill=\"url(#skye)\"/>\n"),
               "art/a.svg:3:36:", "rect.fill: expected url(#id) of a gradient, got \"url(#skye)\", which names no "
                                  "gradient in this file, did you mean sky?",
               1},
        BadSvg{"gradientWithoutStops",
               Svg("<defs><radialGradient id=\"glow\"/></defs>\n<circle r=\"5\" fill=\"url(#glow)\"/>\n"),
               "art/a.svg:3:21:", "expected the gradient #glow to have stops", 1},
        BadSvg{"misspeltTransform", Svg("<g transform=\"rotat(45)\">\n<rect width=\"10\" height=\"10\"/>\n</g>\n"),
               "art/a.svg:2:15:", "g.transform: expected a transform (matrix, translate, scale, rotate, skewX or "
                                  "skewY), got \"rotat\", did you mean rotate?",
               1},
        BadSvg{"matrixShortOfNumbers", Svg("<rect width=\"10\" height=\"10\" transform=\"matrix(1 0 0 1 5)\"/>\n"),
               "art/a.svg:2:41:", "rect.transform: expected matrix() with 6 numbers (a b c d e f), got 5", 1},
        BadSvg{"opacityAsAPercentage", Svg("<rect width=\"10\" height=\"10\" opacity=\"50%\"/>\n"),
               "art/a.svg:2:41:", "warning: rect.opacity: expected a number from 0 to 1, got the percentage \"50%\"", 0},
        BadSvg{"greaterThanInAValue", Svg("<rect width=\"10\" height=\"10\" data-note=\"a>b\" fill=\"#f00\"/>\n"),
               "art/a.svg:2:42:", "rect.data-note: expected no > in the value", 1},
        BadSvg{"commentHoldingMarkupAfterAGreaterThan",
               Svg("<!-- old sun > <circle r=\"9\" fill=\"#ff0\"/> -->\n"), "art/a.svg:2:14:",
               "the rasteriser ends the comment at its first > and draws what follows", 1},
        BadSvg{"textTheRasteriserDoesNotDraw", Svg("<text x=\"2\" y=\"20\">Hi</text>\n"), "art/a.svg:2:1:",
               "text: expected shapes (path, rect, circle, ellipse, line, polyline, polygon), got <text>", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SvgArtChecksTest, AnSvgUnderArtThatNoSceneNamesIsCheckedToo) {
    TempDir dir;
    ComicWriter comic(dir.path() / "comic");
    // The scene has no objects, so validate can reach this file only by looking through the art
    // folder, subfolders included.
    comic.Comic("A").Scene("A", "objects: []\n").File("art/spare/b.svg", Svg("<path d=\"L 1 1\"/>\n"));
    auto v = RunFolioArgs({"validate", comic.root().string()});
    EXPECT_EQ(v.exitCode, 1) << v.out;
    EXPECT_NE(v.out.find((comic.root() / "art/spare/b.svg:2:10: path.d: expected the path to start with M").string()),
              std::string::npos)
        << v.out;
    // With no scene field naming the file, the finding must leave out the part about where it is
    // used.
    EXPECT_EQ(v.out.find("the comic uses it"), std::string::npos) << v.out;
}

TEST(SvgArtChecksTest, TheReaderLogsABrokenSvgOnceWhenItLoadsItAndGoesOn) {
    TempDir dir;
    ComicWriter comic(dir.path() / "comic");
    comic.Comic("A").Scene("A", kScene).File(
        "art/a.svg", Svg("<rect width=\"ten\" height=\"10\"/>\n<path d=\"M0 0 X\"/>\n<rect width=\"5\" height=\"5\"/>\n"));
    support_test::RunOptions run;
    run.comic = comic.root();
    // More than one frame, so that a message repeated on every frame would show up as a count
    // above 1.
    run.frames = 5;
    auto r = support_test::RunFolio(run);
    // The same bad width makes validate exit with 1; the reader carries on and ends normally.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string line = "a.svg:2:14: rect.width: expected a number";
    size_t count = 0;
    // Each search resumes one character past the last match, so every occurrence in the log is
    // counted.
    for (size_t at = r.err.find(line); at != std::string::npos; at = r.err.find(line, at + 1)) ++count;
    EXPECT_EQ(count, 1u) << r.err;
    EXPECT_NE(r.err.find("(and 1 more; folio validate lists them)"), std::string::npos) << r.err;
}

TEST(SvgArtChecksTest, AWellDrawnSvgWithGradientsStylesAndTransformsHasNoFinding) {
    TempDir dir;
    ComicWriter comic(dir.path() / "comic");
    // Valid but awkward syntax a strict checker could wrongly report. In the path, "2.5-3" is two
    // numbers parted by the sign, ".5.5" is two parted by the second point, and the 14 numbers
    // after "a" are two arcs of 7. Gradient h has no stops of its own but takes those of g through
    // its href, so it must not be reported as lacking them.
    comic.Comic("A").Scene("A", kScene).File(
        "art/a.svg",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- a sun -->\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"40\" "
        "height=\"40\" viewBox=\"0 0 40 40\">\n<title>Sun &amp; sea</title>\n"
        "<defs><radialGradient id=\"g\" cx=\"50%\" cy=\"50%\" r=\"50%\"><stop offset=\"0\" stop-color=\"#FFF\"/>"
        "<stop offset=\"100%\" style=\"stop-color: rgb(255, 128, 0); stop-opacity: 0\"/></radialGradient>"
        "<linearGradient id=\"h\" xlink:href=\"#g\" gradientTransform=\"rotate(90, 0.5, 0.5)\"/></defs>\n"
        "<g transform=\"translate(2 3) scale(1.5) rotate(-10 20 20) skewX(2) matrix(1,0,0,1,0,0)\" opacity=\".8\">\n"
        "  <path d=\"M1e1 2.5-3 4.5l.5.5h2v-2H1V.5zM10 10c1 2 3 4 5 6s1 1 2 2q1 1 2 2t3 3a5 5 0 0 1 5 5 5 5 0 1 0 2 2\" "
        "fill=\"url(#h)\" stroke=\"white\" stroke-width=\"1.5px\"/>\n"
        "  <polygon points=\"0,0 10,0 5,8\" style=\"fill:#336699;stroke:none\"/>\n"
        "  <ellipse cx=\"20\" cy=\"20\" rx=\"4mm\" ry=\"3\" fill=\"url(#g)\" fill-opacity=\"0.5\"/>\n"
        "  <line x1=\"0\" y1=\"0\" x2=\"40\" y2=\"40\" stroke=\"rgb(10%, 20%, 30%)\"/>\n"
        "</g>\n</svg>\n");
    // Exit code 0 from a plain validate would not rule out warnings, as the warning cases above
    // end with 0 too.
    auto v = RunFolioArgs({"validate", "--strict", comic.root().string()});
    EXPECT_EQ(v.exitCode, 0) << v.out;
}

}  // namespace
