#pragma once
// Small value types the canvas components share: nine-way alignment, padding, font styles.
#include "platform/reflect/ValueTypes.h"

namespace platform {

class FieldTable;

// Where content sits inside a rectangle; also a layout group's child alignment.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
PLATFORM_ENUM(TextAnchor, {"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
              {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
              {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
              {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
              {"LowerRight", TextAnchor::LowerRight})
// 0 left, 0.5 centre, 1 right; 0 bottom, 0.5 middle, 1 top.
inline float HorizontalFraction(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
inline float VerticalFraction(TextAnchor a) { return 1.0f - static_cast<int>(a) / 3 * 0.5f; }

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
PLATFORM_ENUM(FontStyle, {"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}, {"Italic", FontStyle::Italic},
              {"BoldAndItalic", FontStyle::BoldAndItalic})
inline bool IsBold(FontStyle s) { return s == FontStyle::Bold || s == FontStyle::BoldAndItalic; }
inline bool IsItalic(FontStyle s) { return s == FontStyle::Italic || s == FontStyle::BoldAndItalic; }

// Inner margins in whole pixels.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
    static const FieldTable& Fields();
};

}  // namespace platform
