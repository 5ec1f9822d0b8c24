#pragma once
// The geometry of a speech balloon: a rounded box outline around its centre, optionally cut open for a
// pointed tail, filled as a fan of quads from the centre. Pure math on the balloon object's local pixels,
// so the balloon graphic, its tests and its benchmark share one copy.
#include <vector>

#include "platform/core/Math.h"

namespace Inkwell::Folio {

// One point of the outline: where it is, its direction seen from the box centre (radians in [0, 2π]),
// and whether it is the tail's tip.
struct CaptionPoint {
    platform::Vector2 point{0, 0};
    float angle = 0;
    bool isStem = false;

    CaptionPoint() = default;
    CaptionPoint(platform::Vector2 p, float a) : point(p), angle(a) {}
    CaptionPoint(platform::Vector2 p, float a, bool stem) : point(p), angle(a), isStem(stem) {}
};

// Four corners and their texture coordinates, in the order the canvas quad helper takes them.
struct BalloonQuad {
    platform::Vector2 position[4];
    platform::Vector2 uv[4];
};

struct BalloonShape {
    platform::Vector2 center{0, 0};  // box centre
    float width = 0;                 // box size
    float height = 0;
    platform::Vector2 pivot{0.5f, 0.5f};  // box pivot
    float cornerRounding = 0.11f;
    int segments = 360;
    bool drawTail = false;
    platform::Vector2 tip{0, 0};
    float tailDirection = 0;  // radians: the direction from the tip to the centre
    float tailWidth = 40;     // the tail base spans tailWidth / 4 degrees either side of the tip's direction
};

inline constexpr int kMinSegments = 4;
inline constexpr int kMaxSegments = 100000;
// Fewer than four segments leave a quadrant without a point; the upper bound keeps a typo from building
// a mesh of millions of vertices.
int ClampSegments(int segments);

// rx, ry: the corner radii of a box (elliptical when rounding approaches 1).
platform::Vector2 CornerRadii(float width, float height, platform::Vector2 pivot, float cornerRounding);

// An angle brought into [0, 2π] by whole turns.
float NormalizeAngle(float radians);
// The direction of p seen from `center`, in [0, 2π].
float AngleFrom(platform::Vector2 center, platform::Vector2 p);

// The box centre for a tail: the tip moved 1.33 tail lengths along `direction` (radians).
platform::Vector2 CenterFromTip(platform::Vector2 tip, float direction, float tailLength);

// The intersection of two lines in space (point and direction each). False, with (0, 0, 0), when they
// are parallel or not in one plane.
bool LineLineIntersection(platform::Vector3& intersection, platform::Vector3 linePoint1, platform::Vector3 lineVec1,
                          platform::Vector3 linePoint2, platform::Vector3 lineVec2);

// Reusable working memory, so a balloon rebuilt every frame allocates nothing after its first mesh.
struct BalloonScratch {
    std::vector<int> removals;
    std::vector<CaptionPoint> boundary;
};

// segments + 1 points counter-clockwise from the right edge; the last closes on the first.
void BuildOutline(const BalloonShape& shape, std::vector<CaptionPoint>& points);
// Cuts the tail's angular span out of a sorted outline and adds the tip and the two base points.
void AddTail(const BalloonShape& shape, std::vector<CaptionPoint>& points, BalloonScratch& scratch);
// The whole outline, sorted by angle: BuildOutline, then AddTail when the shape has one.
void BuildBalloonOutline(const BalloonShape& shape, std::vector<CaptionPoint>& points, BalloonScratch& scratch);
// One fan slice per outline point plus the closing one, texture coordinates (v / size + 0.5).
void FillBalloon(const BalloonShape& shape, const std::vector<CaptionPoint>& points, std::vector<BalloonQuad>& quads);

}  // namespace Inkwell::Folio
