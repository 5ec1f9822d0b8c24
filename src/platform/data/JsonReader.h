#pragma once
// Lenient reading of flat JSON objects: any spacing and member order; members are found by their exact
// key or, failing that, by the key ignoring letter case.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace platform::Json {

// Whether arrays and objects in `text` nest at most `maxDepth` levels (brackets inside strings do not
// count). Checked before parsing, so that no hostile file reaches the recursive parts of the parser.
bool NestsAtMost(std::string_view text, int maxDepth);

enum class Member { Missing, Read, WrongType };

class ObjectReader {
public:
    // The records read this way are a few hundred bytes: anything much larger or deeper is not one.
    static constexpr size_t kMaxTextBytes = 64 * 1024;
    static constexpr int kMaxDepth = 64;

    // An object parsed from UTF-8 text; none when the text is not JSON or not an object (this includes
    // empty text and "null"), is longer than kMaxTextBytes or nests deeper than kMaxDepth.
    static std::optional<ObjectReader> Parse(std::string_view text);

    // Each leaves `out` untouched unless the member is there with a fitting type.
    Member Read(std::string_view key, std::string& out) const;  // a string; null counts as empty text
    Member Read(std::string_view key, int& out) const;          // a whole number within 32 bits
    Member Read(std::string_view key, float& out) const;        // any number, clamped to the float range
    Member Read(std::string_view key, bool& out) const;

private:
    explicit ObjectReader(nlohmann::ordered_json json) : json_(std::move(json)) {}
    const nlohmann::ordered_json* Find(std::string_view key) const;
    nlohmann::ordered_json json_;
};

}  // namespace platform::Json
