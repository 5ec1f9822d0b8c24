/*
 * Fills the engine layer's registries through one explicit call per registering function, and
 * hands ProcessState a function that puts the layer's process-wide state back to its starting
 * values. That reset does not touch the registered flag, so registering again after it still does
 * nothing.
 */
#include "platform/RegisterTypes.h"

#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/base/ContentFiles.h"
#include "platform/content/Templates.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameDemand.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Random.h"
#include "platform/core/Routines.h"
#include "platform/base/Time.h"
#include "platform/input/Input.h"
#include "platform/speech/Speech.h"
#include "platform/system/Device.h"
#include "platform/system/Display.h"
#include "platform/system/Prefs.h"
#include "platform/window/WindowShortcuts.h"

namespace platform {
namespace {
// State that outlives a single run needs a line here when it is added to this layer, or a reset
// would leave its old value in place.
void ResetEngineState() {
    Routines::Clear();
    Time::Reset();
    FrameDemand::Clear();
    Engine::ClearQuit();
    Random::Seed(Random::kInitialSeed);
    Display::Reset();
    Device::SetType(DeviceType::Desktop);
    Device::SetSystemLanguage("");
    Prefs::Reset();
    Input::Reset();
    WindowShortcuts::Reset();
    Speech::Reset();  // its voices first, while the audio service has them
    Audio::Reset();
    Templates::Clear();
    Animator::holdStill = false;
    ContentFiles::Reset();
}
}  // namespace

void RegisterTypes() {
    static bool registered = false;
    if (registered) return;
    // Set before the calls below, so neither a second call nor one made from within them adds the
    // reset function or a type twice.
    registered = true;
    ProcessState::Add(&ResetEngineState);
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
    RegisterFontContentCheck();
    RegisterFontSizeCheck();
    RegisterToggle();
    RegisterAudio();
    RegisterAudioSource();
    RegisterSpeech();
    RegisterComicContentCheck();
    RegisterSvgArtCheck();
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
