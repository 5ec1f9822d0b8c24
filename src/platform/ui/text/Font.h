#pragma once
// Fonts for canvas text. A font is named by content in one of two ways:
//   "fonts/ComicNeue-Bold.ttf"  a font file under the comic folder (TrueType or OpenType)
//   "Comic Neue"                a family name, looked up through fontconfig among the installed fonts and
//                               the comic's own fonts/ folder
// An unknown name or an unreadable file falls back to the default sans (logged once per name).
// Shaping is HarfBuzz's, glyph outlines FreeType's; glyphs are rasterised once into a shared atlas.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/ui/layout/UiTypes.h"

namespace platform {

class Texture;

// One glyph in the atlas: where it sits (texture fractions) and how it lies on the baseline (pixels).
struct AtlasGlyph {
    int page = -1;          // atlas page; -1: nothing to draw (a space)
    Rect uv;                // in the page texture, origin bottom-left
    Vector2 offset{0, 0};   // bottom-left of the bitmap relative to the pen on the baseline, y up
    Vector2 size{0, 0};     // bitmap size in pixels
};

// A shaped glyph: atlas entry and pen advance.
struct ShapedGlyph {
    AtlasGlyph glyph;
    float advance = 0;  // pixels
    Vector2 offset{0, 0};
    uint32_t cluster = 0;  // byte index into the shaped text
};

class FontFace;

class Font {
public:
    // The font for a content name (see above); never null: a failed lookup gives the default sans.
    static std::shared_ptr<Font> Find(const std::string& name);
    static std::shared_ptr<Font> Default();
    // Forgets fonts and the atlas (tests, a comic change).
    static void ClearCache();

    const std::string& name() const { return name_; }  // as asked for
    const std::string& file() const { return file_; }  // the file it resolved to
    bool isFallback() const { return fallback_; }

    // Line metrics at a pixel size (ascender above the baseline, descender below as a negative number).
    float Ascender(int pixelSize, FontStyle style) const;
    float Descender(int pixelSize, FontStyle style) const;
    float LineHeight(int pixelSize, FontStyle style) const;

    // Shapes one run of UTF-8 text (no line breaks) into glyphs at a pixel size. Characters the font lacks
    // come out as a visible replacement box. Invalid UTF-8 becomes U+FFFD.
    void Shape(std::string_view utf8, int pixelSize, FontStyle style, std::vector<ShapedGlyph>& out) const;

    // Pixel sizes outside this range are clamped (a size of 0 or 10000 stays drawable and bounded).
    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 512;
    // A comic's font file larger than this is refused (the shaper reads whole tables of it into memory);
    // the largest real fonts, whole CJK collections, are about a third of it.
    static constexpr std::uintmax_t kMaxFontFileBytes = std::uintmax_t{64} << 20;

    // Why the reader cannot draw with this font file, "" when it can: a regular, non-empty file within
    // kMaxFontFileBytes whose tables all lie inside it (FreeType drops a table cut off by the end of the
    // file without a word, and the text then loses its kerning, names or outlines), that FreeType opens
    // as a scalable face and whose glyph for "A" shapes and renders. Remembered per file, size and time.
    static std::string FileProblem(const std::filesystem::path& file);
    // A name that says font file (.ttf, .otf, .ttc): the files of fonts/ that are checked as fonts.
    static bool IsFontFileName(const std::filesystem::path& file);
    // A font as content names it, resolved as Find would inside `comicRoot`: "" when it draws as named,
    // else what is wrong and what to do, with `error` set when a file named is unusable (an uninstalled
    // family only falls back, which is a warning).
    static std::string NameProblem(const std::string& name, const std::filesystem::path& comicRoot, bool& error);

    // Faces (pixel size and style) kept open at once; the least recently used goes first. Each open face
    // holds its own FreeType and HarfBuzz state, so a reader resized through many sizes would otherwise
    // keep one per size it ever met.
    static constexpr size_t kMaxOpenFaces = 24;
    size_t openFaces() const;

    Font(std::string name, std::string file, bool fallback);
    ~Font();

private:
    static std::string NameProblemOf(const std::string& name, const std::filesystem::path& comicRoot, bool& error);
    FontFace& Face(int pixelSize, FontStyle style) const;
    std::string name_, file_;
    bool fallback_ = false;
    struct Faces;
    std::unique_ptr<Faces> faces_;
};

// The shared glyph atlas.
class GlyphAtlas {
public:
    // The texture of one page; null for an unknown page.
    static Texture* Page(int page);
    static int pageCount();
    // Glyph bitmaps rasterised so far in this process (a glyph already in the atlas is never rasterised again).
    static long rasterisations();
    // Bumped when the atlas is cleared to make room (it then grows, up to 4096 pixels a side): every
    // text built before must be built again.
    static unsigned generation();
    // The page size in use.
    static int pageSize();
    // Back to the first page size when the screen has become smaller than the one the page grew for
    // (bumping the generation). Text layout calls it before it looks glyphs up.
    static void FollowScreen();
};

}  // namespace platform
