/*
 * Turns a script into state indices once, then answers questions about its reach by scanning those
 * indices from the end. Steps are startIndex plus the entry's position.
 */
#include "folio/core/ScriptReach.h"

#include <algorithm>

#include "folio/core/StateScript.h"

namespace Inkwell::Folio {

std::vector<int> ResolveScript(const std::vector<std::string>& script, const std::vector<std::string>& ids) {
    std::vector<int> out(script.size(), -1);
    // An unknown id or "End" leaves this alone, so a later "Hold" reaches back past it: with the
    // one state "walk", {"1) walk", "Hold", "End", "Hold"} gives {0, 0, -1, 0}.
    int held = -1;  // the state of the nearest earlier entry that names one
    for (size_t i = 0; i < script.size(); ++i) {
        if (IsHoldEntry(script[i])) {
            out[i] = held;
            continue;
        }
        const std::string_view id = CleanId(script[i]);
        const auto it = std::find(ids.begin(), ids.end(), id);
        if (it == ids.end()) continue;
        out[i] = held = static_cast<int>(it - ids.begin());
    }
    return out;
}

int LastStepWithState(const std::vector<int>& resolved, int startIndex) {
    for (size_t i = resolved.size(); i-- > 0;)
        if (resolved[i] >= 0) return startIndex + static_cast<int>(i);
    return startIndex - 1;
}

int LastStepDrawnAtRest(const std::vector<int>& resolved, int startIndex, int stepCount) {
    const int last = stepCount - 1;
    const int n = static_cast<int>(resolved.size());
    for (int i = n - 1; i >= 0; --i) {
        const int step = startIndex + i;
        if (step < 0 || step > last || resolved[static_cast<size_t>(i)] < 0) continue;
        // Three held entries from step 0 in a chapter of 5 steps give 1: entry 2 has no next entry
        // to blend toward. With 3 steps they give 2.
        if (step == last || (i + 1 < n && resolved[static_cast<size_t>(i) + 1] >= 0)) return step;
    }
    return startIndex - 1;
}

int LastWrittenStep(const std::vector<std::string>& script, int startIndex) {
    size_t n = script.size();
    while (n > 0 && script[n - 1] == kEndCommand) --n;
    return startIndex + static_cast<int>(n) - 1;
}

}  // namespace Inkwell::Folio
