// Image files decoded without a device: the limits they are read under, the formats decoded, the rows
// handed on, and the worker that decodes a scene's images ahead of use.
#include "platform/content/ImageDecoder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "FolioRun.h"
#include "platform/content/ImagePrefetch.h"
#include "platform/render/PngFile.h"

using platform::DecodedImage;
using platform::ImageDecoder;
using platform::ImagePrefetch;
using platform::ImageSize;

namespace {

// BlackPng(1, 1) with its header claiming another size: refused before any decoding, so the rest need
// not match.
std::string PngClaiming(uint32_t width, uint32_t height) {
    std::string png = support_test::BlackPng(1, 1);
    for (int i = 0; i < 4; ++i) {
        // A PNG starts with an 8-byte signature, a 4-byte length and the 4-byte chunk type, so the
        // width is at 16 and the height at 20. Both are stored high byte first: 20000 becomes 00
        // 00 4E 20.
        png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
    }
    return png;
}

// Takes ints so that values above 127 can be written without a cast; each is cut to its low byte.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}
// Low byte first, as BMP and GIF store numbers: Le32(54) is 36 00 00 00. Be32 below writes the
// high byte first for the XCF header.
std::string Le16(int v) { return Bytes({v & 0xFF, (v >> 8) & 0xFF}); }
std::string Le32(uint32_t v) { return Le16(static_cast<int>(v & 0xFFFF)) + Le16(static_cast<int>(v >> 16)); }
std::string Be32(uint32_t v) { return Bytes({int(v >> 24), int(v >> 16) & 0xFF, int(v >> 8) & 0xFF, int(v) & 0xFF}); }

// A 24-bit BMP of this size; pixels only when asked (a header alone is what a bomb sends).
std::string Bmp(int width, int height, bool pixels) {
    // BMP rows are padded to a multiple of four bytes: a width of 2 takes 6 bytes of colour and
    // fills 8, so a 2 x 2 image has 16 bytes of pixels after its 54 bytes of headers.
    const uint32_t row = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
    const std::string data = pixels ? std::string(row * height, '\x40') : std::string();
    return "BM" + Le32(54 + static_cast<uint32_t>(data.size())) + Le32(0) + Le32(54) + Le32(40) + Le32(width) +
           Le32(height) + Le16(1) + Le16(24) + Le32(0) + Le32(static_cast<uint32_t>(data.size())) + Le32(2835) +
           Le32(2835) + Le32(0) + Le32(0) + data;
}
// The 35-byte one-pixel GIF, its screen and its image claiming this size.
std::string Gif(int width, int height) {
    return "GIF89a" + Le16(width) + Le16(height) + Bytes({0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, ',', 0, 0, 0, 0}) +
           Le16(width) + Le16(height) + Bytes({0, 2, 2, 0x44, 1, 0, ';'});
}
std::string Svg(const std::string& rootAttributes) {
    return "<svg xmlns='http://www.w3.org/2000/svg' " + rootAttributes + "><rect width='4' height='4'/></svg>";
}
// Blue below, red above: which rows come first shows.
const char* kRedOverBlueSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'>"
    "<rect width='4' height='2' fill='#ff0000'/><rect y='2' width='4' height='2' fill='#0000ff'/></svg>";

TEST(ImageDecoder, OnlyRegularFilesWithinTheLimitsDecode) {
    support_test::TempDir dir;
    const int side = ImageDecoder::kMaxSide;
    // A plain open for reading would wait on a pipe that has no writer, so a decoder that did not
    // look at the kind of file first would hang here.
    ASSERT_EQ(::mkfifo((dir.path() / "fifo.png").c_str(), 0600), 0);
    // Sparse: a file past the size limit costs no disk here, and must cost no memory either.
    support_test::WriteFile(dir.path() / "huge-file.png", support_test::BlackPng(4, 2));
    // One byte past the limit. The file still starts as a valid PNG of 4 x 2, so its length is the
    // only reason to refuse it.
    std::filesystem::resize_file(dir.path() / "huge-file.png", ImageDecoder::kMaxFileBytes + 1);
    struct Case {
        const char* name;
        std::string bytes;    // written unless the file is made above
        int maxSide;          // the caller's limit
        const char* problem;  // "" when it decodes
        // Left empty in the refused cases, where no size is compared.
        ImageSize size = {};  // what it decodes at
    };
    const std::string tooWide = "is " + std::to_string(side + 1) + " x 1 pixels, more than " + std::to_string(side) +
                                " on a side";
    const Case cases[] = {
        {"small.png", support_test::BlackPng(4, 2), side, "", {4, 2}},
        {"at-the-limit.png", support_test::BlackPng(side, 1), side, "", {side, 1}},
        {"too-wide.png", support_test::BlackPng(side + 1, 1), side, tooWide.c_str()},
        {"claims-huge.png", PngClaiming(20000, 20000), side, "is 20000 x 20000 pixels, more than 16384 on a side"},
        {"at-a-lower-limit.png", support_test::BlackPng(40, 10), 40, "", {40, 10}},
        {"past-a-lower-limit.png", support_test::BlackPng(40, 10), 39, "is 40 x 10 pixels, more than 39 on a side"},
        {"past-a-lower-limit.svg", Svg("width='10' height='40'"), 39, "is 10 x 40 pixels, more than 39 on a side"},
        {"text.png", "not an image at all", side, "does not decode"},
        {"empty.png", "", side, "is empty"},
        {"fifo.png", "", side, "is not a regular file"},
        {"huge-file.png", "", side, "is larger than 256 MB"},
    };
    for (const Case& c : cases) {
        const auto file = dir.path() / c.name;
        // Leaves alone the pipe and the huge file made above. Writing to the pipe would block as
        // well, since nobody reads from it.
        if (!std::filesystem::exists(file)) support_test::WriteFile(file, c.bytes);
        // Starts with text in it, so the success branch proves that Read clears the reason and
        // does not just leave it untouched.
        std::string why = "left over";
        const auto image = ImageDecoder::Read(file, c.maxSide, why);
        if (!*c.problem) {
            ASSERT_TRUE(image) << c.name << ": " << why;
            EXPECT_EQ(why, "") << c.name;
            EXPECT_EQ(image->size, c.size) << c.name;
            EXPECT_EQ(image->source, c.size) << c.name;
            // Four bytes per pixel, without padding between rows.
            EXPECT_EQ(image->pixels.size(), static_cast<size_t>(c.size.width) * c.size.height * 4) << c.name;
            continue;
        }
        EXPECT_FALSE(image) << c.name;
        // Compares the start of the message only, so a row may give just the part it cares about.
        EXPECT_EQ(why.rfind(c.problem, 0), 0u) << c.name << ": " << why;
    }
}

// Only formats whose size is read before decoding are decoded: a few bytes of BMP, GIF or XCF can ask
// SDL_image for gigabytes, and an SVG rasterises at whatever size its root claims.
TEST(ImageDecoder, OnlyPngJpegAndSvgDecodeAndEachSizeIsReadBeforeAnyPixelIsMade) {
    support_test::TempDir dir;
    // Also expected for the small, well-formed BMP and GIF: the format is refused, not just the
    // size. The BMP named png.png shows that the content decides and not the extension.
    const char* notArt = "does not decode as PNG, JPEG or SVG";
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;  // "" when it decodes
        ImageSize size = {};  // what it decodes at
    };
    // SVG lengths are turned into pixels at 96 to the inch: 200in is 19200, 10mm is 37.8 and
    // rounds to 38, and 30pt is 40. Percentages and missing lengths take the viewBox size, with
    // commas or spaces between its numbers, while given lengths win over it. A width of 1e30 is
    // held at the largest int.
    const Case cases[] = {
        {"small.png", support_test::BlackPng(3, 2), "", {3, 2}},
        {"small.bmp", Bmp(2, 2, true), notArt},
        {"small.gif", Gif(1, 1), notArt},
        {"bomb.bmp", Bmp(60000, 60000, false), notArt},
        {"bomb.gif", Gif(65535, 65535), notArt},
        {"bomb.xcf", "gimp xcf file" + std::string(1, '\0') + Be32(30000) + Be32(30000) + Be32(0) + Be32(0), notArt},
        {"a bmp named png.png", Bmp(2, 2, true), notArt},
        {"wide.svg", Svg("width='20000' height='1'"), "is 20000 x 1 pixels, more than 16384 on a side"},
        {"inches.svg", Svg("width='200in' height='1in'"), "is 19200 x 96 pixels"},
        {"viewbox.svg", Svg("viewBox='0 0 20000 1'"), "is 20000 x 1 pixels"},
        {"percent.svg", Svg("width='100%' height='100%' viewBox='0,0,1,30000'"), "is 1 x 30000 pixels"},
        {"absurd.svg", Svg("width='1e30' height='2'"), "is 2147483647 x 2 pixels"},
        {"unsized.svg", Svg(""), "does not decode as SVG: its root element gives no size"},
        {"millimetres.svg", Svg("width='10mm' height='5mm'"), "", {38, 19}},
        {"points.svg", Svg("width='30pt' height='6pt' viewBox='0 0 1 1'"), "", {40, 8}},
    };
    for (const Case& c : cases) {
        const auto file = dir.path() / c.name;
        support_test::WriteFile(file, c.bytes);
        // The count is shared by the whole process and keeps growing, so it is read before each
        // case and compared with itself afterwards.
        const long rasters = ImageDecoder::rasterisations();
        std::string why;
        const auto image = ImageDecoder::Read(file, ImageDecoder::kMaxSide, why);
        if (!*c.problem) {
            ASSERT_TRUE(image) << c.name << ": " << why;
            EXPECT_EQ(image->source, c.size) << c.name;
            continue;
        }
        EXPECT_FALSE(image) << c.name;
        EXPECT_EQ(why.rfind(c.problem, 0), 0u) << c.name << ": " << why;
        EXPECT_EQ(ImageDecoder::rasterisations(), rasters) << c.name << ": rasterised before it was refused";
    }
}

TEST(ImageDecoder, PixelsComeInBottomUpRowsAndAnSvgKeepsItsDocumentToRasteriseAgain) {
    support_test::TempDir dir;
    // A PNG written from bottom-up rows reads back as the same rows.
    const std::vector<uint8_t> rows = {10, 20, 30, 255, 40, 50, 60, 128,   // bottom row
                                       70, 80, 90, 0,   100, 110, 120, 255};  // top row
    ASSERT_TRUE(platform::WritePngFile(rows, 2, 2, (dir.path() / "rows.png").string()));
    std::string why;
    const auto png = ImageDecoder::Read(dir.path() / "rows.png", ImageDecoder::kMaxSide, why);
    ASSERT_TRUE(png) << why;
    // Includes a pixel with alpha 0 and one with alpha 128, whose colours must come back
    // unchanged, so they are not multiplied by alpha on the way.
    EXPECT_EQ(png->pixels, rows);
    EXPECT_FALSE(png->isVector());
    const auto again = ImageDecoder::ReadBitmap(dir.path() / "rows.png", ImageDecoder::kMaxSide, why);
    ASSERT_TRUE(again) << why;
    EXPECT_EQ(again->pixels, rows);

    support_test::WriteFile(dir.path() / "art.svg", kRedOverBlueSvg);
    EXPECT_FALSE(ImageDecoder::ReadBitmap(dir.path() / "art.svg", ImageDecoder::kMaxSide, why))
        << "read again as a bitmap, an SVG is not one";
    const auto svg = ImageDecoder::Read(dir.path() / "art.svg", ImageDecoder::kMaxSide, why);
    ASSERT_TRUE(svg) << why;
    ASSERT_TRUE(svg->isVector());
    EXPECT_EQ(svg->size, (ImageSize{4, 4}));
    EXPECT_EQ(svg->source, (ImageSize{4, 4}));
    // Reads one RGBA pixel, with y counted from the first row held, which is the bottom of the
    // picture. At a width of 4, pixel (3, 3) starts at byte (3 * 4 + 3) * 4 = 60.
    auto pixel = [](const std::vector<uint8_t>& px, int width, int x, int y) {
        const size_t at = (static_cast<size_t>(y) * width + x) * 4;
        return std::vector<int>{px[at], px[at + 1], px[at + 2], px[at + 3]};
    };
    EXPECT_EQ(pixel(svg->pixels, 4, 0, 0), (std::vector<int>{0, 0, 255, 255})) << "the first row is the bottom one";
    // The last row held is the top of the picture, so it is red.
    EXPECT_EQ(pixel(svg->pixels, 4, 3, 3), (std::vector<int>{255, 0, 0, 255}));

    // At another size, from the document kept; what was held goes.
    std::vector<uint8_t> held(12, 7);
    const long rasters = ImageDecoder::rasterisations();
    // Uses only the kept document, not the file. On success held is replaced: its 12 old bytes
    // give way to 16 * 16 * 4 = 1024.
    const auto made = ImageDecoder::Rasterise(svg->svg, {16, 16}, held);
    ASSERT_TRUE(made);
    EXPECT_EQ(*made, (ImageSize{16, 16}));
    EXPECT_EQ(ImageDecoder::rasterisations(), rasters + 1);
    ASSERT_EQ(held.size(), 16u * 16 * 4);
    EXPECT_EQ(pixel(held, 16, 0, 0), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(pixel(held, 16, 15, 15), (std::vector<int>{255, 0, 0, 255}));
    std::vector<uint8_t> kept(12, 7);
    // Two bytes that are no SVG: the call fails, and the buffer passed in must keep its old
    // content, so a caller can go on using what it had.
    EXPECT_FALSE(ImageDecoder::Rasterise(std::vector<uint8_t>{'n', 'o'}, {16, 16}, kept));
    EXPECT_EQ(kept, std::vector<uint8_t>(12, 7)) << "nothing rasterised, nothing let go";
}

TEST(ImageDecoder, TheDeclaredSizeIsReadFromTheHeaderUnderTheCallersLimit) {
    support_test::TempDir dir;
    // The pixel data in this file belongs to a 1 x 1 image, so an answer of 300 x 200 can come
    // from the header only.
    support_test::WriteFile(dir.path() / "claims.png", PngClaiming(300, 200));
    support_test::WriteFile(dir.path() / "doc.svg", Svg("width='40' height='10'"));
    support_test::WriteFile(dir.path() / "mm.svg", Svg("width='10mm' height='5mm'"));
    struct Case {
        const char* name;
        int maxSide;
        // Empty stands for no answer, whatever the reason: over the limit, a size in units, or no
        // such file.
        std::optional<ImageSize> size;
    };
    // The limit includes its own value: 300 passes for a width of 300, and 299 does not.
    const Case cases[] = {
        {"claims.png", 300, ImageSize{300, 200}},
        {"claims.png", 299, std::nullopt},
        {"doc.svg", 40, ImageSize{40, 10}},
        {"doc.svg", 39, std::nullopt},
        {"mm.svg", 4096, std::nullopt},  // only rasterising tells
        {"missing.png", 4096, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageDecoder::DeclaredSize(dir.path() / c.name, c.maxSide), c.size) << c.name << " " << c.maxSide;
}

TEST(ImagePrefetch, TheWorkerDecodesTheListedImagesAtTheEnginesLimitAndHandsEachOverOnce) {
    support_test::TempDir dir;
    const int side = ImageDecoder::kMaxSide;
    support_test::WriteFile(dir.path() / "art" / "wide.png", support_test::BlackPng(side, 1));
    support_test::WriteFile(dir.path() / "art" / "red-over-blue.svg", kRedOverBlueSvg);
    support_test::WriteFile(dir.path() / "art" / "text.png", "not an image at all");
    // A valid image that is not in the list below, to show that the worker keeps to the list and
    // does not take in the whole folder.
    support_test::WriteFile(dir.path() / "art" / "unlisted.png", support_test::BlackPng(2, 2));
    const std::vector<std::filesystem::path> listed = {dir.path() / "art" / "wide.png",
                                                       dir.path() / "art" / "red-over-blue.svg",
                                                       dir.path() / "art" / "text.png"};
    // The list is copied into the function, so the worker does not depend on this test's local
    // variable.
    ImagePrefetch::Start([listed] { return listed; });
    // Without this wait, an empty Take could mean that the worker had not got that far yet.
    ImagePrefetch::WaitUntilRead();
    // Spells the path with a detour through "..", so the test also needs FileKey to give the same
    // key for two spellings of one file.
    auto key = [&](const char* name) { return ImageDecoder::FileKey(dir.path() / "art" / ".." / "art" / name); };

    std::string why;
    auto wide = ImagePrefetch::Take(key("wide.png"));
    ASSERT_TRUE(wide) << "as wide as the engine allows, whatever a device will say";
    EXPECT_EQ(wide->size, (ImageSize{side, 1}));
    // Compared with a direct Read, so decoding ahead must give the same pixels as decoding on
    // demand.
    EXPECT_EQ(wide->pixels, ImageDecoder::Read(dir.path() / "art" / "wide.png", side, why)->pixels);
    auto svg = ImagePrefetch::Take(key("red-over-blue.svg"));
    ASSERT_TRUE(svg);
    EXPECT_TRUE(svg->isVector());
    EXPECT_EQ(svg->pixels, ImageDecoder::Read(dir.path() / "art" / "red-over-blue.svg", side, why)->pixels);
    EXPECT_FALSE(ImagePrefetch::Take(key("text.png"))) << "one that does not decode is the owner's to report";
    EXPECT_FALSE(ImagePrefetch::Take(key("wide.png"))) << "handed over once";
    EXPECT_FALSE(ImagePrefetch::Take(key("unlisted.png")));
    // Ends the worker's part before the temporary folder is removed at the end of the test.
    ImagePrefetch::Stop();
}

}  // namespace
