// imgdiff A.png B.png TOLERANCE: prints the largest channel difference and how many pixels differ by more
// than TOLERANCE; exits 0 when none do, 1 when some do, 2 when the images cannot be compared.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

static SDL_Surface* LoadRgba(const char* path) {
    SDL_Surface* s = IMG_Load(path);
    if (!s) return nullptr;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: imgdiff A.png B.png TOLERANCE\n");
        return 2;
    }
    SDL_Surface* a = LoadRgba(argv[1]);
    SDL_Surface* b = LoadRgba(argv[2]);
    if (!a || !b || a->w != b->w || a->h != b->h) {
        std::printf("cannot compare %s and %s (missing, unreadable or of different sizes)\n", argv[1], argv[2]);
        return 2;
    }
    const int tolerance = std::atoi(argv[3]);
    int largest = 0;
    long over = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* pa = static_cast<const unsigned char*>(a->pixels) + y * a->pitch;
        const auto* pb = static_cast<const unsigned char*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w; ++x) {
            int d = 0;
            for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(pa[x * 4 + c] - pb[x * 4 + c]));
            largest = std::max(largest, d);
            over += d > tolerance;
        }
    }
    std::printf("largest difference %d, %ld of %d pixels over %d\n", largest, over, a->w * a->h, tolerance);
    return over ? 1 : 0;
}
