#pragma once
// One named look of a caption at a step: where its box sits, what it says, its colours and its tail.
#include <optional>
#include <string>

#include "folio/captions/CaptionTypes.h"
#include "folio/core/FolioTypes.h"
#include "platform/core/Math.h"
#include "platform/reflect/Fields.h"
#include "platform/ui/text/TextStyleSet.h"

namespace Inkwell::Folio {

struct CaptionState {
    static inline const std::string HoldCommand = "Hold";

    CaptionState() = default;
    explicit CaptionState(std::string id) : id(std::move(id)) {}

    std::string id = "New state";
    int index = 0;
    // The style set whose label style gives font, size, style, text colour, alignment and padding; none
    // keeps what the pooled balloon has.
    platform::TextStyleSetRef skin;
    platform::Rect layout{10, 10, 200, 70};
    PositionUnits offsetUnitsX = PositionUnits::Pixels;
    PositionUnits offsetUnitsY = PositionUnits::Pixels;
    // The caption text, or the key handed to the localizer; none when a localized text is missing.
    std::optional<std::string> text = "Hello world.";
    platform::Vector2 dropShadow{0, 0};  // pixels, x right, y down
    platform::Color dropShadowColor{0, 0, 0, 1};
    platform::Asset tail;  // authoring data
    float tailWidth = 40;
    float tailHeight = 200;
    float tailRotation = 0;  // degrees
    platform::Color color{1, 1, 1, 1};
    bool drawTail = false;
    CaptionVertAlign vertAlign = CaptionVertAlign::Top;
    CaptionHorzAlign horzAlign = CaptionHorzAlign::Left;
    float cornerRounding = 0.11f;
    // Who says the text: a speaker id of comic.yaml `speakers` ("narrator" for a narration box); empty takes
    // the caption's own `speaker`.
    std::string speaker;

    static const platform::FieldTable& Fields();
};

}  // namespace Inkwell::Folio
