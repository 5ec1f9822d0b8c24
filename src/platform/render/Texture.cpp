/*
 * Turns image files and pixels made in code into device textures, moving RGBA bytes between the
 * file, a CPU copy and the device. Load goes through a cache keyed by FileKey, and Adopt puts a
 * prefetched or freshly decoded picture into the shared object. Pixel edits set dirty_; gpu() then
 * uploads, measures coverage and, for an image that can be read again, drops the CPU copy, which
 * EnsureCpuPixels brings back on demand. SVG size requests gather in one list until
 * ApplyResolutionRequests takes it. The caches and that list are statics without locks, so callers
 * belong on one thread.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "platform/base/Log.h"
#include "platform/content/ImagePrefetch.h"
#include "platform/content/SvgCheck.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderDevice.h"

namespace platform {
namespace {
// The cache's own reference is what DropUnused counts on: a use count of 1 means nothing else
// holds the image.
std::unordered_map<std::string, std::shared_ptr<Texture>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<Texture>> cache;
    return cache;
}

// SVGs asked for a size this frame.
std::vector<Texture*>& Requested() {
    static std::vector<Texture*> list;
    return list;
}

// Rounds to the nearest step instead of truncating: 0.5 gives 127.5, stored as 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

// Looks at the alpha bytes, which start at index 3. An empty buffer counts as not opaque, since
// nothing was measured.
bool AllOpaque(const std::vector<uint8_t>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return !rgba.empty();
}

// One file, however its path is spelled.
std::string CacheKey(const std::filesystem::path& path) { return ImageDecoder::FileKey(path); }

// The rasteriser says nothing of a shape it cannot draw: one line per file when it is loaded (once, as
// loads are shared), for the first thing that keeps a shape from drawing; validate lists them all.
void LogUndrawnShapes(const std::filesystem::path& path, const std::vector<uint8_t>& document) {
    const auto findings = svg::Check({reinterpret_cast<const char*>(document.data()), document.size()});
    const auto first = std::find_if(findings.begin(), findings.end(), [](const svg::Finding& f) { return !f.warning; });
    if (first == findings.end()) return;
    // Counts errors without warnings, so three errors print the first one followed by "and 2
    // more".
    const auto errors = std::count_if(findings.begin(), findings.end(), [](const svg::Finding& f) { return !f.warning; });
    Log::Error(path.string() + ":" + std::to_string(first->line) + ":" + std::to_string(first->column) + ": " +
               (first->where.empty() ? "" : first->where + ": ") + first->message +
               (errors > 1 ? " (and " + std::to_string(errors - 1) + " more; folio validate lists them)" : ""));
}
}  // namespace

// Sizes under 1 are raised to 1, so pixels_ starts with at least 4 bytes. That matters because an
// empty pixels_ means "CPU copy dropped" to EnsureCpuPixels.
Texture::Texture(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    sourceWidth_ = width_;
    sourceHeight_ = height_;
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
}

// The request list holds raw pointers, so a texture destroyed between its request and
// ApplyResolutionRequests must take itself out. requested_ is true just while it is listed, which
// spares other textures the search.
Texture::~Texture() {
    if (requested_) std::erase(Requested(), this);
}

std::shared_ptr<Texture> Texture::Placeholder() {
    static std::shared_ptr<Texture> t = [] {
        auto p = std::make_shared<Texture>(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) p->SetPixel(x, y, {1, 0, 1, 1});
        p->placeholder_ = true;
        p->origin_ = "placeholder";
        return p;
    }();
    return t;
}

std::shared_ptr<Texture> Texture::White() {
    static std::shared_ptr<Texture> t = [] {
        auto p = std::make_shared<Texture>(1, 1);
        p->SetPixel(0, 0, {1, 1, 1, 1});
        p->origin_ = "white";
        return p;
    }();
    return t;
}

int Texture::maxImageSide() {
    const RenderDevice* device = Graphics::device();
    return device ? std::min(device->maxTextureSize(), kMaxImageSide) : kMaxImageSide;
}

// Tries the cache, then the prefetched picture, then a decode here. The key stands for the file,
// while messages use the path as the caller wrote it.
std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& path) {
    const std::string key = CacheKey(path);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // Read ahead by the worker under the same checks, at the engine's limit. One past this device's
    // limit, or one the worker could not read, goes the ordinary way, so that its error is the one logged.
    std::optional<DecodedImage> image = ImagePrefetch::Take(key);
    const int side = maxImageSide();
    if (image && (image->size.width > side || image->size.height > side)) image.reset();
    std::string why;
    if (!image) image = ImageDecoder::Read(key, side, why);
    std::shared_ptr<Texture> t;
    if (image) {
        // Has to come before Adopt, which moves the SVG document out of the image.
        if (image->isVector()) LogUndrawnShapes(path, image->svg);
        t = std::make_shared<Texture>(1, 1);
        t->Adopt(std::move(*image), key);
    } else {
        Log::Error("cannot read image " + path.string() + ": it " + why);
        t = Placeholder();
    }
    // Failures are cached too: the placeholder stays under this key, so the file is neither tried
    // nor logged again until ClearCache.
    cache.emplace(key, t);
    return t;
}

void Texture::Adopt(DecodedImage image, const std::string& origin) {
    width_ = image.size.width;
    height_ = image.size.height;
    sourceWidth_ = image.source.width;
    sourceHeight_ = image.source.height;
    pixels_ = std::move(image.pixels);
    svgData_ = std::move(image.svg);
    origin_ = origin;
    fromFile_ = true;
    dirty_ = true;
}

std::optional<std::string> Texture::Check(const std::filesystem::path& file) {
    std::string why;
    if (ImageDecoder::Read(file, maxImageSide(), why)) return std::nullopt;
    return why;
}

namespace {
std::map<std::string, std::optional<TextureSize>>& DeclaredSizes() {
    static std::map<std::string, std::optional<TextureSize>> sizes;
    return sizes;
}
}  // namespace

// A picture already loaded answers first; otherwise the size comes from the file and is
// remembered, including "unknown", so sprites asking repeatedly do not reopen the file.
std::optional<TextureSize> Texture::DeclaredSize(const std::filesystem::path& path) {
    const std::string key = CacheKey(path);
    if (auto it = Cache().find(key); it != Cache().end()) return TextureSize{it->second->sourceWidth_, it->second->sourceHeight_};
    auto& sizes = DeclaredSizes();
    if (auto it = sizes.find(key); it != sizes.end()) return it->second;
    // The file as it was named: its extension tells an SVG.
    const std::optional<TextureSize> size = ImageDecoder::DeclaredSize(path, maxImageSide());
    sizes.emplace(key, size);
    return size;
}

void Texture::ClearCache() {
    ImagePrefetch::Stop();
    Cache().clear();
    DeclaredSizes().clear();
}

// Entries for unreadable files survive this, because Placeholder's static keeps a second reference
// to their texture.
size_t Texture::DropUnused() {
    return std::erase_if(Cache(), [](const auto& entry) { return entry.second.use_count() == 1; });
}

long Texture::rasterisations() { return ImageDecoder::rasterisations(); }

// An SVG is drawn again from the document held in memory, without touching the file; a bitmap is
// read again from origin_, the key it was loaded under.
bool Texture::Decode() {
    if (isVector()) return Rasterise(width_, height_);
    std::string why;
    std::optional<DecodedImage> image = ImageDecoder::ReadBitmap(origin_, maxImageSide(), why);
    // The file changed size under us: keep the size the sprites were laid out with.
    if (!image || image->size != TextureSize{width_, height_}) return false;
    pixels_ = std::move(image->pixels);
    return true;
}

void Texture::EnsureCpuPixels() const {
    if (!pixels_.empty()) return;
    auto* self = const_cast<Texture*>(this);
    if (self->fromFile_ && self->Decode()) return;
    // The file is gone or changed: hold a blank image of the same size from now on.
    if (fromFile_) Log::Error("cannot read image " + origin_ + " again");
    // With fromFile_ off, gpu() keeps the blank pixels after the upload, so the failed read is not
    // repeated or logged on later access.
    self->fromFile_ = false;
    self->svgData_.clear();
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
}

// Takes the size the rasteriser reports, which becomes the new held size. On failure width_ and
// height_ stay as they were.
bool Texture::Rasterise(int width, int height) {
    const auto made = ImageDecoder::Rasterise(svgData_, {width, height}, pixels_);
    if (!made) return false;
    width_ = made->width;
    height_ = made->height;
    dirty_ = true;
    return true;
}

// For a 200 x 100 document held at that size, a wish for 400 x 200 needs scale 2, and 25% more
// gives 500 x 250. A later wish for 250 x 125 keeps it (twice 250 is not under 500); 240 x 120
// shrinks it to 300 x 150.
TextureSize Texture::VectorRasterSize(TextureSize source, TextureSize held, TextureSize wanted) {
    if (source.width <= 0 || source.height <= 0 || wanted.width <= 0 || wanted.height <= 0) return held;
    const bool grow = wanted.width > held.width || wanted.height > held.height;
    const bool shrink = wanted.width * 2 < held.width && wanted.height * 2 < held.height;
    if (!grow && !shrink) return held;
    const float need = std::max(static_cast<float>(wanted.width) / source.width,
                                static_cast<float>(wanted.height) / source.height);
    // Limits the longer side: a source 200 wide may scale by at most 4096 / 200 = 20.48.
    const float cap = static_cast<float>(kMaxVectorSide) / std::max(source.width, source.height);
    const float scale = std::min(need * 1.25f, cap);
    const TextureSize next{std::max(1, static_cast<int>(std::lround(source.width * scale))),
                           std::max(1, static_cast<int>(std::lround(source.height * scale)))};
    // Already as large as allowed: asking for more changes nothing.
    if (grow && !shrink && next.width <= held.width && next.height <= held.height) return held;
    return next;
}

void Texture::RequestResolution(int wantWidth, int wantHeight) {
    if (!isVector() || wantWidth <= 0 || wantHeight <= 0) return;
    if (!requested_) {
        requested_ = true;
        request_ = {};
        Requested().push_back(this);
    }
    // Each axis keeps its own maximum: requests for 300 x 100 and 200 x 150 combine to 300 x 150.
    request_.width = std::max(request_.width, wantWidth);
    request_.height = std::max(request_.height, wantHeight);
}

void Texture::ApplyResolutionRequests() {
    std::vector<Texture*> list;
    // Swapping empties the shared list first, and clearing requested_ below lets each texture sign
    // up again for the next frame.
    list.swap(Requested());
    for (Texture* t : list) {
        t->requested_ = false;
        const TextureSize held{t->width_, t->height_};
        const TextureSize next = VectorRasterSize({t->sourceWidth_, t->sourceHeight_}, held, t->request_);
        if (next != held) t->Rasterise(next.width, next.height);
    }
}

void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    EnsureCpuPixels();
    // Must follow EnsureCpuPixels, which reads the file again only while fromFile_ is set. Turning
    // it off afterwards keeps the edit from being dropped after upload.
    fromFile_ = false;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    dirty_ = true;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    EnsureCpuPixels();
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

const std::vector<uint8_t>& Texture::pixels() const {
    EnsureCpuPixels();
    return pixels_;
}

// Ignores the call unless the buffer holds exactly width * height * 4 bytes. The source size is
// left alone, so it can differ from the new pixel size.
void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgbaBottomUp) {
    if (width <= 0 || height <= 0 || rgbaBottomUp.size() != static_cast<size_t>(width) * height * 4) return;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgbaBottomUp);
    fromFile_ = false;
    svgData_.clear();
    dirty_ = true;
}

void Texture::WritePixels(int x, int y, int w, int h, const uint8_t* rgba) {
    if (!rgba || w <= 0 || h <= 0) return;
    EnsureCpuPixels();
    fromFile_ = false;
    svgData_.clear();
    for (int row = 0; row < h; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= height_) continue;
        const int x0 = std::max(x, 0), x1 = std::min(x + w, width_);
        if (x0 >= x1) continue;
        // Skips the clipped texels in the source as well: with x = -2, w = 5 and a texture 8 wide,
        // x0 is 0 and x1 is 3, so 3 texels are copied starting at the row's third.
        std::copy_n(rgba + (static_cast<size_t>(row) * w + (x0 - x)) * 4, static_cast<size_t>(x1 - x0) * 4,
                    pixels_.begin() + (static_cast<ptrdiff_t>(ty) * width_ + x0) * 4);
    }
    dirty_ = true;
}

GpuTexture* Texture::gpu() {
    RenderDevice* device = Graphics::device();
    if (!device) return nullptr;
    // The handle belongs to a device that has been replaced, so it is let go and the picture
    // uploaded afresh.
    if (deviceGeneration_ != DeviceGeneration()) {
        gpu_.reset();
        deviceGeneration_ = DeviceGeneration();
        dirty_ = true;
    }
    if (!gpu_ || dirty_) {
        EnsureCpuPixels();
        if (!gpu_) gpu_ = device->CreateTexture(width_, height_, pixels_.data(), filterMode);
        else device->UpdateTexture(*gpu_, width_, height_, pixels_.data(), filterMode);
        dirty_ = false;
        // The device holds the picture now; a file image can be read again if it is ever needed.
        coverageBands_ = CoverageBandsOf(pixels_, width_, height_);
        CoverageMeshOf(coverageBands_, width_, height_, coverageMesh_);
        opaque_ = AllOpaque(pixels_);
        // Swapping with an empty vector releases the memory, which clear() would keep reserved. It
        // comes last because the coverage and opacity measurements above still read the pixels.
        if (fromFile_) std::vector<uint8_t>().swap(pixels_);
    }
    if (mipmapsWanted_ && !gpu_->mipmapped) device->MakeMipmaps(*gpu_);
    return gpu_.get();
}

}  // namespace platform
