#pragma once
// What one step of a chapter shows, for a reader who cannot see it: a short line read as the step arrives
// and a long one read on request (who is where, what they do, their faces). Both are locale keys.
#include <string>

#include "platform/reflect/Fields.h"

namespace Inkwell::Folio {

struct StepDescription {
    std::string shortKey;  // `short` in content
    std::string longKey;   // `long` in content

    static const platform::FieldTable& Fields();
};

}  // namespace Inkwell::Folio
