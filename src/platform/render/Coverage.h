#pragma once
// Which texels of a picture can change the screen when the built-in sprite shader draws it: those with
// alpha above 0, and the ones a bilinear sample reaches them from.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

// Rows y0..y1 of a picture and the columns x0..x1 reaching anything in them (texels, ends exclusive,
// row 0 first in memory).
struct CoverageBand {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    friend bool operator==(const CoverageBand&, const CoverageBand&) = default;
};

// The covered part of an RGBA picture as bands of rows, bottom to top, none for a fully transparent one.
// A sample taken outside every band touches only texels of alpha 0. Where a band's columns narrow or
// widen enough to pay for one more edge on screen, it ends and the next begins on the very next row, so
// that neighbouring bands share their edge.
std::vector<CoverageBand> CoverageBandsOf(const std::vector<uint8_t>& rgba, int w, int h);

// Triangles covering the bands of a w x h picture exactly, in texture coordinates. Neighbouring bands
// share every vertex of their common edge, so the rasteriser neither skips nor repeats a pixel along it;
// a single band has the two triangles of its rectangle.
struct CoverageMesh {
    std::vector<Vector2> uv;
    std::vector<uint32_t> indices;
};
void CoverageMeshOf(const std::vector<CoverageBand>& bands, int w, int h, CoverageMesh& out);

}  // namespace platform
