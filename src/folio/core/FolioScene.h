#pragma once
// The per-chapter scene driver: step count, start sequence, arrival direction, and the change of chapter
// when the reader reaches either end.
#include <string>
#include <vector>

#include "folio/core/ChapterQuestion.h"

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "folio/core/StepDescription.h"
#include "folio/core/StepPause.h"

namespace Inkwell::Folio {

class FolioController;
class ScreenFade;
class AbstractLocalizer;

class FolioScene : public platform::Component {
    PLATFORM_COMPONENT(FolioScene)
public:
    // A chapter has at most this many steps: one thumbnail each must still make a strip a reader can use,
    // and `folio thumbnails` must end.
    static constexpr int kMaxStepCount = 1000;
    // Two neighbours the engine knows by name: the way into the end scene asks nothing, and the way back to
    // the main menu asks its own question. The shell opens both by these names too (app/scenes/ShellRoad.h).
    static constexpr const char* kEndScene = "TheEnd";
    static constexpr const char* kMainMenuScene = "MainMenu";

    // Content.
    int stepCount = 30;
    int homePositionXSpacing = 50;
    std::string previousSceneName;
    bool previousSceneIsURL = false;
    std::string nextSceneName;
    bool nextSceneIsURL = false;
    bool advanceOnStart = true;
    float delayBeforeAdvance = 1.0f;
    float delayBeforeEnd = 0.0f;  // seconds the last step stays before the way into the end scene
    bool disableNavigation = false;
    bool useLocalization = false;
    platform::Ref<AbstractLocalizer> localizer;
    // Element i says what step i shows, for readers who cannot see it (FolioCore's steps, from 0).
    std::vector<StepDescription> descriptions;
    // The panel each step is about, for the panel view of small and upright screens: one entry per step, a
    // panel object's path (or name); "" or "auto" (and steps past the list) leave it to the reader.
    std::vector<std::string> focusPanels;
    // Beats held longer (or shorter) than the least time when the comic reads itself.
    std::vector<StepPause> pauses;
    // State.
    int initialTargetStep = 0;
    bool hasLeftInitialTargetStep = false;
    platform::Ref<FolioController> controller;
    bool nextSceneCalled = false;
    bool folioInit = false;
    bool startSequenceDone = false;  // the start sequence has set the fields above
    bool leavingScene = false;  // a scene load has been started: the chapter is on its way out

    // The yes and no actions of the chapter-change questions.
    void LoadPreviousScene();
    void LoadNextScene();
    void CancelSceneChangePrevious();
    void CancelSceneChangeNext();

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    platform::Routine StartSequence();
    platform::Routine PageStartup();
    // The chapter's start is over: the chapter change counts from here and the page starts up.
    void FinishStart();
    platform::Routine HoldLastStep();
    void InitializeFolioFromSave();
    void CheckForSceneChange();
    // False (logged once per name) when `name` cannot be left to: no such scene, or a URL that may not open.
    bool CanLeaveTo(const std::string& name, bool isURL);
    void Ask(void (FolioScene::*yes)(), void (FolioScene::*no)(), ChapterWay way, bool lastScene, bool leadOn);
    void LeaveTo(const std::string& name, bool isURL, const char* direction, void (FolioScene::*cancel)());
    platform::Routine LoadAfterFade(std::string name, float seconds, void (FolioScene::*cancel)());
    ScreenFade* SceneFade() const;
    // After a yes that did not leave: the reader reads on.
    void StayInChapter(void (FolioScene::*cancel)());
    std::string refusedSceneName_;
};

}  // namespace Inkwell::Folio
