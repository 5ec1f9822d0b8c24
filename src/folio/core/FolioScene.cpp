#include "folio/core/FolioScene.h"

#include <algorithm>
#include <string>

#include "folio/captions/AbstractLocalizer.h"
#include "folio/core/ChapterQuestion.h"
#include "folio/core/FolioCore.h"
#include "folio/core/PageHandler.h"
#include "folio/core/ReadingJump.h"
#include "folio/core/SavedReading.h"
#include "folio/core/SceneReload.h"
#include "folio/core/ScreenFade.h"
#include "folio/input/FolioController.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/base/Time.h"
#include "platform/reflect/Registry.h"
#include "platform/system/Application.h"
#include "platform/system/Device.h"
#include "platform/base/Log.h"
#include "platform/system/Prefs.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {

namespace {
// FolioCore::Start reads the same key through its own literal, so the two must stay equal.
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
        {"delayBeforeEnd", &FolioScene::delayBeforeEnd},
        {"disableNavigation", &FolioScene::disableNavigation},
        {"useLocalization", &FolioScene::useLocalization},
        {"localizer", &FolioScene::localizer},
        {"descriptions", &FolioScene::descriptions},
        {"focusPanels", &FolioScene::focusPanels},
        {"pauses", &FolioScene::pauses},
        {"initialTargetStep", &FolioScene::initialTargetStep, platform::FieldRole::Output},
        {"hasLeftInitialTargetStep", &FolioScene::hasLeftInitialTargetStep, platform::FieldRole::Output},
        {"controller", &FolioScene::controller, platform::FieldRole::Internal},
        {"nextSceneCalled", &FolioScene::nextSceneCalled, platform::FieldRole::Output},
        {"folioInit", &FolioScene::folioInit, platform::FieldRole::Output},
        {"startSequenceDone", &FolioScene::startSequenceDone, platform::FieldRole::Output},
        {"leavingScene", &FolioScene::leavingScene, platform::FieldRole::Output},
    });
    return type;
}

void FolioScene::Start() { StartRoutine(StartSequence()); }

void FolioScene::InitializeFolioFromSave() {
    const auto& save = SavedReading::Current().place;
    // The scene names must match: a save for another (or a missing) scene restores nothing.
    if (save && save->sceneName == platform::SceneManager::ActiveSceneName() && save->step >= 2)
        FolioCore::targetStep = save->step;
    else
        FolioCore::targetStep = 0;
    FolioCore::interpolatedStep = 0.0f;
    folioInit = true;
}

platform::Routine FolioScene::StartSequence() {
    // Reloaded in place: the reader stays on the step (and the glide) they were on, and the opening advance
    // does not come again. A step the edit took away gives way to the chapter's last.
    // A jump to one of its beats (a backlog line, a bookmark) opens the chapter on that beat, settled.
    const std::optional<int> jump = ReadingJump::Take(platform::SceneManager::ActiveSceneName());
    if (jump) {
        FolioCore::targetStep = *jump;
        FolioCore::interpolatedStep = static_cast<float>(*jump);
        FolioCore::lastPlayedStep = -1;
        FolioCore::lastChangeDirection = LastChangeDirection::forward;
    }
    const bool resuming = SceneReload::ResumingActiveScene() || jump;
    if (resuming) {
        const int last = std::max(stepCount - 1, 0);
        FolioCore::targetStep = std::clamp(FolioCore::targetStep, 0, last);
        FolioCore::interpolatedStep = std::clamp(FolioCore::interpolatedStep, 0.0f, static_cast<float>(last));
        folioInit = true;
    }
    if (!folioInit) InitializeFolioFromSave();

    // The device language (or the one forced with --lang) picks the captions' texts.
    if (useLocalization && localizer && !platform::Application::isEditor())
        localizer->SetLanguage(platform::Device::systemLanguage());

    if (resuming) {
        FinishStart();
        co_return;
    }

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
        // A reader arriving from the chapter after stands on the last step at once: waiting for an advance
        // that the arrival replaces would show the first page for that second under the fade.
        if (advanceOnStart && direction != "Backward") {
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

    FinishStart();
}

void FolioScene::FinishStart() {
    hasLeftInitialTargetStep = false;
    nextSceneCalled = false;
    initialTargetStep = FolioCore::targetStep;
    controller.reset(GetComponent<FolioController>());
    startSequenceDone = true;
    StartRoutine(PageStartup());
}

platform::Routine FolioScene::PageStartup() {
    co_await platform::NextFrame();
    if (PageHandler* pages = PageHandler::_handler.get()) pages->InitializePagesOnSceneStartup();
}

// The argument is ignored, so the call stores Forward whichever way the pause state changes. The
// explicit save matters because a paused app may be ended without its quit hook running.
void FolioScene::OnApplicationPause(bool /*paused*/) {
    platform::Prefs::SetString(kDirectionKey, "Forward");
    platform::Prefs::Save();
}

void FolioScene::OnApplicationQuit() { platform::Prefs::SetString(kDirectionKey, "Forward"); }

// The chapter change: the per-frame check at either end, the question, and the two ways out.

void FolioScene::Update() { CheckForSceneChange(); }

void FolioScene::CheckForSceneChange() {
    const int target = FolioCore::targetStep;
    const float glide = FolioCore::interpolatedStep;
    if (!hasLeftInitialTargetStep && target != initialTargetStep) hasLeftInitialTargetStep = true;
    const FolioController* input = controller.get();
    if (!input || !hasLeftInitialTargetStep || input->ignoreStepCount || nextSceneCalled || leavingScene) return;

    if (!previousSceneName.empty() && target == 0 && glide - static_cast<float>(target) < FolioCore::kArrived &&
        CanLeaveTo(previousSceneName, previousSceneIsURL)) {
        nextSceneCalled = true;
        Ask(&FolioScene::LoadPreviousScene, &FolioScene::CancelSceneChangePrevious,
            previousSceneName == kMainMenuScene ? ChapterWay::BackToMainMenu : ChapterWay::BackToPreviousChapter, false, false);
    }
    // A one-step chapter stands on both ends at once: one question at a time.
    if (nextSceneCalled) return;
    if (!nextSceneName.empty() && target == stepCount - 1 && static_cast<float>(target) - glide < FolioCore::kArrived &&
        CanLeaveTo(nextSceneName, nextSceneIsURL)) {
        nextSceneCalled = true;
        const bool lastScene = nextSceneName == kEndScene;
        // The comic's last beat is read before the fade takes it away.
        if (lastScene && delayBeforeEnd > 0.0f) {
            StartRoutine(HoldLastStep());
            return;
        }
        // Forward is the way the reader was going: the advance key leads on, and only a choice turns back.
        Ask(&FolioScene::LoadNextScene, &FolioScene::CancelSceneChangeNext, ChapterWay::OnToNextChapter, lastScene, true);
    }
}

platform::Routine FolioScene::HoldLastStep() {
    // Scaled time: the pause menu stops the wait. A step back (or a jump) ends it; the reader may return.
    for (double held = 0.0; held < delayBeforeEnd; held += platform::Time::deltaTime) {
        co_await platform::NextFrame();
        if (FolioCore::targetStep != stepCount - 1) {
            nextSceneCalled = false;
            co_return;
        }
    }
    Ask(&FolioScene::LoadNextScene, &FolioScene::CancelSceneChangeNext, ChapterWay::OnToNextChapter, true, true);
}

bool FolioScene::CanLeaveTo(const std::string& name, bool isURL) {
    const bool ok = isURL ? platform::Application::IsAllowedURL(name)
                          : platform::SceneManager::source() && platform::SceneManager::source()->HasScene(name);
    if (ok) return true;
    if (refusedSceneName_ != name) {
        refusedSceneName_ = name;
        platform::Log::Error(isURL ? "chapter change: \"" + name + "\" is no http or https address; staying in the chapter"
                                   : "chapter change: no scene named \"" + name + "\"; staying in the chapter");
    }
    return false;
}

void FolioScene::Ask(void (FolioScene::*yes)(), void (FolioScene::*no)(), ChapterWay way, bool lastScene,
                     bool leadOn) {
    platform::Ref<FolioScene> self(this);
    auto bind = [self](void (FolioScene::*action)()) {
        return [self, action] {
            if (FolioScene* s = self.get()) (s->*action)();
        };
    };
    if (ChapterQuestion* asker = ChapterQuestion::Current()) {
        asker->AskSceneChange(bind(yes), bind(no), way, lastScene, leadOn);
        return;
    }
    // Without an in-comic menu nobody can answer a question; the way into the end scene needs none.
    if (lastScene) {
        (this->*yes)();
        return;
    }
    platform::Log::Warning(std::string("chapter change: no in-comic menu to ask about ") + Describe(way) +
                           "; the chapter stays");
    (this->*no)();
}

ScreenFade* FolioScene::SceneFade() const {
    ScreenFade* fade = nullptr;
    if (ChapterQuestion* asker = ChapterQuestion::Current()) fade = asker->SceneFade();
    // A chapter without an in-comic menu still fades with its own.
    if (!fade && object().scene()) fade = object().scene()->FindComponent<ScreenFade>();
    return fade;
}

void FolioScene::StayInChapter(void (FolioScene::*cancel)()) {
    leavingScene = false;
    (this->*cancel)();
    // The question took the reader's input and the menu's handlers for a load that is not coming.
    if (FolioController* input = controller.get()) input->SetEnabled(true);
    if (ChapterQuestion* asker = ChapterQuestion::Current()) asker->ResumeReading();
}

void FolioScene::LoadPreviousScene() {
    LeaveTo(previousSceneName, previousSceneIsURL, "Backward", &FolioScene::CancelSceneChangePrevious);
}

void FolioScene::LoadNextScene() {
    LeaveTo(nextSceneName, nextSceneIsURL, "Forward", &FolioScene::CancelSceneChangeNext);
}

void FolioScene::LeaveTo(const std::string& name, bool isURL, const char* direction, void (FolioScene::*cancel)()) {
    if (leavingScene) return;  // a load asked for twice loads once
    platform::Prefs::SetString(kDirectionKey, direction);
    platform::Prefs::Save();
    if (isURL) {
        // The page opens beside the comic, which stays readable: no cover, and the reader is put back one
        // step as after a "no", so the question can come again.
        platform::Application::OpenURL(name);
        StayInChapter(cancel);
        return;
    }
    leavingScene = true;
    // The next scene is built while this one fades out, so the frame that switches has little left to do.
    platform::SceneManager::PrepareScene(name);
    ScreenFade* fade = SceneFade();
    if (fade) fade->FadeOut();
    StartRoutine(LoadAfterFade(name, fade ? static_cast<float>(fade->fadeSeconds()) : 0.0f, cancel));
}

platform::Routine FolioScene::LoadAfterFade(std::string name, float seconds, void (FolioScene::*cancel)()) {
    co_await platform::WaitRealtime(seconds);
    if (platform::SceneManager::LoadSceneAsync(name)) co_return;
    // The scene went missing after all: uncover the chapter and let the reader go on.
    if (ScreenFade* fade = SceneFade()) fade->Uncover();
    StayInChapter(cancel);
}

void FolioScene::CancelSceneChangePrevious() {
    // Directly: no announcement and no page update.
    FolioCore::targetStep = std::min(FolioCore::targetStep + 1, std::max(stepCount - 1, 0));
    nextSceneCalled = false;
}

void FolioScene::CancelSceneChangeNext() {
    FolioCore::targetStep = std::max(FolioCore::targetStep - 1, 0);
    nextSceneCalled = false;
}

}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterFolioScene() {
    ::platform::ComponentRegistry::Add(FolioScene::Type());
}
