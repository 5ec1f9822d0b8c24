#pragma once
// A caption box or speech balloon of one panel. Every frame (through the renderer) it blends the two
// states around the fractional step into its working state `comp`, borrows a pooled balloon while it is
// visible and hands the working state to it.
#include <optional>
#include <string>
#include <vector>

#include "folio/captions/CaptionState.h"
#include "folio/core/StateScript.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

FOLIO_STATE_SLOT_FIELD(Inkwell::Folio::CaptionState)

namespace Inkwell::Folio {

class AbstractLocalizer;
class FolioRenderer;
class Panel;
class PoolElement;
class UIText;

class Caption : public platform::Component {
    PLATFORM_COMPONENT(Caption)
public:
    static inline const std::string kMissingTextAlert = "ALERT: Could not find localized text for the caption on ";
    // The label font size when a state names no style set.
    static constexpr int kDefaultFontSize = 36;

    std::vector<CaptionState> states;
    int startIndex = 0;
    std::vector<std::string> stateScript;
    int scriptIndex = 0;
    float crossfade = 0;
    int priorHoldStateIndex = -1;
    int priorNonHoldStateIndex = -1;
    StateSlot<CaptionState> priorNonHoldState;
    RenderingMethod renderingMethod = RenderingMethod::Canvas;
    platform::Ref<UIText> _uiText;
    platform::Ref<PoolElement> fetchedPoolElement;
    StateSlot<CaptionState> stateA;
    StateSlot<CaptionState> stateB;
    StateSlot<CaptionState> stateQ;
    std::optional<CaptionState> comp;
    float progress = 0;
    platform::Ref<Panel> panel;
    platform::Ref<AbstractLocalizer> localizer;
    // Who speaks the states that name no speaker of their own.
    std::string speaker;

    // The speaker of a state of this caption: its own, else the caption's; empty when neither says.
    const std::string& SpeakerOf(const CaptionState& state) const { return state.speaker.empty() ? speaker : state.speaker; }

    StateScript<CaptionState> Script() {
        return {states, stateScript, scriptIndex, priorHoldStateIndex, priorNonHoldStateIndex, priorNonHoldState};
    }
    static std::string GetCleanIdFromId(const std::string& id) { return Folio::GetCleanIdFromId(id); }
    CaptionState* GetStateForId(const std::string& id) { return Script().GetStateForId(id); }
    int GetStateIndexForId(const std::string& id) { return Script().GetStateIndexForId(id); }
    CaptionState* GetKeyStateAtScriptIndex(int index) { return Script().GetKeyStateAtScriptIndex(index); }
    CaptionState* GetPriorNonHoldState(int index) { return Script().GetPriorNonHoldState(index); }
    CaptionState* GetStateAtScriptIndex(int index) { return Script().GetStateAtScriptIndex(index); }
    CaptionState* PreviousState() { return Script().PreviousState(); }
    CaptionState* CurrentState() { return Script().CurrentState(); }
    CaptionState* NextState() { return Script().NextState(); }
    void PushState(const std::string& id, bool deleteFuture) { Script().PushState(id, deleteFuture); }
    void SetCurrentState(const std::string& id) { Script().SetCurrentState(id); }
    void IncrementState() { Script().IncrementState(); }
    void DecrementState() { Script().DecrementState(); }

    // Authoring: ids become "State 1", "State 2", ... and plain script entries follow them.
    void RenameStates();

    // Borrows a balloon from the renderer's pool and puts it under the mask, on top of the others.
    void CreateUICaption();
    // Hands the balloon back to the pool.
    void DestroyUICaption();
    // Called by the renderer once a frame, after every object's update.
    void UpdateCaption();
    // Tells the reader's text report that this caption was laid out, and whether its text fitted.
    void ReportLayout(const UIText& balloon);
    // Calculate, then (Canvas captions with a balloon) the balloon takes the working state.
    void UpdateLayout();
    // This frame's working state, visibility and box.
    void Calculate();

    // The font size handed to the balloon: twice the on-screen size, truncated.
    static int FontSizeFor(const CaptionState* q, float resolutionScale);

    // Forgets which missing texts were logged (each caption's missing key is logged once a run).
    static void ResetState();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    long reportedLayouts_ = -1;
    platform::Routine AnnounceStart();
    // The reader reads `q` (words `shown`) on this step: the backlog keeps it.
    void NoteSeen(const CaptionState& q, const std::string& shown);
    int seenStep_ = -1;
    std::string seenWords_;
    void AlertMissingText(const std::string& key) const;
    FolioRenderer* Renderer() const;
};

}  // namespace Inkwell::Folio
