#include "platform/ui/text/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

struct Metrics {
    int px = 0;           // rasterised pixel size
    float scale = 1;      // layout pixels per rasterised pixel
    float ascender = 0, descender = 0, lineHeight = 0, lineStep = 0;
};

bool Prepare(const TextSettings& s, const Font& font, Metrics& m) {
    if (s.fontSize <= 0) return false;
    const float pixelScale = s.pixelScale > 0 && std::isfinite(s.pixelScale) ? s.pixelScale : 1.0f;
    // Glyphs are rasterised at the size they cover on screen; a size beyond what is rasterised is drawn
    // at the largest size, not scaled up.
    const float size = std::min(static_cast<float>(s.fontSize), static_cast<float>(Font::kMaxPixelSize));
    const float screenSize = size * pixelScale;
    m.px = std::clamp(static_cast<int>(std::lround(std::min(screenSize, 1e6f))), Font::kMinPixelSize, Font::kMaxPixelSize);
    m.scale = screenSize > Font::kMaxPixelSize || screenSize < Font::kMinPixelSize ? size / m.px : 1.0f / pixelScale;
    m.ascender = font.Ascender(m.px, s.fontStyle) * m.scale;
    m.descender = font.Descender(m.px, s.fontStyle) * m.scale;
    m.lineHeight = font.LineHeight(m.px, s.fontStyle) * m.scale;
    const float spacing = std::isfinite(s.lineSpacing) ? std::clamp(s.lineSpacing, 0.0f, 100.0f) : 1.0f;
    m.lineStep = m.lineHeight * spacing;
    return m.lineHeight > 0;
}

struct Line {
    size_t first = 0, last = 0;  // glyph range [first, last)
    float width = 0;
};

bool IsSpace(std::string_view text, uint32_t cluster) {
    return cluster < text.size() && (text[cluster] == ' ' || text[cluster] == '\t');
}

// Greedy line breaking of one shaped paragraph at spaces; a word longer than the line breaks inside.
void BreakLines(std::string_view para, const std::vector<ShapedGlyph>& glyphs, size_t first, size_t last,
                float maxWidth, bool wrap, float scale, std::vector<Line>& out) {
    if (first == last) {
        out.push_back({first, last, 0});
        return;
    }
    size_t lineStart = first;
    while (lineStart < last) {
        float pen = 0;
        size_t breakAt = last;       // glyph index that starts the next line
        size_t lastSpace = last;     // a space inside the line
        size_t i = lineStart;
        for (; i < last; ++i) {
            const float adv = glyphs[i].advance * scale;
            const bool space = IsSpace(para, glyphs[i].cluster);
            if (wrap && !space && pen + adv > maxWidth + 0.01f && i > lineStart) {
                breakAt = lastSpace != last ? lastSpace + 1 : i;
                break;
            }
            if (space) lastSpace = i;
            pen += adv;
        }
        if (i == last) breakAt = last;
        // Width without trailing spaces.
        size_t end = breakAt;
        while (end > lineStart && IsSpace(para, glyphs[end - 1].cluster)) --end;
        float width = 0;
        for (size_t k = lineStart; k < end; ++k) width += glyphs[k].advance * scale;
        out.push_back({lineStart, end, width});
        lineStart = breakAt;
        // Spaces that start a wrapped line are dropped.
        while (lineStart < last && IsSpace(para, glyphs[lineStart].cluster)) ++lineStart;
    }
}

struct Shaped {
    std::vector<ShapedGlyph> glyphs;
    std::vector<Line> lines;
    std::vector<std::pair<size_t, size_t>> lineBytes;
};

void ShapeAndBreak(std::string_view text, const TextSettings& s, const Font& font, const Metrics& m, float maxWidth,
                   bool wrap, Shaped& out) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view para = text.substr(start, nl - start);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        // Tabs and other control characters have no glyph: they show as spaces (byte for byte, so the
        // shaper's clusters still index the text).
        std::string clean(para);
        for (char& ch : clean)
            if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = ' ';
        para = clean;
        const size_t first = out.glyphs.size();
        font.Shape(para, m.px, s.fontStyle, out.glyphs);
        // Clusters are byte offsets into the paragraph.
        const size_t before = out.lines.size();
        BreakLines(para, out.glyphs, first, out.glyphs.size(), maxWidth, wrap, m.scale, out.lines);
        for (size_t i = before; i < out.lines.size(); ++i) out.lineBytes.push_back({start, nl});
        if (nl == text.size()) break;
        start = nl + 1;
    }
}

}  // namespace

void LayoutText(std::string_view text, const TextSettings& given, TextLayoutResult& out) {
    // A rectangle of no size (NaN from a broken layout) or of a size no screen has (1e34, infinity) is
    // laid out within a bound far beyond any screen, so that every position below stays a number.
    static constexpr float kBound = 1e7f;
    TextSettings s = given;
    const auto finite = [](float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -kBound, kBound); };
    s.extents = {finite(s.extents.x), finite(s.extents.y)};
    out.glyphs.clear();
    out.lines.clear();
    out.size = {0, 0};
    out.truncated = false;
    const std::shared_ptr<Font> font = s.font ? s.font : Font::Default();
    Metrics m;
    if (text.empty() || !Prepare(s, *font, m)) return;
    GlyphAtlas::FollowScreen();
    const unsigned generation = GlyphAtlas::generation();
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    Shaped shaped;
    ShapeAndBreak(text.substr(0, std::min(text.size(), kMaxTextBytes)), s, *font, m, std::max(s.extents.x, 0.0f), wrap,
                  shaped);
    if (GlyphAtlas::generation() != generation) {
        // The atlas made room while this text was shaped: the earlier glyphs moved; shape once more.
        shaped = Shaped{};
        ShapeAndBreak(text.substr(0, std::min(text.size(), kMaxTextBytes)), s, *font, m,
                      std::max(s.extents.x, 0.0f), wrap, shaped);
    }

    size_t lineCount = shaped.lines.size();
    if (s.verticalOverflow == VerticalWrapMode::Truncate) {
        // In double and compared before the cast: a height of 1e34 or NaN must not overflow the count.
        const double rows = m.lineStep > 0 ? std::floor(double(s.extents.y) / m.lineStep + 1e-3) : 0.0;
        const size_t fit = !(rows >= 0) ? 0 : rows >= double(lineCount) ? lineCount : static_cast<size_t>(rows);
        if (fit < lineCount) {
            lineCount = fit;
            out.truncated = true;
        }
    }
    const float height = lineCount * m.lineStep;
    const float hf = HorizontalFraction(s.alignment), vf = VerticalFraction(s.alignment);
    const float top = height + (s.extents.y - height) * vf;
    const float halfLeading = (m.lineHeight - (m.ascender - m.descender)) * 0.5f;
    float widest = 0;
    out.lines.reserve(lineCount);
    out.glyphs.reserve(shaped.glyphs.size());
    for (size_t li = 0; li < lineCount; ++li) {
        const Line& line = shaped.lines[li];
        const float baseline = top - li * m.lineStep - halfLeading - m.ascender;
        const float x0 = (s.extents.x - line.width) * hf;
        widest = std::max(widest, line.width);
        TextLine tl;
        tl.width = line.width;
        tl.baseline = baseline;
        const size_t pstart = shaped.lineBytes[li].first;
        // Clusters need not rise along a line (right-to-left runs, marks the shaper reorders): the line
        // spans its lowest to its highest cluster, and its last character ends with the text at the latest.
        tl.begin = tl.end = pstart;
        if (line.last > line.first) {
            uint32_t lo = shaped.glyphs[line.first].cluster, hi = lo;
            for (size_t i = line.first; i < line.last; ++i) {
                lo = std::min(lo, shaped.glyphs[i].cluster);
                hi = std::max(hi, shaped.glyphs[i].cluster);
            }
            const size_t lastByte = pstart + hi;
            const unsigned char lead = lastByte < text.size() ? static_cast<unsigned char>(text[lastByte]) : 0;
            tl.begin = std::min(text.size(), pstart + lo);
            tl.end = std::min(text.size(), lastByte + (lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1));
        }
        out.lines.push_back(tl);
        float pen = x0;
        for (size_t i = line.first; i < line.last; ++i) {
            const ShapedGlyph& g = shaped.glyphs[i];
            if (g.glyph.page >= 0) {
                // Glyph corners on whole rasterised pixels keep the text sharp.
                const float gx = std::round((pen + (g.offset.x + g.glyph.offset.x) * m.scale) / m.scale) * m.scale;
                const float gy = std::round((baseline + (g.offset.y + g.glyph.offset.y) * m.scale) / m.scale) * m.scale;
                out.glyphs.push_back({{gx, gy, g.glyph.size.x * m.scale, g.glyph.size.y * m.scale}, g.glyph.uv, g.glyph.page});
            }
            pen += g.advance * m.scale;
        }
    }
    out.size = {widest, height};
}

float PreferredTextWidth(std::string_view text, const TextSettings& settings) {
    TextSettings s = settings;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    TextLayoutResult r;
    LayoutText(text, s, r);
    return r.size.x;
}

float PreferredTextHeight(std::string_view text, const TextSettings& settings, float width) {
    TextSettings s = settings;
    s.extents = {width, 0};
    s.verticalOverflow = VerticalWrapMode::Overflow;
    TextLayoutResult r;
    LayoutText(text, s, r);
    return r.size.y;
}

}  // namespace platform
