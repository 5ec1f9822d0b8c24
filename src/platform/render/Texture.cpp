#include "platform/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <map>
#include <new>
#include <unordered_map>

#include "platform/render/Graphics.h"
#include "platform/render/ImageHeader.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/TexturePrefetch.h"
#include "platform/system/Files.h"
#include "platform/base/Log.h"

namespace platform {
namespace {
std::unordered_map<std::string, std::shared_ptr<Texture>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<Texture>> cache;
    return cache;
}

// SVGs asked for a size this frame.
std::vector<Texture*>& Requested() {
    static std::vector<Texture*> list;
    return list;
}

std::atomic<long> rasterCount = 0;  // decoding may run on the prefetch worker
thread_local bool readingOffDevice = false;

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

// Copies any SDL surface into bottom-up RGBA8 rows. The surface is freed here, before the copy is
// handed on, so a large image is held twice only while it is copied.
bool SurfaceToPixels(SDL_Surface* s, int& w, int& h, std::vector<uint8_t>& out) {
    SDL_Surface* rgba = s;
    if (s->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (!rgba) return false;
    }
    w = rgba->w;
    h = rgba->h;
    try {
        out.resize(static_cast<size_t>(w) * h * 4);
    } catch (const std::bad_alloc&) {
        SDL_FreeSurface(rgba);
        throw;
    }
    SDL_LockSurface(rgba);
    for (int y = 0; y < h; ++y) {
        const auto* src = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        std::copy(src, src + static_cast<size_t>(w) * 4, out.begin() + static_cast<size_t>(h - 1 - y) * w * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return w > 0 && h > 0;
}

bool AllOpaque(const std::vector<uint8_t>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return !rgba.empty();
}

bool IsSvg(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".svg") return true;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    const bool svg = rw && IMG_isSVG(rw);
    if (rw) SDL_RWclose(rw);
    return svg;
}

// The whole file, if it is a regular one within the size limit; empty otherwise, with the reason.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path, std::string& why) {
    std::string reason;
    const auto text = Files::ReadFile(path.string(), Texture::kMaxImageFileBytes, &reason);
    if (!text) {
        why = reason == Files::kNotARegularFile ? "is not a regular file"
              : reason == Files::kOverTheLimit
                  ? "is larger than " + std::to_string(Texture::kMaxImageFileBytes >> 20) + " MB"
                  : "cannot be read: " + reason;
        return {};
    }
    if (text->empty()) why = "is empty";
    return {text->begin(), text->end()};
}

std::string TooLarge(TextureSize s) {
    return "is " + std::to_string(s.width) + " x " + std::to_string(s.height) + " pixels, more than " +
           std::to_string(Texture::maxImageSide()) + " on a side";
}

bool Fits(TextureSize s) { return s.width <= Texture::maxImageSide() && s.height <= Texture::maxImageSide(); }

// Decodes a bitmap, refusing one too large from its header before any pixels are made. Only PNG and
// JPEG are decoded, each by its own decoder: any other format SDL_image knows (BMP, GIF, XCF...) could
// ask for gigabytes in a few bytes before its size is seen.
SDL_Surface* DecodeBitmap(const std::vector<uint8_t>& bytes, std::string& why) {
    const BitmapFormat format = BitmapFormatOf(bytes.data(), bytes.size());
    if (format == BitmapFormat::Other) {
        why = "does not decode as PNG, JPEG or SVG (the formats art is read in)";
        return nullptr;
    }
    const auto declared = DeclaredImageSize(bytes.data(), bytes.size());
    if (!declared) {
        why = std::string("does not decode: its ") + (format == BitmapFormat::Png ? "PNG" : "JPEG") +
              " header gives no size";
        return nullptr;
    }
    if (!Fits(*declared)) {
        why = TooLarge(*declared);
        return nullptr;
    }
    SDL_ClearError();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = !rw ? nullptr : format == BitmapFormat::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    if (rw) SDL_RWclose(rw);
    if (!s) {
        why = std::string("does not decode") + (SDL_GetError()[0] ? std::string(": ") + SDL_GetError() : "");
        return nullptr;
    }
    if (!Fits({s->w, s->h})) {
        why = TooLarge({s->w, s->h});
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

// One file, however its path is spelled.
std::string CacheKey(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
    return ec ? path.lexically_normal().string() : canonical.string();
}
}  // namespace

Texture::Texture(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    sourceWidth_ = width_;
    sourceHeight_ = height_;
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
}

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
    // A read off the main thread (ReadFile) has no device to ask; Load checks the device's limit after.
    if (readingOffDevice) return kMaxImageSide;
    const RenderDevice* device = Graphics::device();
    return device ? std::min(device->maxTextureSize(), kMaxImageSide) : kMaxImageSide;
}

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& path) {
    const std::string key = CacheKey(path);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // Read ahead by the prefetch worker under the same checks. One past this device's size limit, or one
    // the worker could not read, goes the ordinary way, so that its error is the one logged.
    std::shared_ptr<Texture> t = TexturePrefetch::Take(key);
    if (t && !Fits({t->width_, t->height_})) t = nullptr;
    if (!t) {
        t = std::make_shared<Texture>(1, 1);
        if (auto problem = Check(key, *t)) {
            Log::Error("cannot read image " + path.string() + ": it " + *problem);
            t = Placeholder();
        }
    }
    cache.emplace(key, t);
    return t;
}

std::optional<std::string> Texture::Check(const std::filesystem::path& file) {
    Texture scratch(1, 1);
    return Check(file, scratch);
}

std::optional<std::string> Texture::Check(const std::filesystem::path& file, Texture& into) {
    std::string why;
    try {
        if (into.LoadFrom(file, why)) return std::nullopt;
    } catch (const std::bad_alloc&) {
        // Within the limits and still more than the memory there is.
        return "needs more memory than there is to decode";
    }
    return why.empty() ? "does not decode" : why;
}

std::shared_ptr<Texture> Texture::ReadFile(const std::filesystem::path& path) {
    readingOffDevice = true;
    auto t = std::make_shared<Texture>(1, 1);
    const bool ok = !Check(path, *t);
    readingOffDevice = false;
    return ok ? t : nullptr;
}

std::string Texture::FileKey(const std::filesystem::path& path) { return CacheKey(path); }

namespace {
std::map<std::string, std::optional<TextureSize>>& DeclaredSizes() {
    static std::map<std::string, std::optional<TextureSize>> sizes;
    return sizes;
}
}  // namespace

std::optional<TextureSize> Texture::DeclaredSize(const std::filesystem::path& path) {
    const std::string key = CacheKey(path);
    if (auto it = Cache().find(key); it != Cache().end()) return TextureSize{it->second->sourceWidth_, it->second->sourceHeight_};
    auto& sizes = DeclaredSizes();
    if (auto it = sizes.find(key); it != sizes.end()) return it->second;
    std::optional<TextureSize> size;
    std::error_code ec;
    if (std::filesystem::is_regular_file(key, ec)) {
        // Headers come first: a JPEG's frame may follow its metadata, an SVG's root its prologue.
        std::vector<uint8_t> head(64 * 1024);
        std::ifstream in(key, std::ios::binary);
        in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
        size = IsSvg(path, head) ? DeclaredSvgSize(head.data(), head.size()) : DeclaredImageSize(head.data(), head.size());
        if (size && (size->width <= 0 || size->height <= 0 || !Fits(*size))) size.reset();
    }
    sizes.emplace(key, size);
    return size;
}

void Texture::ClearCache() {
    TexturePrefetch::Stop();
    Cache().clear();
    DeclaredSizes().clear();
}

size_t Texture::DropUnused() {
    return std::erase_if(Cache(), [](const auto& entry) { return entry.second.use_count() == 1; });
}

long Texture::rasterisations() { return rasterCount; }

bool Texture::LoadFrom(const std::filesystem::path& path, std::string& why) {
    origin_ = path.string();
    std::vector<uint8_t> bytes = ReadBytes(path, why);
    if (bytes.empty()) return false;
    SDL_ClearError();
    if (IsSvg(path, bytes)) {
        // Its own size is read first and the raster asked for at no more than that, so that a document
        // the rasteriser would size past the limit is refused without a pixel made.
        const auto bound = SvgRasterBound(bytes.data(), bytes.size());
        if (!bound) {
            why = "does not decode as SVG: its root element gives no size (width and height, or a viewBox)";
            return false;
        }
        if (!Fits(*bound)) {
            why = TooLarge(*bound);
            return false;
        }
        svgData_ = std::move(bytes);
        if (!Rasterise(bound->width, bound->height) || !Fits({width_, height_})) {
            why = Fits({width_, height_}) ? "does not decode as SVG" : TooLarge({width_, height_});
            svgData_.clear();
            pixels_ = {};
            return false;
        }
        sourceWidth_ = width_;
        sourceHeight_ = height_;
        fromFile_ = true;
        return true;
    }
    SDL_Surface* s = DecodeBitmap(bytes, why);
    if (!s) return false;
    bytes = {};
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    if (!SurfaceToPixels(s, w, h, px)) {
        why = "does not decode";
        return false;
    }
    SetPixels(w, h, std::move(px));
    sourceWidth_ = w;
    sourceHeight_ = h;
    fromFile_ = true;
    return true;
}

bool Texture::Decode() {
    if (isVector()) return Rasterise(width_, height_);
    std::string why;
    const std::vector<uint8_t> bytes = ReadBytes(origin_, why);
    SDL_Surface* s = bytes.empty() ? nullptr : DecodeBitmap(bytes, why);
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    // The file changed size under us: keep the size the sprites were laid out with.
    if (!s || !SurfaceToPixels(s, w, h, px) || w != width_ || h != height_) return false;
    pixels_ = std::move(px);
    return true;
}

void Texture::EnsureCpuPixels() const {
    if (!pixels_.empty()) return;
    auto* self = const_cast<Texture*>(this);
    if (self->fromFile_ && self->Decode()) return;
    // The file is gone or changed: hold a blank image of the same size from now on.
    if (fromFile_) Log::Error("cannot read image " + origin_ + " again");
    self->fromFile_ = false;
    self->svgData_.clear();
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
}

bool Texture::Rasterise(int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(svgData_.data(), static_cast<int>(svgData_.size()));
    if (!rw) return false;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (!s) return false;
    ++rasterCount;
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    pixels_ = {};  // the old raster goes before the new one is copied out
    if (!SurfaceToPixels(s, w, h, px)) return false;
    width_ = w;
    height_ = h;
    pixels_ = std::move(px);
    dirty_ = true;
    return true;
}

TextureSize Texture::VectorRasterSize(TextureSize source, TextureSize held, TextureSize wanted) {
    if (source.width <= 0 || source.height <= 0 || wanted.width <= 0 || wanted.height <= 0) return held;
    const bool grow = wanted.width > held.width || wanted.height > held.height;
    const bool shrink = wanted.width * 2 < held.width && wanted.height * 2 < held.height;
    if (!grow && !shrink) return held;
    const float need = std::max(static_cast<float>(wanted.width) / source.width,
                                static_cast<float>(wanted.height) / source.height);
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
    request_.width = std::max(request_.width, wantWidth);
    request_.height = std::max(request_.height, wantHeight);
}

void Texture::ApplyResolutionRequests() {
    std::vector<Texture*> list;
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
        std::copy_n(rgba + (static_cast<size_t>(row) * w + (x0 - x)) * 4, static_cast<size_t>(x1 - x0) * 4,
                    pixels_.begin() + (static_cast<ptrdiff_t>(ty) * width_ + x0) * 4);
    }
    dirty_ = true;
}

GpuTexture* Texture::gpu() {
    RenderDevice* device = Graphics::device();
    if (!device) return nullptr;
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
        if (fromFile_) std::vector<uint8_t>().swap(pixels_);
    }
    if (mipmapsWanted_ && !gpu_->mipmapped) device->MakeMipmaps(*gpu_);
    return gpu_.get();
}

}  // namespace platform
