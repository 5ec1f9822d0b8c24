#pragma once
// What the SVG rasteriser (nanosvg, inside SDL2_image) will make of a document, told without drawing it.
// nanosvg reports nothing: a file cut off, an element left open or a value it cannot read makes a shape,
// or the rest of the file, silently vanish. The grammars here mirror the rasteriser's own, so that what
// it reads as meant passes and what it drops or misreads is a finding at the line and column to change.
// Elements and attributes it ignores harmlessly (titles, editor metadata) are not findings.
#include <string>
#include <string_view>
#include <vector>

namespace platform::svg {

struct Finding {
    int line = 0, column = 0;  // 1-based, in the document
    std::string where;         // the element and attribute: "path.d", "rect.style.fill", "g"
    std::string message;       // what was expected, what was found, what the rasteriser does, the fix
    bool warning = false;      // the shape draws, only a property of it is lost
};

// Every finding in the document, in file order: at most one per attribute, and the first place where
// it stops being well-formed XML (nothing after that is read).
std::vector<Finding> Check(std::string_view document);

// One attribute value as the rasteriser reads it. `problem` is empty when it is read as written; else
// it says what was expected and what was found. `dropped` tells a value not read at all (read as 0, as
// grey, or ignored from there on) from one read with a part left out (an unknown unit, an alpha).
struct ValueCheck {
    std::string problem;
    bool dropped = false;
    size_t at = 0;  // offset in the value where it goes wrong
    bool ok() const { return problem.empty(); }
};

ValueCheck CheckPathData(std::string_view d);
// A coordinate or length: a number with an optional unit (px, pt, pc, mm, cm, in, %, em, ex).
ValueCheck CheckLength(std::string_view value);
// opacity, fill-opacity, stroke-opacity, stop-opacity: a number (0 to 1).
ValueCheck CheckOpacity(std::string_view value);
// A colour: #rgb, #rrggbb, rgb(r, g, b) or rgb(r%, g%, b%), or a name the rasteriser knows. `none` and
// url(#id) are the caller's (they are paints, not colours).
ValueCheck CheckColour(std::string_view value);
// polygon and polyline points: pairs of numbers.
ValueCheck CheckPoints(std::string_view value);
// A transform list: matrix(6), translate(1-2), scale(1-2), rotate(1 or 3), skewX(1), skewY(1).
ValueCheck CheckTransform(std::string_view value);

}  // namespace platform::svg
