/*
 * Runs the registration functions of the comic's components, content checks and other parts, and
 * hands the platform one function that puts the comic's process-wide state back to its start.
 * RegisterTypes is the way in and does its work on the first call only. The reset leaves the
 * registered flag alone, so clearing the state does not make a later call register everything
 * again.
 */
#include "folio/RegisterTypes.h"

#include "folio/audio/SoundTrack.h"
#include "folio/captions/Caption.h"
#include "folio/captions/Localizer.h"
#include "folio/core/AccessibleReading.h"
#include "folio/core/Backlog.h"
#include "folio/core/ChapterQuestion.h"
#include "folio/core/FolioCore.h"
#include "folio/core/FolioEventManager.h"
#include "folio/core/PageHandler.h"
#include "folio/core/ReaderText.h"
#include "folio/core/ReaderMotion.h"
#include "folio/core/ReadingJump.h"
#include "folio/core/SavedReading.h"
#include "folio/core/SceneReload.h"
#include "folio/render/FolioRenderer.h"
#include "folio/input/AutoRead.h"
#include "folio/input/AutoReadSettings.h"
#include "platform/core/ProcessState.h"

namespace Inkwell::Folio {
namespace {
// Static state outlives a scene, so a value missed here would carry over into whatever runs after
// the reset. New static state in these classes belongs in its class's ResetState, or on a line of
// its own here.
void ResetComicState() {
    FolioCore::ResetState();
    FolioEventManager::ClearSubscribers();
    PageHandler::_handler.reset();
    SoundTrack::instance.reset();
    SavedReading::Current() = {};
    AutoReadSettings::Current() = {};
    ChapterQuestion::Clear();
    SceneReload::Clear();
    Caption::ResetState();
    Localizer::ResetState();
    AccessibleReading::ResetState();
    ReaderText::ResetState();
    FolioRenderer::panelViewAllowed = true;
    ReaderMotion::ResetState();
    Backlog::ResetState();
    ReadingJump::ResetState();
    AutoRead::ResetState();
}
}  // namespace

void RegisterTypes() {
    // Set before the work starts, so a second call, even one made from within a registration,
    // returns at once and adds neither the reset function nor a type twice.
    static bool registered = false;
    if (registered) return;
    registered = true;
    platform::ProcessState::Add(&ResetComicState);
    RegisterAnimationSequencer();
    RegisterAccessibleReading();
    RegisterReaderText();
    RegisterBacklog();
    RegisterSoundCaptionOverlay();
    RegisterReadingAidsCheck();
    RegisterAudioTrack();
    RegisterAudioTrackContentCheck();
    RegisterFolioSequencer();
    RegisterSoundTrack();
    RegisterVolumeSettings();
    RegisterPanel();
    RegisterPanelContentCheck();
    RegisterSimplePanel();
    RegisterBlitContentCheck();
    RegisterDropShadowRemover();
    RegisterFolioRenderer();
    RegisterPanelBorderController();
    RegisterPanelEffects();
    RegisterPanelShaders();
    RegisterFolioController();
    RegisterFolioThumbnailMenu();
    RegisterArtwork();
    RegisterArtworkContentCheck();
    RegisterAbstractLocalizer();
    RegisterCaption();
    RegisterCaptionContentCheck();
    RegisterCaptionShader();
    RegisterLocalizedText();
    RegisterTextFitCheck();
    RegisterLocalizer();
    RegisterLocalizerContentCheck();
    RegisterTranslationCheck();
    RegisterUIText();
    RegisterComicSceneContract();
    RegisterFolioCore();
    RegisterReaderMotion();
    RegisterFolioEventManager();
    RegisterFolioScene();
    RegisterFolioSceneContentCheck();
    RegisterStepPauseCheck();
    RegisterAutoRead();
    RegisterStepCountCheck();
    RegisterFocusPanelsCheck();
    RegisterTemplateNameCheck();
    RegisterPageHandler();
}

}  // namespace Inkwell::Folio
