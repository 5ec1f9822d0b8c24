/*
 * Turns an index with a wheel or stick reading into the next menu step, keeping no state. Wheel
 * goes through Previous and Next, so wrapping and the hidden first button follow the same rules.
 */
#include "app/menus/MenuNavigation.h"

#include <cmath>

namespace MenuNavigation {

int Previous(int index, int count, bool firstHidden) {
    if (count <= 0) return 0;
    if (index < (firstHidden ? 2 : 1)) return count - 1;
    return index - 1;
}

int Next(int index, int count, bool firstHidden) {
    if (count <= 0) return 0;
    int next = (index + 1) % count;
    // The remainder keeps the sign in C++: index -3 of 5 gives -2, brought back to 3.
    if (next < 0) next += count;
    if (firstHidden && next == 0 && count > 1) next = 1;
    return next;
}

int Wheel(int index, int count, float wheelY, bool firstHidden) {
    if (wheelY == 0.0f) return index;
    return wheelY > 0.0f ? Previous(index, count, firstHidden) : Next(index, count, firstHidden);
}

bool BeyondDeadZone(float axis) { return std::abs(static_cast<double>(axis)) > 0.1; }

StickMove ReadStick(platform::Vector2 v, StickRule rule) {
    const bool vertical = BeyondDeadZone(v.y);
    const bool horizontal = BeyondDeadZone(v.x);
    if (rule == StickRule::Dialog) {
        if (!horizontal) return StickMove::None;
        return v.x > 0 ? StickMove::Next : StickMove::Previous;
    }
    // A reading of (0.8, 0.5) activates in the main menu but goes to the previous element in the
    // in-comic menu.
    const bool takeVertical =
        vertical && (rule == StickRule::InComicMenu || std::abs(v.y) > std::abs(v.x));
    if (takeVertical) return v.y > 0 ? StickMove::Previous : StickMove::Next;
    if (horizontal) return v.x > 0 ? StickMove::Activate : StickMove::Back;
    return StickMove::None;
}

}  // namespace MenuNavigation
