/*
 * Finds how long a step is to be held, and checks a chapter's list of pauses. The check reports
 * each bad entry by its index and carries on, so one pass covers the whole list.
 */
#include "folio/core/StepPause.h"

#include <algorithm>
#include <set>
#include <string>

#include "folio/RegisterTypes.h"
#include "folio/core/FolioScene.h"
#include "platform/reflect/ContentChecks.h"

namespace Inkwell::Folio {

const platform::FieldTable& StepPause::Fields() {
    static const platform::FieldTable table("StepPause", {
        {"step", &StepPause::step},
        {"seconds", &StepPause::seconds},
    });
    return table;
}

double StepPause::At(const std::vector<StepPause>& pauses, int step) {
    // Starting at 0 covers a step with no pause and keeps a negative length from winning: -3 alone
    // gives 0.
    double longest = 0;
    for (const StepPause& p : pauses)
        if (p.step == step) longest = std::max(longest, static_cast<double>(p.seconds));
    return longest;
}

namespace {

std::string Number(float v) {
    std::string s = std::to_string(v);
    // The erase stops at the decimal point, so 2.500000 becomes 2.5 and 60.000000 becomes "60.",
    // which then loses its point.
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// A pause on a step the chapter does not have, or of no length, is lost; one listed twice holds the longer.
void CheckPauses(const void* self, platform::CheckContext& check) {
    // The cast relies on the check being registered under "FolioScene".
    const auto& scene = *static_cast<const FolioScene*>(self);
    // With a stepCount of 0 this is -1, so every pause is out of range; the message clamps it to
    // read "0 to 0".
    const int last = scene.stepCount - 1;
    std::set<int> seen;
    for (size_t i = 0; i < scene.pauses.size(); ++i) {
        const StepPause& p = scene.pauses[i];
        if (p.step < 0 || p.step > last)
            check.ItemError("pauses", i,
                            "expected a step of the chapter, 0 to " + std::to_string(std::max(last, 0)) + ", got " +
                                std::to_string(p.step) + "; this pause is never held: fix `step` or raise stepCount");
        // Written as a negation so that NaN, which fails every comparison, is reported too.
        if (!(p.seconds > 0.0f) || p.seconds > StepPause::kLongestSeconds)
            check.ItemError("pauses", i,
                            "expected `seconds` above 0 and at most " + Number(StepPause::kLongestSeconds) + ", got " +
                                Number(p.seconds) + "; give the time the beat should stay, like `seconds: 4`");
        if (!seen.insert(p.step).second)
            check.ItemWarning("pauses", i,
                              "step " + std::to_string(p.step) +
                                  " already has a pause; only the longer one is held: remove one of them");
    }
}

}  // namespace
}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterStepPauseCheck() { ::platform::ContentChecks::Add("FolioScene", CheckPauses); }
