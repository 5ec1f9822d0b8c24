#pragma once
// Image files read into RGBA8 pixels: PNG and JPEG decoded, SVG rasterised, each refused from its
// declared size before any pixel is made. Nothing here touches a device or shared state beyond a count,
// so any thread may decode; the side limit is the caller's (a device may hold less than the engine).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/ImageHeader.h"

namespace platform {

// One decoded image, ready to be put on a device.
struct DecodedImage {
    std::vector<uint8_t> pixels;  // RGBA8, rows bottom-up
    ImageSize size;               // of the pixels
    ImageSize source;             // as authored: the bitmap's pixels, an SVG's document size
    std::vector<uint8_t> svg;     // an SVG's document, kept to rasterise at other sizes; empty for a bitmap
    bool isVector() const { return !svg.empty(); }
};

class ImageDecoder {
public:
    // Larger images are refused: no device holds a texture beyond this side, and no art file needs more
    // bytes.
    static constexpr int kMaxSide = 16384;
    static constexpr size_t kMaxFileBytes = size_t{256} << 20;

    // PNG, JPEG or SVG and nothing else, from a regular file within kMaxFileBytes, of at most `maxSide`
    // pixels a side. An SVG rasterises at its own size (read from its root element first). None when the
    // file does not decode, with why in `why` ("is not a regular file", "is 20000 x 1 pixels, more than
    // 16384 on a side", ...).
    static std::optional<DecodedImage> Read(const std::filesystem::path& file, int maxSide, std::string& why);
    // A PNG or JPEG alone (an SVG is not read): the pixels of a bitmap read before, read again. Running
    // out of memory throws, as it does for any other allocation.
    static std::optional<DecodedImage> ReadBitmap(const std::filesystem::path& file, int maxSide, std::string& why);
    // Rasterises an SVG document at `size` into `pixels` (rows bottom-up), which lets go of what it held
    // before the new raster is copied out; the size made, or none when the document does not rasterise
    // (`pixels` is then untouched unless the raster was made and could not be copied).
    static std::optional<ImageSize> Rasterise(const std::vector<uint8_t>& svg, ImageSize size,
                                              std::vector<uint8_t>& pixels);
    // The pixel size Read would give, told from the file's first bytes without decoding it (PNG, JPEG, an
    // SVG sized in whole pixels); none when only decoding can tell or the size is past `maxSide`.
    static std::optional<ImageSize> DeclaredSize(const std::filesystem::path& file, int maxSide);
    // The key one file is known by, however its path is spelled.
    static std::string FileKey(const std::filesystem::path& file);
    // Times any SVG has been rasterised in this process.
    static long rasterisations();
};

}  // namespace platform
