#pragma once
// An RGBA8 image on the graphics device. Images loaded from files keep no pixels on the CPU side once
// they are on the device (they can be read again from the file); images made in code keep theirs.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/ImageDecoder.h"
#include "platform/core/Math.h"
#include "platform/render/Coverage.h"

namespace platform {

struct GpuTexture;

enum class FilterMode { Point, Bilinear };

using TextureSize = ImageSize;

class Texture {
public:
    // The longest side an SVG is ever rasterised at.
    static constexpr int kMaxVectorSide = 4096;
    // Larger images are refused: no device holds a texture beyond this side (a device's own limit may be
    // lower).
    static constexpr int kMaxImageSide = ImageDecoder::kMaxSide;
    // The side limit that applies now: the open device's, or kMaxImageSide without one.
    static int maxImageSide();

    // A blank (transparent) texture of this size (at least 1 x 1).
    Texture(int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // A file decoded by ImageDecoder::Read at maxImageSide() (or taken from ImagePrefetch). An SVG is
    // rasterised at its own size and then at the size the cameras ask for (RequestResolution). A missing
    // or unreadable file gives a magenta placeholder (logged once) so the gap is visible on screen. Loads
    // are shared by the file's canonical path, so one file is decoded once however it is spelled.
    static std::shared_ptr<Texture> Load(const std::filesystem::path& path);
    // The pixel size Load would give the picture, told from the file's header without decoding it (PNG,
    // JPEG, an SVG sized in whole pixels), or the loaded picture's; none when only loading it can tell
    // (other formats, a file that is missing, unreadable or too large: loading it then reports why).
    static std::optional<TextureSize> DeclaredSize(const std::filesystem::path& path);
    // What keeps `file` from loading (read and decoded whole, then dropped): "is not a regular file",
    // "is 20000 x 20000 pixels, ...", ...; nothing when it loads.
    static std::optional<std::string> Check(const std::filesystem::path& file);
    static void ClearCache();
    // Forgets cached images nothing holds any more (those only a scene that has gone used), so their
    // pixels and device copies are freed; one still in use stays shared. Returns how many went.
    static size_t DropUnused();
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

    // Reading or writing pixels of a file image whose CPU copy was dropped reads the file again first.
    // Writing makes the image the code's own: from then on it keeps its CPU copy.
    void SetPixel(int x, int y, const Color& c);  // origin bottom-left
    Color GetPixel(int x, int y) const;
    void SetPixels(int width, int height, std::vector<uint8_t> rgbaBottomUp);
    // Writes a block of pixels (rows bottom-up) at x, y; the part outside the texture is dropped.
    void WritePixels(int x, int y, int width, int height, const uint8_t* rgbaBottomUp);
    const std::vector<uint8_t>& pixels() const;  // rows bottom-up
    // Whether the pixels are held on the CPU side right now.
    bool hasCpuPixels() const { return !pixels_.empty(); }
    // Marks the pixels for upload before the next draw.
    void Apply() { dirty_ = true; }

    // For SVG: asks for at least this many pixels this frame. The largest request of the frame wins and
    // is applied by ApplyResolutionRequests, once per texture.
    void RequestResolution(int wantWidth, int wantHeight);
    // Re-rasterises every SVG asked for a size this frame whose held size the request leaves (see
    // VectorRasterSize). The renderer calls it once a frame, after every camera has asked, before drawing.
    static void ApplyResolutionRequests();
    // The size to hold an SVG of document size `source` at, given the size `held` now and the largest size
    // `wanted` this frame. It grows when the wanted size is more than held (rasterising 25% beyond it, so a
    // zoom does not re-rasterise every frame), shrinks when the wanted size falls under half of held, and
    // otherwise stays; the longer side never passes kMaxVectorSide.
    static TextureSize VectorRasterSize(TextureSize source, TextureSize held, TextureSize wanted);
    // Times any SVG has been rasterised in this process (load included).
    static long rasterisations();

    // The device texture, created or refreshed from the pixels as needed; null without a device.
    GpuTexture* gpu();
    // Asks for smaller copies on the device from the next draw on (RenderDevice::MakeMipmaps), for a
    // bitmap drawn below half its size; they stay until the texture is dropped.
    void WantMipmaps() { mipmapsWanted_ = true; }
    bool mipmapsWanted() const { return mipmapsWanted_; }
    // The part of the picture with any coverage (alpha above 0, grown by the reach of bilinear filtering)
    // as bands of texel rows (see CoverageBandsOf); none for a fully transparent picture. Measured when
    // the pixels go to the device (gpu()); empty until then.
    const std::vector<CoverageBand>& coverageBands() const { return coverageBands_; }
    // The triangles over those bands (see CoverageMeshOf), made with them.
    const CoverageMesh& coverageMesh() const { return coverageMesh_; }
    // Every texel fully opaque (measured with the coverage bands; false until then).
    bool opaque() const { return opaque_; }

private:
    void Adopt(DecodedImage image, const std::string& origin);
    bool Decode();  // (re)reads the file's pixels: the bitmap, or the SVG at the held size
    bool Rasterise(int width, int height);
    void EnsureCpuPixels() const;
    int width_ = 1, height_ = 1, sourceWidth_ = 1, sourceHeight_ = 1;
    bool placeholder_ = false;
    bool dirty_ = true;
    bool fromFile_ = false;  // pixels can be read again from origin_, so the CPU copy may go after upload
    std::string origin_;
    mutable std::vector<uint8_t> pixels_;
    std::vector<uint8_t> svgData_;
    TextureSize request_;
    bool requested_ = false;
    std::shared_ptr<GpuTexture> gpu_;
    std::vector<CoverageBand> coverageBands_;
    CoverageMesh coverageMesh_;
    bool opaque_ = false;
    bool mipmapsWanted_ = false;
    unsigned deviceGeneration_ = 0;
};

}  // namespace platform
