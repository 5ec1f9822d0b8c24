#pragma once
// The engine's list of running timed routines, resumed once per frame.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace platform {

class Routines {
public:
    // Runs the routine up to its first wait and keeps it if it has not ended.
    static void Start(Component& owner, Routine routine);
    static void StopAll(const Component& owner);
    // Engine step: resume every routine whose wait is over.
    static void ResumeDue();
    static size_t count();
    static void Clear();
};

}  // namespace platform
