#pragma once
// The canvas's layout pass over a subtree (rects, then the layout controllers, then rects again).
#include "platform/core/Math.h"

namespace platform {

class Object;

// Works out rect, screenRect and the screen mapping of `object` and its subtree from its parent's.
void UpdateRects(Object& object);
// The same for a canvas's root object, which covers `screenArea` at `scale` screen pixels per canvas pixel.
void UpdateCanvasRects(Object& canvasObject, const Rect& screenArea, float scale);
// Only `object`'s own rect, from its parent's (layout controllers call it after changing a child).
void UpdateOwnRect(Object& object);
// Runs the layout groups and size fitters under `root` (root included): widths, then heights. False
// when there are none, so a canvas skips the second rect pass.
bool RunLayoutControllers(Object& root);

}  // namespace platform
