// Rect-transform layout: where anchors, pivot, position and size put a rectangle, inside nested parents
// and under a canvas scaler at several screen sizes.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/ui/layout/CanvasScaler.h"
#include "platform/ui/layout/LayoutPass.h"
#include "platform/ui/layout/RectLayout.h"

using namespace platform;

namespace {

// Each side is checked with EXPECT rather than ASSERT, so one run reports all the sides that are
// wrong, and the text in what tells which table row they belong to. The tolerance absorbs float
// rounding in the anchor and scale arithmetic.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3) << what;
}

// The size is added to the span between the anchors. With both anchors on one point the span is
// zero and the size is the rectangle's own; with stretched anchors it is growth over the span, so
// a negative size leaves a margin.
RectTransform Make(Vector2 aMin, Vector2 aMax, Vector2 pos, Vector2 size, Vector2 pivot) {
    RectTransform rt;
    rt.anchorMin = aMin;
    rt.anchorMax = aMax;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    rt.pivot = pivot;
    return rt;
}

// The two expected rectangles have the same size and differ by where the pivot lies in the parent.
// In the "pointed, moved" row the pivot is at (30, -10), so -50, -25 in its own space becomes -20,
// -35 in the parent's.
struct Case {
    const char* name;
    RectTransform rt;
    Rect inParent;  // relative to the parent's pivot; the parent is 400 x 200 with its pivot at the centre
    Rect own;       // relative to its own pivot
};

}  // namespace

TEST(RectLayoutTest, AnchorsPivotPositionAndSizeGiveTheRectangle) {
    const Rect parent(-200, -100, 400, 200);
    // y grows upwards, so anchor 0 is the left or bottom edge. In "stretched along the left half"
    // the anchors span x from -200 to 0; the size of -10 cuts that 200 to 190, and the pivot on
    // the left edge moves by 5 to -195. In the last two rows the width would be -30 and 400 - 500
    // = -100: it is held at 0 and the rectangle collapses onto its pivot in x.
    const Case cases[] = {
        {"pointed at the centre", Make({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {0.5f, 0.5f}),
         {-50, -25, 100, 50}, {-50, -25, 100, 50}},
        {"pointed, moved", Make({0.5f, 0.5f}, {0.5f, 0.5f}, {30, -10}, {100, 50}, {0.5f, 0.5f}),
         {-20, -35, 100, 50}, {-50, -25, 100, 50}},
        {"pointed at the bottom-left, pivot bottom-left", Make({0, 0}, {0, 0}, {10, 20}, {100, 50}, {0, 0}),
         {-190, -80, 100, 50}, {0, 0, 100, 50}},
        {"pointed at the top-right, pivot top-right", Make({1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1, 1}),
         {90, 30, 100, 50}, {-100, -50, 100, 50}},
        {"stretched over the parent", Make({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}),
         {-200, -100, 400, 200}, {-200, -100, 400, 200}},
        {"stretched with a margin", Make({0, 0}, {1, 1}, {0, 0}, {-40, -20}, {0.5f, 0.5f}),
         {-180, -90, 360, 180}, {-180, -90, 360, 180}},
        {"stretched across the top, pivot top", Make({0, 1}, {1, 1}, {0, -10}, {0, 30}, {0.5f, 1}),
         {-200, 60, 400, 30}, {-200, -30, 400, 30}},
        {"stretched along the left half", Make({0, 0}, {0.5f, 1}, {5, 0}, {-10, 0}, {0, 0.5f}),
         {-195, -100, 190, 200}, {0, -100, 190, 200}},
        {"a negative size is empty", Make({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-30, 20}, {0.5f, 0.5f}),
         {0, -10, 0, 20}, {0, -10, 0, 20}},
        {"a margin larger than the parent is empty", Make({0, 0}, {1, 1}, {0, 0}, {-500, 0}, {0.5f, 0.5f}),
         {0, -100, 0, 200}, {0, -100, 0, 200}},
    };
    for (const Case& c : cases) {
        ExpectRect(LayoutRect(c.rt, parent), c.inParent, c.name);
        ExpectRect(LocalRect(c.rt, parent), c.own, c.name);
    }
}

TEST(RectLayoutTest, NonFiniteValuesLayOutAsZero) {
    const float inf = std::numeric_limits<float>::infinity();
    // Position and width are unusable here, and only the height of 10 is a real number. It must
    // come through unchanged, so one bad value does not wipe out the good ones beside it.
    const Rect r = LayoutRect(Make({0.5f, 0.5f}, {0.5f, 0.5f}, {inf, std::nanf("")}, {inf, 10}, {0.5f, 0.5f}),
                              Rect(-50, -50, 100, 100));
    EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width));
    EXPECT_EQ(r.height, 10);
}

// Nested parents: each child lies in its parent's rectangle; the screen rectangle adds the canvas area's
// origin and the scale.
TEST(RectLayoutTest, NestedChildrenLieInTheirParentsOnTheScreen) {
    Scene scene("Test");
    Object* canvas = scene.CreateObject("Canvas");
    Object* panel = scene.CreateObject("Panel", canvas);
    panel->rect = Make({0, 0}, {1, 1}, {0, 0}, {-100, -100}, {0.5f, 0.5f});  // 50 px margin
    Object* corner = scene.CreateObject("Corner", panel);
    corner->rect = Make({1, 0}, {1, 0}, {-10, 10}, {40, 20}, {1, 0});  // inside the bottom-right corner
    Object* scaled = scene.CreateObject("Scaled", panel);
    scaled->rect = Make({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {0.5f, 0.5f});
    // The scale works around the pivot, here the centre: in the first area 40 x 20 becomes 80 x 10
    // around (400, 300), which puts the corner at (360, 295).
    scaled->transform.localScale = {2, 0.5f, 1};

    struct Area {
        Rect screen;
        float scale;
        Rect panel, corner, scaled;
    };
    // Divided by its scale, each area is 800 x 600 canvas units, so the layout in units is the
    // same in all three. In the last row the corner's x of 700 units gives 100 + 700 * 0.5 = 450,
    // and its y of 60 gives 50 + 60 * 0.5 = 80.
    const Area areas[] = {
        {{0, 0, 800, 600}, 1, {50, 50, 700, 500}, {700, 60, 40, 20}, {360, 295, 80, 10}},
        {{0, 0, 1600, 1200}, 2, {100, 100, 1400, 1000}, {1400, 120, 80, 40}, {720, 590, 160, 20}},
        {{100, 50, 400, 300}, 0.5f, {125, 75, 350, 250}, {450, 80, 20, 10}, {280, 197.5f, 40, 5}},
    };
    for (const Area& a : areas) {
        // The screenRect values read below are filled in by this call, so it has to run again for
        // each area.
        UpdateCanvasRects(*canvas, a.screen, a.scale);
        const std::string at = "scale " + std::to_string(a.scale);
        ExpectRect(panel->rect->screenRect, a.panel, "panel, " + at);
        ExpectRect(corner->rect->screenRect, a.corner, "corner, " + at);
        ExpectRect(scaled->rect->screenRect, a.scaled, "scaled child, " + at);
        EXPECT_TRUE(RectangleContainsScreenPoint(*corner, {a.corner.x + 1, a.corner.y + 1}));
        // One pixel to the left of the corner object is still inside the panel, so a hit on the
        // parent must not count as a hit on the child.
        EXPECT_FALSE(RectangleContainsScreenPoint(*corner, {a.corner.x - 1, a.corner.y + 1}));
    }
}

// Content authored for 1280 x 720 keeps its proportions: the scale blends the width and height ratios.
TEST(RectLayoutTest, ScalerKeepsReferenceProportionsAtThreeScreenSizes) {
    struct Case {
        Vector2 screen;
        float match;
        float scale;
    };
    // For 1024 x 768 the width ratio is 1024 / 1280 = 0.8 and the height ratio 768 / 720 = 1.0667.
    // Match 0 takes the first, match 1 the second, and 0.5 the point halfway, 0.9333.
    const Case cases[] = {
        {{1280, 720}, 0.5f, 1.0f},
        {{1920, 1080}, 0.5f, 1.5f},
        {{1024, 768}, 0.5f, 0.8f + (768.0f / 720 - 0.8f) * 0.5f},
        {{1024, 768}, 0.0f, 0.8f},
        {{1024, 768}, 1.0f, 768.0f / 720},
    };
    Scene scene("Test");
    Object* canvas = scene.CreateObject("Canvas");
    Object* box = scene.CreateObject("Box", canvas);
    // 128 x 72 reference pixels at the centre: a tenth of the reference screen each way.
    box->rect = Make({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {128, 72}, {0.5f, 0.5f});
    CanvasScaler scaler;
    scaler.referenceResolution = {1280, 720};
    for (const Case& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        const float s = scaler.ScaleFor(c.screen);
        EXPECT_NEAR(s, c.scale, 1e-4) << c.screen.x << "x" << c.screen.y << " match " << c.match;
        UpdateCanvasRects(*canvas, {0, 0, c.screen.x, c.screen.y}, s);
        const Rect& r = box->rect->screenRect;
        EXPECT_NEAR(r.width / r.height, 128.0f / 72.0f, 1e-4);
        EXPECT_NEAR(r.width, 128 * c.scale, 1e-3);
        EXPECT_NEAR(r.x + r.width / 2, c.screen.x / 2, 1e-3);
    }
    // With a reference width of zero the ratio 1280 / 0 has no usable value, so the scale falls
    // back to exactly 1.
    scaler.referenceResolution = {0, 720};
    EXPECT_EQ(scaler.ScaleFor({1280, 720}), 1.0f) << "a zero reference cannot scale";
}
