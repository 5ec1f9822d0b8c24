#pragma once
// Whether a text fits the box it is laid out in, measured with the layout the reader draws with: a word
// wider than the box is broken inside, a text taller than a truncating box loses its last lines. Validate
// asks for every text, language and screen size; nothing here needs a window or a GPU.
#include <string>
#include <string_view>

#include "platform/ui/text/TextLayout.h"

namespace platform {

struct TextFit {
    bool fits = true;
    // Lines were dropped: what the reader sees, and the height the whole text needs beyond the box's.
    bool cut = false;
    std::string shown;
    float missingHeight = 0;
    int linesNeeded = 0, linesShown = 0;
    // A word wider than the box (broken inside when wrapping): the widest, and by how much.
    std::string brokenWord;
    float missingWidth = 0;
    // How far the drawn glyphs reach past the visible area (the screen), when one was given.
    float offScreen = 0;
};

// Layout pixels (the box's own units) a text may miss by without being judged not to fit: the layout's
// own allowance before it breaks a line, so the verdict is what the reader draws.
constexpr float kFitTolerance = 0.01f;

// `visible`, when given, is the part of the layout plane the reader sees (the screen), in the box's own
// coordinates (origin at its bottom-left corner, as glyph quads are).
TextFit FitOf(std::string_view text, const TextSettings& settings, const Rect* visible = nullptr);

}  // namespace platform
