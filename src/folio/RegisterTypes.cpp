#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {

void RegisterTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterAnimationSequencer();
    RegisterAudioTrack();
    RegisterAudioTrackContentCheck();
    RegisterFolioSequencer();
    RegisterSoundTrack();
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
    RegisterLocalizer();
    RegisterUIText();
    RegisterComicSceneContract();
    RegisterFolioCore();
    RegisterFolioEventManager();
    RegisterFolioScene();
    RegisterFolioSceneContentCheck();
    RegisterPageHandler();
}

}  // namespace Inkwell::Folio
