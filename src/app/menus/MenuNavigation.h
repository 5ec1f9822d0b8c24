#pragma once
// The stepping rules every menu shares: previous and next with wrap-around, the main menu's hidden first
// button, the wheel's direction and the stick's dead zone. Pure functions, so the rules can be read and
// tested apart from any scene.
#include "platform/core/Math.h"

namespace MenuNavigation {

// Previous element of a list of `count`: below 1 wraps to the last. With the first element hidden, anything
// at or below 1 wraps to the last, so the hidden one is never reached.
int Previous(int index, int count, bool firstHidden = false);
// Next element: (index + 1) mod count; with the first element hidden a result of 0 becomes 1.
int Next(int index, int count, bool firstHidden = false);

// The wheel: a positive y (away from the reader) goes to the previous element, any other non-zero y to the
// next. A y of exactly 0 (the wheel's release) is no movement: the index comes back unchanged.
int Wheel(int index, int count, float wheelY, bool firstHidden = false);

// An axis counts only beyond the dead zone of 0.1, compared in double precision.
bool BeyondDeadZone(float axis);

// What one stick reading asks of a menu.
enum class StickMove { None, Previous, Next, Activate, Back };
// Which menu reads the stick: the main menu wants the vertical axis to dominate, the in-comic menu takes any
// vertical reading first, and the dialogs only look at the horizontal axis (their buttons stand side by side).
enum class StickRule { MainMenu, InComicMenu, Dialog };
StickMove ReadStick(platform::Vector2 value, StickRule rule);

}  // namespace MenuNavigation
