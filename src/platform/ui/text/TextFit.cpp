/*
 * Judges a text by laying it out as the reader does and noting what goes wrong: words wider than a
 * wrapping box, glyphs past the visible area, lines dropped by truncation. Each finding is
 * gathered on its own, and the text fits only when there is none. Empty text or a size of 0 or
 * less counts as fitting.
 */
#include "platform/ui/text/TextFit.h"

#include <algorithm>

namespace platform {

TextFit FitOf(std::string_view text, const TextSettings& s, const Rect* visible) {
    TextFit fit;
    if (text.empty() || s.fontSize <= 0) return fit;
    if (s.horizontalOverflow == HorizontalWrapMode::Wrap) {
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = std::min(text.find_first_of(" \t\r\n", start), text.size());
            if (end > start) {
                const std::string_view word = text.substr(start, end - start);
                const float missing = PreferredTextWidth(word, s) - s.extents.x;
                // Only the widest word is kept: in a box 100 wide, words of 120 and 130 leave 30
                // missing and the second one named.
                if (missing > kFitTolerance && missing > fit.missingWidth) {
                    fit.missingWidth = missing;
                    fit.brokenWord = std::string(word);
                }
            }
            start = end + 1;
        }
    }
    TextLayoutResult shown;
    LayoutText(text, s, shown);
    if (visible)
        for (const PlacedGlyph& g : shown.glyphs) {
            const float past = std::max({visible->x - g.quad.x, g.quad.xMax() - visible->xMax(), visible->y - g.quad.y,
                                         g.quad.yMax() - visible->yMax()});
            // Less than half a pixel past the edge is only the glyph's soft edge.
            fit.offScreen = std::max(fit.offScreen, past > 0.5f ? past : 0.0f);
        }
    if (s.verticalOverflow == VerticalWrapMode::Truncate) {
        if (shown.truncated) {
            // Laid out again without truncation to learn the full height: at 20 a line, three
            // lines in a box 50 high show two and miss 10.
            TextSettings whole = s;
            whole.verticalOverflow = VerticalWrapMode::Overflow;
            TextLayoutResult all;
            LayoutText(text, whole, all);
            fit.cut = true;
            fit.linesShown = static_cast<int>(shown.lines.size());
            fit.linesNeeded = static_cast<int>(all.lines.size());
            fit.missingHeight = std::max(all.size.y - s.extents.y, 0.0f);
            fit.shown = shown.lines.empty() ? std::string() : std::string(text.substr(0, shown.lines.back().end));
        }
    }
    fit.fits = !fit.cut && fit.brokenWord.empty() && fit.offScreen == 0;
    return fit;
}

}  // namespace platform
