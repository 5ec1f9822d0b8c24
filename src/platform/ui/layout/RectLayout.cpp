/*
 * Turns anchors, pivot, position and size into rectangles, first in canvas units and then in
 * screen pixels. Work runs from parent to child: ChildRect places one object with Place, records
 * its screen mapping with SetScreen and recurses through ChildrenRects, so a parent's rect and
 * screen values must be current before its children's. UpdateCanvasRects starts that chain from a
 * screen area. The point and corner queries at the end read the results of the last pass and do no
 * layout themselves.
 */
#include "platform/ui/layout/RectLayout.h"

#include <cmath>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/reflect/Fields.h"
#include "platform/ui/layout/LayoutPass.h"

namespace platform {

// Only the inputs are filled in here; rect and screenRect are not worked out until a layout pass
// reaches the object.
Object* CreateRectObject(Scene& scene, Object* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                         Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta) {
    Object* o = scene.CreateObject(name, parent);
    o->rect.emplace();
    o->rect->anchorMin = anchorMin;
    o->rect->anchorMax = anchorMax;
    o->rect->pivot = pivot;
    o->rect->anchoredPosition = anchoredPosition;
    o->rect->sizeDelta = sizeDelta;
    return o;
}

// rect and screenRect are results: a value written through this table lasts until the next pass
// over the object.
const FieldTable& RectTransform::Fields() {
    static const FieldTable table("RectTransform", {
        {"anchorMin", &RectTransform::anchorMin},
        {"anchorMax", &RectTransform::anchorMax},
        {"pivot", &RectTransform::pivot},
        {"anchoredPosition", &RectTransform::anchoredPosition},
        {"sizeDelta", &RectTransform::sizeDelta},
        {"rect", &RectTransform::rect},
        {"screenRect", &RectTransform::screenRect},
    });
    return table;
}

namespace {
// Content and code can hand in anything; a non-finite number lays out as 0 and sizes are bounded, so
// one bad value cannot spread infinities through a canvas.
float Sane(float v) {
    if (!std::isfinite(v)) return 0;
    return Clamp(v, -1e7f, 1e7f);
}
Vector2 Sane(Vector2 v) { return {Sane(v.x), Sane(v.y)}; }

struct Placement {
    Vector2 pivotPos;  // in the parent's space
    Vector2 size;
};

Placement Place(const RectTransform& rt, const Rect& parent) {
    const Vector2 origin{parent.x, parent.y}, psize{parent.width, parent.height};
    const Vector2 aMin = Sane(rt.anchorMin), aMax = Sane(rt.anchorMax);
    const Vector2 lo = origin + aMin * psize, hi = origin + aMax * psize;
    // Stretched over a parent 1280 wide from x -640, with sizeDelta -20 and pivot 0.5, the width
    // is 1260 and the pivot lands at 0 plus anchoredPosition.
    Vector2 size = (hi - lo) + Sane(rt.sizeDelta);
    size = {std::max(Sane(size.x), 0.0f), std::max(Sane(size.y), 0.0f)};
    const Vector2 pivot = Sane(rt.pivot);
    return {Sane(lo + (hi - lo) * pivot + Sane(rt.anchoredPosition)), size};
}

Rect OwnRect(const Vector2& size, const Vector2& pivot) {
    return {Sane(-pivot.x * size.x), Sane(-pivot.y * size.y), size.x, size.y};
}

void SetScreen(RectTransform& rt, Vector2 pivotScreen, Vector2 scale) {
    rt.screenPivot = pivotScreen;
    rt.screenScale = scale;
    // A negative scale swaps the edges, so both are mapped and then sorted to keep the width and
    // height from going negative.
    const float x0 = pivotScreen.x + rt.rect.x * scale.x, x1 = pivotScreen.x + rt.rect.xMax() * scale.x;
    const float y0 = pivotScreen.y + rt.rect.y * scale.y, y1 = pivotScreen.y + rt.rect.yMax() * scale.y;
    rt.screenRect = {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

void ChildrenRects(Object& o, const RectTransform& parent);

void ChildRect(Object& child, const RectTransform& parent) {
    RectTransform& rt = *child.rect;
    const Placement p = Place(rt, parent.rect);
    rt.rect = OwnRect(p.size, Sane(rt.pivot));
    const Vector3 ls = child.transform.localScale;
    const Vector2 scale = parent.screenScale * Vector2(Sane(ls.x), Sane(ls.y));
    // The pass owns x and y of localPosition and overwrites them; z is kept.
    child.transform.localPosition = {p.pivotPos.x, p.pivotPos.y, child.transform.localPosition.z};
    SetScreen(rt, parent.screenPivot + p.pivotPos * parent.screenScale, scale);
    ChildrenRects(child, rt);
}

void ChildrenRects(Object& o, const RectTransform& parent) {
    for (auto& c : o.children()) {
        // Inactive branches are skipped and keep the rectangles of their last pass.
        if (!c->activeSelf()) continue;
        if (!c->rect) c->rect.emplace();  // every object on a canvas is a canvas object
        ChildRect(*c, parent);
    }
}
}  // namespace

Rect LayoutRect(const RectTransform& rt, const Rect& parentRect) {
    const Placement p = Place(rt, parentRect);
    const Vector2 pivot = Sane(rt.pivot);
    return {p.pivotPos.x - pivot.x * p.size.x, p.pivotPos.y - pivot.y * p.size.y, p.size.x, p.size.y};
}

Rect LocalRect(const RectTransform& rt, const Rect& parentRect) {
    return OwnRect(Place(rt, parentRect).size, Sane(rt.pivot));
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float value) {
    // The last layout's size is the anchors' span of the parent plus sizeDelta; keep the span.
    const float current = axis == 0 ? rect.width : rect.height;
    // With a current size of 300 and sizeDelta -20 the span is 320, so asking for 200 sets
    // sizeDelta to -120. rect must match sizeDelta beforehand and is not updated here.
    const float anchorSpan = current - sizeDelta[axis];
    sizeDelta[axis] = Sane(value) - anchorSpan;
}

void UpdateOwnRect(Object& o) {
    if (!o.rect) return;
    Object* parent = o.parent();
    if (!parent || !parent->rect) return;  // a canvas root keeps what its canvas gave it
    // The screen mapping and the children stay as they were until UpdateRects runs.
    o.rect->rect = LocalRect(*o.rect, parent->rect->rect);
}

void UpdateRects(Object& o) {
    if (!o.rect) return;
    Object* parent = o.parent();
    if (parent && parent->rect)
        ChildRect(o, *parent->rect);
    else
        ChildrenRects(o, *o.rect);
}

void UpdateCanvasRects(Object& canvasObject, const Rect& area, float scale) {
    if (!canvasObject.rect) canvasObject.rect.emplace();
    RectTransform& rt = *canvasObject.rect;
    // Also catches NaN, before the divisions.
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
    // An area of 1920 x 1080 at scale 1.5 is a canvas of 1280 x 720.
    const Vector2 size{Sane(area.width / scale), Sane(area.height / scale)};
    // The canvas's own rectangle is the whole area, whatever content wrote.
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.sizeDelta = size;
    rt.pivot = Sane(rt.pivot);
    rt.anchoredPosition = rt.pivot * size;
    rt.rect = OwnRect(size, rt.pivot);
    SetScreen(rt, Vector2(area.x, area.y) + rt.pivot * Vector2(area.width, area.height), {scale, scale});
    ChildrenRects(canvasObject, rt);
}

void ForceRebuildLayoutImmediate(Object& object) {
    if (!object.rect) return;
    UpdateRects(object);
    // The controllers refresh rects but not screen rectangles, so a second pass carries their
    // result to the screen mapping and to the descendants.
    if (RunLayoutControllers(object)) UpdateRects(object);
}

void GetScreenCorners(const Object& object, Vector2 out[4]) {
    const Rect r = object.rect ? object.rect->screenRect : Rect();
    out[0] = {r.x, r.y};
    out[1] = {r.x, r.yMax()};
    out[2] = {r.xMax(), r.yMax()};
    out[3] = {r.xMax(), r.y};
}

bool RectangleContainsScreenPoint(const Object& object, Vector2 p, const Camera* /*camera*/) {
    // Screen rectangles already include the canvas's camera viewport, so the camera adds nothing here.
    if (!object.rect) return false;
    const Rect& r = object.rect->screenRect;
    // The edges count as inside, but an empty rectangle contains nothing, not even its own corner.
    return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax() && r.width > 0 && r.height > 0;
}

bool ScreenPointToLocalPointInRectangle(const Object& object, Vector2 p, const Camera* /*camera*/, Vector2& local) {
    if (!object.rect) return false;
    const RectTransform& rt = *object.rect;
    // A zero scale cannot be inverted; local is left untouched then.
    if (rt.screenScale.x == 0 || rt.screenScale.y == 0) return false;
    // With screenPivot.x 960 and a scale of 1.5, a point at x 1110 is 100 in local units.
    local = (p - rt.screenPivot) / rt.screenScale;
    return true;
}

}  // namespace platform
