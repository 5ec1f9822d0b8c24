#pragma once
// `folio validate COMIC_DIR`: loads comic.yaml, every scene and every template, runs the checks across
// scenes and the whole comic, prints every content error (FILE:LINE:COL: field: what was expected) and
// every warning (FILE:LINE:COL: warning: field: ...), errors first. Exits 1 if there was any error (with
// --strict, any warning too), else prints "ok" (and how many warnings there were). With --map FILE.svg or
// FILE.dot it also draws the story map, errors or not; a map that cannot be written exits 1. With --flashes
// it also reads the comic through headless and reports every stretch that flashes beyond the
// photosensitivity threshold as an error of its scene (main/FlashRead.h).
#include <string>

namespace cli {

struct ValidateSettings {
    std::string comicDir;
    bool strict = false;  // warnings fail the check too
    std::string mapFile;  // the story map to write (.svg or .dot); empty: none
    bool flashes = false;  // read the comic through and look for flashing
};

int ValidateComic(const ValidateSettings& settings);

}  // namespace cli
