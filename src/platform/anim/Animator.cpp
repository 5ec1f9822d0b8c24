/*
 * Steps a state machine once per frame and writes the current clip's values into the scene.
 * LateUpdate picks the clock and Advance does the rest: it takes a trigger transition if one is
 * set, moves the time on, deals with the clip's end and hands over to Evaluate. The index current_
 * and stateTime are the shared position, and Enter sets both. Until Start or Play has entered a
 * state the index is -1 and Advance does nothing. Frames are asked for while something can still
 * change, so a machine at rest costs none.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FrameDemand.h"
#include "platform/core/Object.h"
#include "platform/base/Time.h"
#include "platform/reflect/Registry.h"
#include "platform/base/Log.h"
#include "platform/RegisterTypes.h"

namespace platform {

const FieldTable& AnimatorTransition::Fields() {
    static const FieldTable table("AnimatorTransition", {
        {"trigger", &AnimatorTransition::trigger},
        {"atEnd", &AnimatorTransition::atEnd},
        {"to", &AnimatorTransition::to},
    });
    return table;
}

const FieldTable& AnimatorState::Fields() {
    static const FieldTable table("AnimatorState", {
        {"name", &AnimatorState::name},
        {"length", &AnimatorState::length},
        {"loop", &AnimatorState::loop},
        {"speed", &AnimatorState::speed},
        {"curves", &AnimatorState::curves},
        {"transitions", &AnimatorState::transitions},
    });
    return table;
}

const ComponentType& Animator::Type() {
    static const auto type = ComponentType::Of<Animator>("Animator", {
        {"states", &Animator::states},
        {"speed", &Animator::speed},
        {"unscaledTime", &Animator::unscaledTime},
        {"currentState", &Animator::currentState, FieldRole::Output},
        {"stateTime", &Animator::stateTime, FieldRole::Output},
        {"triggers", &Animator::triggers, FieldRole::Output},
    });
    return type;
}

// A length of 0 is kept as given, and a negative one falls back to the longest curve: curves
// ending at 0.5 and 1.25 give 1.25. Without curves the result is 0.
float AnimatorState::clipLength() const {
    if (length >= 0) return length;
    float l = 0;
    for (auto& c : curves) l = std::max(l, c.length());
    return l;
}

// Setting a name twice before it is used counts once. The request for frames lets a machine that
// is resting wake up and look at the trigger.
void Animator::SetTrigger(const std::string& name) {
    if (std::find(triggers.begin(), triggers.end(), name) == triggers.end()) triggers.push_back(name);
    FrameDemand::KeepRunning();
}

void Animator::ResetTrigger(const std::string& name) { std::erase(triggers, name); }

bool Animator::TakeTrigger(const std::string& name) {
    auto it = std::find(triggers.begin(), triggers.end(), name);
    if (it == triggers.end()) return false;
    triggers.erase(it);
    return true;
}

// With duplicate names the first state wins. The pointer goes into the states vector, so it holds
// until that vector changes.
AnimatorState* Animator::Find(const std::string& name) {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

// The index comes from pointer distance, so the state must be an element of states. No field is
// written here; that waits for Evaluate.
void Animator::Enter(AnimatorState& state, float time) {
    current_ = static_cast<int>(&state - states.data());
    currentState = state.name;
    stateTime = time;
}

// The first frame is written at once instead of waiting for the next LateUpdate.
void Animator::Play(const std::string& name) {
    if (AnimatorState* s = Find(name)) {
        Enter(*s, 0);
        Evaluate(*s);
        FrameDemand::Redraw();
    }
}

void Animator::Start() {
    if (!states.empty()) Enter(states.front(), 0);
}

void Animator::LateUpdate() { Advance(unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

void Animator::Advance(float seconds) {
    if (current_ < 0 || current_ >= static_cast<int>(states.size())) return;
    AnimatorState* state = &states[current_];
    // Triggers first: a transition on a trigger alone leaves at once.
    bool entered = false;
    // The first transition whose trigger is set ends the search, so at most one is taken here per
    // call. Its trigger is used up even when no state has the name in `to`.
    for (auto& t : state->transitions)
        if (!t.atEnd && !t.trigger.empty() && TakeTrigger(t.trigger)) {
            if (AnimatorState* next = Find(t.to)) {
                Enter(*next, 0);
                state = next;
                entered = true;
            }
            break;
        }

    // Read after the trigger transition, so that both belong to the state just entered.
    const float rate = speed * state->speed;
    const float length = state->clipLength();
    if (holdStill) {
        HoldStill(*state, length, entered);
        return;
    }
    // A negative or non-finite step becomes 0: a negative speed holds the clip where it is.
    const float step = std::isfinite(seconds * rate) ? std::max(0.0f, seconds * rate) : 0.0f;
    // Taken before the step, so the frame that first reaches the end still asks for another one.
    const bool wasAtEnd = stateTime >= length;
    stateTime += step;
    if (stateTime >= length) {
        const AnimatorTransition* leave = nullptr;
        for (auto& t : state->transitions)
            if (t.atEnd && (t.trigger.empty() || std::find(triggers.begin(), triggers.end(), t.trigger) != triggers.end())) {
                leave = &t;
                break;
            }
        if (leave) {
            if (!leave->trigger.empty()) TakeTrigger(leave->trigger);
            // The time past the end carries into the next clip, within its length.
            const float over = length > 0 ? stateTime - length : 0;
            // With a length of 1, a time of 0.98 and a step of 0.05, the next clip starts at 0.03.
            if (AnimatorState* next = Find(leave->to)) {
                // The clip that ended leaves its last frame in place before the next one starts.
                stateTime = length;
                Evaluate(*state);
                Enter(*next, std::min(over, next->clipLength()));
                state = next;
            }
        } else if (state->loop && length > 0) {
            // The remainder copes with a frame longer than the clip: 2.5 in a clip of length 1
            // gives 0.5.
            stateTime = std::fmod(stateTime, length);
        } else {
            stateTime = length;
        }
    }
    Evaluate(*state);
    // A clip that has reached its end and holds there asks for nothing more, nor does a loop of one frame.
    const bool resting = (!state->loop || state->clipLength() <= 0) && wasAtEnd && stateTime >= state->clipLength() &&
                         triggers.empty();
    if (!resting) {
        FrameDemand::Redraw();
        FrameDemand::KeepRunning();
    }
}

// Fields are written again only after a change of state or time. The `entered` flag covers a state
// that re-enters itself, where the index stays the same.
void Animator::HoldStill(AnimatorState& state, float length, bool entered) {
    const float held = state.loop ? 0.0f : length;
    if (entered || heldState_ != current_ || stateTime != held) {
        stateTime = held;
        Evaluate(state);
        heldState_ = current_;
        FrameDemand::Redraw();
    }
    if (state.loop) return;
    // A clip that does not loop counts as ended at once, so its end transitions are tried in the
    // same call.
    for (auto& t : state.transitions)
        if (t.atEnd && (t.trigger.empty() || TakeTrigger(t.trigger))) {
            if (AnimatorState* next = Find(t.to)) {
                Enter(*next, 0);
                // The next clip is held on the next frame.
                FrameDemand::KeepRunning();
            }
            return;
        }
}

// A curve whose named target is gone is skipped and does not fall back to the animator's own
// object. Curves are written in order, so a later one on the same field wins.
void Animator::Evaluate(const AnimatorState& state) {
    for (auto& curve : state.curves) {
        Object* target = curve.hasTarget ? curve.target.get() : &object();
        if (!target) continue;
        curve.Apply(*target, stateTime);
    }
}

}  // namespace platform

void platform::RegisterAnimator() {
    ::platform::ComponentRegistry::Add(Animator::Type());
}
