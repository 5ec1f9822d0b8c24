#pragma once
// A beat the author wants held when the comic reads itself: a picture with no words that needs its time,
// or a beat after which the story should breathe. `seconds` replaces the least time of a beat (2 s) for
// that step; a beat with words still stays as long as its words need.
#include <vector>

#include "platform/reflect/Fields.h"

namespace Inkwell::Folio {

struct StepPause {
    // The longest pause an author may ask for: past it, hands-free reading would seem to have stopped.
    static constexpr float kLongestSeconds = 60.0f;

    int step = 0;
    float seconds = 0.0f;

    static const platform::FieldTable& Fields();
    // The pause asked for `step` (the longest, if it is listed twice), 0 when none.
    static double At(const std::vector<StepPause>& pauses, int step);
};

}  // namespace Inkwell::Folio
