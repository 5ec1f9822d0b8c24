#pragma once
// Lays out a text inside a rectangle: lines broken at spaces (or inside a word too long for a line),
// nine-way alignment, line spacing, overflow. Text components use it to build their mesh and to report the
// preferred size layout groups read; tests use it to measure.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/layout/UiTypes.h"
#include "platform/ui/text/Font.h"

namespace platform {

enum class HorizontalWrapMode { Wrap, Overflow };
PLATFORM_ENUM(HorizontalWrapMode, {"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow})
enum class VerticalWrapMode { Truncate, Overflow };
PLATFORM_ENUM(VerticalWrapMode, {"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow})

struct TextSettings {
    std::shared_ptr<Font> font;  // null: the default sans
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;  // a factor of the font's line height
    Vector2 extents{0, 0};  // the rectangle's size
    // Screen pixels per layout pixel: glyphs are rasterised at fontSize x pixelScale so that text stays
    // sharp on a scaled canvas; positions stay in layout pixels.
    float pixelScale = 1;
};

struct PlacedGlyph {
    Rect quad;  // pixels, relative to the rectangle's bottom-left corner
    Rect uv;
    int page = 0;
};

struct TextLine {
    size_t begin = 0, end = 0;  // byte range in the text
    float width = 0;
    float baseline = 0;  // y of the baseline, relative to the rectangle's bottom
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    Vector2 size{0, 0};  // the extent of the laid-out lines (widest line, lines x line height)
    bool truncated = false;  // lines were dropped to fit the height
};

// Texts longer than this are cut (logged once per text element) so no content can stall a frame.
constexpr size_t kMaxTextBytes = 16384;

void LayoutText(std::string_view utf8, const TextSettings& settings, TextLayoutResult& out);
// The width the text needs on one line per paragraph, and the height it needs at `width` (wrapping).
float PreferredTextWidth(std::string_view utf8, const TextSettings& settings);
float PreferredTextHeight(std::string_view utf8, const TextSettings& settings, float width);

}  // namespace platform
