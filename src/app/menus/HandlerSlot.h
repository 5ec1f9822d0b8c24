#pragma once
// A replaceable handler that is never empty: an empty handler written into it becomes a do-nothing one, so an
// action or a click that arrives before its menu has started, or while a scene is being left, has no effect.
#include <functional>
#include <utility>

#include "platform/input/actions/CallbackContext.h"

template <class... Args>
class HandlerSlot {
public:
    using Handler = std::function<void(Args...)>;

    HandlerSlot() = default;
    HandlerSlot(Handler h) { Set(std::move(h)); }  // NOLINT: slots are assigned like handlers
    HandlerSlot& operator=(Handler h) {
        Set(std::move(h));
        return *this;
    }

    void Set(Handler h) { handler_ = h ? std::move(h) : DoNothing(); }
    void Clear() { handler_ = DoNothing(); }
    // Runs the handler on a copy: a handler may replace its own slot while it runs.
    void operator()(Args... args) const {
        Handler h = handler_;
        h(args...);
    }

private:
    static Handler DoNothing() {
        return [](Args...) {};
    }
    Handler handler_ = DoNothing();
};

// The nine input slots of a menu owner take the action's callback context; the button slots take nothing.
using InputSlot = HandlerSlot<const platform::CallbackContext&>;
using ActionSlot = HandlerSlot<>;

// The nine input slots, as a panel on top of an owner writes them.
struct InputSlots {
    InputSlot submitAction;
    InputSlot submitActionMouse;
    InputSlot triggerAction;
    InputSlot leftAction;
    InputSlot rightAction;
    InputSlot upAction;
    InputSlot downAction;
    InputSlot stickAction;
    InputSlot scrollAction;
};
