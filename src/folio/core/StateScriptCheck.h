#pragma once
// Content check shared by every owner of a state script: each entry names one of the owner's states
// (after its display prefix), or is the command "Hold". Frame scripts may also say "End", which stands
// for no state at all.
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect/ContentChecks.h"

namespace Inkwell::Folio {

template <class... Lists>
std::vector<std::string> StateIds(const Lists&... lists) {
    std::vector<std::string> ids;
    (..., [&] {
        for (const auto& state : lists) ids.push_back(state.id);
    }());
    return ids;
}

void CheckScriptEntries(platform::CheckContext& check, std::string_view scriptField,
                        const std::vector<std::string>& script, const std::vector<std::string>& ids,
                        std::string_view statesField, bool endAllowed);

}  // namespace Inkwell::Folio
