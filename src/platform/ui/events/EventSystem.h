#pragma once
// The per-scene event system (content object "EventSystem"): every frame it turns the mouse and the touches
// into pointer enter, exit, down, up, click, drag and scroll events on the topmost raycast-target graphic
// under each pointer, and it holds the selected object.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/events/PointerEvents.h"

namespace platform {

class Graphic;

struct RaycastResult {
    Graphic* graphic = nullptr;
    Object* object = nullptr;
    const Camera* camera = nullptr;
    int sortingOrder = 0;
    int depth = 0;  // draw position inside its canvas; larger is on top
};

class EventSystem : public Component {
    PLATFORM_COMPONENT(EventSystem)
public:
    // Content.
    Ref<Object> firstSelected;
    int pixelDragThreshold = 10;

    // The event system of the running scene (the most recently switched-on one); null when none is live.
    static EventSystem* current();
    ~EventSystem() override;

    Object* currentSelectedGameObject() const { return selected_.get(); }
    // Selects `object` (null clears): the old selection hears OnDeselect, the new one OnSelect.
    void SetSelectedGameObject(Object* object);
    // Whether the mouse (or a touch) is over a raycast target.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // Every raycast-target graphic under a screen point, topmost first.
    static void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out);
    // The first object upwards from `object` with a component that takes `kind`, or null.
    static Object* HandlerObject(Object* object, unsigned kind);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    struct Pointer {
        int id = -1;
        PointerEventData data;
        bool down = false;
        bool seen = false;
    };
    Pointer* PointerFor(int id);
    void Process(Pointer& p, Vector2 position, bool pressed, bool released, Vector2 scroll);
    void Enter(Pointer& p, Object* hit);
    void Release(Pointer& p);
    std::vector<Pointer> pointers_;
    std::vector<RaycastResult> hits_;
    Ref<Object> selected_;
    bool selecting_ = false;
};

}  // namespace platform
