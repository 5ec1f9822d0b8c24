#include "platform/render/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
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
    rw->hidden.unknown.data1 = &out;
    rw->hidden.unknown.data2 = nullptr;
    rw->size = [](SDL_RWops* ctx) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
    };
    // Sequential only: the encoder asks where it is, never goes back.
    rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
        const auto size = static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
        if ((whence == RW_SEEK_CUR || whence == RW_SEEK_END) && offset == 0) return size;
        if (whence == RW_SEEK_SET && offset == size) return size;
        return SDL_SetError("a PNG is written in order");
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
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
    for (int y = 0; y < h; ++y)
        std::copy_n(px.begin() + static_cast<ptrdiff_t>(y * row), row,
                    flipped.begin() + static_cast<ptrdiff_t>((h - 1 - y) * row));
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(flipped.data(), w, h, 32, static_cast<int>(row), SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("screenshot " + path + ": " + SDL_GetError());
        return false;
    }
    std::string png;
    SDL_RWops* rw = StringWriter(png);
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

}  // namespace platform
