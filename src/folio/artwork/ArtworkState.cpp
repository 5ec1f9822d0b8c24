#include "folio/artwork/ArtworkState.h"

namespace Inkwell::Folio {

namespace {

float AnchorX(const ArtworkState& s, float width, float scale) {
    float offset = 0;
    switch (s.hUnits) {
        case PositionUnits::Pixels: offset = s.xVal * scale; break;
        case PositionUnits::Percent: offset = s.xVal * 0.01f * width; break;
        default: return 0;
    }
    switch (s.hPositionType) {
        case PositionAlignHorz::Left: return offset;
        case PositionAlignHorz::Center: return width * 0.5f + offset;
        case PositionAlignHorz::Right: return width - offset;
        default: return 0;
    }
}

float AnchorY(const ArtworkState& s, float height, float scale) {
    float offset = 0;
    switch (s.vUnits) {
        case PositionUnits::Pixels: offset = s.yVal * scale; break;
        case PositionUnits::Percent: offset = s.yVal * 0.01f * height; break;
        default: return 0;
    }
    switch (s.vPositionType) {
        case PositionAlignVert::Top: return height - offset;
        case PositionAlignVert::Middle: return height * 0.5f + offset;
        case PositionAlignVert::Bottom: return offset;
        default: return 0;
    }
}

}  // namespace

platform::Vector2 ArtworkState::getPositionForRect(const platform::Rect& rect, float scale) const {
    return {AnchorX(*this, rect.width, scale), AnchorY(*this, rect.height, scale)};
}

std::string ArtworkState::ToString() const { return "ArtworkState \"" + id + "\""; }

const platform::FieldTable& ArtworkState::Fields() {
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
