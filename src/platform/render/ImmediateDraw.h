#pragma once
// Immediate-mode drawing over the finished picture: a tint colour and a texture stretched over a
// rectangle. Rectangles are in screen pixels with the origin at the TOP-left, as immediate-mode GUIs use.
#include "platform/core/Math.h"

namespace platform {

class Texture;

class ImmediateDraw {
public:
    static void SetColor(const Color& tint);
    static Color color();
    // Draws into the screen at once (nothing without an open device; a null texture draws white).
    static void DrawTexture(const Rect& topLeftRect, Texture* texture);
};

}  // namespace platform
