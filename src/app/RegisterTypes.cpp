/*
 * Connects the app layer to the platform at startup. RegisterAppTypes hands ResetShellState to
 * ProcessState as a callback, then runs the registration function of each menu, save, input and
 * display feature in turn. The reset is only handed over here, not called, and it leaves the
 * registrations in place.
 */
#include "app/RegisterTypes.h"

#include "app/author/AuthorTools.h"
#include "app/display/DynamicResolutionController.h"
#include "app/input/Gravemoor.h"
#include "app/input/PlayerInputErrorWorkaround.h"
#include "app/input/ReaderBindings.h"
#include "app/menus/BacklogPanel.h"
#include "app/menus/BookmarksPanel.h"
#include "app/menus/InGameMenu.h"
#include "app/menus/UiManager.h"
#include "app/save/BacklogFile.h"
#include "app/save/Bookmarks.h"
#include "app/save/ReadingPreferences.h"
#include "app/save/SaveSystem.h"
#include "app/voice/SelfVoicing.h"
#include "platform/core/ProcessState.h"

namespace {
// Returns the app's process-wide state to its starting point. Some classes clear themselves
// through their own reset function, while others expose a static holder that is emptied here. New
// static state in the app layer needs its own line.
void ResetShellState() {
    SaveSystem::ResetState();
    DynamicResolutionController::resController.reset();
    InGameMenu::_inGameMenu().reset();
    UiManager::instance().reset();
    PlayerInputErrorWorkaround::inputHandlerObject().reset();
    AuthorTools::Reset();
    ReadingPreferences::ResetState();
    ReaderBindings::ResetState();
    Gravemoor::ResetLiveAssets();
    BacklogFile::ResetState();
    Bookmarks::ResetState();
    BacklogPanel::instance().reset();
    BookmarksPanel::instance().reset();
    SelfVoicing::ResetState();
}
}  // namespace

void RegisterAppTypes() {
    // Makes repeat calls harmless: the second returns at once, so the reset callback is not added
    // twice. The flag is set before the work starts, so a nested call would return too.
    static bool registered = false;
    if (registered) return;
    registered = true;
    platform::ProcessState::Add(&ResetShellState);
    RegisterCreditsMenu();
    RegisterInGameMenu();
    RegisterInGameOptions();
    RegisterReadingOptions();
    RegisterBacklogPanel();
    RegisterBookmarksPanel();
    RegisterOptions();
    RegisterControlsPanel();
    RegisterVoiceOptions();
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
    RegisterReaderTextStyle();
    RegisterDynamicResolutionController();
    RegisterWindowModeResizer();
    RegisterPlayerInputErrorWorkaround();
    RegisterGravemoor();
    RegisterAutoLoad();
    RegisterAutoSave();
    RegisterResetSave();
    RegisterSaveSystem();
    RegisterReadingPreferences();
    RegisterBookmarks();
    RegisterAuthorTools();
}
