#pragma once
// Walks the object references a component's field table declares (in records, lists and optional values
// too), so that a copy of a subtree can point at its own objects rather than at the original's.
#include <functional>

namespace platform {

class Component;
class Object;

// Every reference field of `c` whose target `remap` maps to another object is pointed at that object.
// `remap` returns null to leave a reference as it is.
void RemapReferences(Component& c, const std::function<Object*(Object*)>& remap);

}  // namespace platform
