#include "platform/render/Coverage.h"

#include <algorithm>
#include <limits>

namespace platform {
namespace {

struct Span {
    int x0 = std::numeric_limits<int>::max(), x1 = -1;  // empty until widened
    bool empty() const { return x1 < x0; }
    void Add(const Span& o) {
        x0 = std::min(x0, o.x0);
        x1 = std::max(x1, o.x1);
    }
};

// Rows are cut into at most this many runs before bands are chosen among their boundaries.
constexpr int kRuns = 48;
// A band edge costs about this many rows of its width: the screen blocks it crosses are shaded from both
// sides, and each band is triangles more to set up.
constexpr long kEdgeRows = 2;

}  // namespace

std::vector<CoverageBand> CoverageBandsOf(const std::vector<uint8_t>& rgba, int w, int h) {
    if (w <= 0 || h <= 0) return {};
    // Pixels that do not fill the size say nothing about coverage: all of it may show.
    if (rgba.size() < static_cast<size_t>(w) * h * 4) return {{0, 0, w, h}};
    // Columns with alpha in each row.
    std::vector<Span> own(h);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = rgba.data() + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x)
            if (row[x * 4 + 3]) {
                if (own[y].empty()) own[y].x0 = x;
                own[y].x1 = x;
            }
    }
    // What a sample in each row can reach: a bilinear sample between texel centres touches the rows and
    // columns on both sides, one before and one after its own. As half-open columns: x0 - 1 .. x1 + 2.
    std::vector<Span> reach(h);
    for (int y = 0; y < h; ++y) {
        Span s;
        for (int k = std::max(y - 1, 0); k <= std::min(y + 1, h - 1); ++k)
            if (!own[k].empty()) s.Add(own[k]);
        if (!s.empty()) reach[y] = {std::max(s.x0 - 1, 0), std::min(s.x1 + 2, w)};
    }
    int first = 0, last = h;
    while (first < h && reach[first].empty()) ++first;
    while (last > first && reach[last - 1].empty()) --last;
    if (first >= last) return {};

    // Runs of rows, then the cheapest bands made of whole runs (area plus each band's edge cost).
    const int rows = last - first;
    const int runs = std::min(rows, kRuns);
    std::vector<int> at(runs + 1);
    for (int k = 0; k <= runs; ++k) at[k] = first + static_cast<int>(static_cast<long>(rows) * k / runs);
    std::vector<Span> run(runs);
    for (int k = 0; k < runs; ++k)
        for (int y = at[k]; y < at[k + 1]; ++y)
            if (!reach[y].empty()) run[k].Add(reach[y]);

    std::vector<long> best(runs + 1, std::numeric_limits<long>::max());
    std::vector<int> from(runs + 1, 0);
    best[0] = 0;
    for (int j = 0; j < runs; ++j) {
        Span s;
        for (int i = j + 1; i <= runs; ++i) {
            if (!run[i - 1].empty()) s.Add(run[i - 1]);
            const long width = s.empty() ? 0 : s.x1 - s.x0;
            const long cost = best[j] + width * (at[i] - at[j] + (s.empty() ? 0 : kEdgeRows));
            if (cost < best[i]) {
                best[i] = cost;
                from[i] = j;
            }
        }
    }
    std::vector<CoverageBand> bands;
    for (int i = runs; i > 0; i = from[i]) {
        const int j = from[i];
        Span s;
        int y0 = -1, y1 = -1;
        for (int y = at[j]; y < at[i]; ++y)
            if (!reach[y].empty()) {
                s.Add(reach[y]);
                if (y0 < 0) y0 = y;
                y1 = y + 1;
            }
        // A band of rows nothing reaches is left out; the rows it keeps are only those something reaches.
        if (!s.empty()) bands.push_back({s.x0, y0, s.x1, y1});
    }
    std::reverse(bands.begin(), bands.end());
    return bands;
}

namespace {

// The columns along one edge of a band: its own ends and the ends of the band across that edge that
// fall between them.
void EdgeColumns(const CoverageBand& band, const CoverageBand* across, std::vector<int>& xs) {
    xs = {band.x0, band.x1};
    if (across)
        for (int x : {across->x0, across->x1})
            if (x > band.x0 && x < band.x1) xs.push_back(x);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
}

}  // namespace

void CoverageMeshOf(const std::vector<CoverageBand>& bands, int w, int h, CoverageMesh& out) {
    out.uv.clear();
    out.indices.clear();
    if (w <= 0 || h <= 0) return;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    std::vector<int> bottom, top;
    for (size_t k = 0; k < bands.size(); ++k) {
        const CoverageBand& b = bands[k];
        const CoverageBand* below = k > 0 && bands[k - 1].y1 == b.y0 ? &bands[k - 1] : nullptr;
        const CoverageBand* above = k + 1 < bands.size() && bands[k + 1].y0 == b.y1 ? &bands[k + 1] : nullptr;
        EdgeColumns(b, below, bottom);
        EdgeColumns(b, above, top);
        const auto base = static_cast<uint32_t>(out.uv.size());
        for (int x : bottom) out.uv.push_back({x / fw, b.y0 / fh});
        for (int x : top) out.uv.push_back({x / fw, b.y1 / fh});
        const auto B = [&](size_t i) { return base + static_cast<uint32_t>(i); };
        const auto T = [&](size_t j) { return base + static_cast<uint32_t>(bottom.size() + j); };
        // A strip from left to right, each triangle taking the next column of whichever edge comes first
        // (the top one on a tie, which gives a rectangle the usual diagonal).
        size_t i = 0, j = 0;
        while (i + 1 < bottom.size() || j + 1 < top.size()) {
            if (j + 1 < top.size() && (i + 1 >= bottom.size() || top[j + 1] <= bottom[i + 1])) {
                out.indices.insert(out.indices.end(), {B(i), T(j + 1), T(j)});
                ++j;
            } else {
                out.indices.insert(out.indices.end(), {B(i), B(i + 1), T(j)});
                ++i;
            }
        }
    }
}

}  // namespace platform
