/*
 * Finds an image's pixel size from its leading bytes, and gives none when they do not tell.
 * Bitmaps go through the PNG header, then the JPEG segment walk; SVG text is cut down to its root
 * tag, whose attributes are parsed as text. Two SVG paths share that tag: one accepts only whole
 * pixels in both attributes, the other also converts absolute units and falls back to the viewBox.
 * Nothing is kept between calls, and the tag and attribute helpers hand out views into the
 * caller's bytes, not copies.
 */
#include "platform/content/ImageHeader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <cstring>
#include <limits>
#include <string_view>

namespace platform {
namespace {

uint32_t Be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
uint32_t Be16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | uint32_t{p[1]}; }

// Clamps instead of casting, so a side above the int range reads as huge rather than negative:
// 0xFFFFFFFF becomes 2147483647, which a caller's upper limit still catches.
int Side(uint32_t v) {
    return v > static_cast<uint32_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                       : static_cast<int>(v);
}

std::optional<ImageSize> Png(const uint8_t* d, size_t n) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The first chunk is IHDR: length, type, then width and height.
    if (n < 24 || std::memcmp(d, kSignature, 8) != 0 || std::memcmp(d + 12, "IHDR", 4) != 0) return std::nullopt;
    // Eight signature bytes, four of length and four of type put the width at 16 and the height at
    // 20, hence the 24 bytes required above.
    return ImageSize{Side(Be32(d + 16)), Side(Be32(d + 20))};
}

// Steps from marker to marker by the lengths they carry, until a start of frame gives the size.
// Running out of bytes, or a byte that is not a marker where one is due, gives none.
std::optional<ImageSize> Jpeg(const uint8_t* d, size_t n) {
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
        const size_t length = Be16(d + i + 2);
        // The length counts its own two bytes, so anything smaller is malformed.
        if (length < 2) return std::nullopt;
        // Start of frame, any kind (C4 Huffman tables, C8 reserved and CC arithmetic coding are not).
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Marker, length and one precision byte come first, then height at 5 and width at 7,
            // so nine bytes must be present.
            if (i + 9 > n) return std::nullopt;
            return ImageSize{Side(Be16(d + i + 7)), Side(Be16(d + i + 5))};
        }
        if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // scan data or the end before any frame
        // A segment at 2 with length 16 leads to the next marker at 20.
        i += 2 + length;
    }
    return std::nullopt;
}

// The quoted value of attribute `name` in an element's text.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // Without this, width would match inside stroke-width.
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;  // part of another name
        size_t i = at + name.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
        const char quote = tag[i++];
        const size_t end = tag.find(quote, i);
        if (end == std::string_view::npos) return std::nullopt;
        return tag.substr(i, end - i);
    }
    return std::nullopt;
}

// The whole-pixel value of attribute `name`: digits, then "px" or nothing.
std::optional<int> PixelAttribute(std::string_view tag, std::string_view name) {
    const auto value = Attribute(tag, name);
    if (!value) return std::nullopt;
    long v = 0;
    size_t i = 0;
    // Nine digits at most keep the value inside an int; a tenth stays in the remainder and is
    // refused below, as is the .5 of 120.5.
    for (; i < value->size() && std::isdigit(static_cast<unsigned char>((*value)[i])) && i < 9; ++i)
        v = v * 10 + ((*value)[i] - '0');
    if (i == 0) return std::nullopt;
    if (value->substr(i) != "" && value->substr(i) != "px") return std::nullopt;
    return static_cast<int>(v);
}

// A number as SVG writes one ("12", "-1.5", "2e3"), from `i` on; `i` ends past it.
std::optional<double> Number(std::string_view s, size_t& i) {
    const size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    }
    if (digits == 0) {
        i = start;
        return std::nullopt;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // The e belongs to the number only when digits follow: 2e3 is taken whole, while 2em stops
        // after the 2 and leaves em as the unit.
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
            while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
            i = j;
        }
    }
    return std::strtod(std::string(s.substr(start, i - start)).c_str(), nullptr);
}

// A length in pixels at 96 per inch, as the rasteriser reads it; none for a percentage, font-relative
// units and anything else it would not take as an absolute length.
std::optional<double> Length(std::string_view value) {
    size_t i = 0;
    while (i < value.size() && std::isspace(static_cast<unsigned char>(value[i]))) ++i;
    const auto v = Number(value, i);
    if (!v) return std::nullopt;
    std::string_view unit = value.substr(i);
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.remove_suffix(1);
    const std::pair<std::string_view, double> units[] = {{"", 1.0},          {"px", 1.0},          {"pt", 96.0 / 72.0},
                                                         {"pc", 96.0 / 6.0}, {"mm", 96.0 / 25.4}, {"cm", 96.0 / 2.54},
                                                         {"in", 96.0}};
    // 72pt and 1in both give 96; a unit not in the table, such as % or em, gives none.
    for (auto [name, scale] : units)
        if (unit == name) return *v * scale;
    return std::nullopt;
}

// The root <svg ...> element's text, without its brackets.
std::optional<std::string_view> RootTag(std::string_view text) {
    size_t start = text.find("<svg");
    while (start != std::string_view::npos && start + 4 < text.size() &&
           !std::isspace(static_cast<unsigned char>(text[start + 4])))
        start = text.find("<svg", start + 4);
    if (start == std::string_view::npos) return std::nullopt;
    const size_t end = text.find('>', start);
    if (end == std::string_view::npos) return std::nullopt;
    return text.substr(start, end - start);
}

}  // namespace

std::optional<ImageSize> DeclaredSvgSize(const uint8_t* data, size_t size) {
    const auto tag = RootTag(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!tag) return std::nullopt;
    const auto w = PixelAttribute(*tag, "width"), h = PixelAttribute(*tag, "height");
    if (!w || !h || *w <= 0 || *h <= 0) return std::nullopt;
    return ImageSize{*w, *h};
}

std::optional<ImageSize> SvgRasterBound(const uint8_t* data, size_t size) {
    const auto tag = RootTag(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!tag) return std::nullopt;
    // viewBox="minX minY width height", numbers apart by spaces or commas.
    double box[4] = {0, 0, 0, 0};
    if (const auto vb = Attribute(*tag, "viewBox")) {
        size_t i = 0;
        for (double& v : box) {
            while (i < vb->size() && (std::isspace(static_cast<unsigned char>((*vb)[i])) || (*vb)[i] == ',')) ++i;
            const auto n = Number(*vb, i);
            // Values not reached stay 0: a viewBox of 0 0 24 gives a width to fall back on but no
            // height.
            if (!n) break;
            v = *n;
        }
    }
    auto side = [&](const char* name, double fromBox) -> std::optional<int> {
        double px = 0;
        if (const auto value = Attribute(*tag, name))
            if (const auto length = Length(*value)) px = *length;
        if (!(px > 0)) px = fromBox;  // a percentage or no length: the viewBox's
        if (!(px > 0)) return std::nullopt;
        // Must come before the cast, as converting a double outside the int range is undefined;
        // infinity from a huge exponent ends here too.
        if (px >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();  // refused as too large
        // 10mm is about 37.8 and gives 38, while 120.00005 gives 120 instead of 121.
        return static_cast<int>(std::ceil(px - 1e-4));  // as the rasteriser rounds, with float noise allowed for
    };
    const auto w = side("width", box[2]), h = side("height", box[3]);
    if (!w || !h) return std::nullopt;
    // A positive length under the tolerance rounds to 0, so a side is held at one pixel at least.
    return ImageSize{std::max(*w, 1), std::max(*h, 1)};
}

// The size is tested before the bytes are read, so a short or empty buffer is Other.
BitmapFormat BitmapFormatOf(const uint8_t* data, size_t size) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size >= 8 && std::memcmp(data, kPng, 8) == 0) return BitmapFormat::Png;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return BitmapFormat::Jpeg;
    return BitmapFormat::Other;
}

std::optional<ImageSize> DeclaredImageSize(const uint8_t* data, size_t size) {
    // The signatures differ in their first byte, so a PNG with a broken header is not taken for a
    // JPEG.
    if (auto s = Png(data, size)) return s;
    return Jpeg(data, size);
}

}  // namespace platform
