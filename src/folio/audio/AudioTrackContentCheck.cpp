// An audio track needs two states for its step range, and its script must name its own states. An entry
// may carry its step as a label ("7) sea 7"); a label that disagrees with the state's
// instrumentScriptIndex means one of the two is wrong, and a one-shot track starts a state only on the
// step of its instrumentScriptIndex.
#include <charconv>

#include "folio/audio/AudioTrack.h"
#include "folio/core/StateScriptCheck.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {
namespace {

// The step an entry's display prefix names ("7) sea 7" gives 7), or false when it has none or it is no number.
bool StepLabel(const std::string& entry, int& step) {
    const size_t cut = entry.find(") ");
    if (cut == std::string::npos || cut == 0) return false;
    const char* end = entry.data() + cut;
    const auto [at, ec] = std::from_chars(entry.data(), end, step);
    return ec == std::errc() && at == end;
}

void CheckStepLabels(const AudioTrack& t, platform::CheckContext& check) {
    for (size_t i = 0; i < t.stateScript.size(); ++i) {
        const std::string& entry = t.stateScript[i];
        int label = 0;
        if (!StepLabel(entry, label)) continue;
        const std::string_view id = CleanId(entry);
        const InstrumentState* state = nullptr;
        for (const InstrumentState& s : t.states)
            if (s.id == id && !state) state = &s;
        if (!state || state->instrumentScriptIndex == label) continue;
        const int step = t.startIndex + static_cast<int>(i);
        const std::string index = std::to_string(state->instrumentScriptIndex);
        std::string fix;
        if (label == step)
            fix = "set the state's instrumentScriptIndex to " + std::to_string(step);
        else if (state->instrumentScriptIndex == step)
            fix = "label the entry \"" + std::to_string(step) + ") " + std::string(id) + "\"";
        else
            fix = "move the entry to the step of its state, or set the state's instrumentScriptIndex and the label "
                  "to the step it stands at (" + std::to_string(step) + ")";
        check.ItemWarning("stateScript", i,
                          "expected the step label to agree with the state's instrumentScriptIndex, but \"" + entry +
                              "\" stands at step " + std::to_string(step) + ", is labelled step " +
                              std::to_string(label) + " and its state \"" + state->id + "\" has instrumentScriptIndex " +
                              index + (t.doesLoop ? "" : " (a one-shot track starts a state only at that step)") + "; " + fix);
    }
}

void CheckAudioTrack(const void* self, platform::CheckContext& check) {
    const auto& t = *static_cast<const AudioTrack*>(self);
    // The range runs from the second state's step to the last's.
    if (t.states.size() < 2)
        check.Error("states", "expected at least two states (the second and the last give the track's step range), got " +
                                  std::to_string(t.states.size()));
    CheckScriptEntries(check, "stateScript", t.stateScript, StateIds(t.states), "states", false);
    CheckStepLabels(t, check);
}

}  // namespace
}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterAudioTrackContentCheck() {
    ::platform::ContentChecks::Add("AudioTrack", CheckAudioTrack);
}
