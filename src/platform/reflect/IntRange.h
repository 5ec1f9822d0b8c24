#pragma once
// A whole-number field with bounds: content outside them is an error naming file, line and field, and the
// field keeps its default.
//
//   platform::InRange({"m_segments", &UIText::m_segments}, 4, 100000)
#include "platform/reflect/Fields.h"

namespace platform {

// The same field, read as a whole number in [lo, hi].
Field InRange(Field field, int lo, int hi);

}  // namespace platform
