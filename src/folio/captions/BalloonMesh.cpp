#include "folio/captions/BalloonMesh.h"

#include <algorithm>
#include <cmath>

namespace Inkwell::Folio {

using platform::Vector2;
using platform::Vector3;

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kPi = 3.14159265359f;
constexpr float kDegToRad = 0.017453292f;

float Finite(float v, float fallback = 0) { return std::isfinite(v) ? v : fallback; }

// How far apart two directions are, the short way round: a tail across the 0/2π seam keeps both halves
// of its base.
float AngleDistance(float a, float b) {
    const float d = std::fabs(a - b);
    return d > kPi ? kTwoPi - d : d;
}

// The outline comes out almost in angle order already (only the closing point and the tail's points
// are out of place), so an insertion sort does the job in one pass; equal angles may end in either order.
// A list far from that order (never built here) falls back to an ordinary sort.
void SortByAngle(std::vector<CaptionPoint>& points) {
    size_t budget = 8 * points.size() + 64;
    for (size_t i = 1; i < points.size(); ++i) {
        if (!(points[i].angle < points[i - 1].angle)) continue;
        const CaptionPoint moving = points[i];
        size_t j = i;
        while (j > 0 && moving.angle < points[j - 1].angle && budget > 0) {
            points[j] = points[j - 1];
            --j;
            --budget;
        }
        points[j] = moving;
        if (budget == 0) {
            std::sort(points.begin(), points.end(),
                      [](const CaptionPoint& a, const CaptionPoint& b) { return a.angle < b.angle; });
            return;
        }
    }
}

// cos and sin of the outline's angles, accumulated by repeated addition as the outline takes them; every
// balloon of a comic uses the same segment count, so one table serves them all frame after frame.
struct UnitCircle {
    int segments = -1;
    std::vector<Vector2> points;
    const std::vector<Vector2>& For(int n) {
        if (n == segments) return points;
        segments = n;
        points.resize(static_cast<size_t>(n) + 1);
        const float step = kTwoPi / static_cast<float>(n);
        float a = 0;
        for (int i = 0; i <= n; ++i) {
            points[static_cast<size_t>(i)] = {std::cos(a), std::sin(a)};
            a += step;
        }
        return points;
    }
};

}  // namespace

int ClampSegments(int segments) { return std::clamp(segments, kMinSegments, kMaxSegments); }

Vector2 CornerRadii(float w, float h, Vector2 pivot, float rounding) {
    if (w > h) {
        const float rx = w * pivot.x * rounding;
        return {rx, std::min(h * pivot.y, rx)};
    }
    const float ry = h * pivot.y * rounding;
    return {std::min(w * pivot.x, ry), ry};
}

float NormalizeAngle(float a) {
    if (!std::isfinite(a)) return 0;
    a -= std::floor(a / kTwoPi) * kTwoPi;
    return std::clamp(a, 0.0f, kTwoPi);
}

float AngleFrom(Vector2 center, Vector2 p) { return NormalizeAngle(std::atan2(p.y - center.y, p.x - center.x)); }

Vector2 CenterFromTip(Vector2 tip, float direction, float tailLength) {
    return tip + Vector2(std::cos(direction), std::sin(direction)) * tailLength * 1.33f;
}

bool LineLineIntersection(Vector3& intersection, Vector3 linePoint1, Vector3 lineVec1, Vector3 linePoint2,
                          Vector3 lineVec2) {
    const Vector3 d = linePoint2 - linePoint1;
    const Vector3 c12 = glm::cross(lineVec1, lineVec2);
    const Vector3 c2 = glm::cross(d, lineVec2);
    const float planar = glm::dot(d, c12);
    const float len2 = glm::dot(c12, c12);
    if (std::fabs(planar) < 1e-4f && len2 > 1e-4f) {
        const float s = glm::dot(c2, c12) / len2;
        intersection = linePoint1 + lineVec1 * s;
        return true;
    }
    intersection = Vector3(0, 0, 0);
    return false;
}

void BuildOutline(const BalloonShape& shape, std::vector<CaptionPoint>& points) {
    points.clear();
    const int n = ClampSegments(shape.segments);
    const float w = std::max(Finite(shape.width), 0.0f);
    const float h = std::max(Finite(shape.height), 0.0f);
    const Vector2 c(Finite(shape.center.x), Finite(shape.center.y));
    const Vector2 r = CornerRadii(w, h, shape.pivot, Finite(shape.cornerRounding));
    const float rx = r.x, ry = r.y;
    const float hx = w * shape.pivot.x, hy = h * shape.pivot.y;
    const float quarter = static_cast<float>(n) * 0.25f;
    static UnitCircle circle;
    const std::vector<Vector2>& unit = circle.For(n);
    points.reserve(static_cast<size_t>(n) + 4);
    for (int i = 0; i <= n; ++i) {
        const int q = static_cast<int>(std::floor(static_cast<float>(i) / quarter)) % 4;
        Vector2 offset;
        switch (q) {
            case 0: offset = {hx - rx, hy - ry}; break;
            case 1: offset = {rx - hx, hy - ry}; break;
            case 2: offset = {rx - hx, ry - hy}; break;
            default: offset = {hx - rx, ry - hy}; break;
        }
        const Vector2 u = unit[static_cast<size_t>(i)];
        const Vector2 p = c + offset + Vector2(rx * u.x, ry * u.y);
        points.emplace_back(p, AngleFrom(c, p));
    }
}

void AddTail(const BalloonShape& shape, std::vector<CaptionPoint>& points, BalloonScratch& scratch) {
    const int n = ClampSegments(shape.segments);
    const Vector2 c(Finite(shape.center.x), Finite(shape.center.y));
    const Vector2 tip(Finite(shape.tip.x), Finite(shape.tip.y));
    const float t = NormalizeAngle(Finite(shape.tailDirection) + kPi);

    points.emplace_back(tip, t, true);
    SortByAngle(points);
    int s = 0;
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i].isStem) s = static_cast<int>(i);

    const float w = std::max(Finite(shape.tailWidth) * 0.25f, 0.01f) * kDegToRad;
    const int last = static_cast<int>(points.size()) - 1;
    auto wrap = [last](int k) {
        if (last <= 0) return 0;
        const int r = k - static_cast<int>(std::floor(static_cast<float>(k) / static_cast<float>(last))) * last;
        return std::clamp(r, 0, last);
    };

    // X: where the chord across the tip's neighbours meets the line from the centre to the tip.
    const Vector2 before = points[wrap(s - 1)].point, after = points[wrap(s + 1)].point;
    Vector3 cross;
    LineLineIntersection(cross, Vector3(before, 0), Vector3(after - before, 0), Vector3(c, 0), Vector3(tip - c, 0));
    const CaptionPoint x(Vector2(cross.x, cross.y), t);

    std::vector<int>& removals = scratch.removals;
    std::vector<CaptionPoint>& boundary = scratch.boundary;
    removals.clear();
    boundary.clear();

    // Forward: walk away from the tip until a pair straddles the edge of the tail's span.
    for (int step = 0; step < n; ++step) {
        const CaptionPoint& inner = step == 0 ? x : points[wrap(s + step)];
        const int outerIndex = wrap(s + step + 1);
        const CaptionPoint& outer = points[outerIndex];
        const float f = AngleDistance(inner.angle, t), v = AngleDistance(outer.angle, t);
        bool added = false;
        if (f <= w && v >= w) {
            const float u = v - f > 0 ? (w - f) / (v - f) : 0;
            const Vector2 p = inner.point + (outer.point - inner.point) * u;
            boundary.emplace_back(p, AngleFrom(c, p));
            added = true;
        }
        if (!outer.isStem) removals.push_back(outerIndex);
        if (added) break;
    }
    // Backward, the mirror image.
    for (int step = 0; step < n; ++step) {
        const int outerIndex = wrap(s - (step == 0 ? 1 : step));
        const int innerIndex = step == 0 ? wrap(s + 1) : wrap(outerIndex + 1);
        const CaptionPoint& outer = points[outerIndex];
        const CaptionPoint& inner = step == 0 ? x : points[innerIndex];
        const float v = AngleDistance(outer.angle, t), f = AngleDistance(inner.angle, t);
        bool added = false;
        if (v >= w && f <= w) {
            const float u = v - f > 0 ? 1 - (w - f) / (v - f) : 1;
            const Vector2 p = outer.point + (inner.point - outer.point) * u;
            boundary.emplace_back(p, AngleFrom(c, p));
            added = true;
        }
        if (!points[innerIndex].isStem) removals.push_back(innerIndex);
        if (added) break;
    }

    // From the last listed index to the first; an index listed twice removes two points. A very wide
    // tail lists more indices than there are points: those past the end are gone already.
    std::sort(removals.begin(), removals.end());
    for (auto it = removals.rbegin(); it != removals.rend(); ++it)
        if (*it < static_cast<int>(points.size())) points.erase(points.begin() + *it);
    points.insert(points.end(), boundary.begin(), boundary.end());
}

void BuildBalloonOutline(const BalloonShape& shape, std::vector<CaptionPoint>& points, BalloonScratch& scratch) {
    BuildOutline(shape, points);
    if (shape.drawTail) AddTail(shape, points, scratch);
    SortByAngle(points);
}

void FillBalloon(const BalloonShape& shape, const std::vector<CaptionPoint>& points, std::vector<BalloonQuad>& quads) {
    quads.clear();
    if (points.empty()) return;
    const Vector2 c(Finite(shape.center.x), Finite(shape.center.y));
    // A box of no width has no texture space; its UVs stay finite.
    const float w = Finite(shape.width) > 0 ? shape.width : 1.0f;
    const float h = Finite(shape.height) > 0 ? shape.height : 1.0f;
    auto uv = [w, h](Vector2 v) { return Vector2(v.x / w + 0.5f, v.y / h + 0.5f); };
    const Vector2 uc = uv(c);
    quads.reserve(points.size() + 1);
    auto slice = [&](Vector2 from, Vector2 to) {
        BalloonQuad& q = quads.emplace_back();
        q.position[0] = from;
        q.position[1] = to;
        q.position[2] = c;
        q.position[3] = c;
        q.uv[0] = uv(from);
        q.uv[1] = uv(to);
        q.uv[2] = uc;
        q.uv[3] = uc;
    };
    Vector2 prev = c;
    for (const CaptionPoint& p : points) {
        slice(prev, p.point);
        prev = p.point;
    }
    slice(prev, points.front().point);
}

}  // namespace Inkwell::Folio
