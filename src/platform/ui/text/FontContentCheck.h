#pragma once
// The check of a font field, for every table that names a font (text, style, a scene-wide font switch).
#include <string>
#include <string_view>

namespace platform {

class CheckContext;

// An error at `field` when the font named cannot be drawn with (a file that is empty, cut off, not a font,
// outside the comic, a FIFO), a warning when it is a family that is not there.
void CheckFontName(CheckContext& check, std::string_view field, const std::string& name);

}  // namespace platform
