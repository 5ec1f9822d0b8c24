/*
 * Converts between bytes and Base64 text by packing three bytes into a 24-bit number and splitting
 * it into four 6-bit symbols, or the reverse. Both directions share one alphabet, from which the
 * reverse table is built at compile time.
 */
#include "platform/data/Base64.h"

#include <array>
#include <cstdint>

namespace platform::Base64 {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeReverse() {
    std::array<int8_t, 256> table{};
    // Zero cannot mark an invalid character, as it is the value of "A".
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr auto kReverse = MakeReverse();

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

std::string Encode(std::string_view bytes) {
    std::string out;
    // Three bytes or a part of three become four symbols: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (; i + 3 <= bytes.size(); i += 3) {
        // "Man" is 77, 97, 110, which splits into 19, 22, 5, 46 and so "TWFu".
        const uint32_t v = (uint32_t{p[i]} << 16) | (uint32_t{p[i + 1]} << 8) | p[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest == 1) {
        // One byte fills 8 of 12 bits, the rest being zero: "M" gives 19, 16 and so "TQ==".
        const uint32_t v = uint32_t{p[i]} << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const uint32_t v = (uint32_t{p[i]} << 16) | (uint32_t{p[i + 1]} << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3);
    uint32_t group = 0;
    int inGroup = 0;   // symbols of the current group of four
    int padding = 0;   // "=" seen: the text has ended, only whitespace may follow a full group
    for (char c : text) {
        if (IsSpace(c)) continue;
        if (c == '=') {
            // Padding fills the third and/or fourth place of the last group.
            if (inGroup < 2) return std::nullopt;
            ++padding;
            ++inGroup;
            group <<= 6;
        } else {
            const int v = kReverse[static_cast<unsigned char>(c)];
            // No symbol may follow padding, not even in a new group.
            if (v < 0 || padding > 0) return std::nullopt;
            group = (group << 6) | static_cast<uint32_t>(v);
            ++inGroup;
        }
        if (inGroup == 4) {
            out += static_cast<char>((group >> 16) & 0xFF);
            // Each "=" stands for one missing byte, so "TQ==" yields one byte and "TWE=" two.
            if (padding < 2) out += static_cast<char>((group >> 8) & 0xFF);
            if (padding < 1) out += static_cast<char>(group & 0xFF);
            group = 0;
            inGroup = 0;
        }
    }
    // A group was cut short. Empty text never starts one and decodes to an empty string, not to
    // none.
    if (inGroup != 0) return std::nullopt;
    return out;
}

}  // namespace platform::Base64
