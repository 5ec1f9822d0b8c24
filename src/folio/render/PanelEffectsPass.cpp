// The drawing half of the panel pass.
#include "folio/core/FolioCore.h"
#include "folio/render/FolioRenderer.h"
#include "folio/render/PanelEffects.h"
#include "platform/core/Object.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderImage.h"
#include "platform/system/Display.h"

namespace Inkwell::Folio {

using platform::Color;

// Copies source to destination, through the material unless both colours are opaque black. Each
// material value is set again on every such call, except those whose camera or renderer is absent;
// these keep what the material last held.
void PanelEffects::OnRenderImage(platform::RenderImage& source, platform::RenderImage& destination) {
    if (platform::SameColor(matteColor, Color::Black()) && platform::SameColor(borderColor, Color::Black())) {
        platform::Graphics::Blit(source, destination);
        return;
    }
    // Covers a call made while Awake has not supplied the material, which the next line
    // dereferences.
    if (!_material) _material = platform::Material::FromShaderName("Hidden/PanelShader");
    platform::Material& m = *_material;
    const float screenH = static_cast<float>(platform::Display::screenHeight());
    m.SetColor("_TintColor", matteColor);
    if (platform::Camera* bg = _backgroundCamera.get()) m.SetColor("_BackgroundColor", bg->backgroundColor);
    m.SetColor("_BorderColor", borderColor);
    m.SetFloat("_BorderTop", border.top);
    m.SetFloat("_BorderRight", border.right);
    m.SetFloat("_BorderBottom", border.bottom);
    m.SetFloat("_BorderLeft", border.left);
    // Prefers the reference stored by Awake and falls back to a camera on the same object.
    platform::Camera* cam = _camera.get() ? _camera.get() : GetComponent<platform::Camera>();
    if (cam) {
        const platform::Rect r = cam->pixelRect();
        m.SetFloat("_OffsetLeft", r.xMin());
        // Edges are passed both as measured and subtracted from the screen height. With a height
        // of 720 and a rectangle from y 100 to 300, the bottom edge is 100 and 620 inverted, the
        // top edge 300 and 420 inverted.
        m.SetFloat("_OffsetBottomInverted", screenH - r.yMin());
        m.SetFloat("_OffsetTopInverted", screenH - r.yMax());
        m.SetFloat("_OffsetBottom", r.yMin());
        m.SetFloat("_OffsetTop", r.yMax());
    }
    if (FolioRenderer* renderer = FolioCore::folioRenderer.get()) {
        // The comic area gets the same pairs of edges as the camera's window, taken from the
        // renderer's screenRect.
        const platform::Rect& s = renderer->screenRect;
        m.SetFloat("_ScreenLeft", s.xMin());
        m.SetFloat("_ScreenRight", s.xMax());
        m.SetFloat("_ScreenBottomInverted", screenH - s.yMin());
        m.SetFloat("_ScreenTopInverted", screenH - s.yMax());
        m.SetFloat("_ScreenBottom", s.yMin());
        m.SetFloat("_ScreenTop", s.yMax());
    }
    platform::Graphics::Blit(source, destination, &m);
}

}  // namespace Inkwell::Folio
