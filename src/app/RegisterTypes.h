#pragma once
// Every component type, handler, content check and process-wide record of the shell, registered
// explicitly: the program, the tests and the benchmarks call this once before anything reads the registries
// (a static library keeps only what is referenced, so nothing may register itself).

// Registers the shell's types; calling it again does nothing.
void RegisterAppTypes();

// One per file that registers something; called only from RegisterAppTypes().
void RegisterCreditsMenu();
void RegisterInGameMenu();
void RegisterInGameOptions();
void RegisterReadingOptions();
void RegisterBacklogPanel();
void RegisterBookmarksPanel();
void RegisterOptions();
void RegisterControlsPanel();
void RegisterVoiceOptions();
void RegisterSelfVoicing();
void RegisterMenuLabelCheck();
void RegisterPopupOverrideSave();
void RegisterQuestionPanel();
void RegisterShellTexts();
void RegisterUiManager();
void RegisterBackToMM();
void RegisterFadeIn();
void RegisterGoToAshgrovePage();
void RegisterIntroSceneScript();
void RegisterTheEndSceneTextFade();
void RegisterStoryRoadCheck();
void RegisterChangeFont();
void RegisterReaderTextStyle();
void RegisterDynamicResolutionController();
void RegisterWindowModeResizer();
void RegisterPlayerInputErrorWorkaround();
void RegisterGravemoor();
void RegisterAutoLoad();
void RegisterAutoSave();
void RegisterResetSave();
void RegisterSaveSystem();
void RegisterReadingPreferences();
void RegisterBookmarks();
void RegisterAuthorTools();
