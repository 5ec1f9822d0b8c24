/*
 * Describes a padding's four whole-pixel margins by name for reflection, in one table built on
 * first use.
 */
#include "platform/ui/layout/UiTypes.h"

#include "platform/reflect/Fields.h"

namespace platform {

const FieldTable& RectOffset::Fields() {
    static const FieldTable table("RectOffset", {
        {"left", &RectOffset::left},
        {"right", &RectOffset::right},
        {"top", &RectOffset::top},
        {"bottom", &RectOffset::bottom},
    });
    return table;
}

}  // namespace platform
