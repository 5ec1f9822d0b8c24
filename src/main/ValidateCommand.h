#pragma once
// `folio validate COMIC_DIR`: loads comic.yaml, every scene and every template, prints every content
// error (FILE:LINE:COL: field: what was expected) and exits 1 if there was any, else prints "ok". Warnings
// (a comic scene that lacks what the reader needs) are printed too but do not fail the check.
#include <string>

namespace cli {
int ValidateComic(const std::string& comicDir);
}
