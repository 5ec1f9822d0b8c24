#include "folio/captions/BalloonMesh.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Inkwell::Folio;
using platform::Vector2;
using platform::Vector3;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDeg = kPi / 180.0f;

float Distance(float a, float b) {
    const float d = std::fabs(a - b);
    return d > kPi ? 2 * kPi - d : d;
}

BalloonShape Box(float w, float h, float rounding = 0.11f) {
    BalloonShape s;
    s.center = {300, 200};
    s.width = w;
    s.height = h;
    s.cornerRounding = rounding;
    return s;
}

// A balloon whose tip sits 100 px away from the centre in the authored direction (degrees, 0 = the tail
// points down, growing clockwise), as the balloon graphic turns it.
BalloonShape WithTail(float authoredRotation, float tailWidth = 40) {
    BalloonShape s = Box(200, 70);
    s.drawTail = true;
    s.tailWidth = tailWidth;
    s.tailDirection = (90 - authoredRotation) * kDeg;
    s.tip = {400, 300};
    s.center = CenterFromTip(s.tip, s.tailDirection, 100);
    return s;
}

struct RadiiCase {
    const char* name;
    float w, h, rounding;
    Vector2 expected;
};

TEST(BalloonCornerRadii, FollowTheShorterSideAndTheRounding) {
    const RadiiCase cases[] = {
        {"wide box, default rounding", 200, 70, 0.11f, {11, 11}},
        {"wide box, full rounding: elliptical", 200, 70, 1.0f, {100, 35}},
        {"tall box", 70, 200, 0.11f, {11, 11}},
        {"tall box, full rounding", 70, 200, 1.0f, {35, 100}},
        {"square box takes the height branch", 100, 100, 0.5f, {25, 25}},
        {"no rounding", 200, 70, 0.0f, {0, 0}},
    };
    for (const RadiiCase& c : cases) {
        const Vector2 r = CornerRadii(c.w, c.h, {0.5f, 0.5f}, c.rounding);
        EXPECT_NEAR(r.x, c.expected.x, 1e-4f) << c.name;
        EXPECT_NEAR(r.y, c.expected.y, 1e-4f) << c.name;
    }
}

TEST(BalloonOutline, RunsCounterClockwiseFromTheRightEdgeAndStaysInsideTheBox) {
    std::vector<CaptionPoint> points;
    const BalloonShape s = Box(200, 70);
    BuildOutline(s, points);
    ASSERT_EQ(points.size(), 361u);
    // Starts on the right edge at the top of its straight part, passes the top edge a quarter round.
    EXPECT_NEAR(points[0].point.x, 400, 1e-3f);
    EXPECT_NEAR(points[0].point.y, 235 - 11, 1e-3f);
    EXPECT_NEAR(points[90].point.y, 235, 1e-3f);
    EXPECT_NEAR(points[180].point.x, 200, 1e-3f);
    EXPECT_NEAR(points[270].point.y, 165, 1e-3f);
    // The last point closes on the first.
    EXPECT_NEAR(points[360].point.x, points[0].point.x, 1e-2f);
    EXPECT_NEAR(points[360].point.y, points[0].point.y, 1e-2f);
    for (const CaptionPoint& p : points) {
        EXPECT_GE(p.point.x, 200 - 1e-3f);
        EXPECT_LE(p.point.x, 400 + 1e-3f);
        EXPECT_GE(p.point.y, 165 - 1e-3f);
        EXPECT_LE(p.point.y, 235 + 1e-3f);
        EXPECT_GE(p.angle, 0);
        EXPECT_LE(p.angle, 2 * kPi);
        EXPECT_FALSE(p.isStem);
    }
    // The corners are round: the box corner itself is not on the outline.
    for (const CaptionPoint& p : points) EXPECT_FALSE(std::fabs(p.point.x - 400) < 1e-3f && std::fabs(p.point.y - 235) < 1e-3f);
}

// Exactly one tip; the base points are the two points nearest to the tip's direction, one on each side.
// They are interpolated along the box edge by angle, so on a long flat edge they land up to about twice
// the half-angle away; nothing else of the box is left inside the span.
std::pair<Vector2, Vector2> ExpectTailWedge(const std::vector<CaptionPoint>& points, float t, float w, const char* name) {
    int stems = 0;
    const CaptionPoint* nearest[2] = {nullptr, nullptr};  // left, right of the tip
    for (const CaptionPoint& p : points) {
        if (p.isStem) {
            ++stems;
            continue;
        }
        const int side = std::sin(p.angle - t) > 0 ? 0 : 1;
        if (!nearest[side] || Distance(p.angle, t) < Distance(nearest[side]->angle, t)) nearest[side] = &p;
    }
    EXPECT_EQ(stems, 1) << name;
    for (const CaptionPoint* base : nearest) {
        if (!base) {
            ADD_FAILURE() << name << ": no base point on one side";
            return {};
        }
        EXPECT_GT(Distance(base->angle, t), 0.75f * w) << name;
        EXPECT_LT(Distance(base->angle, t), 2.5f * w) << name;
    }
    for (const CaptionPoint& p : points)
        if (!p.isStem && &p != nearest[0] && &p != nearest[1]) {
            EXPECT_GE(Distance(p.angle, t), w) << name << ": a box point left inside the tail at " << p.angle;
        }
    return {nearest[0] ? nearest[0]->point : Vector2(), nearest[1] ? nearest[1]->point : Vector2()};
}

struct TailCase {
    const char* name;
    float authoredRotation;
    Vector2 centreFromTip;  // unit direction from the tip to the centre
};

TEST(BalloonTail, PointsWhereTheAuthoredRotationSays) {
    const TailCase cases[] = {
        {"0: the centre straight above the tip, the tail points down", 0, {0, 1}},
        {"90: the centre right of the tip, the tail points left", 90, {1, 0}},
        {"180: the tail points up", 180, {0, -1}},
        {"270: the tail points right, across the 0 / 360 seam", 270, {-1, 0}},
        {"45: down and to the left", 45, {0.70710678f, 0.70710678f}},
    };
    for (const TailCase& c : cases) {
        const BalloonShape s = WithTail(c.authoredRotation);
        EXPECT_NEAR(s.center.x - s.tip.x, c.centreFromTip.x * 133, 1e-2f) << c.name;
        EXPECT_NEAR(s.center.y - s.tip.y, c.centreFromTip.y * 133, 1e-2f) << c.name;

        std::vector<CaptionPoint> points;
        BalloonScratch scratch;
        BuildBalloonOutline(s, points, scratch);
        const float t = AngleFrom(s.center, s.tip);
        const float w = 10 * kDeg;  // a 40-pixel tail spans 10 degrees either side
        const auto [left, right] = ExpectTailWedge(points, t, w, c.name);
        if (c.authoredRotation == 0) {
            // Straight down from a level box: the base is level and centred on the tip.
            EXPECT_NEAR(left.y, right.y, 1e-3f) << c.name;
            EXPECT_NEAR((left.x + right.x) * 0.5f, s.tip.x, 1e-2f) << c.name;
            EXPECT_NEAR(left.y, s.center.y - 35, 1e-3f) << c.name << ": the base lies on the bottom edge";
        }
        // Sorted by angle, so the fan runs round once.
        for (size_t i = 1; i < points.size(); ++i) EXPECT_LE(points[i - 1].angle, points[i].angle) << c.name;
    }
}

TEST(BalloonTail, ZeroWidthStillHasAHundredthOfADegreeEachSide) {
    const BalloonShape s = WithTail(0, 0);
    std::vector<CaptionPoint> points;
    BalloonScratch scratch;
    BuildBalloonOutline(s, points, scratch);
    ExpectTailWedge(points, AngleFrom(s.center, s.tip), 0.01f * kDeg, "zero width");
}

TEST(BalloonTail, AbsurdInputGivesAFiniteMesh) {
    struct Case {
        const char* name;
        BalloonShape shape;
    };
    BalloonShape wide = WithTail(0, 10000);
    BalloonShape nanRotation = WithTail(0);
    nanRotation.tailDirection = std::nanf("");
    BalloonShape few = WithTail(30);
    few.segments = 3;
    BalloonShape many = Box(200, 70);
    many.segments = 2000000000;
    BalloonShape empty = Box(0, 0);
    empty.drawTail = true;
    BalloonShape onTip = WithTail(0);
    onTip.center = onTip.tip;  // a tail of length 0
    const Case cases[] = {{"tail 10000 wide", wide},   {"NaN rotation", nanRotation}, {"3 segments", few},
                          {"2e9 segments", many},      {"zero-sized box", empty},     {"tail of length 0", onTip}};
    for (const Case& c : cases) {
        std::vector<CaptionPoint> points;
        std::vector<BalloonQuad> quads;
        BalloonScratch scratch;
        BuildBalloonOutline(c.shape, points, scratch);
        FillBalloon(c.shape, points, quads);
        EXPECT_LE(points.size(), static_cast<size_t>(kMaxSegments) + 4) << c.name;
        EXPECT_EQ(quads.size(), points.size() + (points.empty() ? 0 : 1)) << c.name;
        for (const BalloonQuad& q : quads)
            for (int i = 0; i < 4; ++i) {
                ASSERT_TRUE(std::isfinite(q.position[i].x) && std::isfinite(q.position[i].y)) << c.name;
                ASSERT_TRUE(std::isfinite(q.uv[i].x) && std::isfinite(q.uv[i].y)) << c.name;
            }
    }
}

TEST(BalloonSegments, AreKeptBetweenFourAndAHundredThousand) {
    EXPECT_EQ(ClampSegments(-5), 4);
    EXPECT_EQ(ClampSegments(3), 4);
    EXPECT_EQ(ClampSegments(4), 4);
    EXPECT_EQ(ClampSegments(360), 360);
    EXPECT_EQ(ClampSegments(100000), 100000);
    EXPECT_EQ(ClampSegments(100001), 100000);
    std::vector<CaptionPoint> points;
    BalloonShape s = Box(200, 70);
    s.segments = 4;
    BuildOutline(s, points);
    ASSERT_EQ(points.size(), 5u);
    // Four segments put one point in each quadrant's corner arc: right, top, left, bottom edge.
    EXPECT_NEAR(points[1].point.y, 235, 1e-3f);
    EXPECT_NEAR(points[2].point.x, 200, 1e-3f);
    EXPECT_NEAR(points[3].point.y, 165, 1e-3f);
}

TEST(BalloonFill, IsAFanFromTheCentreWithTextureCoordinatesOverTheBox) {
    BalloonShape s = Box(200, 70);
    s.center = {0, 0};
    std::vector<CaptionPoint> points;
    std::vector<BalloonQuad> quads;
    BalloonScratch scratch;
    BuildBalloonOutline(s, points, scratch);
    FillBalloon(s, points, quads);
    ASSERT_EQ(quads.size(), points.size() + 1);
    // The first slice starts at the centre and has no area; the last closes on the first point.
    EXPECT_EQ(quads.front().position[0], s.center);
    EXPECT_EQ(quads.back().position[1], points.front().point);
    for (const BalloonQuad& q : quads) {
        EXPECT_EQ(q.position[2], s.center);
        EXPECT_EQ(q.position[3], s.center);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(q.uv[i].x, q.position[i].x / 200 + 0.5f);
            EXPECT_FLOAT_EQ(q.uv[i].y, q.position[i].y / 70 + 0.5f);
        }
    }
    // Around the centre at the origin the box fills the texture exactly.
    EXPECT_NEAR(quads[1].uv[1].x, 1.0f, 1e-5f);
}

struct LineCase {
    const char* name;
    Vector3 p1, v1, p2, v2;
    bool meets;
    Vector3 at;
};

TEST(LineLineIntersection, MeetsOnlyForCoplanarLinesThatAreNotParallel) {
    const LineCase cases[] = {
        {"crossing in the plane", {0, 0, 0}, {1, 0, 0}, {5, -5, 0}, {0, 1, 0}, true, {5, 0, 0}},
        {"diagonals", {0, 0, 0}, {1, 1, 0}, {10, 0, 0}, {-1, 1, 0}, true, {5, 5, 0}},
        {"parallel", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, false, {0, 0, 0}},
        {"skew", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, false, {0, 0, 0}},
        {"a line of no direction", {0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}, false, {0, 0, 0}},
    };
    for (const LineCase& c : cases) {
        Vector3 at{9, 9, 9};
        EXPECT_EQ(LineLineIntersection(at, c.p1, c.v1, c.p2, c.v2), c.meets) << c.name;
        EXPECT_NEAR(at.x, c.at.x, 1e-4f) << c.name;
        EXPECT_NEAR(at.y, c.at.y, 1e-4f) << c.name;
        EXPECT_NEAR(at.z, c.at.z, 1e-4f) << c.name;
    }
}

}  // namespace
