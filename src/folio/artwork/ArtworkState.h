#pragma once
// One named placement of an artwork layer: where it sits, how it is turned, scaled and tinted.
#include <string>

#include "folio/core/FolioTypes.h"
#include "platform/core/Math.h"
#include "platform/reflect/Fields.h"

namespace Inkwell::Folio {

struct ArtworkState {
    static inline const std::string HoldCommand = "Hold";

    std::string id;
    std::string name;
    platform::Vector3 position{0, 0, 0};
    bool positionSpecified = false;
    platform::Vector3 rotation{0, 0, 0};  // Euler degrees
    bool rotationSpecified = false;
    platform::Vector3 scale{0, 0, 0};
    bool scaleSpecified = false;
    std::string overlayTarget;
    int overlayTargetVal = 0;
    float xVal = 0;
    PositionAlignHorz hPositionType = PositionAlignHorz::Left;
    PositionUnits hUnits = PositionUnits::Pixels;
    float yVal = 0;
    PositionAlignVert vPositionType = PositionAlignVert::Top;
    PositionUnits vUnits = PositionUnits::Pixels;
    float xInsetVal = -1;
    float xInsetCalc = 0;
    float yInsetVal = -1;
    float yInsetCalc = 0;
    platform::Color color{1, 1, 1, 1};
    bool colorSpecified = false;
    platform::Rect dimensions{0, 0, 0, 0};

    // The anchor point inside a rectangle of rect's size, measured from its bottom-left corner (rect's own
    // x and y are not added). Used by authoring tools.
    platform::Vector2 getPositionForRect(const platform::Rect& rect, float scale) const;

    std::string ToString() const;

    static const platform::FieldTable& Fields();
};

}  // namespace Inkwell::Folio
