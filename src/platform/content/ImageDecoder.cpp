#include "platform/content/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <new>

#include "platform/base/ContentFiles.h"
#include "platform/system/Files.h"

namespace platform {
namespace {

std::atomic<long> rasterCount = 0;  // decoding may run on the read-ahead worker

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
    const auto text = ContentFiles::Read(path, ImageDecoder::kMaxFileBytes, &reason);
    if (!text) {
        why = reason == ContentFiles::kNotARegularFile ? "is not a regular file"
              : reason == ContentFiles::kOverTheLimit
                  ? "is larger than " + std::to_string(ImageDecoder::kMaxFileBytes >> 20) + " MB"
                  : "cannot be read: " + reason;
        return {};
    }
    if (text->empty()) why = "is empty";
    return {text->begin(), text->end()};
}

std::string TooLarge(ImageSize s, int maxSide) {
    return "is " + std::to_string(s.width) + " x " + std::to_string(s.height) + " pixels, more than " +
           std::to_string(maxSide) + " on a side";
}

bool Fits(ImageSize s, int maxSide) { return s.width <= maxSide && s.height <= maxSide; }

// Decodes a bitmap, refusing one too large from its header before any pixels are made. Only PNG and
// JPEG are decoded, each by its own decoder: any other format SDL_image knows (BMP, GIF, XCF...) could
// ask for gigabytes in a few bytes before its size is seen.
SDL_Surface* DecodeBitmap(const std::vector<uint8_t>& bytes, int maxSide, std::string& why) {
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
    if (!Fits(*declared, maxSide)) {
        why = TooLarge(*declared, maxSide);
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
    if (!Fits({s->w, s->h}, maxSide)) {
        why = TooLarge({s->w, s->h}, maxSide);
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

std::optional<DecodedImage> Decode(const std::filesystem::path& file, int maxSide, bool svgToo, std::string& why) {
    std::vector<uint8_t> bytes = ReadBytes(file, why);
    if (bytes.empty()) return std::nullopt;
    SDL_ClearError();
    DecodedImage image;
    if (svgToo && IsSvg(file, bytes)) {
        // Its own size is read first and the raster asked for at no more than that, so that a document
        // the rasteriser would size past the limit is refused without a pixel made.
        const auto bound = SvgRasterBound(bytes.data(), bytes.size());
        if (!bound) {
            why = "does not decode as SVG: its root element gives no size (width and height, or a viewBox)";
            return std::nullopt;
        }
        if (!Fits(*bound, maxSide)) {
            why = TooLarge(*bound, maxSide);
            return std::nullopt;
        }
        const auto made = ImageDecoder::Rasterise(bytes, *bound, image.pixels);
        if (!made || !Fits(*made, maxSide)) {
            why = made ? TooLarge(*made, maxSide) : "does not decode as SVG";
            return std::nullopt;
        }
        image.size = image.source = *made;
        image.svg = std::move(bytes);
        return image;
    }
    SDL_Surface* s = DecodeBitmap(bytes, maxSide, why);
    if (!s) return std::nullopt;
    bytes = {};
    int w = 0, h = 0;
    if (!SurfaceToPixels(s, w, h, image.pixels)) {
        why = "does not decode";
        return std::nullopt;
    }
    image.size = image.source = {w, h};
    return image;
}

}  // namespace

std::optional<DecodedImage> ImageDecoder::Read(const std::filesystem::path& file, int maxSide, std::string& why) {
    why.clear();
    try {
        auto image = Decode(file, maxSide, true, why);
        if (!image && why.empty()) why = "does not decode";
        return image;
    } catch (const std::bad_alloc&) {
        // Within the limits and still more than the memory there is.
        why = "needs more memory than there is to decode";
        return std::nullopt;
    }
}

std::optional<DecodedImage> ImageDecoder::ReadBitmap(const std::filesystem::path& file, int maxSide,
                                                     std::string& why) {
    why.clear();
    auto image = Decode(file, maxSide, false, why);
    if (!image && why.empty()) why = "does not decode";
    return image;
}

std::optional<ImageSize> ImageDecoder::Rasterise(const std::vector<uint8_t>& svg, ImageSize size,
                                                 std::vector<uint8_t>& pixels) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return std::nullopt;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, size.width, size.height);
    SDL_RWclose(rw);
    if (!s) return std::nullopt;
    ++rasterCount;
    pixels = {};  // the old raster goes before the new one is copied out
    int w = 0, h = 0;
    if (!SurfaceToPixels(s, w, h, pixels)) {
        pixels = {};
        return std::nullopt;
    }
    return ImageSize{w, h};
}

std::optional<ImageSize> ImageDecoder::DeclaredSize(const std::filesystem::path& file, int maxSide) {
    std::unique_ptr<ContentStream> in = ContentFiles::Open(file);
    if (!in) return std::nullopt;
    // Headers come first: a JPEG's frame may follow its metadata, an SVG's root its prologue.
    std::vector<uint8_t> head(64 * 1024);
    size_t got = 0;
    while (got < head.size()) {
        const int64_t n = in->Read(head.data() + got, static_cast<int64_t>(head.size() - got));
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    head.resize(got);
    auto size = IsSvg(file, head) ? DeclaredSvgSize(head.data(), head.size()) : DeclaredImageSize(head.data(), head.size());
    if (size && (size->width <= 0 || size->height <= 0 || !Fits(*size, maxSide))) size.reset();
    return size;
}

std::string ImageDecoder::FileKey(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(file, ec);
    return ec ? file.lexically_normal().string() : canonical.string();
}

long ImageDecoder::rasterisations() { return rasterCount; }

}  // namespace platform
