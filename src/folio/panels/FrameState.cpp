/*
 * Turns a frame's description (an edge or centre, a size, aspect limits and margins) into a pixel
 * rectangle inside an area. The setters only store these inputs; GetRect takes the screen and
 * scale of the current renderer and hands them to GetRectInArea, which does the arithmetic. The
 * results also stay in the state's px members and calc methods, so those are as old as the last
 * calculation and a setter does not refresh them. Vertical values grow upward from the bottom of
 * the area.
 */
#include "folio/panels/FrameState.h"

#include <algorithm>
#include <limits>

#include "folio/core/FolioCore.h"
#include "folio/render/FolioRenderer.h"

namespace Inkwell::Folio {

using platform::Rect;

// The entries with the Output role are the members GetRectInArea computes afresh on each call; it
// leaves the others as they are.
const platform::FieldTable& FrameState::Fields() {
    static const platform::FieldTable table("FrameState", {
        {"id", &FrameState::id},
        {"index", &FrameState::index},
        {"visibilityState", &FrameState::visibilityState},
        {"leftVal", &FrameState::leftVal},
        {"leftUnits", &FrameState::leftUnits},
        {"rightVal", &FrameState::rightVal},
        {"rightUnits", &FrameState::rightUnits},
        {"hPositionType", &FrameState::hPositionType},
        {"hEdge", &FrameState::hEdge},
        {"h", &FrameState::h},
        {"hUnits", &FrameState::hUnits},
        {"topVal", &FrameState::topVal},
        {"topUnits", &FrameState::topUnits},
        {"bottomVal", &FrameState::bottomVal},
        {"bottomUnits", &FrameState::bottomUnits},
        {"vPositionType", &FrameState::vPositionType},
        {"vEdge", &FrameState::vEdge},
        {"v", &FrameState::v},
        {"vUnits", &FrameState::vUnits},
        {"hAlignType", &FrameState::hAlignType},
        {"vAlignType", &FrameState::vAlignType},
        {"widthVal", &FrameState::widthVal},
        {"widthUnits", &FrameState::widthUnits},
        {"heightVal", &FrameState::heightVal},
        {"heightUnits", &FrameState::heightUnits},
        {"minAspectRatioVal", &FrameState::minAspectRatioVal},
        {"maxAspectRatioVal", &FrameState::maxAspectRatioVal},
        {"marginTopVal", &FrameState::marginTopVal},
        {"marginRightVal", &FrameState::marginRightVal},
        {"marginBottomVal", &FrameState::marginBottomVal},
        {"marginLeftVal", &FrameState::marginLeftVal},
        {"matteColor", &FrameState::matteColor},
        {"borderSize", &FrameState::borderSize},
        {"borderColor", &FrameState::borderColor},
        {"widthCalcMethod", &FrameState::widthCalcMethod, platform::FieldRole::Output},
        {"heightCalcMethod", &FrameState::heightCalcMethod, platform::FieldRole::Output},
        {"pxTop", &FrameState::pxTop, platform::FieldRole::Output},
        {"pxRight", &FrameState::pxRight, platform::FieldRole::Output},
        {"pxBottom", &FrameState::pxBottom, platform::FieldRole::Output},
        {"pxLeft", &FrameState::pxLeft, platform::FieldRole::Output},
        {"pxWidth", &FrameState::pxWidth, platform::FieldRole::Output},
        {"pxHeight", &FrameState::pxHeight, platform::FieldRole::Output},
        {"pxCenterH", &FrameState::pxCenterH, platform::FieldRole::Output},
        {"pxCenterV", &FrameState::pxCenterV, platform::FieldRole::Output},
        {"isEditing", &FrameState::isEditing},
    });
    return table;
}

Rect FrameState::GetRect(bool includeMargins) {
    const FolioRenderer* renderer = FolioCore::folioRenderer.get();
    // With no renderer there is no screen to measure, so the outputs are reset too: numbers from
    // an earlier call must not pass for current ones.
    if (!renderer) {
        pxTop = pxRight = pxBottom = pxLeft = pxCenterH = pxCenterV = -1;
        pxWidth = pxHeight = 0;
        widthCalcMethod = WidthCalcMethod::NoDimensions;
        heightCalcMethod = HeightCalcMethod::NoDimensions;
        return Rect{};
    }
    return GetRectInArea(renderer->screenRect, FolioCore::resolutionScale, includeMargins);
}

// Edges and centres in the px members are relative to the area's lower left corner; only the
// returned rectangle adds area.x and area.y. The scale `s` touches the margins alone: sizes and
// positions in pixels are used as given.
Rect FrameState::GetRectInArea(const Rect& area, float s, bool includeMargins) {
    // The rebuilding of missing edges below relies on this reset: a right edge left over from an
    // earlier call would count as set, and the new width would be ignored.
    pxTop = pxRight = pxBottom = pxLeft = -1;
    pxCenterH = pxCenterV = -1;
    pxWidth = pxHeight = 0;
    widthCalcMethod = WidthCalcMethod::NoDimensions;
    heightCalcMethod = HeightCalcMethod::NoDimensions;

    const float W = area.width;
    const float Hc = area.height;

    // Size. A width given as a ratio of the height waits for the height.
    switch (widthUnits) {
        case WidthUnits::Pixels: pxWidth = widthVal; break;
        case WidthUnits::PercentParentWidth: pxWidth = W * widthVal * 0.01f; break;
        default: break;
    }
    switch (heightUnits) {
        case HeightUnits::Pixels: pxHeight = heightVal; break;
        case HeightUnits::PercentParentHeight: pxHeight = Hc * heightVal * 0.01f; break;
        // Despite its name this unit is a plain ratio, without the 0.01 of the parent units: a
        // width of 400 and a heightVal of 0.5 give a height of 200.
        case HeightUnits::PercentPanelWidth: pxHeight = pxWidth * heightVal; break;
    }
    // Has to follow the height switch, which supplies pxHeight. If width and height each refer to
    // the other, both come out as 0.
    if (widthUnits == WidthUnits::PercentPanelHeight) pxWidth = pxHeight * widthVal;

    // Horizontal placement.
    if (hPositionType == PositionType::Edge && hEdge == PositionEdgeHorz::Left) {
        if (leftUnits == PositionUnits::Pixels) pxLeft = leftVal;
        else if (leftUnits == PositionUnits::Percent) pxLeft = W * leftVal * 0.01f;
        // Provisional: the right edge is still unset here, so the rebuilding below replaces this
        // value when it adds the width.
        widthCalcMethod = WidthCalcMethod::Left;
    } else if (hPositionType == PositionType::Edge && hEdge == PositionEdgeHorz::Right) {
        // Counted inward from the right side: in an area 800 wide, a rightVal of 50 puts the edge
        // at 750, and 25 percent puts it at 600.
        if (rightUnits == PositionUnits::Pixels) pxRight = W - rightVal;
        else if (rightUnits == PositionUnits::Percent) pxRight = W - W * rightVal * 0.01f;
        widthCalcMethod = WidthCalcMethod::Right;
    } else if (hPositionType == PositionType::Center) {
        if (hUnits == PositionUnits::Pixels) pxCenterH = W * 0.5f + h;
        else if (hUnits == PositionUnits::Percent) pxCenterH = W * 0.5f + W * h * 0.01f;
        // Both edges come from the centre at once, so the size must be known by now. A centre at
        // 400 with a width of 300 gives 250 and 550.
        if (hUnits == PositionUnits::Pixels || hUnits == PositionUnits::Percent) {
            pxLeft = pxCenterH - pxWidth * 0.5f;
            pxRight = pxCenterH + pxWidth * 0.5f;
        }
        widthCalcMethod = WidthCalcMethod::CenterAndWidth;
    }

    // Vertical placement.
    if (vPositionType == PositionType::Edge && vEdge == PositionEdgeVert::Top) {
        // Counted down from the top while y grows upward: in an area 600 high, a topVal of 10
        // percent gives 540.
        if (topUnits == PositionUnits::Pixels) pxTop = Hc - topVal;
        else if (topUnits == PositionUnits::Percent) pxTop = Hc - Hc * topVal * 0.01f;
        heightCalcMethod = HeightCalcMethod::Top;
    } else if (vPositionType == PositionType::Edge && vEdge == PositionEdgeVert::Bottom) {
        if (bottomUnits == PositionUnits::Pixels) pxBottom = bottomVal;
        else if (bottomUnits == PositionUnits::Percent) pxBottom = Hc * bottomVal * 0.01f;
        heightCalcMethod = HeightCalcMethod::Bottom;
    } else if (vPositionType == PositionType::Center) {
        if (vUnits == PositionUnits::Pixels) pxCenterV = Hc * 0.5f + v;
        else if (vUnits == PositionUnits::Percent) pxCenterV = Hc * 0.5f + Hc * v * 0.01f;
        if (vUnits == PositionUnits::Pixels || vUnits == PositionUnits::Percent) {
            pxBottom = pxCenterV - pxHeight * 0.5f;
            pxTop = pxCenterV + pxHeight * 0.5f;
        }
        heightCalcMethod = HeightCalcMethod::CenterAndHeight;
    }

    // An edge at exactly -1 is unset: rebuild it from the other edge and the size.
    if (pxTop == -1) {
        pxTop = pxBottom + pxHeight;
        heightCalcMethod = HeightCalcMethod::BottomAndHeight;
    }
    if (pxBottom == -1) {
        pxBottom = pxTop - pxHeight;
        heightCalcMethod = HeightCalcMethod::TopAndHeight;
    }
    if (pxRight == -1) {
        pxRight = pxLeft + pxWidth;
        widthCalcMethod = WidthCalcMethod::LeftAndWidth;
    }
    if (pxLeft == -1) {
        pxLeft = pxRight - pxWidth;
        widthCalcMethod = WidthCalcMethod::RightAndWidth;
    }

    // Aspect limits. A zero height with a positive width counts as infinitely wide; zero by zero as no
    // ratio at all.
    const float w = pxRight - pxLeft;
    const float hh = pxTop - pxBottom;
    float a;
    if (hh != 0) a = w / hh;
    else a = w > 0 ? std::numeric_limits<float>::infinity()
                   : (w < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::quiet_NaN());
    // Too wide: the height stays and the width shrinks. A frame of 400 by 100 with a limit of 2
    // becomes 200 wide, and the excess of 200 comes off the side opposite the alignment, or half
    // off each side when centred. A ratio that is not a number fails this test and the next, so no
    // limit applies to it.
    if (maxAspectRatioVal > 0 && a > maxAspectRatioVal) {
        const float newWidth = hh * maxAspectRatioVal;
        const float e = w - newWidth;
        pxWidth = newWidth;
        pxHeight = hh;
        switch (hAlignType) {
            case PositionAlignHorz::Left: pxRight -= e; break;
            case PositionAlignHorz::Center: pxRight -= e / 2; pxLeft += e / 2; break;
            case PositionAlignHorz::Right: pxLeft += e; break;
        }
    }
    // Too narrow: the width stays and the height shrinks. A frame of 100 by 200 with a limit of 1
    // becomes 100 high; aligned to the top, it has its bottom edge raised by 100.
    if (minAspectRatioVal > 0 && a < minAspectRatioVal) {
        const float w2 = pxRight - pxLeft;
        const float newHeight = w2 / minAspectRatioVal;
        const float e = hh - newHeight;
        pxWidth = w2;
        pxHeight = newHeight;
        switch (vAlignType) {
            case PositionAlignVert::Top: pxBottom += e; break;
            case PositionAlignVert::Middle: pxTop -= e / 2; pxBottom += e / 2; break;
            case PositionAlignVert::Bottom: pxTop -= e; break;
        }
    }

    // Margins are reference pixels; 2 * s turns them into screen pixels.
    float mT = 0, mR = 0, mB = 0, mL = 0;
    if (includeMargins) {
        mT = 2 * marginTopVal * s;
        mR = 2 * marginRightVal * s;
        mB = 2 * marginBottomVal * s;
        mL = 2 * marginLeftVal * s;
    }
    // The size is now net of margins, while the px edges still describe the frame before them. The
    // floor of 1 keeps a collapsed frame, or one its margins use up, from getting a zero or
    // negative size.
    pxWidth = std::max((pxRight - mR) - (pxLeft + mL), 1.0f);
    pxHeight = std::max((pxTop - mT) - (pxBottom + mB), 1.0f);
    // The origin moves in by the margin, but by no more than the final size: a frame 20 wide with
    // a left margin of 30 is 1 wide and starts 1 pixel in.
    return Rect{area.x + pxLeft + std::min(mL, pxWidth), area.y + pxBottom + std::min(mB, pxHeight), pxWidth,
                pxHeight};
}

std::string FrameState::ToString() const { return "Frame State \"" + id + "\""; }

// Writes only the values the chosen type and edge use; those of the other placements keep their
// old contents but are not read until their type and edge are selected again.
void FrameState::SetHorizontalPosition(PositionType type, float value, PositionUnits units, PositionEdgeHorz edge) {
    hPositionType = type;
    // A centre is an offset from the middle of the area, so `edge` has no meaning here and hEdge
    // keeps its value.
    if (type == PositionType::Center) {
        h = value;
        hUnits = units;
        return;
    }
    hEdge = edge;
    if (edge == PositionEdgeHorz::Left) {
        leftVal = value;
        leftUnits = units;
    } else {
        rightVal = value;
        rightUnits = units;
    }
}

// The vertical twin of SetHorizontalPosition: an edge value is a distance inward from that edge,
// while a positive centre offset moves the frame up.
void FrameState::SetVerticalPosition(PositionType type, float value, PositionUnits units, PositionEdgeVert edge) {
    vPositionType = type;
    if (type == PositionType::Center) {
        v = value;
        vUnits = units;
        return;
    }
    vEdge = edge;
    if (edge == PositionEdgeVert::Top) {
        topVal = value;
        topUnits = units;
    } else {
        bottomVal = value;
        bottomUnits = units;
    }
}

// Offsets count from the middle of the area, not from the frame's present place, so repeated calls
// do not add up. In an area of 800 by 600, offsets of 50 and -20 pixels put the centre at 450,
// 280.
void FrameState::MoveTo(float hOffset, float vOffset, PositionUnits units) {
    SetHorizontalPosition(PositionType::Center, hOffset, units);
    SetVerticalPosition(PositionType::Center, vOffset, units);
}

void FrameState::SetSize(float width, WidthUnits wUnits, float height, HeightUnits hUnits_) {
    SetWidth(width, wUnits);
    SetHeight(height, hUnits_);
}

// The unit decides the scale of the number: 50 is half the area with PercentParentWidth, but fifty
// times the frame's height with PercentPanelHeight.
void FrameState::SetWidth(float width, WidthUnits units) {
    widthVal = width;
    widthUnits = units;
}

void FrameState::SetHeight(float height, HeightUnits units) {
    heightVal = height;
    heightUnits = units;
}

void FrameState::SetAllMargins(float margin) { SetMargins(margin, margin, margin, margin); }

// Takes reference pixels, clockwise from the top. They count only when a rectangle is asked for
// with margins: at a scale of 0.5 a margin of 10 takes 10 screen pixels, at a scale of 1 it takes
// 20.
void FrameState::SetMargins(float top, float right, float bottom, float left) {
    marginTopVal = top;
    marginRightVal = right;
    marginBottomVal = bottom;
    marginLeftVal = left;
}

void FrameState::SetMatteColor(const platform::Color& color) { matteColor = color; }

}  // namespace Inkwell::Folio
