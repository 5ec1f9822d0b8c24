#pragma once
// An RGBA8 image on the graphics device, with its pixels kept on the CPU side until uploaded.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

struct GpuTexture;

enum class FilterMode { Point, Bilinear };

class Texture {
public:
    // A blank (transparent) texture of this size (at least 1 x 1).
    Texture(int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // PNG, JPEG or SVG through SDL2_image. An SVG is rasterised at its own size first and again at the
    // size asked through EnsureResolution. A missing or unreadable file gives a magenta placeholder
    // (logged once) so the gap is visible on screen. Loads are shared by path.
    static std::shared_ptr<Texture> Load(const std::filesystem::path& path);
    static void ClearCache();
    // The 8 x 8 magenta placeholder.
    static std::shared_ptr<Texture> Placeholder();
    static std::shared_ptr<Texture> White();

    int width() const { return width_; }
    int height() const { return height_; }
    // The size the art was authored at: pixels for bitmaps, the document size for SVG. Sprites take their
    // world size from this, whatever resolution the texture currently holds.
    int sourceWidth() const { return sourceWidth_; }
    int sourceHeight() const { return sourceHeight_; }
    bool isPlaceholder() const { return placeholder_; }
    bool isVector() const { return !svgData_.empty(); }
    const std::string& origin() const { return origin_; }

    FilterMode filterMode = FilterMode::Bilinear;

    void SetPixel(int x, int y, const Color& c);  // origin bottom-left
    Color GetPixel(int x, int y) const;
    void SetPixels(int width, int height, std::vector<uint8_t> rgbaBottomUp);
    const std::vector<uint8_t>& pixels() const { return pixels_; }  // rows bottom-up
    // Marks the pixels for upload before the next draw.
    void Apply() { dirty_ = true; }

    // For SVG: re-rasterises when the texture holds clearly fewer pixels than asked (or far more).
    void EnsureResolution(int wantWidth, int wantHeight);

    // The device texture, created or refreshed from the pixels as needed; null without a device.
    GpuTexture* gpu();

private:
    bool LoadFrom(const std::filesystem::path& path);
    bool Rasterise(int width, int height);
    int width_ = 1, height_ = 1, sourceWidth_ = 1, sourceHeight_ = 1;
    bool placeholder_ = false;
    bool dirty_ = true;
    std::string origin_;
    std::vector<uint8_t> pixels_;
    std::vector<uint8_t> svgData_;
    std::shared_ptr<GpuTexture> gpu_;
    unsigned deviceGeneration_ = 0;
};

}  // namespace platform
