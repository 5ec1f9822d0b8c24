// Every transition of an animator must lead to one of its own states.
#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/reflect/ContentChecks.h"
#include "platform/RegisterTypes.h"

namespace platform {
namespace {

// Walks the content and the loaded states side by side: the content nodes give the place to
// report, the loaded animator gives the valid names.
void CheckAnimator(const void* self, CheckContext& check) {
    const auto& machine = *static_cast<const Animator*>(self);
    const ContentNode& list = check.Node("states");
    if (!list.IsSequence()) return;
    const FieldPath statesPath(check.at(), "states");
    // Bounded by the shorter of the two lists.
    for (size_t i = 0; i < list.size() && i < machine.states.size(); ++i) {
        const ContentNode* transitions = list[i].Find("transitions");
        if (!transitions || !transitions->IsSequence()) continue;
        const FieldPath statePath(statesPath, i);
        const FieldPath transitionsPath(statePath, "transitions");
        for (size_t j = 0; j < transitions->size(); ++j) {
            const ContentNode* to = (*transitions)[j].Find("to");
            // A missing `to` becomes an empty name, which fails unless a state has an empty name
            // too.
            const std::string name = to ? std::string(to->Scalar()) : "";
            // The search covers the whole list, so a transition may lead to a state declared later
            // or back to its own.
            const bool known = std::any_of(machine.states.begin(), machine.states.end(),
                                           [&](const AnimatorState& s) { return s.name == name; });
            if (known) continue;
            const FieldPath transition(transitionsPath, j);
            // Without a `to` node the error is placed on the transition itself, while the path
            // still ends in `to`.
            check.load().Error(to ? *to : (*transitions)[j], FieldPath(transition, "to"),
                               "expected the name of a state of this animator, got \"" + name + "\"");
        }
    }
}

}  // namespace
}  // namespace platform

void platform::RegisterAnimatorContentCheck() {
    ::platform::ContentChecks::Add("Animator", CheckAnimator);
}
