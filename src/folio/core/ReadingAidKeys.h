#pragma once
// The locale keys the reading aids use (step descriptions, sound captions, speakers' names), so the
// translation check counts them as used; their coverage is the reading-aids check's own.
#include <set>
#include <string>

#include "platform/content/SceneChecks.h"

namespace Inkwell::Folio {

std::set<std::string> ReadingAidKeys(const platform::ComicScenes& comic);

}  // namespace Inkwell::Folio
