/*
 * Suggests known names for a mistyped one by counting the edits between them, ignoring case.
 * NearestName and NearNames share the same limit on how far a name may be off, and the other
 * functions turn their results into the tail of an error message. An empty string means there is
 * nothing to suggest.
 */
#include "platform/reflect/NearestName.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Edits (insert, delete, replace, swap of neighbours) from a to b, case-insensitive.
size_t Distance(std::string_view a, std::string_view b) {
    const size_t n = a.size(), m = b.size();
    // Only three rows of the edit table are kept: the current one, the one before it, and the one
    // before that, which the swap case needs.
    std::vector<size_t> prev2(m + 1), prev(m + 1), cur(m + 1);
    for (size_t j = 0; j <= m; ++j) prev[j] = j;
    for (size_t i = 1; i <= n; ++i) {
        cur[0] = i;
        for (size_t j = 1; j <= m; ++j) {
            const bool same = Lower(a[i - 1]) == Lower(b[j - 1]);
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (same ? 0 : 1)});
            // Two swapped neighbours cost one edit, not two: "hte" against "the" takes prev2[0] +
            // 1 = 1 at the second letter and stays at 1.
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1]))
                cur[j] = std::min(cur[j], prev2[j - 2] + 1);
        }
        // After both swaps the finished row is in prev and the oldest row becomes scratch space,
        // which is why the result is read from prev.
        std::swap(prev2, prev);
        std::swap(prev, cur);
    }
    return prev[m];
}

}  // namespace

std::string NearestName(std::string_view typed, const std::vector<std::string>& candidates) {
    // Long names may be further off than short ones and still be what was meant.
    const size_t allowed = std::max<size_t>(2, typed.size() / 3);
    std::string best;
    // Starting one above the limit makes the strict comparison below reject names that are too far
    // off. On a tie the earlier candidate wins. For 15 typed letters the limit is 5.
    size_t bestDistance = allowed + 1;
    for (const std::string& c : candidates) {
        if (typed.size() > 200) break;  // hostile keys: no quadratic work
        const size_t d = Distance(typed, c);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

std::string DidYouMean(std::string_view typed, const std::vector<std::string>& candidates) {
    const std::string near = NearestName(typed, candidates);
    return near.empty() ? std::string() : ", did you mean " + near + "?";
}

std::vector<std::string> NearNames(std::string_view typed, const std::vector<std::string>& candidates, size_t most) {
    if (typed.size() > 200) return {};
    const size_t allowed = std::max<size_t>(2, typed.size() / 3);
    std::vector<std::pair<size_t, const std::string*>> near;
    for (const std::string& c : candidates)
        if (const size_t d = Distance(typed, c); d <= allowed) near.push_back({d, &c});
    // A stable sort keeps equally near names in the order of the candidates.
    std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (size_t i = 0; i < near.size() && i < most; ++i) out.push_back(*near[i].second);
    return out;
}

std::string NearHandlers(std::string_view typed, const std::vector<std::string>& handlers) {
    const auto join = [](const std::vector<std::string>& names) {
        std::string out;
        for (size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + names[i];
        return out;
    };
    const auto suggest = [&](const std::vector<std::string>& near) {
        if (near.empty()) return std::string();
        return near.size() == 1 ? ", did you mean " + near.front() + "?" : ", did you mean one of " + join(near) + "?";
    };
    // With a known type, only its own methods are candidates, compared by method: every handler of a type
    // shares the long prefix, which would make them all look near.
    const size_t dot = typed.find('.');
    std::vector<std::string> ofType, methods;
    if (dot != std::string_view::npos && dot > 0) {
        const std::string_view prefix = typed.substr(0, dot + 1);
        for (const std::string& h : handlers)
            if (h.size() > prefix.size() && std::string_view(h).substr(0, prefix.size()) == prefix) {
                ofType.push_back(h);
                methods.push_back(h.substr(prefix.size()));
            }
    }
    // No usable type prefix, or a type without handlers: compare the whole name with every
    // handler.
    if (ofType.empty()) return suggest(NearNames(typed, handlers));
    std::vector<std::string> near;
    // Only the method part is measured, so the limit depends on its length alone; the prefix is
    // put back for display.
    for (const std::string& m : NearNames(typed.substr(dot + 1), methods)) near.push_back(std::string(typed.substr(0, dot + 1)) + m);
    if (!near.empty()) return suggest(near);
    // At most twelve handlers are listed, with dots standing for the rest.
    if (ofType.size() > 12) ofType.resize(12), ofType.push_back("...");
    return "; the handlers of " + std::string(typed.substr(0, dot)) + ": " + join(ofType);
}

}  // namespace platform
