/*
 * Turns FrameState placement settings into pixel rectangles and compares them with values worked
 * out by hand. Setters or public fields are filled first. GetRectInArea then takes an area and a
 * scale, returns the rectangle, and leaves edges, centres, sizes and the chosen calculation
 * methods in the same object. GetRect takes no arguments and depends on the shared
 * FolioCore::folioRenderer. The y axis runs upward, so a rectangle's y is its lower edge.
 */
#include "folio/panels/FrameState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "folio/core/FolioCore.h"
#include "folio/render/FolioRenderer.h"

using namespace Inkwell::Folio;
using platform::Rect;

namespace {

// One table row: the three arguments of GetRectInArea, the changes made to a default FrameState,
// the rectangle it must return and the methods it must record on the object.
struct RectCase {
    const char* name;
    Rect area;
    // Margins are multiplied by twice this value: a margin of 10 takes 10 pixels at 0.5 and 20 at
    // 1.
    float scale;
    // False skips margins but not aspect limits, so 1000 by 500 with a maximum aspect of 1 still
    // becomes 500 by 500.
    bool margins;
    std::function<void(FrameState&)> setUp;
    Rect expected;
    WidthCalcMethod wMethod;
    HeightCalcMethod hMethod;
};

TEST(FrameStateGetRect, UnitsPlacementAspectAndMargins) {
    using WM = WidthCalcMethod;
    using HM = HeightCalcMethod;
    // Its aspect is 2. A maximum of 1 cuts the width to 500 and leaves 500 pixels spare, so x is
    // 0, 250 or 500 for left, centre and right. The 500 by 1000 rows mirror this: a minimum of 1
    // cuts the height to 500, and keeping the top gives y 500.
    const Rect wide{0, 0, 1000, 500};
    // No row ends with a side under 1 pixel. In the negative row, -100 by -50 has aspect 2, so a
    // maximum of 1 brings the width to -50. Centring gives x 500 + 25 and y 250 + 25, and the
    // sides become 1 without moving that corner.
    const RectCase cases[] = {
        {"default fills the area", {0, 0, 1024, 768}, 0.5f, true, [](FrameState&) {}, {0, 0, 1024, 768},
         WM::CenterAndWidth, HM::CenterAndHeight},
        {"area offset", {100, 50, 800, 600}, 0.5f, true, [](FrameState&) {}, {100, 50, 800, 600}, WM::CenterAndWidth,
         HM::CenterAndHeight},
        {"left edge and top edge", wide, 0.5f, true,
         [](FrameState& f) {
             f.SetHorizontalPosition(PositionType::Edge, 10, PositionUnits::Pixels, PositionEdgeHorz::Left);
             f.SetWidth(50, WidthUnits::PercentParentWidth);
             // A top edge is measured down from the top: 20% of 500 is 100, so the edge is at 400,
             // and a height of 200 puts y at 200.
             f.SetVerticalPosition(PositionType::Edge, 20, PositionUnits::Percent, PositionEdgeVert::Top);
             f.SetHeight(200, HeightUnits::Pixels);
         },
         {10, 200, 500, 200}, WM::LeftAndWidth, HM::TopAndHeight},
        {"right edge and bottom edge", wide, 0.5f, true,
         [](FrameState& f) {
             // Measured inward from the right: 10% of 1000 puts the edge at 900, and the width of
             // 100 gives x 800.
             f.SetHorizontalPosition(PositionType::Edge, 10, PositionUnits::Percent, PositionEdgeHorz::Right);
             f.SetWidth(100, WidthUnits::Pixels);
             f.SetVerticalPosition(PositionType::Edge, 20, PositionUnits::Pixels, PositionEdgeVert::Bottom);
             f.SetHeight(50, HeightUnits::PercentParentHeight);
         },
         {800, 20, 100, 250}, WM::RightAndWidth, HM::BottomAndHeight},
        {"centre offsets", wide, 0.5f, true,
         [](FrameState& f) {
             // The offset moves the window's centre, not its left side: 500 + 10 - 100 / 2 = 460.
             f.SetHorizontalPosition(PositionType::Center, 10, PositionUnits::Pixels);
             // Negative moves down. 10% of 500 is 50, so the centre is at 200 and y is 200 - 50 =
             // 150.
             f.SetVerticalPosition(PositionType::Center, -10, PositionUnits::Percent);
             f.SetSize(100, WidthUnits::Pixels, 100, HeightUnits::Pixels);
         },
         {460, 150, 100, 100}, WM::CenterAndWidth, HM::CenterAndHeight},
        {"width as a ratio of the height", wide, 0.5f, true,
         [](FrameState& f) { f.SetSize(1.5f, WidthUnits::PercentPanelHeight, 400, HeightUnits::Pixels); },
         {200, 50, 600, 400}, WM::CenterAndWidth, HM::CenterAndHeight},
        {"height as a ratio of the width", wide, 0.5f, true,
         [](FrameState& f) { f.SetSize(400, WidthUnits::Pixels, 0.5f, HeightUnits::PercentPanelWidth); },
         {300, 150, 400, 200}, WM::CenterAndWidth, HM::CenterAndHeight},
        {"both sides as ratios of each other", wide, 0.5f, true,
         [](FrameState& f) { f.SetSize(2, WidthUnits::PercentPanelHeight, 2, HeightUnits::PercentPanelWidth); },
         {500, 250, 1, 1}, WM::CenterAndWidth, HM::CenterAndHeight},
        {"max aspect, kept left", wide, 0.5f, true,
         [](FrameState& f) { f.maxAspectRatioVal = 1, f.hAlignType = PositionAlignHorz::Left; }, {0, 0, 500, 500},
         WM::CenterAndWidth, HM::CenterAndHeight},
        {"max aspect, kept centred", wide, 0.5f, true, [](FrameState& f) { f.maxAspectRatioVal = 1; },
         {250, 0, 500, 500}, WM::CenterAndWidth, HM::CenterAndHeight},
        {"max aspect, kept right", wide, 0.5f, true,
         [](FrameState& f) { f.maxAspectRatioVal = 1, f.hAlignType = PositionAlignHorz::Right; },
         {500, 0, 500, 500}, WM::CenterAndWidth, HM::CenterAndHeight},
        {"min aspect, kept top", {0, 0, 500, 1000}, 0.5f, true,
         [](FrameState& f) { f.minAspectRatioVal = 1, f.vAlignType = PositionAlignVert::Top; }, {0, 500, 500, 500},
         WM::CenterAndWidth, HM::CenterAndHeight},
        {"min aspect, kept in the middle", {0, 0, 500, 1000}, 0.5f, true,
         [](FrameState& f) { f.minAspectRatioVal = 1; }, {0, 250, 500, 500}, WM::CenterAndWidth,
         HM::CenterAndHeight},
        {"min aspect, kept at the bottom", {0, 0, 500, 1000}, 0.5f, true,
         [](FrameState& f) { f.minAspectRatioVal = 1, f.vAlignType = PositionAlignVert::Bottom; },
         {0, 0, 500, 500}, WM::CenterAndWidth, HM::CenterAndHeight},
        {"aspect inside both limits", wide, 0.5f, true,
         [](FrameState& f) { f.minAspectRatioVal = 1, f.maxAspectRatioVal = 3; }, {0, 0, 1000, 500},
         WM::CenterAndWidth, HM::CenterAndHeight},
        {"margins at scale 0.5", wide, 0.5f, true, [](FrameState& f) { f.SetAllMargins(10); }, {10, 10, 980, 480},
         WM::CenterAndWidth, HM::CenterAndHeight},
        {"margins at scale 1", wide, 1.0f, true, [](FrameState& f) { f.SetAllMargins(10); }, {20, 20, 960, 460},
         WM::CenterAndWidth, HM::CenterAndHeight},
        {"margins left out", wide, 1.0f, false,
         [](FrameState& f) { f.SetAllMargins(10), f.maxAspectRatioVal = 1; }, {250, 0, 500, 500},
         WM::CenterAndWidth, HM::CenterAndHeight},
        {"margin wider than the window", wide, 0.5f, true,
         [](FrameState& f) {
             f.SetHorizontalPosition(PositionType::Edge, 0, PositionUnits::Pixels, PositionEdgeHorz::Left);
             f.SetWidth(50, WidthUnits::Pixels);
             // The margin of 100 is more than the 50 pixel width. The height stays 500 and the
             // width ends at 1, not at a negative number.
             f.SetMargins(0, 0, 0, 100);
         },
         {1, 0, 1, 500}, WM::LeftAndWidth, HM::CenterAndHeight},
        {"zero height with a maximum aspect", wide, 0.5f, true,
         [](FrameState& f) { f.SetHeight(0, HeightUnits::Pixels), f.maxAspectRatioVal = 2; }, {500, 250, 1, 1},
         WM::CenterAndWidth, HM::CenterAndHeight},
        {"zero by zero takes no limit", wide, 0.5f, true,
         [](FrameState& f) {
             // Zero by zero has no usable aspect, since 0 / 0 is NaN. The limits must not pull
             // that into the result, which stays centred at (500, 250).
             f.SetSize(0, WidthUnits::Pixels, 0, HeightUnits::Pixels);
             f.minAspectRatioVal = 1, f.maxAspectRatioVal = 2;
         },
         {500, 250, 1, 1}, WM::CenterAndWidth, HM::CenterAndHeight},
        {"an edge at exactly -1 counts as unset", wide, 0.5f, true,
         [](FrameState& f) {
             // -1 is also the value that marks an output as unset, so this left edge is not
             // recognised and RightAndWidth is recorded. The rectangle still comes out at x -1,
             // because the right edge, 99, less the width of 100 gives the same place.
             f.SetHorizontalPosition(PositionType::Edge, -1, PositionUnits::Pixels, PositionEdgeHorz::Left);
             f.SetWidth(100, WidthUnits::Pixels);
         },
         {-1, 0, 100, 500}, WM::RightAndWidth, HM::CenterAndHeight},
        {"zero-size area", {0, 0, 0, 0}, 0.5f, true, [](FrameState&) {}, {0, 0, 1, 1}, WM::CenterAndWidth,
         HM::CenterAndHeight},
        {"negative size", wide, 0.5f, true,
         [](FrameState& f) { f.SetSize(-100, WidthUnits::Pixels, -50, HeightUnits::Pixels), f.maxAspectRatioVal = 1; },
         {525, 275, 1, 1}, WM::CenterAndWidth, HM::CenterAndHeight},
    };
    for (auto& c : cases) {
        // A new object for each row keeps settings and outputs of the previous row from leaking
        // into this one.
        FrameState f;
        c.setUp(f);
        const Rect r = f.GetRectInArea(c.area, c.scale, c.margins);
        EXPECT_EQ(r, c.expected) << c.name << ": got (" << r.x << ", " << r.y << ", " << r.width << ", " << r.height
                                 << ")";
        EXPECT_EQ(f.widthCalcMethod, c.wMethod) << c.name;
        EXPECT_EQ(f.heightCalcMethod, c.hMethod) << c.name;
        // Edges that are NaN or infinite could be hidden by the 1 pixel minimum in the returned
        // rectangle, so the stored values are checked too.
        EXPECT_TRUE(std::isfinite(f.pxLeft) && std::isfinite(f.pxRight) && std::isfinite(f.pxTop) &&
                    std::isfinite(f.pxBottom))
            << c.name;
    }
}

// The edge that was not set is derived from the one that was: right is 10 + 500 = 510, and bottom
// is 400 - 200 = 200. The centres play no part in edge placement and keep the unset value -1.
TEST(FrameStateGetRect, LeavesTheEdgesInTheOutputs) {
    FrameState f;
    f.SetHorizontalPosition(PositionType::Edge, 10, PositionUnits::Pixels, PositionEdgeHorz::Left);
    f.SetWidth(50, WidthUnits::PercentParentWidth);
    f.SetVerticalPosition(PositionType::Edge, 20, PositionUnits::Percent, PositionEdgeVert::Top);
    f.SetHeight(200, HeightUnits::Pixels);
    f.GetRectInArea({0, 0, 1000, 500}, 0.5f);
    EXPECT_EQ(f.pxLeft, 10);
    EXPECT_EQ(f.pxRight, 510);
    EXPECT_EQ(f.pxTop, 400);
    EXPECT_EQ(f.pxBottom, 200);
    EXPECT_EQ(f.pxCenterH, -1);
    EXPECT_EQ(f.pxCenterV, -1);
    EXPECT_EQ(f.pxWidth, 500);
    EXPECT_EQ(f.pxHeight, 200);
}

TEST(FrameStateGetRect, WithoutARendererTheRectangleIsEmptyAndTheOutputsReset) {
    // The renderer is shared static state, so it is dropped explicitly and the test does not
    // depend on what ran before it.
    FolioCore::folioRenderer.reset();
    FrameState f;
    // Fills the outputs first; this call gets its area and scale as arguments. The values checked
    // below therefore show that GetRect resets them, and not just that they start out unset.
    f.GetRectInArea({0, 0, 1000, 500}, 0.5f);
    EXPECT_EQ(f.GetRect(), Rect(0, 0, 0, 0));
    EXPECT_EQ(f.pxLeft, -1);
    EXPECT_EQ(f.pxWidth, 0);
    EXPECT_EQ(f.widthCalcMethod, WidthCalcMethod::NoDimensions);
}

// The id appears in quotes, and a state built without one is called "New state".
TEST(FrameStateText, NamesTheState) {
    EXPECT_EQ(FrameState("wide").ToString(), "Frame State \"wide\"");
    EXPECT_EQ(FrameState().ToString(), "Frame State \"New state\"");
}

}  // namespace
