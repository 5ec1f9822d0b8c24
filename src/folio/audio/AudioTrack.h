#pragma once
// A sound that follows the reader's step: a script of named volume states, one entry per step. After
// every frame's updates it starts its clip when the reader moves forward into a state, and fades the
// voice toward the state's volume (times the reader's master and effect volumes).
#include <string>
#include <vector>

#include "folio/audio/InstrumentState.h"
#include "folio/audio/VoiceRise.h"
#include "folio/core/StateScript.h"
#include "platform/audio/AudioClipRef.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioSource;
}

namespace Inkwell::Folio {

class AudioTrack : public platform::Component {
    PLATFORM_COMPONENT(AudioTrack)
public:
    // Content (scriptIndex is computed).
    std::vector<InstrumentState> states;
    int startIndex = 0;
    std::vector<std::string> stateScript;
    int scriptIndex = 0;
    // Authoring values, not used while reading.
    float crossfade = 0;
    std::vector<int> scriptStateIndices;
    bool isEditingStates = false;
    bool isEditingScript = false;
    float progress = 0;
    int stateCounter = 0;
    // Content.
    float fadeTime = 4.0f;
    std::string trackName = "Untitled";
    bool doesLoop = false;  // continuous (once per stay in its range) or one-shot (at a state's step)
    // A continuous track's voice repeats its clip for as long as the stay lasts, instead of playing it
    // once: a short bed under a long stay.
    bool loopClip = false;
    platform::AudioClipRef clip;
    // State.
    platform::Ref<platform::AudioSource> source;
    float fadeFactor = 0;
    int minTimelineIndex = 0;
    int maxTimelineIndex = 0;
    bool alreadyPlayed = false;

    // Lookups: the state-script entry format without the "Hold" cache.
    static std::string GetCleanIdFromId(const std::string& id) { return Folio::GetCleanIdFromId(id); }
    InstrumentState* GetStateForId(const std::string& id);
    int GetStateIndexForId(const std::string& id);
    InstrumentState* GetStateAtScriptIndex(int index, float crossfade = 0);
    InstrumentState* CurrentState();
    InstrumentState* PreviousState();
    InstrumentState* NextState();

    void Start() override;
    void LateUpdate() override;

private:
    void StartState(const InstrumentState& state);
    void FadeStep(platform::AudioSource& voice, const InstrumentState& state);
    // What the voice aims at for a state: its volume times the reader's settings.
    static float Aim(const InstrumentState& state);
    bool hasRange_ = false;
    VoiceRise rise_;  // of the voice in `source`
};

}  // namespace Inkwell::Folio
