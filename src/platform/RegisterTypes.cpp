#include "platform/RegisterTypes.h"

namespace platform {

void RegisterTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterButton();
    RegisterCanvas();
    RegisterCanvasScaler();
    RegisterEventSystem();
    RegisterImage();
    RegisterLayoutGroup();
    RegisterMeshGraphic();
    RegisterPointerEvents();
    RegisterRawImage();
    RegisterRectMask();
    RegisterScrollRect();
    RegisterShadow();
    RegisterSlider();
    RegisterText();
    RegisterToggle();
    RegisterAudio();
    RegisterAudioSource();
    RegisterComicContentCheck();
    RegisterCamera();
    RegisterMeshRenderer();
    RegisterShaderContentChecks();
    RegisterSpriteRenderer();
    RegisterInputWatch();
    RegisterPlayerInput();
    RegisterPlayerInputContentCheck();
    RegisterAnimator();
    RegisterAnimatorContentCheck();
}

}  // namespace platform
