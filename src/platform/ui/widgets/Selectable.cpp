/*
 * Turns pointer and selection callbacks into one of five states and asks the target graphic to
 * fade to that state's colour. Each callback sets or clears a flag and then calls ApplyState,
 * which works the state out afresh from the flags and the interactable field, so no callback picks
 * a colour itself. Enabled instances also stand in one static list, which OnEnable adds to and
 * OnDisable and the destructor take from.
 */
#include "platform/ui/widgets/Selectable.h"

#include <algorithm>

#include "platform/core/FrameDemand.h"
#include "platform/core/Object.h"
#include "platform/reflect/Fields.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/widgets/Graphic.h"

namespace platform {

const FieldTable& ColorBlock::Fields() {
    static const FieldTable table("ColorBlock", {
        {"normalColor", &ColorBlock::normalColor},
        {"highlightedColor", &ColorBlock::highlightedColor},
        {"pressedColor", &ColorBlock::pressedColor},
        {"selectedColor", &ColorBlock::selectedColor},
        {"disabledColor", &ColorBlock::disabledColor},
        {"colorMultiplier", &ColorBlock::colorMultiplier},
        {"fadeDuration", &ColorBlock::fadeDuration},
    });
    return table;
}

namespace {
// A function-local static is built on first use, so the list exists whenever the first selectable
// registers, whatever the order of static initialisation.
std::vector<Selectable*>& Live() {
    static std::vector<Selectable*> live;
    return live;
}
}  // namespace

const std::vector<Selectable*>& Selectable::allSelectables() { return Live(); }

// Erasing a pointer that OnDisable already took out does nothing, so no dangling entry is left
// either way.
Selectable::~Selectable() { std::erase(Live(), this); }

bool Selectable::IsInteractable() const { return interactable && isActiveAndEnabled(); }

void Selectable::SetInteractable(bool on) {
    if (interactable == on) return;
    // Written before the selection is dropped, so a state worked out during that call already
    // comes out as Disabled.
    interactable = on;
    if (!on && selected_)
        if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == &object())
            es->SetSelectedGameObject(nullptr);
    ApplyState(false);
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&object());
}

// The first match wins. A selected object under the pointer reports Selected, not Highlighted, and
// a press whose pointer has left the object is no longer Pressed but becomes so again if the
// pointer returns while still down.
SelectionState Selectable::currentSelectionState() const {
    if (!interactable) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Graphic* Selectable::targetGraphicInUse() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::ApplyState(bool instant) {
    const SelectionState s = currentSelectionState();
    // Recorded ahead of the early return, otherwise Update would call here again each frame after
    // a flip that left the shown state unchanged.
    lastInteractable_ = interactable;
    // shownOnce_ lets the very first call through: shown_ starts as Normal although nothing has
    // been tinted yet.
    if (shownOnce_ && s == shown_ && !instant) return;
    shown_ = s;
    shownOnce_ = true;
    Graphic* g = targetGraphicInUse();
    if (!g) return;
    Color c;
    switch (s) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Selected: c = colors.selectedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    const float m = colors.colorMultiplier;
    // Alpha is scaled along with the colour, and only the upper end is capped: with a multiplier
    // of 2, 0.4 becomes 0.8 and 0.78 becomes 1.
    c = {std::min(c.r * m, 1.0f), std::min(c.g * m, 1.0f), std::min(c.b * m, 1.0f), std::min(c.a * m, 1.0f)};
    // Tints fade on real time: menus are tinted while the time scale is 0.
    g->CrossFadeColor(c, instant ? 0.0f : colors.fadeDuration, true, true);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ApplyState(false);
}
void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyState(false);
}
void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != 0) return;
    if (IsInteractable()) Select();
    pointerDown_ = true;
    ApplyState(false);
}
void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != 0) return;
    pointerDown_ = false;
    ApplyState(false);
}
void Selectable::OnSelect() {
    selected_ = true;
    ApplyState(false);
}
void Selectable::OnDeselect() {
    selected_ = false;
    ApplyState(false);
}

void Selectable::Start() { ApplyState(true); }

void Selectable::OnEnable() {
    if (std::find(Live().begin(), Live().end(), this) == Live().end()) Live().push_back(this);
    // OnDisable cleared selected_, so it is read back from the event system, which may still hold
    // this object.
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == &object()) selected_ = true;
    ApplyState(true);
}

void Selectable::OnDisable() {
    std::erase(Live(), this);
    pointerInside_ = pointerDown_ = false;
    selected_ = false;
    ApplyState(true);
}

void Selectable::Update() {
    // Content or code may flip `interactable` directly.
    if (interactable != lastInteractable_) ApplyState(false);
}

}  // namespace platform
