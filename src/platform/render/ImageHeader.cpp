/*
 * Reads an image's width and height straight from its leading bytes or its markup, without
 * decoding pixels. Binary data is tried as PNG first and then as JPEG, while SVG text has its own
 * entry point that isolates the root tag and parses two attributes from it. Nothing is kept
 * between calls, and each parser checks the length before it reads, so truncated or foreign input
 * ends in an empty result.
 */
#include "platform/render/ImageHeader.h"

#include <cctype>
#include <cstring>
#include <limits>
#include <string_view>

namespace platform {
namespace {

uint32_t Be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
uint32_t Be16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | uint32_t{p[1]}; }

// Clamps instead of casting, so that a huge declared side stays huge and positive: 0xFFFFFFFF
// becomes 2147483647, where a plain cast would give -1.
int Side(uint32_t v) {
    return v > static_cast<uint32_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                       : static_cast<int>(v);
}

std::optional<TextureSize> Png(const uint8_t* d, size_t n) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The first chunk is IHDR: length, type, then width and height.
    if (n < 24 || std::memcmp(d, kSignature, 8) != 0 || std::memcmp(d + 12, "IHDR", 4) != 0) return std::nullopt;
    // Width follows 8 signature, 4 length and 4 type bytes, hence offset 16. A zero side is passed
    // on as declared.
    return TextureSize{Side(Be32(d + 16)), Side(Be32(d + 20))};
}

std::optional<TextureSize> Jpeg(const uint8_t* d, size_t n) {
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return std::nullopt;
    size_t i = 2;
    while (i + 4 <= n) {
        if (d[i] != 0xFF) return std::nullopt;
        const uint8_t marker = d[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        // Markers without a length.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker's. A segment at 2 with length 16
        // therefore puts the next marker at 2 + 2 + 16 = 20.
        const size_t length = Be16(d + i + 2);
        if (length < 2) return std::nullopt;
        // Start of frame, any kind (C4 Huffman tables, C8 reserved and CC arithmetic coding are not).
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Marker, length and a precision byte take five bytes, then come height and width, in
            // that order.
            if (i + 9 > n) return std::nullopt;
            return TextureSize{Side(Be16(d + i + 7)), Side(Be16(d + i + 5))};
        }
        if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // scan data or the end before any frame
        i += 2 + length;
    }
    return std::nullopt;
}

// The whole-pixel value of attribute `name` in an element's text: digits, then "px" or nothing.
std::optional<int> PixelAttribute(std::string_view tag, std::string_view name) {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;  // part of another name
        size_t i = at + name.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
        const char quote = tag[i++];
        long v = 0;
        size_t digits = 0;
        // Nine digits at most keep the value within int. A tenth is left unread and fails the
        // closing quote test, as do "12.5" and "50%".
        for (; i < tag.size() && std::isdigit(static_cast<unsigned char>(tag[i])) && digits < 9; ++i, ++digits)
            v = v * 10 + (tag[i] - '0');
        if (digits == 0) return std::nullopt;
        if (tag.substr(i, 2) == "px") i += 2;
        if (i >= tag.size() || tag[i] != quote) return std::nullopt;
        return static_cast<int>(v);
    }
    return std::nullopt;
}

}  // namespace

std::optional<TextureSize> DeclaredSvgSize(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t start = text.find("<svg");
    // Requires whitespace after the name, so that a longer element name starting with the same
    // letters is passed over.
    while (start != std::string_view::npos && start + 4 < text.size() &&
           !std::isspace(static_cast<unsigned char>(text[start + 4])))
        start = text.find("<svg", start + 4);
    if (start == std::string_view::npos) return std::nullopt;
    const size_t end = text.find('>', start);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view tag = text.substr(start, end - start);
    const auto w = PixelAttribute(tag, "width"), h = PixelAttribute(tag, "height");
    if (!w || !h || *w <= 0 || *h <= 0) return std::nullopt;
    return TextureSize{*w, *h};
}

std::optional<TextureSize> DeclaredImageSize(const uint8_t* data, size_t size) {
    if (auto s = Png(data, size)) return s;
    return Jpeg(data, size);
}

}  // namespace platform
