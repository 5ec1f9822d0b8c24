#pragma once
// The content fields every graphic type shares, for the field tables of Image, Text and the rest.
#include <vector>

#include "platform/reflect/Fields.h"
#include "platform/ui/widgets/Graphic.h"

namespace platform {

template <class T>
std::vector<Field> GraphicFields(std::vector<Field> own) {
    std::vector<Field> fields{
        {"color", static_cast<Color T::*>(&Graphic::color)},
        {"raycastTarget", static_cast<bool T::*>(&Graphic::raycastTarget)},
        {"material", static_cast<std::string T::*>(&Graphic::material)},
    };
    fields.insert(fields.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
    return fields;
}

}  // namespace platform
