/*
 * Forwards the pointer and selection callbacks of an object to events authored in content. Each
 * override drops the pointer data and invokes its event, so connected handlers learn neither
 * position nor button.
 */
#include "platform/ui/events/PointerEvents.h"

#include "platform/core/Object.h"
#include "platform/reflect/Registry.h"
#include "platform/RegisterTypes.h"

namespace platform {

const ComponentType& EventTrigger::Type() {
    static const auto type = ComponentType::Of<EventTrigger>("EventTrigger", {
        {"onPointerEnter", &EventTrigger::onPointerEnter},
        {"onPointerExit", &EventTrigger::onPointerExit},
        {"onPointerDown", &EventTrigger::onPointerDown},
        {"onPointerUp", &EventTrigger::onPointerUp},
        {"onPointerClick", &EventTrigger::onPointerClick},
        {"onSelect", &EventTrigger::onSelect},
        {"onDeselect", &EventTrigger::onDeselect},
    });
    return type;
}

// The object is passed as the owner, which names the sender in the warning when a connected call
// cannot be made.
void EventTrigger::OnPointerEnter(PointerEventData&) { onPointerEnter.Invoke(&object()); }
void EventTrigger::OnPointerExit(PointerEventData&) { onPointerExit.Invoke(&object()); }
void EventTrigger::OnPointerDown(PointerEventData&) { onPointerDown.Invoke(&object()); }
void EventTrigger::OnPointerUp(PointerEventData&) { onPointerUp.Invoke(&object()); }
void EventTrigger::OnPointerClick(PointerEventData&) { onPointerClick.Invoke(&object()); }
// Selection arrives from SetSelectedGameObject on the selected object itself, with no walk up to a
// parent.
void EventTrigger::OnSelect() { onSelect.Invoke(&object()); }
void EventTrigger::OnDeselect() { onDeselect.Invoke(&object()); }

}  // namespace platform

void platform::RegisterPointerEvents() {
    ::platform::ComponentRegistry::Add(EventTrigger::Type());
}
