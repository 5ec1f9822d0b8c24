#pragma once
// Announces every change of the target step to its subscribers, in subscription order.
#include <functional>
#include <vector>

#include "platform/core/Component.h"

namespace Inkwell::Folio {

using TargetStepChanged = std::function<void(int oldStep, int newStep)>;

class FolioEventManager : public platform::Component {
    PLATFORM_COMPONENT(FolioEventManager)
public:
    using SubscriptionId = int;

    // Process-wide: a subscriber hears changes in every scene. Unsubscribe before being destroyed.
    static SubscriptionId Subscribe(TargetStepChanged handler);
    static void Unsubscribe(SubscriptionId id);
    static size_t subscriberCount();
    static void ClearSubscribers();

    void HandleTargetStepChanged(int oldStep, int newStep);
};

}  // namespace Inkwell::Folio
