#pragma once
// The wiring both panel kinds share: their camera and, under the built-in render path, the effects the
// panel pass reads their matte and border from.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class Camera;
class Component;
}  // namespace platform

namespace Inkwell::Folio {

class HomePositioned;
class PanelEffects;

// At start: take the camera on the panel's object, move the home position apart from other panels'
// and, under the built-in render path, adopt the object's PanelEffects (adding one with an empty border).
void StartPanel(platform::Component& self, HomePositioned& home, platform::Ref<platform::Camera>& camera,
                platform::Ref<PanelEffects>& effects);

// Every frame: this frame's matte, border colour and border width (all four sides), when there are effects.
void ShareWithEffects(const platform::Ref<PanelEffects>& effects, const platform::Color& matte,
                      const platform::Color& border, float borderSize);

}  // namespace Inkwell::Folio
