#include "app/RegisterTypes.h"

#include "app/author/AuthorTools.h"
#include "app/display/DynamicResolutionController.h"
#include "app/input/PlayerInputErrorWorkaround.h"
#include "app/menus/InGameMenu.h"
#include "app/menus/UiManager.h"
#include "app/save/ReadingPreferences.h"
#include "app/save/SaveSystem.h"
#include "app/voice/SelfVoicing.h"
#include "platform/core/ProcessState.h"

namespace {
void ResetShellState() {
    SaveSystem::ResetState();
    DynamicResolutionController::resController.reset();
    InGameMenu::_inGameMenu().reset();
    UiManager::instance().reset();
    PlayerInputErrorWorkaround::inputHandlerObject().reset();
    AuthorTools::Reset();
    ReadingPreferences::ResetState();
    SelfVoicing::ResetState();
}
}  // namespace

void RegisterAppTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    platform::ProcessState::Add(&ResetShellState);
    RegisterCreditsMenu();
    RegisterInGameMenu();
    RegisterInGameOptions();
    RegisterOptions();
    RegisterReadingOptions();
    RegisterSelfVoicing();
    RegisterMenuLabelCheck();
    RegisterPopupOverrideSave();
    RegisterQuestionPanel();
    RegisterShellTexts();
    RegisterUiManager();
    RegisterBackToMM();
    RegisterFadeIn();
    RegisterGoToAshgrovePage();
    RegisterIntroSceneScript();
    RegisterTheEndSceneTextFade();
    RegisterStoryRoadCheck();
    RegisterChangeFont();
    RegisterDynamicResolutionController();
    RegisterWindowModeResizer();
    RegisterPlayerInputErrorWorkaround();
    RegisterGravemoor();
    RegisterAutoLoad();
    RegisterAutoSave();
    RegisterResetSave();
    RegisterSaveSystem();
    RegisterReadingPreferences();
    RegisterAuthorTools();
}
