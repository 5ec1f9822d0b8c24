#pragma once
// The process-wide reading position and the operations that move it.
#include "folio/core/FolioTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Inkwell::Folio {

class FolioRenderer;
class FolioScene;
class FolioThumbnailMenu;
class FolioEventManager;

class FolioCore : public platform::Component {
    PLATFORM_COMPONENT(FolioCore)
public:
    // Process-wide state: one set for the whole run, outliving scene changes.
    // How near the interpolated step must be to the target for the glide to count as arrived.
    static constexpr float kArrived = 0.01f;
    static inline int targetStep = 0;
    static inline LastChangeDirection lastChangeDirection = LastChangeDirection::forward;
    static inline float interpolatedStep = 0.0f;
    static inline PassiveInputType passiveInputType = PassiveInputType::Mouse;
    static inline float resolutionScale = 0.5f;
    static inline platform::Ref<FolioRenderer> folioRenderer;
    static inline platform::Ref<FolioScene> scene;
    static inline platform::Ref<FolioThumbnailMenu> menu;
    static inline int lastPlayedStep = -1;
    static inline platform::Ref<FolioEventManager> eventManager;

    static void IncrementStep() { IncrementStep(false); }
    static void IncrementStep(bool ignoreStepCount);
    static void DecrementStep() { DecrementStep(false); }
    static void DecrementStep(bool ignoreStepCount);
    static void GoToFirstStep();
    static void GoToLastStep();
    static void SetTargetStep(int v);
    static void SetInterpolatedStep(float v);
    static void CalculateResolutionScale();
    // Back to the initial values of a fresh run (tests).
    static void ResetState();

    void Start() override;
    void Update() override;

private:
    static void LookUpMissing(platform::Object& on);
};

}  // namespace Inkwell::Folio
