// Rasterises an SVG drawing to a PNG of a given size with SDL2_image (the reader's own SVG path), for the
// soft background layers that are stored as bitmaps at a fraction of their screen size.
//   cmake --build build --target svg2png
//   svg2png IN.svg OUT.png WIDTH HEIGHT
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: svg2png IN.svg OUT.png WIDTH HEIGHT\n");
        return 2;
    }
    SDL_RWops* rw = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, std::atoi(argv[3]), std::atoi(argv[4])) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s) {
        std::fprintf(stderr, "%s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    const int rc = IMG_SavePNG(s, argv[2]) == 0 ? 0 : 1;
    SDL_FreeSurface(s);
    return rc;
}
