// An audio track needs two states for its step range, and its script must name its own states.
#include "folio/audio/AudioTrack.h"
#include "folio/core/StateScriptCheck.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {
namespace {

void CheckAudioTrack(const void* self, platform::CheckContext& check) {
    const auto& t = *static_cast<const AudioTrack*>(self);
    // The range runs from the second state's step to the last's.
    if (t.states.size() < 2)
        check.Error("states", "expected at least two states (the second and the last give the track's step range), got " +
                                  std::to_string(t.states.size()));
    CheckScriptEntries(check, "stateScript", t.stateScript, StateIds(t.states), "states", false);
}

}  // namespace
}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterAudioTrackContentCheck() {
    ::platform::ContentChecks::Add("AudioTrack", CheckAudioTrack);
}
