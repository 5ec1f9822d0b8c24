#pragma once
// The base of buttons, sliders and toggles: an interactable flag and a colour tint of a target graphic
// that follows the pointer (normal, highlighted on hover, pressed, selected, disabled), faded over
// fadeDuration seconds of real time so that menus tint while the time scale is 0.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/events/PointerEvents.h"

namespace platform {

class Graphic;
class FieldTable;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    static const FieldTable& Fields();
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Component, public PointerHandler {
public:
    // Content.
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // null: the graphic on this object, if any
    ColorBlock colors;

    bool IsInteractable() const;
    void SetInteractable(bool on);
    // Makes this the event system's selected object.
    void Select();
    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    Graphic* targetGraphicInUse() const;
    Selectable() = default;
    // A copy (a template's) takes the settings, not the pointer's state.
    Selectable(const Selectable& other)
        : Component(other), PointerHandler(other), interactable(other.interactable),
          targetGraphic(other.targetGraphic), colors(other.colors) {}
    ~Selectable() override;

    void OnPointerEnter(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnSelect() override;
    void OnDeselect() override;
    unsigned pointerEvents() const override { return kEnter | kExit | kDown | kUp | kClick | kSelect; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Switched-on selectables of the live scenes, in the order they were switched on.
    static const std::vector<Selectable*>& allSelectables();

protected:
    // Tints the target graphic for the current state; instant skips the fade.
    void ApplyState(bool instant);

private:
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool selected_ = false;
    SelectionState shown_ = SelectionState::Normal;
    bool shownOnce_ = false;
    bool lastInteractable_ = true;
};

}  // namespace platform
