#pragma once
// One page of a chapter: a group of scene content covering the steps minIndex ... maxIndex.
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Fields.h"

namespace Inkwell::Folio {

struct ComicPage {
    int minIndex = 0;
    int maxIndex = 0;  // inclusive
    platform::Ref<platform::Object> pageObject;  // switching it off hides and stops everything in it

    bool Holds(int step) const { return minIndex <= step && step <= maxIndex; }
    static const platform::FieldTable& Fields();
};

}  // namespace Inkwell::Folio
