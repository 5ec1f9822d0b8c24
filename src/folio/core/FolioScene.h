#pragma once
// The per-chapter scene driver: step count, start sequence, arrival direction.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Inkwell::Folio {

class FolioController;
class AbstractLocalizer;

class FolioScene : public platform::Component {
    PLATFORM_COMPONENT(FolioScene)
public:
    // Content.
    int stepCount = 30;
    int homePositionXSpacing = 50;
    std::string previousSceneName;
    bool previousSceneIsURL = false;
    std::string nextSceneName;
    bool nextSceneIsURL = false;
    bool advanceOnStart = true;
    float delayBeforeAdvance = 1.0f;
    bool disableNavigation = false;
    bool useLocalization = false;
    platform::Ref<AbstractLocalizer> localizer;
    // State.
    int initialTargetStep = 0;
    bool hasLeftInitialTargetStep = false;
    platform::Ref<FolioController> controller;
    bool nextSceneCalled = false;
    bool folioInit = false;

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    platform::Routine StartSequence();
    platform::Routine PageStartup();
    void InitializeFolioFromSave();
};

}  // namespace Inkwell::Folio
