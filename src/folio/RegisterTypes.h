#pragma once
// Every component type, handler, content check and process-wide record of the comic engine, registered
// explicitly: the program, the tests and the benchmarks call this once before anything reads the registries
// (a static library keeps only what is referenced, so nothing may register itself).

namespace Inkwell::Folio {

// Registers the comic engine's types; calling it again does nothing.
void RegisterTypes();

// One per file that registers something; called only from RegisterTypes().
void RegisterAnimationSequencer();
void RegisterAccessibleReading();
void RegisterReaderText();
void RegisterBacklog();
void RegisterSoundCaptionOverlay();
void RegisterReadingAidsCheck();
void RegisterAudioTrack();
void RegisterAudioTrackContentCheck();
void RegisterFolioSequencer();
void RegisterSoundTrack();
void RegisterVolumeSettings();
void RegisterPanel();
void RegisterPanelContentCheck();
void RegisterSimplePanel();
void RegisterBlitContentCheck();
void RegisterDropShadowRemover();
void RegisterFolioRenderer();
void RegisterPanelBorderController();
void RegisterPanelEffects();
void RegisterPanelShaders();
void RegisterFolioController();
void RegisterFolioThumbnailMenu();
void RegisterArtwork();
void RegisterArtworkContentCheck();
void RegisterAbstractLocalizer();
void RegisterCaption();
void RegisterCaptionContentCheck();
void RegisterCaptionShader();
void RegisterLocalizedText();
void RegisterTextFitCheck();
void RegisterLocalizer();
void RegisterLocalizerContentCheck();
void RegisterTranslationCheck();
void RegisterUIText();
void RegisterComicSceneContract();
void RegisterFolioCore();
void RegisterReaderMotion();
void RegisterFolioEventManager();
void RegisterFolioScene();
void RegisterFolioSceneContentCheck();
void RegisterStepPauseCheck();
void RegisterAutoRead();
void RegisterStepCountCheck();
void RegisterFocusPanelsCheck();
void RegisterTemplateNameCheck();
void RegisterPageHandler();

}  // namespace Inkwell::Folio
