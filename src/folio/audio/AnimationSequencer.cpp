/*
 * Listens for step changes and sets Animator triggers on target objects whose step was reached.
 * Start subscribes, each event runs through the whole trigger list, and OnDestroy ends the
 * subscription. The two keyframe methods only renumber steps.
 */
#include "folio/audio/AnimationSequencer.h"

#include "platform/anim/Animator.h"
#include "platform/core/Object.h"
#include "platform/reflect/Registry.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {

const platform::FieldTable& AnimationTrigger::Fields() {
    static const platform::FieldTable table("AnimationTrigger", {
        {"target", &AnimationTrigger::target},
        {"triggerName", &AnimationTrigger::triggerName},
        {"timelineStep", &AnimationTrigger::timelineStep},
        {"direction", &AnimationTrigger::direction},
    });
    return table;
}

const platform::ComponentType& AnimationSequencer::Type() {
    static const auto type = platform::ComponentType::Of<AnimationSequencer>("AnimationSequencer", {
        {"triggers", &AnimationSequencer::triggers},
    });
    return type;
}

// The comparison is strict: inserting at 3 leaves a trigger at 3 and moves one at 4 to 5.
void AnimationSequencer::InsertVirtualKeyframe(int step) {
    for (AnimationTrigger& t : triggers)
        if (t.timelineStep > step) ++t.timelineStep;
}

// Deleting at 3 moves a trigger at 4 onto 3, where it joins those already there.
void AnimationSequencer::DeleteVirtualKeyframe(int step) {
    for (AnimationTrigger& t : triggers)
        if (t.timelineStep > step) --t.timelineStep;
}

void AnimationSequencer::HandleTargetStepChanged(int oldStep, int newStep) {
    for (const AnimationTrigger& t : triggers) {
        platform::Object* target = t.target.get();
        // Only the step arrived at counts: a jump from 2 to 5 skips triggers at 3 and 4.
        if (!target || t.timelineStep != newStep) continue;
        bool fire = true;
        if (t.direction == FolioStepDirection::ForwardOnly) fire = oldStep < newStep;
        // An event with equal steps counts as backward.
        if (t.direction == FolioStepDirection::BackwardOnly) fire = oldStep >= newStep;
        if (!fire) continue;
        if (auto* machine = target->GetComponent<platform::Animator>()) machine->SetTrigger(t.triggerName);
    }
}

void AnimationSequencer::Start() {
    // Zero means not subscribed, so a repeated Start cannot subscribe twice.
    if (subscription_) return;
    subscription_ = FolioEventManager::Subscribe([this](int o, int n) { HandleTargetStepChanged(o, n); });
}

void AnimationSequencer::OnDestroy() {
    // The listener captures this, so it must not outlive the component.
    if (subscription_) FolioEventManager::Unsubscribe(subscription_);
    subscription_ = 0;
}

}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterAnimationSequencer() {
    ::platform::ComponentRegistry::Add(AnimationSequencer::Type());
}
