/*
 * Parses a short JSON text and copies single members into typed variables. Parse checks length and
 * nesting before the parser runs, then gives back a reader that owns the parsed tree. Each Read
 * finds its member through Find and tells a missing one from one of the wrong type, so a caller
 * can keep its default in either case.
 */
#include "platform/data/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::Json {
namespace {
// Folds ASCII letters only; other bytes, such as those of accented letters in UTF-8, must match
// exactly.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}
}  // namespace

// Counts brackets without matching their kinds, which is left to the parser. With maxDepth 2,
// "[[1]]" passes and "[[[" fails at its third bracket.
bool NestsAtMost(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') --depth;
    }
    return true;
}

std::optional<ObjectReader> ObjectReader::Parse(std::string_view text) {
    if (text.size() > kMaxTextBytes || !NestsAtMost(text, kMaxDepth)) return std::nullopt;
    // With exceptions off, malformed text comes back as a discarded value, tested below.
    auto json = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    return ObjectReader(std::move(json));
}

// Two passes let an exact key win wherever it stands: in {"Name":1,"name":2}, "name" finds 2,
// while "NAME" finds the first, 1. The pointer leads into json_ and lives no longer than the
// reader.
const nlohmann::ordered_json* ObjectReader::Find(std::string_view key) const {
    for (auto it = json_.begin(); it != json_.end(); ++it)
        if (it.key() == key) return &it.value();
    for (auto it = json_.begin(); it != json_.end(); ++it)
        if (SameIgnoringCase(it.key(), key)) return &it.value();
    return nullptr;
}

Member ObjectReader::Read(std::string_view key, std::string& out) const {
    const auto* v = Find(key);
    if (!v) return Member::Missing;
    if (v->is_null()) {
        out.clear();
        return Member::Read;
    }
    if (!v->is_string()) return Member::WrongType;
    out = v->get_ref<const std::string&>();
    return Member::Read;
}

Member ObjectReader::Read(std::string_view key, int& out) const {
    const auto* v = Find(key);
    if (!v) return Member::Missing;
    if (v->is_number_integer()) {
        // Unsigned values above the signed range land here as well.
        if (v->is_number_unsigned()) {
            const auto u = v->get<std::uint64_t>();
            // Compared at 64 bits before narrowing, so 3000000000 is refused rather than wrapped
            // to a negative.
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return Member::WrongType;
            out = static_cast<int>(u);
            return Member::Read;
        }
        const auto s = v->get<std::int64_t>();
        if (s < std::numeric_limits<int>::min() || s > std::numeric_limits<int>::max()) return Member::WrongType;
        out = static_cast<int>(s);
        return Member::Read;
    }
    if (v->is_number_float()) {
        // "7.0" is still a whole number.
        const double d = v->get<double>();
        // The range test comes before the cast, which would be undefined for a value like 1e10;
        // 7.5 already fails the trunc test.
        if (std::trunc(d) != d || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
            return Member::WrongType;
        out = static_cast<int>(d);
        return Member::Read;
    }
    return Member::WrongType;
}

Member ObjectReader::Read(std::string_view key, float& out) const {
    const auto* v = Find(key);
    if (!v) return Member::Missing;
    if (!v->is_number()) return Member::WrongType;
    // A double beyond the float range has no float value: converting it is undefined.
    constexpr double kMax = std::numeric_limits<float>::max();
    // 1e300 is stored as the largest float and still counts as read.
    out = static_cast<float>(std::clamp(v->get<double>(), -kMax, kMax));
    return Member::Read;
}

Member ObjectReader::Read(std::string_view key, bool& out) const {
    const auto* v = Find(key);
    if (!v) return Member::Missing;
    // No conversion: 0, 1, "true" and null are all the wrong type.
    if (!v->is_boolean()) return Member::WrongType;
    out = v->get<bool>();
    return Member::Read;
}

}  // namespace platform::Json
