#pragma once
// The pause menu over the comic and the menu owner of comic scenes: continue, back to the main menu, options
// and exit, opened and closed by the TriggerMenu action and by the on-screen menu button. While it is open the
// time scale is 0, so the comic stands still; the menu itself runs on real time. It is also the way a comic
// scene asks the reader anything (the question panel) and leaves (the fade, the delayed load).
#include <functional>
#include <string>
#include <utility>

#include "app/menus/MenuOwner.h"
#include "app/menus/ShellTexts.h"
#include "folio/core/ChapterQuestion.h"

namespace Inkwell::Folio {
class FolioController;
}
class QuestionPanel;

class InGameMenu : public MenuOwner, public Inkwell::Folio::ChapterQuestion {
    PLATFORM_COMPONENT(InGameMenu)
public:
    // Content.
    platform::Ref<platform::Object> ContentPanel;
    platform::Ref<platform::Object> fade;
    platform::Ref<Inkwell::Folio::FolioController> input;
    platform::Ref<platform::Object> _QuestionPanel;
    platform::Ref<platform::Object> OptionsPanel;
    platform::Ref<platform::Object> BacklogPanel;
    platform::Ref<platform::Object> BookmarksPanel;
    platform::Ref<platform::Object> buttonSprite;
    platform::Asset buttonSpriteDefault;
    platform::Asset buttonSpriteOpened;
    // State.
    bool leaving = false;  // a yes has started leaving the scene

    ActionSlot continueAction, menuAction, optionsAction, quitAction, backlogAction, bookmarksAction;

    // The in-comic menu of the loaded comic scene; a menu whose scene is gone reads as none.
    static platform::Ref<InGameMenu>& _inGameMenu();

    static constexpr const char* kToMenuQuestion = ShellTexts::kToMainMenu;
    static constexpr const char* kExitQuestion = ShellTexts::kExitComic;

    // Button wrappers, called by the buttons' click handlers.
    void Continue() { continueAction(); }
    void Menu() { menuAction(); }
    void Options() { optionsAction(); }
    void Exit() { quitAction(); }
    void Backlog() { backlogAction(); }
    void Bookmarks() { bookmarksAction(); }

    void ContinueGame();
    void ToMenu();
    void ToMenuYes();
    void ToMenuNo();
    void ExitApp();
    void ExitAppYes();
    void ExitAppNo();
    void OpenOptionsPanel();
    void OpenBacklogPanel();
    void OpenBookmarksPanel();
    // The pause menu shown again as it was, when a panel opened from it goes back.
    void ShowAgain();
    // Whether the backlog or the bookmarks are shown, and hiding them (the menu button takes over).
    bool readerPanelShown() const;
    void OpenMenuViaButton();
    void TriggerMenuInGameMenu(const Context& context);
    void SubmitInGameMenu(const Context& context);
    void SubmitInGameMenuMouse(const Context& context);
    void ResetMenu(bool open);
    // `leadOn`: yes is selected when the question opens (the way on to the next chapter).
    void TriggerSceneChangeWindow(std::function<void()> yes, std::function<void()> no, const std::string& question,
                                  bool lastScene, bool leadOn = false);

    // The chapter change asks through the menu's question panel and leaves under the menu's fade.
    void AskSceneChange(std::function<void()> yes, std::function<void()> no, Inkwell::Folio::ChapterWay way,
                        bool lastScene, bool leadOn) override {
        TriggerSceneChangeWindow(std::move(yes), std::move(no), ShellTexts::ChapterQuestion(way), lastScene, leadOn);
    }
    void ResumeReading() override;
    Inkwell::Folio::ScreenFade* SceneFade() override;

    bool coversScene() const override { return true; }
    bool ownMenuShown() const override { return menuOpen(); }
    bool menuOpen() const;
    bool optionsShown() const;
    bool questionShown() const;
    QuestionPanel* questionPanel() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

protected:
    void ClearButtonSlots() override;

private:
    void InstallButtonActions();
    void InstallInputHandlers() override;
    void Close();
    // Opened from the comic: the beat on screen is kept for a bookmark first.
    void Open();
    void Show();
    void SetIcon(const platform::Asset& sprite);
    platform::Routine SelectionImgFix();
    platform::Routine LoadSceneDelayed(std::string sceneName);
    bool duplicate_ = false;
};
