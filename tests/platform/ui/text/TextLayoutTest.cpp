// Text measured for wrapping, alignment and overflow, fonts resolved by family and by file, bad text and
// bad fonts, and the glyph atlas that rasterises each glyph once.
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <thread>

#include "../../system/TempDir.h"
#include "FolioRun.h"
#include "platform/content/Comic.h"
#include "platform/render/Texture.h"
#include "platform/system/Display.h"
#include "platform/base/Log.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextLayout.h"

using namespace platform;

namespace {

// Builds on the defaults of TextSettings, so a test that needs another wrap mode, style or spacing
// changes the returned copy.
TextSettings Sans(int size, Vector2 extents, TextAnchor align = TextAnchor::UpperLeft) {
    TextSettings s;
    s.font = Font::Find("DejaVu Sans");
    s.fontSize = size;
    s.extents = extents;
    s.alignment = align;
    return s;
}

// Starts from an empty result on each call, so no lines or glyphs of an earlier layout can reach
// the checks.
TextLayoutResult Lay(std::string_view text, const TextSettings& s) {
    TextLayoutResult r;
    LayoutText(text, s, r);
    return r;
}

// Counts warning lines while alive.
struct LogCount {
    int warnings = 0;
    LogCount() {
        // The observer holds a pointer to this object, which is why the destructor has to remove
        // it: a warning logged later would otherwise write to a counter that is gone.
        Log::SetObserver([this](Log::Level level, const std::string&) {
            if (level == Log::Level::Warning) ++warnings;
        });
    }
    ~LogCount() { Log::SetObserver(nullptr); }
};

}  // namespace

TEST(TextLayoutTest, WrapsAtSpacesToFitTheWidth) {
    const std::string text = "one two three four";
    const TextSettings base = Sans(20, {1000, 1000});
    const float full = PreferredTextWidth(text, base);
    const float longestWord = PreferredTextWidth("three", base);
    // The rows below rely on this: a text more than twice as wide as its longest word still fits
    // on two lines when it is one pixel short.
    ASSERT_GT(full, longestWord * 2);
    struct Case {
        const char* name;
        float width;
        size_t lines;
    };
    // The widths come from measuring the text itself, so the expected line counts do not depend on
    // the font's exact metrics. One pixel is added or taken away to stay clear of rounding at the
    // edge.
    const Case cases[] = {
        {"wide enough", full + 1, 1},
        {"a little short", full - 1, 2},
        {"one word a line", longestWord + 1, 4},
    };
    for (const Case& c : cases) {
        TextSettings s = base;
        s.extents = {c.width, 1000};
        const TextLayoutResult r = Lay(text, s);
        EXPECT_EQ(r.lines.size(), c.lines) << c.name;
        for (const TextLine& l : r.lines) EXPECT_LE(l.width, c.width + 0.01f) << c.name;
        // The height of one line is taken from the layout, r.size.y / r.lines.size(), and
        // multiplied by the expected count. PreferredTextHeight gets the wrap width as an
        // argument, so it must agree with the layout although base is 1000 wide.
        EXPECT_NEAR(PreferredTextHeight(text, base, c.width), c.lines * r.size.y / r.lines.size(), 0.01) << c.name;
    }
    // No room at all: a word breaks inside, one character a line, and nothing is lost.
    TextSettings narrow = base;
    narrow.extents = {1, 1000};
    EXPECT_EQ(Lay("abc", narrow).lines.size(), 3u);
    // Without wrapping, only line breaks start lines.
    TextSettings overflow = base;
    // The box is only as wide as "three", so with wrapping on this text would take more than the
    // two lines its line break gives.
    overflow.extents = {longestWord, 1000};
    overflow.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(Lay("one two\nthree four", overflow).lines.size(), 2u);
}

TEST(TextLayoutTest, AlignsNineWays) {
    const Vector2 box{300, 200};
    const TextLayoutResult ref = Lay("Hello", Sans(24, box));
    ASSERT_FALSE(ref.glyphs.empty());
    const float lineWidth = ref.lines[0].width;
    const float lineHeight = ref.size.y;
    struct Case {
        TextAnchor align;
        float dx, dy;  // offset from the top-left placement
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},
        {TextAnchor::UpperCenter, (box.x - lineWidth) / 2, 0},
        {TextAnchor::UpperRight, box.x - lineWidth, 0},
        {TextAnchor::MiddleLeft, 0, -(box.y - lineHeight) / 2},
        {TextAnchor::MiddleCenter, (box.x - lineWidth) / 2, -(box.y - lineHeight) / 2},
        {TextAnchor::MiddleRight, box.x - lineWidth, -(box.y - lineHeight) / 2},
        {TextAnchor::LowerLeft, 0, -(box.y - lineHeight)},
        {TextAnchor::LowerCenter, (box.x - lineWidth) / 2, -(box.y - lineHeight)},
        {TextAnchor::LowerRight, box.x - lineWidth, -(box.y - lineHeight)},
    };
    for (const Case& c : cases) {
        const TextLayoutResult r = Lay("Hello", Sans(24, box, c.align));
        // This has to stop the test when it fails, because the first glyph of both layouts is read
        // next.
        ASSERT_EQ(r.glyphs.size(), ref.glyphs.size());
        // Glyphs sit on whole pixels: allow one.
        EXPECT_NEAR(r.glyphs[0].quad.x - ref.glyphs[0].quad.x, c.dx, 1.0) << static_cast<int>(c.align);
        EXPECT_NEAR(r.glyphs[0].quad.y - ref.glyphs[0].quad.y, c.dy, 1.0) << static_cast<int>(c.align);
    }
    // Upper-left text starts at the rectangle's left and its first line lies below the top.
    const Rect& g = ref.glyphs[0].quad;
    // The few pixels allowed here are for the blank space a font leaves to the left of a letter.
    EXPECT_GE(g.x, 0);
    EXPECT_LE(g.x, 4);
    EXPECT_LE(g.yMax(), box.y + 0.5f);
    EXPECT_GT(g.yMax(), box.y - lineHeight);
}

TEST(TextLayoutTest, TruncatesLinesThatDoNotFitUnlessOverflowing) {
    TextSettings s = Sans(20, {1000, 0});
    const float line = Lay("x", Sans(20, {1000, 1000})).size.y;
    // There is room for one and a half lines. A line that fits only in part is dropped whole, so
    // one of the three remains.
    s.extents.y = line * 1.5f;
    const TextLayoutResult cut = Lay("a\nb\nc", s);
    EXPECT_EQ(cut.lines.size(), 1u);
    EXPECT_TRUE(cut.truncated);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(Lay("a\nb\nc", s).lines.size(), 3u);
    s.lineSpacing = 2;
    // The spacing multiplies the height of each line: three lines at spacing 2 take the height of
    // six. Vertical overflow is still on, so none of them is dropped.
    EXPECT_NEAR(Lay("a\nb\nc", s).size.y, 3 * 2 * line, 0.01);
}

// Found by the text layout fuzzer: a height too large for a line count (or not a number) overflowed the
// conversion that counts the lines that fit.
TEST(TextLayoutTest, HeightsBeyondAnyLineCountKeepEveryLineOrNone) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float height;
        size_t lines;
    };
    // Dividing 1e34 by a line height gives a number no integer type can hold, and converting such
    // a float to an integer is undefined in C++. Huge and infinite heights must therefore keep all
    // three lines, while NaN and minus infinity keep none.
    const Case cases[] = {
        {"1e34", 1e34f, 3},
        {"the largest float", std::numeric_limits<float>::max(), 3},
        {"infinity", inf, 3},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 0},
        {"minus infinity", -inf, 0},
    };
    for (const Case& c : cases) {
        const TextLayoutResult r = Lay("a\nb\nc", Sans(20, {1000, c.height}));
        EXPECT_EQ(r.lines.size(), c.lines) << c.name;
        EXPECT_EQ(r.truncated, c.lines < 3) << c.name;
    }
    // A width that is no number left every glyph at NaN.
    for (const Case& c : cases) {
        // The same odd values now serve as the width. Centring is chosen because it computes an
        // offset from the box width, which is how an infinity or a NaN could reach the glyph
        // positions.
        TextSettings s = Sans(20, {c.height, 1000});
        s.alignment = TextAnchor::MiddleCenter;
        const TextLayoutResult r = Lay("ab cd", s);
        EXPECT_FALSE(r.glyphs.empty()) << c.name;
        for (const PlacedGlyph& g : r.glyphs)
            EXPECT_TRUE(std::isfinite(g.quad.x) && std::isfinite(g.quad.y)) << c.name << " as a width";
    }
}

TEST(TextLayoutTest, Utf8AccentsQuotesAndMissingCharacters) {
    const TextSettings s = Sans(24, {1000, 200});
    struct Case {
        const char* name;
        std::string text;
        size_t glyphs;  // drawn glyphs (spaces draw none)
        bool exact;     // false: at least this many (how many replacements stray bytes get is the shaper's)
    };
    // The literals are split after \xfe and \x01 because a hex escape takes in every hex digit
    // that follows, and the next letters, b and c, are hex digits. The Hebrew row counts two words
    // of four letters, with no glyph for the space between them.
    const Case cases[] = {
        {"accents", "éàü", 3, true},
        {"typographic quotes and a dash", "“a”—‘b’", 7, true},
        {"an emoji the font lacks shows a replacement", "🙂", 1, true},
        {"invalid UTF-8 shows replacements", std::string("a\xff\xfe" "b"), 4, true},
        {"a cut multi-byte character", std::string("a\xe2\x80"), 2, false},
        {"a four-byte lead at the very end", std::string("ab\xf0"), 3, false},
        {"right to left", "שלום עולם", 8, false},
        {"empty", "", 0, true},
        {"tabs and control characters are spaces", "a\tb\x01" "c", 3, true},
    };
    for (const Case& c : cases) {
        const TextLayoutResult r = Lay(c.text, s);
        if (c.exact)
            EXPECT_EQ(r.glyphs.size(), c.glyphs) << c.name;
        else
            EXPECT_GE(r.glyphs.size(), c.glyphs) << c.name;
        for (const PlacedGlyph& g : r.glyphs) EXPECT_GT(g.quad.width * g.quad.height, 0) << c.name;
        // Found by the text layout fuzzer: a character cut short made the last line end past the text, and
        // clusters that fall along a line made it end before it began.
        for (const TextLine& line : r.lines) {
            EXPECT_LE(line.begin, line.end) << c.name;
            // Line ends are byte offsets into the text, not character counts, so they are compared
            // with the size in bytes.
            EXPECT_LE(line.end, c.text.size()) << c.name;
        }
        // An empty text may have no line at all, and back() on an empty vector is undefined. For
        // the other rows the last line must reach the final byte, even where that byte belongs to
        // a broken character.
        if (!c.text.empty()) {
            EXPECT_EQ(r.lines.back().end, c.text.size()) << c.name;
        }
    }
}

TEST(TextLayoutTest, FontSizesOutsideTheRangeStayBounded) {
    EXPECT_TRUE(Lay("Hello", Sans(0, {1000, 1000})).glyphs.empty()) << "size 0 draws nothing";
    EXPECT_TRUE(Lay("Hello", Sans(-5, {1000, 1000})).glyphs.empty());
    TextSettings huge = Sans(10000, {100000, 100000});
    const TextLayoutResult r = Lay("W", huge);
    ASSERT_EQ(r.glyphs.size(), 1u);
    // The size is capped rather than refused, so the glyph is still drawn. The factor of 1.5
    // leaves room for a glyph box taller than the nominal pixel size.
    EXPECT_LE(r.glyphs[0].quad.height, Font::kMaxPixelSize * 1.5f);
}

TEST(TextLayoutTest, LongTextIsCutAndStillLaidOut) {
    const std::string text(100000, 'a');
    TextSettings s = Sans(12, {100000, 100000});
    // Overflow keeps the text on one line, so no wrapping takes part in the result. Each letter is
    // one byte and draws one glyph, so the glyph count equals the number of bytes kept.
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    const TextLayoutResult r = Lay(text, s);
    EXPECT_EQ(r.glyphs.size(), kMaxTextBytes);
}

TEST(TextLayoutTest, FontsByFamilyByFileAndTheirFallbacks) {
    platform::system_test::TempDir dir;
    const std::string broken = dir / "broken.ttf";
    std::ofstream(broken) << "not a font";
    const std::string copy = dir / "copy.ttf";
    std::filesystem::copy_file(Font::Find("DejaVu Sans")->file(), copy);

    // Counting starts after the lookups that set up the files, so only the rows below add to it.
    LogCount log;
    struct Case {
        const char* name;
        std::string font;
        bool fallback;
    };
    const Case cases[] = {
        {"an installed family", "DejaVu Sans", false},
        {"a family's name in any case", "dejavu sans", false},
        {"the comic-lettering family", "Comic Neue", false},
        {"an unknown family", "No Such Family Anywhere", true},
        {"a font file", copy, false},
        {"a corrupt font file", broken, true},
        {"a missing font file", dir / "missing.otf", true},
    };
    for (const Case& c : cases) {
        const auto font = Font::Find(c.font);
        // A lookup that fails still returns a font, the fallback, and never null. The row stops
        // here otherwise, since the pointer is used right after.
        ASSERT_TRUE(font) << c.name;
        EXPECT_EQ(font->isFallback(), c.fallback) << c.name;
        // Whatever happened, the font draws.
        TextSettings s = Sans(20, {500, 100});
        s.font = font;
        EXPECT_EQ(Lay("Ab", s).glyphs.size(), 2u) << c.name;
    }
    // The three are the unknown family, the corrupt file and the missing file.
    EXPECT_EQ(log.warnings, 3) << "each bad font is reported once";
    // Asking again for a name that already failed must not log again, or a text laid out often
    // would flood the log.
    Font::Find("No Such Family Anywhere");
    EXPECT_EQ(log.warnings, 3);
}

TEST(TextLayoutTest, AFontFileBeyondTheSizeLimitIsRefused) {
    platform::system_test::TempDir dir;
    const std::string real = Font::Find("DejaVu Sans")->file();
    struct Case {
        const char* name;
        std::uintmax_t size;  // the real font, padded with zeros to this size (sparse, so cheap)
        bool fallback;
    };
    // The limit is inclusive: a file of exactly that size still loads, and one more byte is
    // refused. Both files begin with the same real font, so only the size can decide.
    const Case cases[] = {
        {"at the limit", Font::kMaxFontFileBytes, false},
        {"one byte beyond", Font::kMaxFontFileBytes + 1, true},
    };
    for (const Case& c : cases) {
        // Each row needs its own file name, because copy_file without options fails when the
        // target exists.
        const std::string file = dir / (std::string(c.fallback ? "big" : "ok") + ".ttf");
        std::filesystem::copy_file(real, file);
        std::filesystem::resize_file(file, c.size);
        // Declared inside the loop, so each row counts its warnings from zero.
        LogCount log;
        EXPECT_EQ(Font::Find(file)->isFallback(), c.fallback) << c.name;
        EXPECT_EQ(log.warnings, c.fallback ? 1 : 0) << c.name;
    }
}

TEST(TextLayoutTest, GlyphsAlreadyInTheAtlasAreNotRasterisedAgain) {
    const TextSettings s = Sans(31, {1000, 100});
    Lay("The quick brown fox", s);
    // The counter covers the whole process, so the test compares with its value after the first
    // layout instead of with a fixed number. The comma has to be new at size 31; the other test
    // here that reaches this size only lays out "Kite".
    const long after = GlyphAtlas::rasterisations();
    Lay("The quick brown fox", s);
    Lay("brown fox, quick", s);  // the same letters and a comma
    EXPECT_EQ(GlyphAtlas::rasterisations(), after + 1) << "only the comma is new";
    TextSettings bold = s;
    bold.fontStyle = FontStyle::Bold;
    Lay("The", bold);
    EXPECT_GT(GlyphAtlas::rasterisations(), after + 1) << "another style is another glyph";
}

TEST(TextLayoutTest, TheGlyphAtlasGrownForALargeScreenShrinksWithTheScreen) {
    Font::ClearCache();
    const std::string text = "Kite Weather, Chapter 2. The End: ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789";
    struct Case {
        const char* name;
        int width, height;  // the screen after the large one
        bool shrinks;
    };
    // The first row is the control: with the screen unchanged the atlas must keep its generation.
    // The wide, one pixel high screen has the same width as the large one, so a limit taken from
    // the width alone would not shrink there.
    for (const Case c : {Case{"the same large screen", 4096, 4096, false},
                         Case{"a wide, one pixel high screen", 4096, 1, true},
                         Case{"a one pixel screen", 1, 1, true},
                         Case{"the usual screen", 1280, 720, true}}) {
        Display::Reset(4096, 4096);
        // Four sizes, 200, 220, 240 and 260, of a text with the whole alphabet and the digits give
        // enough large glyphs to outgrow a page of 512.
        for (int px = 200; px <= 260; px += 20) Lay(text, Sans(px, {100000, 1000}));
        ASSERT_GT(GlyphAtlas::pageSize(), 512) << c.name << ": the large text grew the page";
        const unsigned grown = GlyphAtlas::generation();
        Display::Reset(c.width, c.height);
        // A small text is laid out after the screen changes and before the page is examined, so
        // the checks see the atlas as the next text would use it.
        const auto small = Lay("The End", Sans(12, {1000, 100}));
        if (c.shrinks) {
            EXPECT_EQ(GlyphAtlas::pageSize(), 512) << c.name;
            EXPECT_EQ(GlyphAtlas::Page(0)->width(), 512) << c.name << ": the page texture itself";
            EXPECT_NE(GlyphAtlas::generation(), grown) << c.name << ": text built before is built again";
        } else {
            EXPECT_EQ(GlyphAtlas::generation(), grown) << c.name;
        }
        ASSERT_FALSE(small.glyphs.empty()) << c.name;
        // Texture coordinates are fractions of the page. Ones worked out for a page of another
        // size could point past its edge, beyond 1.
        for (const auto& g : small.glyphs) EXPECT_LE(g.uv.xMax(), 1.0f) << c.name << ": glyphs lie inside the page";
        // Leaves nothing of this row's large glyphs for the next one, which has to grow the page
        // by itself.
        Font::ClearCache();
    }
    // The display is shared by the whole process, so it goes back to its default size for the
    // tests that follow.
    Display::Reset();
}

TEST(TextLayoutTest, AReaderResizedThroughManySizesKeepsFewFacesOpen) {
    for (int px = 1; px <= 200; ++px) Lay("Kite", Sans(px, {1000, 1000}));
    const auto font = Font::Find("DejaVu Sans");
    EXPECT_LE(font->openFaces(), Font::kMaxOpenFaces);
    // The sizes in use stay open with their glyphs.
    const long before = GlyphAtlas::rasterisations();
    // Goes back over exactly as many sizes as may stay open, starting with the latest. If the
    // limit were 8, these would be 200 down to 193. A count that does not move shows that the
    // faces closed were those of sizes used longer ago.
    for (int px = 200; px > 200 - static_cast<int>(Font::kMaxOpenFaces); --px) Lay("Kite", Sans(px, {1000, 1000}));
    EXPECT_EQ(GlyphAtlas::rasterisations(), before);
}

TEST(TextLayoutTest, ContentFontFilesComeFromInsideTheComic) {
    support_test::TempDir dir;
    support_test::ComicWriter(dir.path()).Comic("A").Scene("A", "objects: []\n");
    std::filesystem::create_directories(dir.path() / "fonts");
    std::filesystem::copy_file(Font::Find("DejaVu Sans")->file(), dir.path() / "fonts" / "Own.ttf");
    // This is a working font placed beside the comic's folder, so it can only be refused for where
    // it lies, not for its contents. Its name is fixed, and a copy left by an interrupted run
    // would make a plain copy_file fail, hence the overwrite.
    std::filesystem::copy_file(Font::Find("DejaVu Sans")->file(), dir.path().parent_path() / "folio-outside-font.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    std::string error;
    // The names below are relative to the comic's folder, so the comic has to be open before they
    // are looked up.
    ASSERT_TRUE(Comic::Open(dir.path(), error, false)) << error;
    LogCount log;
    EXPECT_FALSE(Font::Find("fonts/Own.ttf")->isFallback());
    // Not being a fallback is not enough: the path must show that the file came from the comic and
    // not from a font installed on the system.
    EXPECT_NE(Font::Find("fonts/Own.ttf")->file().find(dir.path().string()), std::string::npos);
    EXPECT_TRUE(Font::Find("../folio-outside-font.ttf")->isFallback()) << "a path that leaves the comic";
    EXPECT_TRUE(Font::Find("fonts/Missing.ttf")->isFallback());
    // One warning is for the path that leaves the comic and one for the missing file; the two
    // lookups of the comic's own font add none.
    EXPECT_EQ(log.warnings, 2);
    Comic::Close();
    // This copy lies outside the temporary folder, so it has to be removed by hand.
    std::filesystem::remove(dir.path().parent_path() / "folio-outside-font.ttf");
}

namespace {

// A FIFO in the comic's fonts/ folder: whoever opens it for reading waits for a writer that never comes.
// Every text lookup hands the folder to fontconfig, so a lookup that opens the FIFO never returns; a
// writer opened here lets a stuck lookup end, so that the test can fail instead of hanging.
TEST(TextLayoutTest, AFamilyLookupOpensOnlyTheRegularFontFilesInsideTheComic) {
    namespace fs = std::filesystem;
    support_test::TempDir dir, outside;
    support_test::ComicWriter(dir.path()).Comic("A").Scene("A", "objects: []\n");
    fs::create_directories(dir.path() / "fonts" / "deeper");
    fs::copy_file(Font::Find("DejaVu Sans")->file(), dir.path() / "fonts" / "deeper" / "Own.ttf");
    fs::copy_file(Font::Find("DejaVu Sans")->file(), outside.path() / "Elsewhere.ttf");
    fs::create_symlink(outside.path() / "Elsewhere.ttf", dir.path() / "fonts" / "Linked.ttf");
    // One FIFO is named like a font and the other has no extension and lies a level deeper, so
    // neither a check of the name nor one of the top folder alone is enough to avoid both.
    const fs::path fifos[] = {dir.path() / "fonts" / "pipe.ttf", dir.path() / "fonts" / "deeper" / "pipe"};
    for (const fs::path& fifo : fifos) ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << fifo;
    std::string error;
    ASSERT_TRUE(Comic::Open(dir.path(), error, false)) << error;

    std::atomic<bool> done = false;
    // The lookup runs on its own thread so that this one can watch the time. No ASSERT may stand
    // between here and the join: it would return from the test, and destroying a thread that has
    // not been joined ends the program.
    std::thread lookup([&] {
        Font::Find("No Such Family In Any Comic");
        done = true;
    });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The verdict is taken before the loop below, because freeing a stuck lookup also sets done in
    // the end.
    const bool returned = done;
    while (!done) {
        for (const fs::path& fifo : fifos) {
            // Without O_NONBLOCK this open would itself wait for a reader. With it, the call fails
            // at once when nobody is reading; when the lookup is waiting, opening and closing the
            // FIFO gives it an end of file. The loop repeats because the lookup may go on to open
            // the other FIFO.
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    lookup.join();
    EXPECT_TRUE(returned) << "the lookup waited on a FIFO under fonts/";

    // The comic's own font was handed on; the one linked in from outside was not.
    std::set<std::string> known;
    // Null means fontconfig's current configuration, and the application set holds the fonts added
    // by the program, apart from those of the system.
    if (FcFontSet* set = FcConfigGetFonts(nullptr, FcSetApplication))
        for (int i = 0; i < set->nfont; ++i) {
            // The string belongs to the pattern and must not be freed; the set keeps its own copy.
            FcChar8* file = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
                known.insert(reinterpret_cast<char*>(file));
        }
    EXPECT_TRUE(known.count(fs::canonical(dir.path() / "fonts" / "deeper" / "Own.ttf").string()));
    // The link is checked by its target's real path, so the font would be found even if it had
    // been registered after resolving the link.
    EXPECT_FALSE(known.count(fs::canonical(outside.path() / "Elsewhere.ttf").string()));
    Comic::Close();
}

}  // namespace
