// The drawing half of the panel pass.
#include <algorithm>
#include <cmath>

#include "folio/core/FolioCore.h"
#include "folio/render/FolioRenderer.h"
#include "folio/render/PanelEffects.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderImage.h"
#include "platform/render/Shader.h"
#include "platform/system/Display.h"

namespace Inkwell::Folio {

using platform::Color;
using platform::Rect;

namespace {
bool PlainCopy(const PanelEffects& e) {
    return platform::SameColor(e.matteColor, Color::Black()) && platform::SameColor(e.borderColor, Color::Black());
}
}  // namespace

platform::Camera* PanelEffects::camera() { return _camera.get() ? _camera.get() : GetComponent<platform::Camera>(); }

void PanelEffects::SetPassParameters(platform::Material& m) {
    const float screenH = static_cast<float>(platform::Display::screenHeight());
    m.SetColor("_TintColor", matteColor);
    if (platform::Camera* bg = _backgroundCamera.get()) m.SetColor("_BackgroundColor", bg->backgroundColor);
    m.SetColor("_BorderColor", borderColor);
    m.SetFloat("_BorderTop", border.top);
    m.SetFloat("_BorderRight", border.right);
    m.SetFloat("_BorderBottom", border.bottom);
    m.SetFloat("_BorderLeft", border.left);
    if (platform::Camera* cam = camera()) {
        const Rect r = cam->pixelRect();
        m.SetFloat("_OffsetLeft", r.xMin());
        m.SetFloat("_OffsetBottomInverted", screenH - r.yMin());
        m.SetFloat("_OffsetTopInverted", screenH - r.yMax());
        m.SetFloat("_OffsetBottom", r.yMin());
        m.SetFloat("_OffsetTop", r.yMax());
    }
    if (FolioRenderer* renderer = FolioCore::folioRenderer.get()) {
        const Rect& s = renderer->shownRect();
        m.SetFloat("_ScreenLeft", s.xMin());
        m.SetFloat("_ScreenRight", s.xMax());
        m.SetFloat("_ScreenBottomInverted", screenH - s.yMin());
        m.SetFloat("_ScreenTopInverted", screenH - s.yMax());
        m.SetFloat("_ScreenBottom", s.yMin());
        m.SetFloat("_ScreenTop", s.yMax());
    }
}

void PanelEffects::OnRenderImage(platform::RenderImage& source, platform::RenderImage& destination) {
    if (PlainCopy(*this)) {
        platform::Graphics::Blit(source, destination);
        return;
    }
    if (!_material) _material = platform::Material::FromShaderName("Hidden/PanelShader");
    SetPassParameters(*_material);
    platform::Graphics::Blit(source, destination, _material.get());
}

// Without a matte the built-in pass changes only the border's pixels (a tint of alpha 0 leaves the
// picture exactly as it is), so the border alone is painted over the picture.
bool PanelEffects::PaintsInPlace() {
    if (PlainCopy(*this)) return true;
    if (matteColor.a != 0 || !camera()) return false;
    if (!_material) _material = platform::Material::FromShaderName("Hidden/PanelShader");
    if (!_material->shader() || !_material->shader()->builtin()) return false;  // a comic's own pass
    if (!_borderMaterial) _borderMaterial = platform::Material::FromShaderName("Hidden/PanelBorderShader");
    return _borderMaterial->shader() && _borderMaterial->shader()->builtin();
}

void PanelEffects::PaintInPlace(platform::RenderImage& picture) {
    if (PlainCopy(*this) || !(borderColor.a > 0) || !_borderMaterial) return;
    platform::Camera* cam = camera();
    if (!cam) return;
    // The pass's own material keeps the frame's values too, painted in place or not.
    if (_material) SetPassParameters(*_material);
    SetPassParameters(*_borderMaterial);
    // Four strips along the window's sides, side by side without overlap (a pixel blended twice would
    // come out darker), each wide enough for its border; the shader picks the border's pixels in them.
    const Rect& v = picture.region();
    const Rect r = cam->pixelRect();
    const float x0 = v.xMin(), x1 = v.xMax(), y0 = v.yMin(), y1 = v.yMax();
    const float left = std::clamp(std::ceil(r.xMin() + border.left), x0, x1);
    const float right = std::clamp(std::floor(x1 - border.right), left, x1);
    const float bottom = std::clamp(std::ceil(r.yMin() + border.bottom), y0, y1);
    const float top = std::clamp(std::floor(r.yMax() - border.top), bottom, y1);
    const Rect strips[4] = {
        {x0, y0, left - x0, y1 - y0},
        {right, y0, x1 - right, y1 - y0},
        {left, y0, right - left, bottom - y0},
        {left, top, right - left, y1 - top},
    };
    platform::Graphics::Paint(picture, strips, *_borderMaterial);
}

}  // namespace Inkwell::Folio
