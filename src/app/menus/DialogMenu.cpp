#include "app/menus/DialogMenu.h"

#include "app/menus/MenuNavigation.h"
#include "app/menus/MenuOwner.h"
#include "platform/core/Object.h"

void DialogMenu::Left(const Context& c) {
    if (c.started()) currentButtonIndex = MenuNavigation::Previous(currentButtonIndex, buttonCount());
}

void DialogMenu::Right(const Context& c) {
    if (c.started()) currentButtonIndex = MenuNavigation::Next(currentButtonIndex, buttonCount());
}

void DialogMenu::Submit(const Context& c) {
    if (c.started()) ActivateSelected();
}

void DialogMenu::SubmitMouse(const Context& c) {
    if (c.started() && hoovering) ActivateSelected();
}

void DialogMenu::Cancel(const Context& c) {
    if (c.started()) No();
}

void DialogMenu::ScrollUI(const Context& c) {
    if (object().activeSelf()) Scroll(c.ReadValueVector2());
}

void DialogMenu::StickUi(const Context& c) {
    if (!object().activeSelf() || buttonCount() == 0) return;
    const auto move = MenuNavigation::ReadStick(c.ReadValueVector2(), MenuNavigation::StickRule::Dialog);
    if (move == MenuNavigation::StickMove::None || !AcceptAxisMovement()) return;
    currentButtonIndex = move == MenuNavigation::StickMove::Next
                             ? MenuNavigation::Next(currentButtonIndex, buttonCount())
                             : MenuNavigation::Previous(currentButtonIndex, buttonCount());
}

void DialogMenu::PlayUIClick(bool started) {
    if (MenuOwner* o = owner()) o->PlayUIClick(started);
}

void DialogMenu::TakeSlots(MenuOwner& o, bool mouseSubmit) {
    o.submitAction = [this](const Context& c) { Submit(c); };
    if (mouseSubmit) o.submitActionMouse = [this](const Context& c) { SubmitMouse(c); };
    o.triggerAction = [this](const Context& c) { Cancel(c); };
    o.leftAction = [this](const Context& c) { Left(c); };
    o.rightAction = [this](const Context& c) { Right(c); };
    o.upAction.Clear();
    o.downAction.Clear();
    o.scrollAction = [this](const Context& c) { ScrollUI(c); };
    o.stickAction = [this](const Context& c) { StickUi(c); };
}

void DialogMenu::Answer(bool yes) {
    ActionSlot answer = yes ? yesAction : noAction;
    yesAction.Clear();
    noAction.Clear();
    answer();
}
