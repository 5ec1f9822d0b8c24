#pragma once
// Copying a template or a scene object. The copy's references into the copied subtree are pointed at the
// copies, which takes the components' field tables: so copying sits with reflection, above the object tree.
#include "platform/core/Scene.h"

namespace platform {

// A deep copy of `source` (components, children, transforms, active flags) under `parent`, or as a root
// of `scene` (default: the active scene).
Object* Instantiate(const Object& source, Object* parent = nullptr, Scene* scene = nullptr);

}  // namespace platform
