#pragma once
// Rect-transform geometry: the rectangle an object's anchors, pivot, position and size give inside its
// parent's rectangle, and point tests against it. Canvas pixels and screen pixels both have the origin at
// the bottom-left with y up.
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace platform {

class Object;
class Camera;
class Scene;

// A canvas element built by code (an overlay the program adds, not content): an object under `parent`
// with its rect set.
Object* CreateRectObject(Scene& scene, Object* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                         Vector2 pivot, Vector2 anchoredPosition = {0, 0}, Vector2 sizeDelta = {0, 0});

// The object's rectangle in its parent's space, relative to the parent's pivot, given the parent's own
// rectangle (relative to the parent's pivot too). Sizes below zero count as zero.
Rect LayoutRect(const RectTransform& rt, const Rect& parentRect);
// The same rectangle in its own space (origin at its pivot): what RectTransform::rect holds.
Rect LocalRect(const RectTransform& rt, const Rect& parentRect);

// Lays out `object` and its subtree at once (rect, screenRect, and the layout groups and size fitters in
// it), as a canvas does every frame; for code that must read a size it has just caused.
void ForceRebuildLayoutImmediate(Object& object);

// The rectangle's four corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
void GetScreenCorners(const Object& object, Vector2 out[4]);

// Whether a screen point lies inside the object's rectangle. `camera`: the camera through which the
// canvas is seen (a canvas that covers a camera's viewport); null for screen-space canvases.
bool RectangleContainsScreenPoint(const Object& object, Vector2 screenPoint, const Camera* camera = nullptr);
// The screen point in the object's own space (origin at its pivot); false when there is no rectangle.
bool ScreenPointToLocalPointInRectangle(const Object& object, Vector2 screenPoint, const Camera* camera,
                                        Vector2& local);

// The rect of an object, or null for an object that is not on a canvas.
inline RectTransform* RectOf(Object& object);

}  // namespace platform

#include "platform/core/Object.h"

namespace platform {
inline RectTransform* RectOf(Object& object) { return object.rect ? &*object.rect : nullptr; }
}  // namespace platform
