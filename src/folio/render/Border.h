#pragma once
// Four border widths in pixels, handed to the panel pass.
#include "platform/reflect/Fields.h"

namespace Inkwell::Folio {

struct Border {
    float top = 0, right = 0, bottom = 0, left = 0;

    Border() = default;
    Border(float top_, float right_, float bottom_, float left_)
        : top(top_), right(right_), bottom(bottom_), left(left_) {}
    void SetSize(float size) { top = right = bottom = left = size; }

    static const platform::FieldTable& Fields();
};

}  // namespace Inkwell::Folio
