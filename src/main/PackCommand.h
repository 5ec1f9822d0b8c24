#pragma once
// `folio pack DIR FILE.folio`: the comic folder as one file, a zip that `run`, `validate` and `thumbnails`
// read in place. The folder is validated first (errors refuse it, warnings do not). The same folder gives
// the same bytes: entries sorted by name, one fixed time and mode, a fixed compression level. Files and
// folders whose names start with a dot (.git, editor leftovers) are left out.
#include <string>

namespace cli {

// Exit code: 0 written; 1 the folder is no comic, has content errors, holds a file that cannot be packed,
// or FILE could not be written (nothing is left at FILE then); 2 FILE does not end in .folio or lies
// inside DIR.
int PackComic(const std::string& dir, const std::string& file);

}  // namespace cli
