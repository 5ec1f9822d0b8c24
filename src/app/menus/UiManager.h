#pragma once
// The main menu: continue (hidden when there is nothing to continue), new game (through the overwrite popup
// when a game is in progress), credits, the store page of the studio's other game, options and exit. Starting,
// continuing and the credits all leave the same way: fade out, wait on real time, load the next scene.
#include <string>

#include "app/menus/MenuOwner.h"

class UiManager : public MenuOwner {
    PLATFORM_COMPONENT(UiManager)
public:
    // Content.
    float waitBeforeLoad = 1.0f;
    platform::Ref<platform::Object> fade;
    platform::Ref<platform::Object> OverridePanel;
    platform::Ref<platform::Object> OptionsPanel;
    platform::Ref<platform::Object> BookmarksPanel;
    // State.
    bool isStartPress = false;
    bool isCreditsPress = false;
    bool loadingDone = false;
    bool shouldBeEnabled = false;
    bool leaving = false;  // a leave has started; further presses only click

    ActionSlot continueAction, startAction, creditsAction, playVesperhallAction, optionsAction, exitAction,
        bookmarksAction;

    // The main menu of the loaded main menu scene; none once it is switched off.
    static platform::Ref<UiManager>& instance();

    // Button wrappers, called by the buttons' click handlers.
    void Continue() { continueAction(); }
    void StartGame() { startAction(); }
    void Credits() { creditsAction(); }
    void PlayVH() { playVesperhallAction(); }
    void Options() { optionsAction(); }
    void Exit() { exitAction(); }
    void Bookmarks() { bookmarksAction(); }

    void ContinueGame();
    void StartScene();
    void OverrideAndStartNew();
    void StartCredits();
    void PlayVesperhall();
    void ExitApp();
    void OpenOptionsPanel();
    void OpenBookmarksPanel();
    // Leaves the menu the way Continue does, for `step` of `scene` (a bookmark opened).
    void OpenChapterAt(const std::string& scene, int step);
    void ResetMenu();
    bool IsContinueButtonEnabled() const;
    // While the continue button (index 0) is not shown, navigation never selects it.
    bool continueHidden() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

protected:
    void ClearButtonSlots() override;
    bool firstButtonHidden() const override;

private:
    void InstallButtonActions();
    void InstallInputHandlers() override;
    // Fade out and start the leave routine; false (nothing done) when a leave is already under way.
    bool BeginLeave();
    platform::Routine StartupCheck();
    platform::Routine WaitBeforeLoad();
    platform::Routine LoadSceneDelayed(std::string sceneName);
    bool duplicate_ = false;
    std::string chapterAt_;  // the chapter a bookmark opens; empty: the saved one
};
