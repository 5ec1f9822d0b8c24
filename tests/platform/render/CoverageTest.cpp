// The bands a sprite's picture is drawn in: nothing a bilinear sample can see is left out, and the
// triangles over them cover each point once.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/Coverage.h"

using namespace platform;

namespace {

// A picture drawn in text, top line first: '#' opaque, '+' faint, anything else alpha 0 (with colour).
struct Picture {
    int w = 0, h = 0;
    // Four bytes per texel, row by row, with row 0 at the bottom of the picture. Alpha() does no
    // range check of its own, so callers clamp x and y first.
    std::vector<uint8_t> rgba;
    int Alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * w + x) * 4 + 3]; }
};

// The width comes from the first line, and the loop reads that many characters from each line, so
// the lines of a picture must be equally long. An empty list gives a 0 by 0 picture.
Picture Draw(const std::vector<std::string>& lines) {
    Picture p;
    p.h = static_cast<int>(lines.size());
    p.w = p.h ? static_cast<int>(lines[0].size()) : 0;
    p.rgba.assign(static_cast<size_t>(p.w) * p.h * 4, 0);
    for (int line = 0; line < p.h; ++line)
        for (int x = 0; x < p.w; ++x) {
            const int y = p.h - 1 - line;  // rows are stored bottom first
            uint8_t* px = &p.rgba[(static_cast<size_t>(y) * p.w + x) * 4];
            // Transparent texels get this red too, so code that judged by colour instead of alpha
            // would find something to draw in them.
            px[0] = 200;
            const char c = lines[line][x];
            // A '+' has alpha 1, the smallest value that still counts as visible, which catches
            // any threshold above zero.
            px[3] = c == '#' ? 255 : c == '+' ? 1 : 0;
        }
    return p;
}

// Whether a bilinear sample at (sx, sy), in texels, touches any texel with alpha (edges clamped).
bool SampleSeesAlpha(const Picture& p, double sx, double sy) {
    // Texel centres lie at half-integers, so subtracting 0.5 and rounding down gives the lower
    // left texel of the four blended. For sx = 2.25, floor(1.75) is 1 and columns 1 and 2 are
    // read.
    const int x = static_cast<int>(std::floor(sx - 0.5)), y = static_cast<int>(std::floor(sy - 0.5));
    for (int dy = 0; dy <= 1; ++dy)
        for (int dx = 0; dx <= 1; ++dx) {
            const int cx = std::clamp(x + dx, 0, p.w - 1), cy = std::clamp(y + dy, 0, p.h - 1);
            // The weights are not looked at. A sample exactly on a centre, say sx = 2.5, also asks
            // about column 3, which would weigh nothing, so the demand on the bands is a little
            // stricter than the blend itself.
            if (p.Alpha(cx, cy)) return true;
        }
    return false;
}

// Counts the bands around a point. Lower edges belong to a band and upper edges do not, so a point
// on the line where two bands meet is counted once, for the upper one.
int BandsHolding(const std::vector<CoverageBand>& bands, double sx, double sy) {
    int n = 0;
    for (const CoverageBand& b : bands) n += sx >= b.x0 && sx < b.x1 && sy >= b.y0 && sy < b.y1;
    return n;
}

// Sums the bands in texels. This equals the covered area only while the bands do not overlap,
// which the first test checks separately.
long Area(const std::vector<CoverageBand>& bands) {
    long a = 0;
    for (const CoverageBand& b : bands) a += static_cast<long>(b.x1 - b.x0) * (b.y1 - b.y0);
    return a;
}

struct Case {
    const char* name;
    std::vector<std::string> picture;
    double most;  // the largest share of the picture the bands may cover
};

const std::vector<Case>& Cases() {
    // Built once and shared by both tests that loop over the cases. Each picture here has at least
    // one visible texel, which the check for a non-empty result relies on.
    static const std::vector<Case> cases = {
        {"two clouds at different heights",
         {"..........................######..",
          ".........................########.",
          "..........................######..",
          "..................................",
          "..................................",
          "..................................",
          "..................................",
          "..................................",
          "..................................",
          ".#######..........................",
          "#########.........................",
          ".#######.........................."},
         0.35},
        {"an L",
         {"##.............",
          "##.............",
          "##.............",
          "##.............",
          "##.............",
          "##.............",
          "##.............",
          "##.............",
          "###############"},
         0.55},
        {"a faint diagonal",
         {"...............+",
          "..............+.",
          "............++..",
          "..........++....",
          "........++......",
          "......++........",
          "....++..........",
          "..++............",
          "++.............."},
         0.9},
        {"one texel", {".....", "..#..", "....."}, 1.0},
        {"at every edge", {"#...#", ".....", "#...#"}, 1.0},
        {"all opaque", {"###", "###"}, 1.0},
    };
    return cases;
}

}  // namespace

TEST(CoverageBands, EverySampleThatSeesAlphaIsInExactlyOneBand) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const Picture p = Draw(c.picture);
        const std::vector<CoverageBand> bands = CoverageBandsOf(p.rgba, p.w, p.h);
        ASSERT_FALSE(bands.empty());
        // Equality is allowed because bands may touch. A gap is allowed too, as between the two
        // clouds.
        for (size_t k = 1; k < bands.size(); ++k) EXPECT_LE(bands[k - 1].y1, bands[k].y0) << "bottom to top";
        // Samples between texel centres and on them, including the picture's own edges.
        for (int j = 0; j <= 4 * p.h; ++j)
            for (int i = 0; i <= 4 * p.w; ++i) {
                // Quarter-texel steps land on centres (0.5, 1.5) as well as between them. The last
                // step would be exactly p.w, which the half-open test in BandsHolding puts
                // outside, so it is pulled back by a hair.
                const double sx = std::min(i * 0.25, p.w - 1e-9), sy = std::min(j * 0.25, p.h - 1e-9);
                const int holding = BandsHolding(bands, sx, sy);
                EXPECT_LE(holding, 1) << "bands overlap at " << sx << ", " << sy;
                if (SampleSeesAlpha(p, sx, sy)) {
                    EXPECT_EQ(holding, 1) << "left out: " << sx << ", " << sy;
                }
            }
        // Without this limit a single band over the whole picture would pass the checks above. The
        // two clouds are 34 by 12, or 408 texels, so their bands may cover at most 142.
        EXPECT_LE(Area(bands), c.most * p.w * p.h);
    }
}

TEST(CoverageBands, AFullyTransparentPictureHasNoneAndAnOpaqueOrUnknownOneIsOneBand) {
    const Picture clear = Draw({"....", "...."});
    EXPECT_TRUE(CoverageBandsOf(clear.rgba, clear.w, clear.h).empty());
    const Picture opaque = Draw({"####", "####", "####"});
    EXPECT_EQ(CoverageBandsOf(opaque.rgba, opaque.w, opaque.h), (std::vector<CoverageBand>{{0, 0, 4, 3}}));
    EXPECT_EQ(CoverageBandsOf({}, 4, 3), (std::vector<CoverageBand>{{0, 0, 4, 3}})) << "pixels missing: all may show";
}

namespace {
// Twice the signed area of the triangle a, b, p: the sign says on which side of the line from a to
// b the point lies.
double Cross(Vector2 a, Vector2 b, double px, double py) {
    return (static_cast<double>(b.x) - a.x) * (py - a.y) - (static_cast<double>(b.y) - a.y) * (px - a.x);
}
// Accepts either winding. A point exactly on an edge is in neither neighbour, so the caller has to
// pick points away from edges.
bool InTriangle(Vector2 a, Vector2 b, Vector2 c, double px, double py) {
    const double d1 = Cross(a, b, px, py), d2 = Cross(b, c, px, py), d3 = Cross(c, a, px, py);
    return (d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0);
}
}  // namespace

TEST(CoverageMesh, TrianglesCoverEachPointOfTheBandsOnceAndNothingElse) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const Picture p = Draw(c.picture);
        const std::vector<CoverageBand> bands = CoverageBandsOf(p.rgba, p.w, p.h);
        CoverageMesh mesh;
        CoverageMeshOf(bands, p.w, p.h, mesh);
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        // Points off every edge and vertex (irrational offsets), in texture coordinates.
        for (int j = 0; j < 3 * p.h; ++j)
            for (int i = 0; i < 3 * p.w; ++i) {
                // Three points per texel along each axis. Whole-texel band edges are never hit,
                // and the differing offsets keep the points off the triangles' diagonals.
                const double sx = (i + 0.5 + 0.01 * std::sqrt(2.0)) / 3.0, sy = (j + 0.5 + 0.01 * std::sqrt(3.0)) / 3.0;
                int inside = 0;
                for (size_t t = 0; t < mesh.indices.size(); t += 3)
                    inside += InTriangle(mesh.uv[mesh.indices[t]], mesh.uv[mesh.indices[t + 1]],
                                         mesh.uv[mesh.indices[t + 2]], sx / p.w, sy / p.h);
                // Expects 1 within a band and 0 elsewhere, so overlapping triangles, holes and
                // triangles reaching past the bands each fail.
                EXPECT_EQ(inside, BandsHolding(bands, sx, sy)) << "at " << sx << ", " << sy << " texels";
            }
        // Where one band meets the next, the edge is split at the same points on both sides.
        for (size_t k = 1; k < bands.size(); ++k) {
            if (bands[k - 1].y1 != bands[k].y0) continue;
            const float v = static_cast<float>(bands[k].y0) / p.h;
            for (int x : {bands[k - 1].x0, bands[k - 1].x1, bands[k].x0, bands[k].x1}) {
                // Only corners within the span both bands share matter. For bands over columns 0
                // to 4 and 2 to 8, columns 2 and 4 are checked while 0 and 8 are skipped.
                if (x < std::max(bands[k - 1].x0, bands[k].x0) || x > std::min(bands[k - 1].x1, bands[k].x1)) continue;
                int found = 0;
                for (const Vector2& uv : mesh.uv) found += uv.x == static_cast<float>(x) / p.w && uv.y == v;
                // One vertex from each side. If one band lacked it, the other's corner would sit
                // in the middle of a long edge, and rounding could open a hairline crack there.
                EXPECT_EQ(found, 2) << "column " << x << " on the edge at row " << bands[k].y0;
            }
        }
    }
}

TEST(CoverageMesh, OneBandIsTheTwoTrianglesOfItsRectangle) {
    CoverageMesh mesh;
    // Columns 2 and 6 of 8 become 0.25 and 0.75, as do rows 1 and 3 of 4. Both triangles share the
    // diagonal from vertex 0 to vertex 3.
    CoverageMeshOf({{2, 1, 6, 3}}, 8, 4, mesh);
    EXPECT_EQ(mesh.uv, (std::vector<Vector2>{{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}}));
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 3, 2, 0, 1, 3}));
}
