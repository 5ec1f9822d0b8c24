#pragma once
// Pointer events the event system sends to the components of the object under the pointer (the nearest
// object upwards that has a handler for the event), and a component that forwards them to scene handlers.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/events/UiEvent.h"

namespace platform {

class Camera;
class Object;

struct PointerEventData {
    int pointerId = 0;         // -1 the mouse, else the touch's finger id
    int button = 0;            // 0 left, 1 right, 2 middle
    Vector2 position{0, 0};    // screen pixels, origin bottom-left
    Vector2 delta{0, 0};       // since the last event
    Vector2 pressPosition{0, 0};
    Vector2 scrollDelta{0, 0};
    Ref<Object> pointerEnter;  // the object under the pointer
    Ref<Object> pointerPress;  // the object that took the press
    Ref<Object> pointerDrag;
    bool dragging = false;
    bool eligibleForClick = false;
    const Camera* camera = nullptr;  // the camera of the canvas that was hit (null: screen space)
    bool used = false;               // a handler took the event
};

// Implemented by components that take pointer events. Each method is called only on components that are
// active and enabled; the default does nothing.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerEnter(PointerEventData&) {}
    virtual void OnPointerExit(PointerEventData&) {}
    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
    virtual void OnScroll(PointerEventData&) {}
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    // Which events the component takes; the event system walks up to the first object with a taker.
    enum Kind : unsigned { kEnter = 1, kExit = 2, kDown = 4, kUp = 8, kClick = 16, kDrag = 32, kScroll = 64, kSelect = 128 };
    virtual unsigned pointerEvents() const = 0;
};

// Pointer and selection events of its object, connected to scene handlers by name.
class EventTrigger : public Component, public PointerHandler {
    PLATFORM_COMPONENT(EventTrigger)
public:
    // Content.
    UiEvent<> onPointerEnter, onPointerExit, onPointerDown, onPointerUp, onPointerClick, onSelect, onDeselect;

    void OnPointerEnter(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnPointerClick(PointerEventData&) override;
    void OnSelect() override;
    void OnDeselect() override;
    unsigned pointerEvents() const override { return kEnter | kExit | kDown | kUp | kClick | kSelect; }
};

}  // namespace platform
