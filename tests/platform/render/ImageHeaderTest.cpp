// The size an image declares, read from its header alone.
#include "platform/render/ImageHeader.h"

#include <gtest/gtest.h>

#include "FolioRun.h"

using platform::DeclaredImageSize;
using platform::TextureSize;

namespace {

// Builds the string value by value so that it can hold zero bytes, which would end a plain string
// literal early.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

TEST(ImageHeader, PngAndJpegDeclareTheirSize) {
    // The segment length, 6, counts its own two bytes and the four letters.
    const std::string app0 = Bytes({0xFF, 0xE0, 0x00, 0x06}) + "JFIF";
    // Length 11 covers everything after the marker. The height 0x0102 comes before the width
    // 0x0304, so the expected size is 772 wide and 258 high.
    const std::string sof2 = Bytes({0xFF, 0xC2, 0x00, 0x0B, 8, 0x01, 0x02, 0x03, 0x04, 1, 1, 0x11, 0});
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<TextureSize> size;
    };
    // The cut JPEG ends after the first byte of its height. The cut PNG keeps 20 bytes, which
    // reach the end of the width but not the height.
    const Case cases[] = {
        {"png", folio::test::BlackPng(7, 3), TextureSize{7, 3}},
        {"jpeg after an app segment and fill bytes", Bytes({0xFF, 0xD8}) + app0 + Bytes({0xFF}) + sof2,
         TextureSize{0x0304, 0x0102}},
        {"jpeg whose Huffman table comes first",
         Bytes({0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x03, 0x00}) + sof2, TextureSize{0x0304, 0x0102}},
        {"jpeg cut inside its frame header", Bytes({0xFF, 0xD8}) + sof2.substr(0, 6), std::nullopt},
        {"jpeg with scan data before any frame", Bytes({0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02}), std::nullopt},
        {"png cut before its size", folio::test::BlackPng(7, 3).substr(0, 20), std::nullopt},
        {"gif", "GIF89a\x10\x00\x10\x00", std::nullopt},
        {"nothing", "", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = DeclaredImageSize(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(got, c.size) << c.what;
    }
}

}  // namespace
