/*
 * Checks that bytes are well-formed UTF-8 in one forward pass and removes a leading byte-order
 * mark. The two functions are independent: IsValid accepts a mark as an ordinary character.
 */
#include "platform/data/Utf8.h"

namespace platform::Utf8 {

bool IsValid(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len;
        unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        // C0 and C1 could only begin overlong forms, and 80 to BF are continuation bytes, so none
        // of them may lead.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0) lo = 0xA0;       // overlong
            if (c == 0xED) hi = 0x9F;       // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) lo = 0x90;       // overlong
            if (c == 0xF4) hi = 0x8F;       // above U+10FFFF
        } else {
            return false;
        }
        // Must come before the reads below, which would otherwise run past the end of a truncated
        // character.
        if (i + static_cast<size_t>(len) > n) return false;
        if (p[i + 1] < lo || p[i + 1] > hi) return false;
        for (int k = 2; k < len; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return false;
        i += static_cast<size_t>(len);
    }
    return true;
}

std::string_view StripBom(std::string_view bytes) {
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return bytes;
}

}  // namespace platform::Utf8
