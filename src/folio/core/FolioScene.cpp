#include "folio/core/FolioScene.h"

#include <string>

#include "app/save/SaveSystem.h"
#include "folio/captions/AbstractLocalizer.h"
#include "folio/core/FolioCore.h"
#include "folio/core/PageHandler.h"
#include "folio/input/FolioController.h"
#include "platform/core/SceneManager.h"
#include "platform/reflect/Registry.h"
#include "platform/system/Application.h"
#include "platform/system/Device.h"
#include "platform/system/Prefs.h"

namespace Inkwell::Folio {

namespace {
constexpr const char* kDirectionKey = "SceneChangeDirection";
}

const platform::ComponentType& FolioScene::Type() {
    static const auto type = platform::ComponentType::Of<FolioScene>("FolioScene", {
        {"stepCount", &FolioScene::stepCount},
        {"homePositionXSpacing", &FolioScene::homePositionXSpacing},
        {"previousSceneName", &FolioScene::previousSceneName},
        {"previousSceneIsURL", &FolioScene::previousSceneIsURL},
        {"nextSceneName", &FolioScene::nextSceneName},
        {"nextSceneIsURL", &FolioScene::nextSceneIsURL},
        {"advanceOnStart", &FolioScene::advanceOnStart},
        {"delayBeforeAdvance", &FolioScene::delayBeforeAdvance},
        {"disableNavigation", &FolioScene::disableNavigation},
        {"useLocalization", &FolioScene::useLocalization},
        {"localizer", &FolioScene::localizer},
        {"initialTargetStep", &FolioScene::initialTargetStep, platform::FieldRole::Output},
        {"hasLeftInitialTargetStep", &FolioScene::hasLeftInitialTargetStep, platform::FieldRole::Output},
        {"controller", &FolioScene::controller, platform::FieldRole::Internal},
        {"nextSceneCalled", &FolioScene::nextSceneCalled, platform::FieldRole::Output},
        {"folioInit", &FolioScene::folioInit, platform::FieldRole::Output},
    });
    return type;
}
PLATFORM_REGISTER_COMPONENT(FolioScene);

void FolioScene::Start() { StartRoutine(StartSequence()); }

void FolioScene::InitializeFolioFromSave() {
    const auto& save = SaveSystem::saveGame;
    // The scene names must match: a save for another (or a missing) scene restores nothing.
    if (save && save->sceneName == platform::SceneManager::ActiveSceneName() && save->globalTimelineIndex >= 2)
        FolioCore::targetStep = save->globalTimelineIndex;
    else
        FolioCore::targetStep = 0;
    FolioCore::interpolatedStep = 0.0f;
    folioInit = true;
}

platform::Routine FolioScene::StartSequence() {
    if (!folioInit) InitializeFolioFromSave();

    // The device language (or the one forced with --lang) picks the captions' texts.
    if (useLocalization && localizer && !platform::Application::isEditor())
        localizer->SetLanguage(platform::Device::systemLanguage());

    std::string direction = platform::Prefs::GetString(kDirectionKey, "Forward");
    int firstStep;
    bool advanced = false;
    if (FolioCore::targetStep >= 2) {
        // A save was restored: glide up to it, whichever side the reader came from.
        firstStep = FolioCore::targetStep;
        direction = "Forward";
        co_await platform::NextFrame();
    } else {
        firstStep = 0;
        if (advanceOnStart) {
            co_await platform::WaitRealtime(delayBeforeAdvance);
            firstStep = 1;
            advanced = true;
        }
        co_await platform::NextFrame();
    }

    // The reader may have stepped on during the wait: the advance never takes a step back.
    const bool readerAhead = advanced && FolioCore::targetStep >= firstStep;
    if (direction == "Forward" && !readerAhead) {
        FolioCore::interpolatedStep = 0.0f;
        FolioCore::SetTargetStep(firstStep);
    } else if (direction == "Backward") {
        FolioCore::interpolatedStep = static_cast<float>(stepCount - 1);
        FolioCore::SetTargetStep(stepCount - 2);
    }

    hasLeftInitialTargetStep = false;
    nextSceneCalled = false;
    initialTargetStep = FolioCore::targetStep;
    controller.reset(GetComponent<FolioController>());

    StartRoutine(PageStartup());
}

platform::Routine FolioScene::PageStartup() {
    co_await platform::NextFrame();
    if (PageHandler* pages = PageHandler::_handler.get()) pages->InitializePagesOnSceneStartup();
}

void FolioScene::OnApplicationPause(bool /*paused*/) {
    platform::Prefs::SetString(kDirectionKey, "Forward");
    platform::Prefs::Save();
}

void FolioScene::OnApplicationQuit() { platform::Prefs::SetString(kDirectionKey, "Forward"); }

}  // namespace Inkwell::Folio
