#pragma once
// The pixel size an image file declares in its header, read without decoding it, so that an image too
// large to hold is refused before any memory is spent on it.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/render/Texture.h"

namespace platform {

// PNG and JPEG; none for other formats or a header that cannot be read.
std::optional<TextureSize> DeclaredImageSize(const uint8_t* data, size_t size);
// An SVG document's own width and height, when its root element gives both in whole pixels ("120" or
// "120px"), which is the size it rasterises at; none otherwise (other units, a viewBox alone, no root).
std::optional<TextureSize> DeclaredSvgSize(const uint8_t* data, size_t size);

}  // namespace platform
