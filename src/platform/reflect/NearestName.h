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

// Every candidate near enough to be meant, nearest first, at most `most`.
std::vector<std::string> NearNames(std::string_view typed, const std::vector<std::string>& candidates, size_t most = 5);

// For a handler "Type.Method" that is not registered, among `handlers` (all "Type.Method"): ", did you
// mean A?" or ", did you mean one of A, B?", else "; the handlers of Type: ..." when the type has some,
// else "".
std::string NearHandlers(std::string_view typed, const std::vector<std::string>& handlers);

}  // namespace platform
