/*
 * Moves a content object behind a viewport by drag, wheel, momentum or code, and holds it or
 * springs it back at the edges. Each way of moving works out a new anchoredPosition and passes it
 * to MoveContent, which applies it and fires onValueChanged. Offset, built on Measure, says how
 * far a proposed move would leave the viewport uncovered. OnBeginDrag must succeed before OnDrag
 * acts; LateUpdate meanwhile turns the movement between frames into velocity, which carries the
 * content on after OnEndDrag.
 */
#include "platform/ui/widgets/ScrollRect.h"

#include <cmath>

#include "platform/core/FrameDemand.h"
#include "platform/core/Object.h"
#include "platform/base/Time.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/layout/LayoutPass.h"
#include "platform/ui/layout/RectLayout.h"
#include "platform/RegisterTypes.h"

namespace platform {

const ComponentType& ScrollRect::Type() {
    static const auto type = ComponentType::Of<ScrollRect>("ScrollRect", {
        {"content", &ScrollRect::content},
        {"viewport", &ScrollRect::viewport},
        {"horizontal", &ScrollRect::horizontal},
        {"vertical", &ScrollRect::vertical},
        {"movementType", &ScrollRect::movementType},
        {"elasticity", &ScrollRect::elasticity},
        {"inertia", &ScrollRect::inertia},
        {"decelerationRate", &ScrollRect::decelerationRate},
        {"scrollSensitivity", &ScrollRect::scrollSensitivity},
        {"onValueChanged", &ScrollRect::onValueChanged},
        {"velocity", &ScrollRect::velocity},
    });
    return type;
}

namespace {
struct Bounds {
    Vector2 min{0, 0}, max{0, 0};
};

// A spring towards `target` that arrives in about `smoothTime` without overshooting.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True once the step has passed the target, where the motion then ends. From 0 to 100 with
    // smoothTime 0.1, dt 0.02 and no speed, out is about 6.2 and the spring goes on.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

// How far a drag pulls the content past the edge: less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result keeps the sign of the input and stays below viewSize: 100 past the edge of a 200
    // view gives about 43.
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}
}  // namespace

// Viewport and content in the viewport's own pixels, content grown to the viewport's size if smaller.
static bool Measure(const Object& view, const Object& content, Bounds& viewB, Bounds& contentB) {
    if (!view.rect || !content.rect) return false;
    const RectTransform& v = *view.rect;
    const Vector2 scale = v.screenScale;
    if (scale.x == 0 || scale.y == 0) return false;
    const Rect& vs = v.screenRect;
    const Rect& cs = content.rect->screenRect;
    viewB = {{0, 0}, {vs.width / std::abs(scale.x), vs.height / std::abs(scale.y)}};
    contentB = {{(cs.x - vs.x) / std::abs(scale.x), (cs.y - vs.y) / std::abs(scale.y)},
                {(cs.xMax() - vs.x) / std::abs(scale.x), (cs.yMax() - vs.y) / std::abs(scale.y)}};
    const Vector2 pivot = content.rect->pivot;
    for (int a = 0; a < 2; ++a) {
        const float viewSize = viewB.max[a] - viewB.min[a], size = contentB.max[a] - contentB.min[a];
        // Small content is grown about its pivot, so the pivot decides where it rests: 100 in a
        // 300 view with pivot 1 gains 200 on the low side only, and its high edge settles on the
        // view's.
        if (size < viewSize) {
            const float excess = viewSize - size;
            contentB.min[a] -= excess * pivot[a];
            contentB.max[a] += excess * (1 - pivot[a]);
        }
    }
    return true;
}

Vector2 ScrollRect::Offset(Vector2 delta) const {
    Vector2 offset{0, 0};
    if (movementType == MovementType::Unrestricted) return offset;
    const Object* view = viewport.get() ? viewport.get() : &object();
    const Object* c = content.get();
    Bounds vb, cb;
    if (!c || !Measure(*view, *c, vb, cb)) return offset;
    const bool on[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!on[a]) continue;
        // In a view of 0 to 100, content at -50 to 150 moved by 70 would start at 20, so the
        // answer is -20. Measure has made the content at least as large as the view, so a plain
        // move uncovers one side at most.
        const float lo = cb.min[a] + delta[a], hi = cb.max[a] + delta[a];
        if (lo > vb.min[a]) offset[a] = vb.min[a] - lo;
        else if (hi < vb.max[a]) offset[a] = vb.max[a] - hi;
    }
    return offset;
}

void ScrollRect::MoveContent(Vector2 anchored) {
    Object* c = content.get();
    if (!c || !c->rect) return;
    if (!horizontal) anchored.x = c->rect->anchoredPosition.x;
    if (!vertical) anchored.y = c->rect->anchoredPosition.y;
    if (!std::isfinite(anchored.x) || !std::isfinite(anchored.y)) return;
    // LateUpdate calls this on idle frames too; without this return each would redraw and fire the
    // event.
    if (anchored == c->rect->anchoredPosition) return;
    c->rect->anchoredPosition = anchored;
    // The rectangles are refreshed before the event, so a listener that reads normalizedPosition
    // measures the new place.
    UpdateRects(*c);
    FrameDemand::Redraw();
    onValueChanged.Invoke(&object());
}

Vector2 ScrollRect::normalizedPosition() const {
    const Object* view = viewport.get() ? viewport.get() : &object();
    Bounds vb, cb;
    Vector2 out{0, 0};
    if (!content.get() || !Measure(*view, *content.get(), vb, cb)) return out;
    for (int a = 0; a < 2; ++a) {
        const float range = (cb.max[a] - cb.min[a]) - (vb.max[a] - vb.min[a]);
        // Content at -50 to 250 in a view of 0 to 100 has a range of 200 and reads 0.25.
        out[a] = range <= 0 ? (vb.min[a] > cb.min[a] ? 1.0f : 0.0f) : Clamp01((vb.min[a] - cb.min[a]) / range);
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    const Object* view = viewport.get() ? viewport.get() : &object();
    Object* c = content.get();
    Bounds vb, cb;
    if (!c || !Measure(*view, *c, vb, cb)) return;
    // Measure succeeded, so both rects exist and the viewport's scale is not zero; the content's
    // scale was not tested, hence the 1e-6 floor below.
    Vector2 anchored = c->rect->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
        const float range = (cb.max[a] - cb.min[a]) - (vb.max[a] - vb.min[a]);
        const float wantMin = vb.min[a] - Clamp01(p[a]) * std::max(range, 0.0f);
        anchored[a] += (wantMin - cb.min[a]) / std::max(std::abs(c->rect->screenScale[a] / view->rect->screenScale[a]), 1e-6f);
    }
    MoveContent(anchored);
    // Leftover speed would otherwise carry the content off the position just set.
    velocity = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != 0 || !content.get() || !content.get()->rect) return;
    const Object* view = viewport.get() ? viewport.get() : &object();
    // From where the pointer went down: the content keeps under the finger across the drag threshold.
    if (!ScreenPointToLocalPointInRectangle(*view, e.pressPosition, e.camera, dragStartPointer_)) return;
    dragStartContent_ = content.get()->rect->anchoredPosition;
    velocity = {0, 0};
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != 0) return;
    Object* c = content.get();
    if (!c || !c->rect) return;
    const Object* view = viewport.get() ? viewport.get() : &object();
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(*view, e.position, e.camera, local)) return;
    // Counted from the start of the drag, not from the last event, so the shortening by the rubber
    // band does not build up.
    Vector2 position = dragStartContent_ + (local - dragStartPointer_);
    const Vector2 offset = Offset(position - c->rect->anchoredPosition);
    if (movementType == MovementType::Clamped) {
        position += offset;
    } else if (movementType == MovementType::Elastic) {
        Bounds vb, cb;
        // Adding the offset goes back to the edge, and subtracting RubberDelta lets part of the
        // pull through: 100 too far in a 200 view ends about 43 past it.
        if (Measure(*view, *c, vb, cb))
            for (int a = 0; a < 2; ++a)
                if (offset[a] != 0) position[a] = position[a] + offset[a] - RubberDelta(offset[a], vb.max[a] - vb.min[a]);
    }
    MoveContent(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button == 0) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    Object* c = content.get();
    if (!c || !c->rect) return;
    Vector2 delta = e.scrollDelta;
    // The wheel turned up shows what lies above: the content moves down.
    delta.y = -delta.y;
    if (vertical && !horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        // A strip that only scrolls sideways: the wheel turned down moves on to the right.
        if (std::abs(e.scrollDelta.y) > std::abs(delta.x)) delta.x = e.scrollDelta.y;
        delta.y = 0;
    }
    Vector2 position = c->rect->anchoredPosition + delta * scrollSensitivity;
    // Elastic content may pass the edge here; LateUpdate springs it back.
    if (movementType == MovementType::Clamped) position += Offset(position - c->rect->anchoredPosition);
    MoveContent(position);
}

void ScrollRect::LateUpdate() {
    Object* c = content.get();
    if (!c || !c->rect) return;
    // Real time, so scrolling goes on while the time scale is 0.
    const float dt = Time::unscaledDeltaTime;
    const Vector2 current = c->rect->anchoredPosition;
    if (!dragging_ && dt > 0) {
        const Vector2 offset = Offset({0, 0});
        Vector2 position = current;
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && offset[a] != 0) {
                float v = velocity[a];
                position[a] = SmoothDamp(current[a], current[a] + offset[a], v, elasticity, dt);
                if (std::abs(v) < 1) v = 0;
                velocity[a] = v;
            } else if (inertia) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // 0.25 leaves half after 0.5 seconds.
                velocity[a] *= std::pow(Clamp01(decelerationRate), dt);
                if (std::abs(velocity[a]) < 1) velocity[a] = 0;
                position[a] += velocity[a] * dt;
            } else {
                velocity[a] = 0;
            }
        }
        if (movementType == MovementType::Clamped) position += Offset(position - current);
        MoveContent(position);
    }
    if (dragging_ && inertia && dt > 0) {
        // The new speed is blended in, 20% at a dt of 0.02 and whole from 0.1 up, so one uneven
        // short frame does not decide the throw, and a pointer held still lets the speed fade.
        const Vector2 v = (current - prevPosition_) / dt;
        velocity = velocity + (v - velocity) * Clamp01(dt * 10);
    }
    prevPosition_ = c->rect->anchoredPosition;
    // More frames are asked for while there is speed or a gap to close, so a slide or spring does
    // not stall halfway when nothing else needs drawing.
    if (velocity != Vector2(0, 0) || (!dragging_ && Offset({0, 0}) != Vector2(0, 0))) FrameDemand::KeepRunning();
}

}  // namespace platform

void platform::RegisterScrollRect() {
    ::platform::ComponentRegistry::Add(ScrollRect::Type());
}
