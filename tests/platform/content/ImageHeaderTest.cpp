// The size an image declares, read from its header alone.
#include "platform/content/ImageHeader.h"

#include <gtest/gtest.h>

#include <limits>

#include "FolioRun.h"

using platform::DeclaredImageSize;
using platform::DeclaredSvgSize;
using platform::SvgRasterBound;
using platform::ImageSize;

namespace {

// Appends one char per int, so bytes above 0x7F need no cast at each use and zero bytes stay in
// the string. A literal handed to std::string would end at its first zero.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

TEST(ImageHeader, PngAndJpegDeclareTheirSize) {
    // The length 0x0006 counts its own two bytes and the four of JFIF, so a reader that skips by
    // it lands on the next marker.
    const std::string app0 = Bytes({0xFF, 0xE0, 0x00, 0x06}) + "JFIF";
    // The length 0x000B is 11: two bytes of length, one of precision, two of height, two of width,
    // the component count and three bytes for that component. Height 0x0102 comes before width
    // 0x0304, and the four bytes differ so that swapped sides or a wrong byte order show.
    const std::string sof2 = Bytes({0xFF, 0xC2, 0x00, 0x0B, 8, 0x01, 0x02, 0x03, 0x04, 1, 1, 0x11, 0});
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<ImageSize> size;
    };
    // The Huffman marker 0xC4 sits among the 0xC0 to 0xCF markers that mostly start frames, so it
    // must be skipped by its length, here 3. The cut JPEG keeps six bytes and ends after the first
    // byte of the height. The PNG cut at 20 bytes ends between width and height, which take bytes
    // 16 to 23.
    const Case cases[] = {
        {"png", support_test::BlackPng(7, 3), ImageSize{7, 3}},
        {"jpeg after an app segment and fill bytes", Bytes({0xFF, 0xD8}) + app0 + Bytes({0xFF}) + sof2,
         ImageSize{0x0304, 0x0102}},
        {"jpeg whose Huffman table comes first",
         Bytes({0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x03, 0x00}) + sof2, ImageSize{0x0304, 0x0102}},
        {"jpeg cut inside its frame header", Bytes({0xFF, 0xD8}) + sof2.substr(0, 6), std::nullopt},
        {"jpeg with scan data before any frame", Bytes({0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02}), std::nullopt},
        {"png cut before its size", support_test::BlackPng(7, 3).substr(0, 20), std::nullopt},
        {"gif", "GIF89a\x10\x00\x10\x00", std::nullopt},
        {"nothing", "", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = DeclaredImageSize(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(got, c.size) << c.what;
    }
}

TEST(ImageHeader, AnSvgDeclaresItsSizeOnlyInWholePixelsOnItsRoot) {
    struct Case {
        const char* what;
        std::string text;
        std::optional<ImageSize> size;
    };
    // The prologue case holds a comment with a tag that merely begins like the root, and it gives
    // height before width, so neither a prefix match nor the order of attributes may decide.
    const Case cases[] = {
        {"plain numbers", R"(<svg xmlns="http://www.w3.org/2000/svg" width="250" height="461" viewBox="0 0 260 480">)",
         ImageSize{250, 461}},
        {"px, single quotes, spaces, a prologue",
         "<?xml version=\"1.0\"?>\n<!-- <svgs> -->\n<svg\n  height = '40px'\twidth='12px'>", ImageSize{12, 40}},
        {"stroke-width is not the width", R"(<svg stroke-width="3" height="5" width="9">)", ImageSize{9, 5}},
        {"a viewBox alone", R"(<svg viewBox="0 0 10 10">)", std::nullopt},
        {"other units", R"(<svg width="10mm" height="10mm">)", std::nullopt},
        {"a fraction", R"(<svg width="10.5" height="10">)", std::nullopt},
        {"a percentage", R"(<svg width="100%" height="10">)", std::nullopt},
        {"no height", R"(<svg width="10">)", std::nullopt},
        {"zero", R"(<svg width="0" height="10">)", std::nullopt},
        {"sizes on a child only", R"(<svg><rect width="4" height="4"/></svg>)", std::nullopt},
        {"a root never closed", R"(<svg width="4" height="4")", std::nullopt},
        {"no root", "<html width=\"4\" height=\"4\">", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = DeclaredSvgSize(reinterpret_cast<const uint8_t*>(c.text.data()), c.text.size());
        EXPECT_EQ(got, c.size) << c.what;
    }
}

// The size an SVG rasterises at by itself, read before it is rasterised; none when only its drawing
// would tell, which is then never rasterised.
TEST(ImageHeader, AnSvgsRasterSizeIsReadFromItsRootInAnyAbsoluteUnitOrItsViewBox) {
    struct Case {
        const char* what;
        std::string root;
        std::optional<ImageSize> size;
    };
    // Absolute units follow the CSS scale of 96 pixels an inch: 36pt is 36 / 72 * 96 = 48, 1pc is
    // 16 and 25.4mm is one inch, 96. Each side falls back on its own: with width 3em and height 9,
    // the viewBox gives only the width, 7. 1e12 is held at the largest int, since converting it
    // unchecked would be undefined.
    const Case cases[] = {
        {"whole pixels", R"(<svg width="250" height="461" viewBox="0 0 10 10">)", ImageSize{250, 461}},
        {"fractions round up", R"(<svg width="10.2" height="3.5px">)", ImageSize{11, 4}},
        {"inches, points, centimetres", R"(<svg width="2in" height="36pt">)", ImageSize{192, 48}},
        {"picas and millimetres", R"(<svg width="1pc" height="25.4mm">)", ImageSize{16, 96}},
        {"exponents", R"(<svg width="2e4" height="1E0">)", ImageSize{20000, 1}},
        {"a viewBox alone, commas", R"(<svg viewBox="0,0,300,20">)", ImageSize{300, 20}},
        {"percentages give way to the viewBox", R"(<svg width="100%" height="50%" viewBox="5 5 40 30">)",
         ImageSize{40, 30}},
        {"font units give way to the viewBox", R"(<svg width="3em" height="9" viewBox="0 0 7 7">)", ImageSize{7, 9}},
        {"no size at all", R"(<svg><rect width="4" height="4"/></svg>)", std::nullopt},
        {"a negative width and no viewBox", R"(<svg width="-5" height="5">)", std::nullopt},
        {"one side only", R"(<svg width="5">)", std::nullopt},
        {"past any int", R"(<svg width="1e12" height="1">)", ImageSize{std::numeric_limits<int>::max(), 1}},
    };
    for (const Case& c : cases) {
        const auto got = SvgRasterBound(reinterpret_cast<const uint8_t*>(c.root.data()), c.root.size());
        EXPECT_EQ(got, c.size) << c.what;
    }
}

}  // namespace
