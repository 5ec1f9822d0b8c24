/*
 * Turns pixel rows into a PNG file and scales pictures. WritePngFile flips the rows, encodes them
 * into a string through an in-memory SDL stream, and opens the output only once encoding has
 * succeeded. ResizeImage stands apart and works on plain RGBA bytes.
 */
#include "platform/render/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/base/Log.h"
#include "platform/system/OutputFile.h"

namespace platform {
namespace {

// An SDL stream that appends to a string: the encoder never sees the file, so no failure of the file can
// be lost in its buffering.
SDL_RWops* StringWriter(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    // The stream only borrows the string, which must outlive it.
    rw->hidden.unknown.data1 = &out;
    rw->hidden.unknown.data2 = nullptr;
    rw->size = [](SDL_RWops* ctx) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
    };
    // Sequential only: the encoder asks where it is, never goes back.
    rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
        // The position is always the end of the string. With 100 bytes written, offset 0 from the
        // current place or the end, or 100 from the start, answers 100; other moves fail, since
        // write can only append.
        const auto size = static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
        if ((whence == RW_SEEK_CUR || whence == RW_SEEK_END) && offset == 0) return size;
        if (whence == RW_SEEK_SET && offset == size) return size;
        return SDL_SetError("a PNG is written in order");
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    // SDL counts items here, not bytes, so returning num reports a full write.
    rw->write = [](SDL_RWops* ctx, const void* ptr, size_t size, size_t num) -> size_t {
        static_cast<std::string*>(ctx->hidden.unknown.data1)->append(static_cast<const char*>(ptr), size * num);
        return num;
    };
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    return rw;
}

}  // namespace

bool WritePngFile(const std::vector<uint8_t>& px, int w, int h, const std::string& path) {
    std::vector<uint8_t> flipped(px.size());
    const size_t row = static_cast<size_t>(w) * 4;
    // With three rows, row 0 lands in row 2 and row 1 stays. px must hold w * h * 4 bytes.
    for (int y = 0; y < h; ++y)
        std::copy_n(px.begin() + static_cast<ptrdiff_t>(y * row), row,
                    flipped.begin() + static_cast<ptrdiff_t>((h - 1 - y) * row));
    // The surface uses the pixels of `flipped` without copying them, so that vector has to live
    // until the surface is freed.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(flipped.data(), w, h, 32, static_cast<int>(row), SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("screenshot " + path + ": " + SDL_GetError());
        return false;
    }
    std::string png;
    SDL_RWops* rw = StringWriter(png);
    // The last argument makes the encoder close the stream, which frees it through the close
    // callback; the string keeps the bytes.
    const bool encoded = rw && IMG_SavePNG_RW(surface, rw, 1) == 0;
    SDL_FreeSurface(surface);
    if (!encoded) {
        Log::Error("screenshot " + path + ": " + IMG_GetError());
        return false;
    }
    std::string error;
    if (!OutputFile::WriteWhole(path, png, error)) {
        Log::Error("screenshot " + error);
        return false;
    }
    return true;
}

std::vector<uint8_t> ResizeImage(const std::vector<uint8_t>& px, int w, int h, int width, int height) {
    std::vector<uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        const int y0 = static_cast<int>(int64_t{y} * h / height);
        // Shrinking 5 rows to 2 covers rows 0-1 and 2-4, with no gap or overlap. Enlarging 2 rows
        // to 4 would give empty spans, so each takes at least one row: 0, 0, 1, 1.
        const int y1 = std::max(y0 + 1, static_cast<int>(int64_t{y + 1} * h / height));
        for (int x = 0; x < width; ++x) {
            const int x0 = static_cast<int>(int64_t{x} * w / width);
            const int x1 = std::max(x0 + 1, static_cast<int>(int64_t{x + 1} * w / width));
            // 64 bits: one pixel of a 1 x 1 picture of a large screen sums millions of bytes.
            uint64_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c) sum[c] += px[(static_cast<size_t>(sy) * w + sx) * 4 + c];
            const uint64_t n = static_cast<uint64_t>(y1 - y0) * static_cast<uint64_t>(x1 - x0);
            // Adding n / 2 rounds to nearest: a sum of 7 over 4 pixels gives 2, not 1. The result
            // never exceeds 255.
            for (int c = 0; c < 4; ++c)
                out[(static_cast<size_t>(y) * width + x) * 4 + c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return out;
}

}  // namespace platform
