/*
 * Keeps one button of a list selected and moves a selection image towards it. Pointer events and
 * axis or wheel steps change currentButtonIndex; GlideSelectionImage then closes the gap a little
 * per call, while PlaceSelectionImage closes it at once. Steps from the wheel and the stick share
 * uiDelay: whichever comes first sets it, and a real-time routine clears it. ListenToPointer has
 * to run after buttons is filled, since it connects the entries it finds there.
 */
#include "app/menus/ButtonMenu.h"

#include <algorithm>

#include "app/menus/MenuElements.h"
#include "app/menus/MenuNavigation.h"
#include "platform/core/FrameDemand.h"
#include "platform/core/Object.h"
#include "platform/base/Time.h"
#include "platform/base/Log.h"
#include "platform/ui/events/PointerEvents.h"

using platform::Vector3;

// Null both for an index outside the list and for an entry that names no object, so callers need
// only the one check. The default index of 1 gives null in a menu of one button.
platform::Object* ButtonMenu::SelectedButton() const {
    if (currentButtonIndex < 0 || currentButtonIndex >= buttonCount()) return nullptr;
    return buttons[currentButtonIndex].get();
}

std::optional<bool> ButtonMenu::SwitchStateOf(const platform::Object&) const { return std::nullopt; }

void ButtonMenu::Select(int index) {
    if (index >= 0 && index < buttonCount()) currentButtonIndex = index;
}

// The sound is decided before Select runs, because Select overwrites the index it is compared
// with. Hovering over the button already selected is silent.
void ButtonMenu::buttonHover(int buttonIndex) {
    if (buttonIndex < 0 || buttonIndex >= buttonCount()) return;
    if (buttonIndex != currentButtonIndex) PlayUIClick(true);
    Select(buttonIndex);
    hoovering = true;
}

// Bound to the press, and only selects; running the button's own handlers is left to
// ActivateSelected.
void ButtonMenu::ButtonClick(int buttonIndex) {
    if (buttonIndex < 0 || buttonIndex >= buttonCount()) return;
    Select(buttonIndex);
    hoovering = true;
}

void ButtonMenu::buttonExit() { hoovering = false; }

void ButtonMenu::ActivateSelected() {
    if (platform::Object* button = SelectedButton()) MenuElements::Click(*button);
}

Vector3 ButtonMenu::GlideSelectionImage() {
    platform::Object* image = currentSelectionImage.get();
    platform::Object* target = SelectedButton();
    if (!image || !target) return {0, 0, 0};
    // Measured before the move, so the caller gets the old distance and not what remains. At speed
    // 5 a frame of 0.02 s covers a tenth of it; a frame of 0.3 s would give 1.5 and is held to 1.
    const Vector3 offset = MenuElements::Offset(*image, *target);
    // Capped at the whole offset: a long frame (up to 1/3 s) with a fast glide would otherwise overshoot by
    // more than it covered and swing further out every frame.
    const float step = std::min(1.0f, platform::Time::unscaledDeltaTime * selectionImageSpeed);
    const Vector3 move = offset * step;
    // Below a hundredth of a pixel the image has arrived and the picture stays the same.
    if (glm::length(move) > 0.01f) {
        MenuElements::MoveBy(*image, move);
        platform::FrameDemand::Redraw();
        platform::FrameDemand::KeepRunning();
    }
    return offset;
}

void ButtonMenu::PlaceSelectionImage() {
    platform::Object* image = currentSelectionImage.get();
    platform::Object* target = SelectedButton();
    if (image && target) MenuElements::PlaceOn(*image, *target);
    platform::FrameDemand::Redraw();
}

void ButtonMenu::ShowSelectionImage(bool shown) { MenuElements::SetShown(currentSelectionImage.get(), shown); }

void ButtonMenu::Scroll(platform::Vector2 value, bool firstHidden) {
    if (uiDelay || value.y == 0.0f || buttonCount() == 0) return;
    uiDelay = true;
    PlayUIClick(true);
    StartAxisLockout();
    currentButtonIndex = MenuNavigation::Wheel(currentButtonIndex, buttonCount(), value.y, firstHidden);
}

// Callers must test their dead zone first: an accepted call has already sounded the click and
// started the lockout.
bool ButtonMenu::AcceptAxisMovement() {
    if (uiDelay) return false;
    uiDelay = true;
    PlayUIClick(true);
    StartAxisLockout();
    return true;
}

void ButtonMenu::StartAxisLockout() { StartRoutine(UIAxisMovementDelay()); }

// Waits on real time, so the lockout ends even when scaled time stands still.
platform::Routine ButtonMenu::UIAxisMovementDelay() {
    co_await platform::WaitRealtime(kAxisLockout);
    uiDelay = false;
}

void ButtonMenu::ReportContentFaults(const char* typeName) const {
    const std::string where = object().path() + ": " + typeName + ": ";
    if (buttons.empty()) platform::Log::Warning(where + "buttons is empty; the menu cannot be navigated");
    for (size_t i = 0; i < buttons.size(); ++i)
        if (!buttons[i]) platform::Log::Warning(where + "buttons[" + std::to_string(i) + "] names no object");
    if (!currentSelectionImage) platform::Log::Warning(where + "currentSelectionImage names no object");
}

// Call once per filled list, since another call would add a second set of listeners. An entry
// without an object is skipped but still counts, so the later indices stay true.
void ButtonMenu::ListenToPointer() {
    for (size_t i = 0; i < buttons.size(); ++i) {
        platform::Object* button = buttons[i].get();
        if (!button) continue;
        auto* trigger = button->GetComponent<platform::EventTrigger>();
        if (!trigger) trigger = button->AddComponent<platform::EventTrigger>();
        platform::Ref<ButtonMenu> self(this);
        const int index = static_cast<int>(i);
        trigger->onPointerEnter.AddListener([self, index] {
            if (ButtonMenu* m = self.get()) m->buttonHover(index);
        });
        trigger->onPointerDown.AddListener([self, index] {
            if (ButtonMenu* m = self.get()) m->ButtonClick(index);
        });
        trigger->onPointerExit.AddListener([self] {
            if (ButtonMenu* m = self.get()) m->buttonExit();
        });
    }
}
