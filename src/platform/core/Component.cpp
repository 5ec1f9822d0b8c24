/*
 * Links a component to its object and passes changes of state on to Lifecycle and Routines. The
 * enabled setting is kept even while the component is detached.
 */
#include "platform/core/Component.h"

#include "platform/core/Lifecycle.h"
#include "platform/core/Object.h"
#include "platform/core/Routines.h"
#include "platform/core/Scene.h"

namespace platform {

Component::Component(const Component& other) : Tracked(other), enabled_(other.enabled_) {}

Component::~Component() { Routines::StopAll(*this); }

Transform& Component::transform() const { return object_->transform; }

const std::string& Component::name() const { return object_->name; }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    // Stored before the call below, because EnableComponent tests it before it delivers OnEnable.
    enabled_ = on;
    if (!object_) return;
    if (on)
        Lifecycle::EnableComponent(*this);
    else
        Lifecycle::DisableComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && object_ && object_->activeInHierarchy() && object_->scene() &&
           object_->scene()->live();
}

void Component::StartRoutine(Routine routine) {
    // On an inactive object the routine is dropped, not postponed. A disabled component on an
    // active object can still start one.
    if (!object_ || !object_->activeInHierarchy()) return;
    Routines::Start(*this, std::move(routine));
}

void Component::StopAllRoutines() { Routines::StopAll(*this); }

}  // namespace platform
