/*
 * Works out where an artwork state's anchor falls inside a rectangle, and lists the state's fields
 * by name. Horizontal and vertical alignment are first reduced to one shared edge type, so a
 * single routine can do the arithmetic for both axes.
 */
#include "folio/artwork/ArtworkState.h"

namespace Inkwell::Folio {

namespace {

// Which edge an anchor's offset is measured from along one axis.
enum class FromEdge { Start, Middle, End, None };

FromEdge EdgeOf(PositionAlignHorz a) {
    switch (a) {
        case PositionAlignHorz::Left: return FromEdge::Start;
        case PositionAlignHorz::Center: return FromEdge::Middle;
        case PositionAlignHorz::Right: return FromEdge::End;
        default: return FromEdge::None;
    }
}

// Bottom is the start edge because heights are measured upward from the bottom-left corner,
// although the enum counts from Top.
FromEdge EdgeOf(PositionAlignVert a) {
    switch (a) {
        case PositionAlignVert::Bottom: return FromEdge::Start;
        case PositionAlignVert::Middle: return FromEdge::Middle;
        case PositionAlignVert::Top: return FromEdge::End;
        default: return FromEdge::None;
    }
}

// The anchor along an axis of this extent: the value in scaled pixels or percent of the extent, measured
// from the start edge, the middle or inward from the end edge. Unknown units or edges anchor at 0.
float Anchor(PositionUnits units, float value, FromEdge from, float extent, float scale) {
    float offset = 0;
    // Only pixels take the scale; a percentage already follows the extent. With an extent of 800,
    // 10 percent gives an offset of 80.
    switch (units) {
        case PositionUnits::Pixels: offset = value * scale; break;
        case PositionUnits::Percent: offset = value * 0.01f * extent; break;
        default: return 0;
    }
    // That offset of 80 becomes 80 from the start, 480 from the middle and 720 from the end. A
    // negative value from the middle moves toward the start.
    switch (from) {
        case FromEdge::Start: return offset;
        case FromEdge::Middle: return extent * 0.5f + offset;
        case FromEdge::End: return extent - offset;
        default: return 0;
    }
}

}  // namespace

// A default state (Left, Top, both values 0) in an 800 by 600 rectangle gives (0, 600), the
// top-left corner.
platform::Vector2 ArtworkState::getPositionForRect(const platform::Rect& rect, float scale) const {
    return {Anchor(hUnits, xVal, EdgeOf(hPositionType), rect.width, scale),
            Anchor(vUnits, yVal, EdgeOf(vPositionType), rect.height, scale)};
}

std::string ArtworkState::ToString() const { return "ArtworkState \"" + id + "\""; }

const platform::FieldTable& ArtworkState::Fields() {
    // Built once, on the first call. HoldCommand is absent because it is static and not part of
    // any one state.
    static const platform::FieldTable table("ArtworkState", {
        {"id", &ArtworkState::id},
        {"name", &ArtworkState::name},
        {"position", &ArtworkState::position},
        {"positionSpecified", &ArtworkState::positionSpecified},
        {"rotation", &ArtworkState::rotation},
        {"rotationSpecified", &ArtworkState::rotationSpecified},
        {"scale", &ArtworkState::scale},
        {"scaleSpecified", &ArtworkState::scaleSpecified},
        {"overlayTarget", &ArtworkState::overlayTarget},
        {"overlayTargetVal", &ArtworkState::overlayTargetVal},
        {"xVal", &ArtworkState::xVal},
        {"hPositionType", &ArtworkState::hPositionType},
        {"hUnits", &ArtworkState::hUnits},
        {"yVal", &ArtworkState::yVal},
        {"vPositionType", &ArtworkState::vPositionType},
        {"vUnits", &ArtworkState::vUnits},
        {"xInsetVal", &ArtworkState::xInsetVal},
        {"xInsetCalc", &ArtworkState::xInsetCalc},
        {"yInsetVal", &ArtworkState::yInsetVal},
        {"yInsetCalc", &ArtworkState::yInsetCalc},
        {"color", &ArtworkState::color},
        {"colorSpecified", &ArtworkState::colorSpecified},
        {"dimensions", &ArtworkState::dimensions},
    });
    return table;
}

}  // namespace Inkwell::Folio
