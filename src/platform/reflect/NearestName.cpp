#include "platform/reflect/NearestName.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Edits (insert, delete, replace, swap of neighbours) from a to b, case-insensitive.
size_t Distance(std::string_view a, std::string_view b) {
    const size_t n = a.size(), m = b.size();
    std::vector<size_t> prev2(m + 1), prev(m + 1), cur(m + 1);
    for (size_t j = 0; j <= m; ++j) prev[j] = j;
    for (size_t i = 1; i <= n; ++i) {
        cur[0] = i;
        for (size_t j = 1; j <= m; ++j) {
            const bool same = Lower(a[i - 1]) == Lower(b[j - 1]);
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (same ? 0 : 1)});
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1]))
                cur[j] = std::min(cur[j], prev2[j - 2] + 1);
        }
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

}  // namespace platform
