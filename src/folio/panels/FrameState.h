/*
 * Holds one step's window as plain data: authored values with their units, and beside them the
 * results of the latest rectangle calculation. The position types decide which authored values
 * count, so an edge distance and a centre offset can both be stored while one is in use. GetRect
 * is not const because it writes those results into the record. A panel takes two such records,
 * blends their rectangles, and mixes their border and matte by the same amount.
 */
#pragma once
// Where a panel's window sits on the screen at one step, and how it is bordered and matted.
// Coordinates are screen pixels, origin bottom-left, measured inside the comic area.
#include <string>

#include "folio/core/FolioTypes.h"
#include "folio/core/StateScript.h"
#include "platform/core/Math.h"
#include "platform/reflect/Fields.h"

namespace Inkwell::Folio {

// Edge measures from the side named by hEdge or vEdge; Center ignores that side and uses the
// offsets h and v.
enum class PositionType { Edge = 0, Center = 1 };
PLATFORM_ENUM(PositionType, {"Edge", PositionType::Edge}, {"Center", PositionType::Center})

enum class PositionEdgeHorz { Left = 0, Right = 1 };
PLATFORM_ENUM(PositionEdgeHorz, {"Left", PositionEdgeHorz::Left}, {"Right", PositionEdgeHorz::Right})

enum class PositionEdgeVert { Top = 0, Bottom = 1 };
PLATFORM_ENUM(PositionEdgeVert, {"Top", PositionEdgeVert::Top}, {"Bottom", PositionEdgeVert::Bottom})

enum class WidthUnits { Pixels = 0, PercentParentWidth = 1, PercentPanelHeight = 2 };
PLATFORM_ENUM(WidthUnits, {"Pixels", WidthUnits::Pixels}, {"PercentParentWidth", WidthUnits::PercentParentWidth},
              {"PercentPanelHeight", WidthUnits::PercentPanelHeight})

enum class HeightUnits { Pixels = 0, PercentParentHeight = 1, PercentPanelWidth = 2 };
PLATFORM_ENUM(HeightUnits, {"Pixels", HeightUnits::Pixels}, {"PercentParentHeight", HeightUnits::PercentParentHeight},
              {"PercentPanelWidth", HeightUnits::PercentPanelWidth})

enum class WidthCalcMethod {
    // The starting value of each calculation, and what remains when there is no renderer.
    NoDimensions = 0,
    Center = 1,
    CenterAndWidth = 2,
    Left = 3,
    // The left edge was authored and the right one was rebuilt from it and the width.
    LeftAndWidth = 4,
    Right = 5,
    RightAndWidth = 6,
    LeftAndRight = 7
};
PLATFORM_ENUM(WidthCalcMethod, {"NoDimensions", WidthCalcMethod::NoDimensions}, {"Center", WidthCalcMethod::Center},
              {"CenterAndWidth", WidthCalcMethod::CenterAndWidth}, {"Left", WidthCalcMethod::Left},
              {"LeftAndWidth", WidthCalcMethod::LeftAndWidth}, {"Right", WidthCalcMethod::Right},
              {"RightAndWidth", WidthCalcMethod::RightAndWidth}, {"LeftAndRight", WidthCalcMethod::LeftAndRight})

enum class HeightCalcMethod {
    NoDimensions = 0,
    Center = 1,
    CenterAndHeight = 2,
    Top = 3,
    TopAndHeight = 4,
    Bottom = 5,
    // The bottom edge was authored and the top one was rebuilt from it and the height.
    BottomAndHeight = 6,
    TopAndBottom = 7
};
PLATFORM_ENUM(HeightCalcMethod, {"NoDimensions", HeightCalcMethod::NoDimensions}, {"Center", HeightCalcMethod::Center},
              {"CenterAndHeight", HeightCalcMethod::CenterAndHeight}, {"Top", HeightCalcMethod::Top},
              {"TopAndHeight", HeightCalcMethod::TopAndHeight}, {"Bottom", HeightCalcMethod::Bottom},
              {"BottomAndHeight", HeightCalcMethod::BottomAndHeight}, {"TopAndBottom", HeightCalcMethod::TopAndBottom})

enum class VisibilityState { Start = 0, On = 1, End = 2, Off = 3 };
PLATFORM_ENUM(VisibilityState, {"Start", VisibilityState::Start}, {"On", VisibilityState::On},
              {"End", VisibilityState::End}, {"Off", VisibilityState::Off})

// Named placements for authoring tools.
enum class PanelPosition {
    OffscreenLeft = 0,
    Left = 1,
    OffscreenRight = 2,
    Right = 3,
    OffscreenBottom = 4,
    Bottom = 5,
    OffscreenTop = 6,
    Top = 7,
    Center = 8
};
PLATFORM_ENUM(PanelPosition, {"OffscreenLeft", PanelPosition::OffscreenLeft}, {"Left", PanelPosition::Left},
              {"OffscreenRight", PanelPosition::OffscreenRight}, {"Right", PanelPosition::Right},
              {"OffscreenBottom", PanelPosition::OffscreenBottom}, {"Bottom", PanelPosition::Bottom},
              {"OffscreenTop", PanelPosition::OffscreenTop}, {"Top", PanelPosition::Top},
              {"Center", PanelPosition::Center})

struct FrameState {
    static constexpr std::string_view HoldCommand = kHoldCommand;
    // Camera states define just the hold command; frame states name an end command as well.
    static constexpr std::string_view EndCommand = kEndCommand;

    // Scripts refer to states by this id, and Panel::PushFrameState overwrites a stored state with
    // an equal one. Two states left at the default name would therefore replace each other.
    std::string id = "New state";
    int index = 0;
    // Not read by the rectangle calculation, which returns a window whatever the value.
    VisibilityState visibilityState = VisibilityState::On;
    // Distance from the area's left side, read when the horizontal type is Edge and hEdge is Left.
    // Percent values are whole numbers of percent: 10 means a tenth of the area's width.
    float leftVal = 0;
    PositionUnits leftUnits = PositionUnits::Pixels;
    // Counted inward from the right side: 50 pixels in an area 1000 wide put the right edge at
    // 950.
    float rightVal = 0;
    PositionUnits rightUnits = PositionUnits::Pixels;
    // Together with the zero offsets and the sizes of 100 percent, the centre defaults make a new
    // state fill the whole area.
    PositionType hPositionType = PositionType::Center;
    PositionEdgeHorz hEdge = PositionEdgeHorz::Left;
    float h = 0;
    PositionUnits hUnits = PositionUnits::Pixels;
    // Counted downward from the top of the area, although the resulting pxTop is measured up from
    // the bottom.
    float topVal = 0;
    PositionUnits topUnits = PositionUnits::Pixels;
    float bottomVal = 0;
    PositionUnits bottomUnits = PositionUnits::Pixels;
    PositionType vPositionType = PositionType::Center;
    PositionEdgeVert vEdge = PositionEdgeVert::Top;
    // Offset of the window's centre from the area's centre; positive values move it up.
    float v = 0;
    PositionUnits vUnits = PositionUnits::Pixels;
    // Decides which side stays put when the maximum ratio trims the width; vAlignType does the
    // same when the minimum ratio trims the height.
    PositionAlignHorz hAlignType = PositionAlignHorz::Center;
    PositionAlignVert vAlignType = PositionAlignVert::Middle;
    // A percentage with PercentParentWidth, pixels with Pixels, but a plain factor of the height
    // with PercentPanelHeight, where 100 would mean a hundred times the height.
    float widthVal = 100;
    WidthUnits widthUnits = WidthUnits::PercentParentWidth;
    float heightVal = 100;
    HeightUnits heightUnits = HeightUnits::PercentParentHeight;
    // Limits on width divided by height, applied before margins; 0 or less switches a limit off.
    float minAspectRatioVal = 0;
    float maxAspectRatioVal = 0;
    // Taken off inside the placed window. Each is multiplied by twice the resolution scale, so 10
    // at scale 1.5 is 30 screen pixels.
    float marginTopVal = 0, marginRightVal = 0, marginBottomVal = 0, marginLeftVal = 0;
    platform::Color matteColor{0, 0, 0, 0};
    int borderSize = 0;
    platform::Color borderColor{0, 0, 0, 1};
    // Outputs of the last GetRect; -1 marks an unset edge or centre.
    WidthCalcMethod widthCalcMethod = WidthCalcMethod::NoDimensions;
    HeightCalcMethod heightCalcMethod = HeightCalcMethod::NoDimensions;
    // Edges relative to the comic area's corner, after the aspect limits but before margins.
    float pxTop = -1, pxRight = -1, pxBottom = -1, pxLeft = -1;
    // Size after margins, so it can be smaller than the distance between the edges above.
    float pxWidth = 0, pxHeight = 0;
    // Set for centre placement; with edge placement they stay at -1.
    float pxCenterH = -1, pxCenterV = -1;
    bool isEditing = false;

    FrameState() = default;
    explicit FrameState(int index_) : index(index_) {}
    explicit FrameState(std::string id_) : id(std::move(id_)) {}

    static const platform::FieldTable& Fields();

    // The window in screen pixels for the current comic area (the renderer's screenRect) and resolution
    // scale; (0, 0, 0, 0) without a renderer.
    platform::Rect GetRect(bool includeMargins = true);
    // The same inside a given comic area.
    platform::Rect GetRectInArea(const platform::Rect& area, float resolutionScale, bool includeMargins = true);

    // Frame State "id"
    std::string ToString() const;

    // Authoring operations.
    void SetHorizontalPosition(PositionType type, float value, PositionUnits units,
                               PositionEdgeHorz edge = PositionEdgeHorz::Left);
    // The edge argument has no effect for centre placement, which returns before storing it.
    void SetVerticalPosition(PositionType type, float value, PositionUnits units,
                             PositionEdgeVert edge = PositionEdgeVert::Top);
    // Centre placement at offsets (h, v) from the comic area's centre.
    void MoveTo(float hOffset, float vOffset, PositionUnits units = PositionUnits::Pixels);
    // The trailing underscore keeps the height's units apart from the member hUnits, which belongs
    // to the horizontal offset.
    void SetSize(float width, WidthUnits wUnits, float height, HeightUnits hUnits_);
    void SetWidth(float width, WidthUnits units);
    void SetHeight(float height, HeightUnits units);
    void SetAllMargins(float margin);
    void SetMargins(float top, float right, float bottom, float left);
    void SetMatteColor(const platform::Color& color);
    // Copies everything, including the id and the px results, so a clone needs a new id before it
    // goes into the same panel.
    FrameState Clone() const { return *this; }
};

}  // namespace Inkwell::Folio

FOLIO_STATE_SLOT_FIELD(Inkwell::Folio::FrameState)
