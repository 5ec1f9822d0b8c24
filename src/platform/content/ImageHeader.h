#pragma once
// The pixel size an image file declares in its header, read without decoding it, so that an image too
// large to hold is refused before any memory is spent on it.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform {

struct ImageSize {
    int width = 0, height = 0;
    bool operator==(const ImageSize&) const = default;
};

// Art comes as PNG, JPEG or SVG; the bitmap decoder is chosen by these signatures, never guessed, so
// that no format whose size is not read first is ever decoded.
enum class BitmapFormat { Png, Jpeg, Other };
BitmapFormat BitmapFormatOf(const uint8_t* data, size_t size);

// PNG and JPEG; none for other formats or a header that cannot be read.
std::optional<ImageSize> DeclaredImageSize(const uint8_t* data, size_t size);
// An SVG document's own width and height, when its root element gives both in whole pixels ("120" or
// "120px"), which is the size it rasterises at; none otherwise (other units, a viewBox alone, no root).
std::optional<ImageSize> DeclaredSvgSize(const uint8_t* data, size_t size);
// The size an SVG rasterises at by itself (its width and height in any absolute unit, at 96 pixels an
// inch, or its viewBox's for a percentage or none), rounded up; none when only its drawing would tell.
// A raster asked for at this size is no larger, whatever the document says elsewhere.
std::optional<ImageSize> SvgRasterBound(const uint8_t* data, size_t size);

}  // namespace platform
