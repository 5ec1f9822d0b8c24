#pragma once
// One thumbnail of the thumbnail menu: its picture and the step it jumps to.
#include "platform/reflect/Fields.h"
#include "platform/reflect/ValueTypes.h"

namespace Inkwell::Folio {

struct ThumbnailMenuItem {
    platform::Asset thumbnail;       // the picture (folio thumbnails draws them)
    int step = 0;                    // the step to jump to
    bool instantTransition = false;  // land there without easing

    static const platform::FieldTable& Fields();
};

}  // namespace Inkwell::Folio
