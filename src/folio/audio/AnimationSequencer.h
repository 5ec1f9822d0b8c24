#pragma once
// Fires named triggers on the animation state machines of scene objects when the reader reaches given
// steps, in either direction or only one.
#include <string>
#include <vector>

#include "folio/core/FolioEventManager.h"
#include "folio/core/FolioTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Fields.h"

namespace Inkwell::Folio {

struct AnimationTrigger {
    platform::Ref<platform::Object> target;
    std::string triggerName;
    int timelineStep = 0;
    FolioStepDirection direction = FolioStepDirection::BothDirections;

    static const platform::FieldTable& Fields();
};

class AnimationSequencer : public platform::Component {
    PLATFORM_COMPONENT(AnimationSequencer)
public:
    AnimationSequencer() = default;
    AnimationSequencer(const AnimationSequencer& other) : Component(other), triggers(other.triggers) {}

    std::vector<AnimationTrigger> triggers;

    // Authoring: every trigger after `step` moves one step later (Insert) or earlier (Delete).
    void InsertVirtualKeyframe(int step);
    void DeleteVirtualKeyframe(int step);
    // Listener of the step-change event.
    void HandleTargetStepChanged(int oldStep, int newStep);

    void Start() override;
    void OnDestroy() override;

private:
    FolioEventManager::SubscriptionId subscription_ = 0;
};

}  // namespace Inkwell::Folio
