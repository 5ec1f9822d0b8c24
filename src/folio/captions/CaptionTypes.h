#pragma once
// Enumerations shared by captions, their layout and their balloons.
#include "platform/reflect/ValueTypes.h"

namespace Inkwell::Folio {

// Anchoring of a box without a tail inside its panel's frame.
enum class CaptionHorzAlign { Left = 0, Center = 1, Right = 2 };
PLATFORM_ENUM(CaptionHorzAlign, {"Left", CaptionHorzAlign::Left}, {"Center", CaptionHorzAlign::Center},
              {"Right", CaptionHorzAlign::Right})

enum class CaptionVertAlign { Top = 0, Center = 1, Bottom = 2 };
PLATFORM_ENUM(CaptionVertAlign, {"Top", CaptionVertAlign::Top}, {"Center", CaptionVertAlign::Center},
              {"Bottom", CaptionVertAlign::Bottom})

// Only Canvas hands the working state to the balloon; LegacyGUI captions still compute it (and still
// borrow a balloon) but never update that balloon.
enum class RenderingMethod { LegacyGUI = 0, Canvas = 1 };
PLATFORM_ENUM(RenderingMethod, {"LegacyGUI", RenderingMethod::LegacyGUI}, {"Canvas", RenderingMethod::Canvas})

}  // namespace Inkwell::Folio
