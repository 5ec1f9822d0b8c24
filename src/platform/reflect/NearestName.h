#pragma once
// The known name an author most likely meant by a name that is not known: "frameStateScrpt" gives
// "frameStateScript". Case is ignored; a name too far from every candidate gives "".
#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::string NearestName(std::string_view typed, const std::vector<std::string>& candidates);

// ", did you mean NAME?" for messages, or "" when nothing is near.
std::string DidYouMean(std::string_view typed, const std::vector<std::string>& candidates);

}  // namespace platform
