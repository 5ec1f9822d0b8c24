#include "platform/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "platform/render/Graphics.h"
#include "platform/render/RenderDevice.h"
#include "platform/system/Log.h"

namespace platform {
namespace {
constexpr int kMaxSide = 4096;

std::unordered_map<std::string, std::shared_ptr<Texture>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<Texture>> cache;
    return cache;
}

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

// Copies any SDL surface into bottom-up RGBA8 rows.
bool SurfaceToPixels(SDL_Surface* s, int& w, int& h, std::vector<uint8_t>& out) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    w = rgba->w;
    h = rgba->h;
    out.resize(static_cast<size_t>(w) * h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < h; ++y) {
        const auto* src = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        std::copy(src, src + static_cast<size_t>(w) * 4, out.begin() + static_cast<size_t>(h - 1 - y) * w * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return w > 0 && h > 0;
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
}  // namespace

Texture::Texture(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    sourceWidth_ = width_;
    sourceHeight_ = height_;
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
}

Texture::~Texture() = default;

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

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& path) {
    const std::string key = path.string();
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto t = std::make_shared<Texture>(1, 1);
    if (!t->LoadFrom(path)) {
        Log::Error("cannot read image " + key + (SDL_GetError()[0] ? std::string(": ") + SDL_GetError() : ""));
        t = Placeholder();
    }
    cache.emplace(key, t);
    return t;
}

void Texture::ClearCache() { Cache().clear(); }

bool Texture::LoadFrom(const std::filesystem::path& path) {
    origin_ = path.string();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return false;
    SDL_ClearError();
    if (IsSvg(path, bytes)) {
        svgData_ = std::move(bytes);
        if (!Rasterise(0, 0)) {
            svgData_.clear();
            return false;
        }
        sourceWidth_ = width_;
        sourceHeight_ = height_;
        return true;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) return false;
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    const bool ok = SurfaceToPixels(s, w, h, px);
    SDL_FreeSurface(s);
    if (!ok) return false;
    SetPixels(w, h, std::move(px));
    sourceWidth_ = w;
    sourceHeight_ = h;
    return true;
}

// 0 x 0 asks for the document's own size.
bool Texture::Rasterise(int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(svgData_.data(), static_cast<int>(svgData_.size()));
    if (!rw) return false;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (!s) return false;
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    const bool ok = SurfaceToPixels(s, w, h, px);
    SDL_FreeSurface(s);
    if (ok) SetPixels(w, h, std::move(px));
    return ok;
}

void Texture::EnsureResolution(int wantWidth, int wantHeight) {
    if (!isVector() || wantWidth <= 0 || wantHeight <= 0) return;
    // Keep the document's aspect; step in powers of two of the source size so a slow zoom does not
    // re-rasterise every frame.
    const float need = std::max(static_cast<float>(wantWidth) / sourceWidth_,
                                static_cast<float>(wantHeight) / sourceHeight_);
    float scale = std::exp2(std::ceil(std::log2(std::max(need, 1e-3f))));
    scale = std::min(scale, static_cast<float>(kMaxSide) / std::max(sourceWidth_, sourceHeight_));
    const int w = std::max(1, static_cast<int>(std::lround(sourceWidth_ * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(sourceHeight_ * scale)));
    if (w == width_ && h == height_) return;
    Rasterise(w, h);
}

void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    dirty_ = true;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgbaBottomUp) {
    if (width <= 0 || height <= 0 || rgbaBottomUp.size() != static_cast<size_t>(width) * height * 4) return;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgbaBottomUp);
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
    if (!gpu_) {
        gpu_ = device->CreateTexture(width_, height_, pixels_.data(), filterMode);
        dirty_ = false;
    } else if (dirty_) {
        device->UpdateTexture(*gpu_, width_, height_, pixels_.data(), filterMode);
        dirty_ = false;
    }
    return gpu_.get();
}

}  // namespace platform
