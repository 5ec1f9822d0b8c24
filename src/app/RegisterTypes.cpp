#include "app/RegisterTypes.h"

void RegisterAppTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterInGameMenu();
    RegisterInGameOptions();
    RegisterOptions();
    RegisterPopupOverrideSave();
    RegisterQuestionPanel();
    RegisterUiManager();
    RegisterBackToMM();
    RegisterFadeIn();
    RegisterGoToAshgrovePage();
    RegisterIntroSceneScript();
    RegisterTheEndSceneTextFade();
    RegisterChangeFont();
    RegisterDynamicResolutionController();
    RegisterWindowModeResizer();
    RegisterPlayerInputErrorWorkaround();
    RegisterGravemoor();
    RegisterAutoLoad();
    RegisterAutoSave();
    RegisterResetSave();
    RegisterSaveSystem();
}
