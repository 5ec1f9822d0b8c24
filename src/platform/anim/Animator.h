#pragma once
// An animation state machine on an object: named states, each playing a clip of keyframed fields, and
// transitions to other states on named triggers or at the end of a clip. Clips loop or hold their last
// frame; time is the scaled frame time (or real time) times the machine's and the state's speed.
//   - Animator:
//       states:                       # the first state is where the machine starts
//         - name: idle
//           loop: true
//           curves: [{ property: SpriteRenderer.color.a, keys: [{time: 0, value: 1}, {time: 1, value: 0.5}] }]
//           transitions: [{ trigger: Flash, to: flash }]
//         - name: flash
//           curves: [...]
//           transitions: [{ atEnd: true, to: idle }]
// A trigger stays set until a transition of the current state uses it.
#include <string>
#include <vector>

#include "platform/anim/AnimatedField.h"
#include "platform/core/Component.h"
#include "platform/reflect/Fields.h"

namespace platform {

struct AnimatorTransition {
    std::string trigger;  // taken when this trigger is set (with atEnd: once the clip has ended and it is set)
    bool atEnd = false;   // taken when the clip reaches its end
    std::string to;
    static const FieldTable& Fields();
};

struct AnimatorState {
    std::string name;
    float length = -1;  // seconds; below 0: the last key of its curves
    bool loop = false;
    float speed = 1;
    std::vector<AnimatedField> curves;
    std::vector<AnimatorTransition> transitions;

    float clipLength() const;
    static const FieldTable& Fields();
};

class Animator : public Component {
    PLATFORM_COMPONENT(Animator)
public:
    // Content.
    std::vector<AnimatorState> states;
    float speed = 1;
    bool unscaledTime = false;
    // State.
    std::string currentState;
    float stateTime = 0;
    std::vector<std::string> triggers;  // set and not yet used

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    // Jumps to the named state at its start (nothing when there is no such state).
    void Play(const std::string& state);
    // Moves the machine on by `seconds` and writes the current clip's fields (LateUpdate does this
    // with the frame's time).
    void Advance(float seconds);

    void Start() override;
    void LateUpdate() override;

    // Process-wide: clips play no time. A clip that ends stands on its last frame at once, a loop on its
    // first, so that nothing moves between the frames where a trigger or a state changes (a reader who
    // asked for a still picture).
    static inline bool holdStill = false;

private:
    AnimatorState* Find(const std::string& name);
    bool TakeTrigger(const std::string& name);
    void Enter(AnimatorState& state, float time);
    void Evaluate(const AnimatorState& state);
    void HoldStill(AnimatorState& state, float length, bool entered);
    int current_ = -1;
    int heldState_ = -1;  // the state last held still and written
};

}  // namespace platform
