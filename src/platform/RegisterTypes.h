#pragma once
// Every component type, handler, content check and process-wide record of the engine layer, registered
// explicitly: the program, the tests and the benchmarks call this once before anything reads the registries
// (a static library keeps only what is referenced, so nothing may register itself).

namespace platform {

// Registers the engine layer's types; calling it again does nothing.
void RegisterTypes();

// One per file that registers something; called only from RegisterTypes().
void RegisterButton();
void RegisterCanvas();
void RegisterCanvasScaler();
void RegisterEventSystem();
void RegisterImage();
void RegisterLayoutGroup();
void RegisterMeshGraphic();
void RegisterPointerEvents();
void RegisterRawImage();
void RegisterRectMask();
void RegisterScrollRect();
void RegisterShadow();
void RegisterSlider();
void RegisterText();
void RegisterFontContentCheck();
void RegisterFontSizeCheck();
void RegisterToggle();
void RegisterAudio();
void RegisterSpeech();
void RegisterAudioSource();
void RegisterComicContentCheck();
void RegisterSvgArtCheck();
void RegisterCamera();
void RegisterMeshRenderer();
void RegisterShaderContentChecks();
void RegisterSpriteRenderer();
void RegisterInputWatch();
void RegisterPlayerInput();
void RegisterPlayerInputContentCheck();
void RegisterAnimator();
void RegisterAnimatorContentCheck();

}  // namespace platform
