/*
 * Builds a widget type's field list by placing the three inherited fields ahead of the type's own.
 */
#pragma once
// The content fields every selectable type shares.
#include <vector>

#include "platform/reflect/Fields.h"
#include "platform/ui/widgets/Graphic.h"
#include "platform/ui/widgets/Selectable.h"

namespace platform {

template <class T>
std::vector<Field> SelectableFields(std::vector<Field> own) {
    // Naming an inherited member yields a pointer to member of Selectable, so each is cast to a
    // pointer to member of T.
    std::vector<Field> fields{
        {"interactable", static_cast<bool T::*>(&Selectable::interactable)},
        {"targetGraphic", static_cast<Ref<Graphic> T::*>(&Selectable::targetGraphic)},
        {"colors", static_cast<ColorBlock T::*>(&Selectable::colors)},
    };
    fields.insert(fields.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
    return fields;
}

}  // namespace platform
