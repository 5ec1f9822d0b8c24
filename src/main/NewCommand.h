#pragma once
// `folio new DIR`: writes the starter comic (a main menu, an intro, one chapter, end titles and credits,
// in English and French) into a new or empty folder, for an author to copy from and edit.
#include <string>

namespace cli {

// Exit code: 0 written; 1 a folder or file could not be made or written (what was written is removed
// again); 2 DIR is empty, or exists and is not an empty folder (nothing is touched).
int NewComic(const std::string& dir);

}  // namespace cli
