/*
 * Defines the enums for stepping, input and placement, each paired with a table of text names. The
 * numbers are written out, so reordering the enumerators does not change their values.
 */
#pragma once
// Enumerations of the step model.
#include "platform/reflect/ValueTypes.h"

namespace Inkwell::Folio {

enum class LastChangeDirection { backward = 0, forward = 1 };
PLATFORM_ENUM(LastChangeDirection, {"backward", LastChangeDirection::backward},
              {"forward", LastChangeDirection::forward})

enum class PassiveInputType { Mouse = 0, Accelerometer = 1, LeapMotion = 2, Gyroscope = 3 };
// FolioCore::Start chooses between Mouse on a desktop and Accelerometer on anything else.
PLATFORM_ENUM(PassiveInputType, {"Mouse", PassiveInputType::Mouse},
              {"Accelerometer", PassiveInputType::Accelerometer}, {"LeapMotion", PassiveInputType::LeapMotion},
              {"Gyroscope", PassiveInputType::Gyroscope})

enum class FolioStepDirection { BothDirections = 0, ForwardOnly = 1, BackwardOnly = 2 };
PLATFORM_ENUM(FolioStepDirection, {"BothDirections", FolioStepDirection::BothDirections},
              {"ForwardOnly", FolioStepDirection::ForwardOnly}, {"BackwardOnly", FolioStepDirection::BackwardOnly})

}  // namespace Inkwell::Folio

namespace Inkwell::Folio {

// Placement enumerations shared by frame states and artwork states.
enum class PositionUnits { Pixels = 0, Percent = 1 };
// For an artwork anchor, Percent takes 100 as the full extent of the axis, while Pixels are
// multiplied by a scale.
PLATFORM_ENUM(PositionUnits, {"Pixels", PositionUnits::Pixels}, {"Percent", PositionUnits::Percent})

enum class PositionAlignHorz { Left = 0, Center = 1, Right = 2 };
PLATFORM_ENUM(PositionAlignHorz, {"Left", PositionAlignHorz::Left}, {"Center", PositionAlignHorz::Center},
              {"Right", PositionAlignHorz::Right})

enum class PositionAlignVert { Top = 0, Middle = 1, Bottom = 2 };
// For an artwork anchor, Top offsets run downward: 10 pixels at scale 1 in a height of 600 give
// 590 from the bottom.
PLATFORM_ENUM(PositionAlignVert, {"Top", PositionAlignVert::Top}, {"Middle", PositionAlignVert::Middle},
              {"Bottom", PositionAlignVert::Bottom})

}  // namespace Inkwell::Folio
