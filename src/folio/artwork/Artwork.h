#pragma once
// One layer of art inside a panel's 3D scene. Every frame it finds the two states around the fractional
// step and places, turns, scales and tints itself between them.
#include <memory>
#include <string>
#include <vector>

#include "folio/artwork/ArtworkState.h"
#include "folio/core/StateScript.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Material;
class Renderer;
class SpriteRenderer;
}  // namespace platform

namespace Inkwell::Folio {

class Panel;

enum class ArtworkPositionType { Panel = 0, Local = 1, Global = 2 };
// Pairs each enumerator with its text name, so an enumerator added above needs its pair here as
// well.
PLATFORM_ENUM(ArtworkPositionType, {"Panel", ArtworkPositionType::Panel}, {"Local", ArtworkPositionType::Local},
              {"Global", ArtworkPositionType::Global})

class Artwork : public platform::Component {
    PLATFORM_COMPONENT(Artwork)
public:
    std::vector<ArtworkState> states;
    int startIndex = 0;
    std::vector<std::string> stateScript;
    int scriptIndex = 0;
    float crossfade = 0;
    std::vector<int> scriptStateIndices;
    int priorHoldStateIndex = -1;
    int priorNonHoldStateIndex = -1;
    StateSlot<ArtworkState> priorNonHoldState;
    bool isEditingStates = false;
    bool isEditingScript = false;
    platform::Ref<Panel> panel;
    float progress = 0;
    bool maintainScale = false;
    float scaleFactor = 5.0f;
    int stateCounter = 0;
    ArtworkPositionType positionType = ArtworkPositionType::Panel;
    // Its depth against the other layers (the parallax as the camera moves) belongs to the story: kept when
    // the reader asked for reduced motion.
    bool essentialMotion = false;
    platform::Ref<platform::SpriteRenderer> spriteRenderer;
    // shared_ptr accepts the merely declared Material here because its deleter is fixed when the
    // pointer is first given an object.
    std::shared_ptr<platform::Material> tempMaterial;
    platform::Ref<platform::Renderer> artworkRenderer;
    StateSlot<ArtworkState> lastScaledState;

    // The values are matched by position. Three of them are plain ints in a row, so swapping two
    // would still compile and mix up the script position with the remembered indices.
    StateScript<ArtworkState> Script() {
        return {states, stateScript, scriptIndex, priorHoldStateIndex, priorNonHoldStateIndex, priorNonHoldState};
    }
    // The Folio:: prefix picks the namespace function. Without it the name would find this member
    // first and the call would recurse without end.
    static std::string GetCleanIdFromId(const std::string& id) { return Folio::GetCleanIdFromId(id); }
    ArtworkState* GetStateForId(const std::string& id) { return Script().GetStateForId(id); }
    int GetStateIndexForId(const std::string& id) { return Script().GetStateIndexForId(id); }
    ArtworkState* GetKeyStateAtScriptIndex(int index) { return Script().GetKeyStateAtScriptIndex(index); }
    ArtworkState* GetPriorNonHoldState(int index) { return Script().GetPriorNonHoldState(index); }
    ArtworkState* GetStateAtScriptIndex(int index) { return Script().GetStateAtScriptIndex(index); }
    ArtworkState* PreviousState() { return Script().PreviousState(); }
    ArtworkState* CurrentState() { return Script().CurrentState(); }
    ArtworkState* NextState() { return Script().NextState(); }
    void PushState(const std::string& id, bool deleteFuture) { Script().PushState(id, deleteFuture); }
    void SetCurrentState(const std::string& id) { Script().SetCurrentState(id); }
    void IncrementState() { Script().IncrementState(); }
    void DecrementState() { Script().DecrementState(); }

    // Keeps a constant apparent size whatever the distance to the panel camera.
    void MaintainScaleForZ();

    void Start() override;
    void Update() override;
};

}  // namespace Inkwell::Folio

FOLIO_STATE_SLOT_FIELD(Inkwell::Folio::ArtworkState)
