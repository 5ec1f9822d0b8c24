// Fonts and texts that would break a read are found by validate at the line to change, and the reader
// meets the same fonts without hanging or crashing, falling back with one log line.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "FolioRun.h"

namespace {

namespace fs = std::filesystem;
using support_test::ComicWriter;
using support_test::RunFolioArgs;
using support_test::RunOptions;
using support_test::TempDir;

// Writes a small comic to a temporary folder for each row of a table, runs validate on it and
// looks for one finding by its place, wording and exit code. A row that names a log text then has
// the same comic read for three frames, and that text is counted in the error output. The scene
// builders and the table depend on each other: they put the text component on a fixed line, and
// the rows expect findings at that line. The last test holds the bundled comic to the same checks.
const fs::path kRealFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A canvas with one text on line 7, in a box of the size given.
std::string TextScene(const std::string& textFields, const std::string& size = "[600, 80]") {
    return "objects:\n"
           "  - name: Canvas\n"
           "    components: [ Canvas: {}, CanvasScaler: { referenceResolution: [1280, 720], matchWidthOrHeight: 0.5 } ]\n"
           "    children:\n"
           "      - name: Label\n"
           "        rect: { sizeDelta: " + size + " }\n"
           "        components: [ Text: { " + textFields + " } ]\n";
}

// The same text in English and German (a German word is long), on line 9, in a box at `position`.
void GermanScene(ComicWriter& w, const std::string& position, const std::string& size) {
    w.File("locale/English.yaml", "moth: \"The moth\"\n");
    w.File("locale/German.yaml", "moth: \"Die Laternenmotte\"\n");
    w.Scene("A", "objects:\n"
                 "  - name: Language\n"
                 "    components: [ Localizer: {} ]\n"
                 "  - name: Canvas\n"
                 "    components: [ Canvas: {}, CanvasScaler: { referenceResolution: [1280, 720], matchWidthOrHeight: 0.5 } ]\n"
                 "    children:\n"
                 "      - name: Label\n"
                 "        rect: { anchoredPosition: " + position + ", sizeDelta: " + size + " }\n"
                 "        components: [ Text: { text: Moth, font: DejaVu Sans, fontSize: 30 }, "
                 "LocalizedText: { key: moth, localizer: Language } ]\n");
}

// Keeps the first `bytes` bytes of the real font. The buffer starts zeroed, so asking for more
// than the font holds would pad the copy with zeros instead of cutting it; callers pass less than
// its size.
void CopyCut(const fs::path& to, std::uintmax_t bytes) {
    std::ifstream in(kRealFont, std::ios::binary);
    std::string data(bytes, '\0');
    in.read(data.data(), static_cast<std::streamsize>(bytes));
    support_test::WriteFile(to, data);
}

struct BadContent {
    const char* name;
    // Runs after the comic has been set to open at scene A, so it has to write that scene as well
    // as the broken part.
    std::function<void(ComicWriter&)> write;
    const char* place;     // FILE:LINE: relative to the comic folder
    const char* fragment;  // in the finding
    // From validate alone: 1 for the rows that are errors, 0 for those that are warnings. The
    // reading run has to exit 0 either way.
    int exitCode;
    const char* logged;    // a run logs this exactly once ("" no run)
};

class BadContentCases : public ::testing::TestWithParam<BadContent> {};

TEST_P(BadContentCases, ValidatePlacesTheFindingAndTheReaderFallsBackWithOneLine) {
    const BadContent& c = GetParam();
    ASSERT_TRUE(fs::exists(kRealFont)) << "fonts-dejavu-core is a dependency";
    TempDir dir;
    // The comic sits one level down so that `../Outside.ttf` leaves the comic yet stays inside
    // this test's own temporary folder.
    ComicWriter comic(dir.path() / "comic");
    comic.Comic("A");
    c.write(comic);
    auto v = RunFolioArgs({"validate", comic.root().string()});
    EXPECT_EQ(v.exitCode, c.exitCode) << v.out;
    const std::string place = (comic.root() / c.place).string();
    bool found = false;
    std::istringstream lines(v.out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(place, 0) == 0 && line.find(c.fragment) != std::string::npos) found = true;
    EXPECT_TRUE(found) << "expected " << place << " ... " << c.fragment << " in\n" << v.out;
    if (!*c.logged) return;
    RunOptions run;
    run.comic = comic.root();
    run.frames = 3;
    auto r = support_test::RunFolio(run);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    size_t count = 0;
    for (size_t at = r.err.find(c.logged); at != std::string::npos; at = r.err.find(c.logged, at + 1)) ++count;
    // One mention over three frames shows that the fallback is not logged again on each frame.
    EXPECT_EQ(count, 1u) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Checks, BadContentCases,
    ::testing::Values(
        BadContent{"emptyFontFile",
                   [](ComicWriter& w) {
                       w.File("fonts/Empty.ttf", "");
                       w.Scene("A", TextScene("text: Hi, font: fonts/Empty.ttf"));
                   },
                   "scenes/A.yaml:7:", "\"fonts/Empty.ttf\", which is empty (0 bytes)", 1, "fonts/Empty.ttf\""},
        BadContent{"fifoNamedAsAFont",
                   [](ComicWriter& w) {
                       // mkfifo creates no folders, so fonts has to exist first.
                       fs::create_directories(w.root() / "fonts");
                       ASSERT_EQ(mkfifo((w.root() / "fonts/Pipe.ttf").c_str(), 0600), 0);
                       w.Scene("A", TextScene("text: Hi, font: fonts/Pipe.ttf"));
                   },
                   "scenes/A.yaml:7:", "\"fonts/Pipe.ttf\", which is not a regular file", 1, "fonts/Pipe.ttf\""},
        BadContent{"fontCutOff",
                   [](ComicWriter& w) {
                       // The table directory stands at the front of a TrueType file, so nine
                       // tenths of it still looks like a font while data it points to is gone.
                       CopyCut(w.root() / "fonts/Cut.ttf", fs::file_size(kRealFont) * 9 / 10);
                       w.Scene("A", TextScene("text: Hi, font: fonts/Cut.ttf"));
                   },
                   "scenes/A.yaml:7:", "which is cut off: its", 1, "fonts/Cut.ttf\""},
        BadContent{"fontFileUnderFontsCutOff",
                   [](ComicWriter& w) {
                       // The scene names no font here, so the finding belongs to the font file
                       // itself, not to a line of the scene.
                       CopyCut(w.root() / "fonts/Cut.ttf", 4000);
                       w.Scene("A", TextScene("text: Hi"));
                   },
                   "fonts/Cut.ttf:1:", "expected a TrueType or OpenType font file, but it is cut off", 1, ""},
        BadContent{"notAFont",
                   [](ComicWriter& w) {
                       w.File("fonts/Notes.ttf", "these are notes, not outlines\n");
                       w.Scene("A", TextScene("text: Hi, font: fonts/Notes.ttf"));
                   },
                   "scenes/A.yaml:7:", "which is not a font file", 1, "fonts/Notes.ttf\""},
        BadContent{"absoluteFontPath",
                   [](ComicWriter& w) { w.Scene("A", TextScene("text: Hi, font: " + kRealFont.string())); },
                   "scenes/A.yaml:7:", "which is an absolute path", 1, "DejaVuSans.ttf\""},
        BadContent{"fontOutsideTheComic",
                   [](ComicWriter& w) {
                       // A complete, readable font, so its location is the one thing left to
                       // object to.
                       fs::copy_file(kRealFont, w.root() / "../Outside.ttf");
                       w.Scene("A", TextScene("text: Hi, font: ../Outside.ttf"));
                   },
                   "scenes/A.yaml:7:", "which leaves the comic folder", 1, "../Outside.ttf\""},
        BadContent{"styleSetFontCutOff",
                   [](ComicWriter& w) {
                       // The style set names the font and the scene names the style set; the
                       // finding goes to the line that names the font.
                       CopyCut(w.root() / "fonts/Cut.ttf", fs::file_size(kRealFont) * 9 / 10);
                       w.File("styles/s.yaml", "label: { font: fonts/Cut.ttf, fontSize: 20 }\n");
                       w.Scene("A", TextScene("text: Hi, styleSet: styles/s.yaml"));
                   },
                   "styles/s.yaml:1:", "label.font: expected a font file the reader can draw with", 1, ""},
        BadContent{"familyMisspelt",
                   [](ComicWriter& w) { w.Scene("A", TextScene("text: Hi, font: DejaVu Snas")); },
                   "scenes/A.yaml:7:", "warning: Text.font: expected an installed font family", 0, ""},
        BadContent{"germanTextInANarrowBox",
                   [](ComicWriter& w) { GermanScene(w, "[0, 0]", "[240, 40]"); },
                   "scenes/A.yaml:9:",
                   "the German text \"Die Laternenmotte\" does not fit its box at 1280x720, 1920x1080 and 1024x768: "
                   "it needs 2 lines and the box holds 1",
                   0, ""},
        BadContent{"germanTextOffA4To3Screen",
                   [](ComicWriter& w) { GermanScene(w, "[520, 0]", "[400, 40]"); },
                   "scenes/A.yaml:9:",
                   "the German text \"Die Laternenmotte\" does not fit its box at 1024x768: it reaches", 0, ""},
        BadContent{"aWordWiderThanItsBox",
                   [](ComicWriter& w) {
                       // A height of 200 leaves room for several lines at size 30, so what fails
                       // is the width of a single word, which wrapping between words cannot help.
                       w.Scene("A", TextScene("text: Laternenmotte, font: DejaVu Sans, fontSize: 30", "[120, 200]"));
                   },
                   "scenes/A.yaml:7:", "the word \"Laternenmotte\" is", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FontAndTextFitChecksTest, TheBundledComicHasNoFontOrFitFinding) {
    // Plain validate exits 0 on the fit warnings in the table above, so its exit code could not
    // show that there are none; hence --strict.
    auto v = RunFolioArgs({"validate", "--strict", (fs::path(FOLIO_SOURCE_DIR) / "content").string()});
    EXPECT_EQ(v.exitCode, 0) << v.out;
}

}  // namespace
