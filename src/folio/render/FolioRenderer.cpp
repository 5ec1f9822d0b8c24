#include "folio/render/FolioRenderer.h"

#include "folio/core/FolioCore.h"
#include "folio/panels/FrameState.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/reflect/Registry.h"
#include "platform/render/ImmediateDraw.h"
#include "platform/render/Texture.h"
#include "platform/system/Display.h"

namespace Inkwell::Folio {

using platform::Object;
using platform::Rect;

const platform::ComponentType& FolioRenderer::Type() {
    static const auto type = platform::ComponentType::Of<FolioRenderer>("FolioRenderer", {
        {"referenceScreenSize", &FolioRenderer::referenceScreenSize},
        {"matchWidthHeight", &FolioRenderer::matchWidthHeight},
        {"screenRect", &FolioRenderer::screenRect, platform::FieldRole::Output},
        {"scaledScreenRect", &FolioRenderer::scaledScreenRect, platform::FieldRole::Output},
        {"targetCanvas", &FolioRenderer::targetCanvas},
        {"_maskSizeDelta", &FolioRenderer::_maskSizeDelta, platform::FieldRole::Internal},
    });
    return type;
}
PLATFORM_REGISTER_COMPONENT(FolioRenderer);

namespace {

// A root canvas: an object with a rect whose parent has none.
Object* FindRootCanvas(const Object& o) {
    if (o.rect && !(o.parent() && o.parent()->rect)) return const_cast<Object*>(&o);
    for (auto& c : o.children())
        if (Object* found = FindRootCanvas(*c)) return found;
    return nullptr;
}

}  // namespace

void FolioRenderer::CalculateScreenRect() {
    const float w = static_cast<float>(platform::Display::screenWidth());
    const float h = static_cast<float>(platform::Display::screenHeight());
    screenRect = {0, 0, w, h};
    const float s = FolioCore::resolutionScale;
    // A scale that is not positive (a zero reference size) would make the scaled rect infinite.
    scaledScreenRect = s > 0 ? Rect{screenRect.x / s, screenRect.y / s, screenRect.width / s, screenRect.height / s}
                             : screenRect;
    _maskSizeDelta = {screenRect.width - w, screenRect.height - h};
    if (Object* m = mask_.get(); m && m->rect) m->rect->sizeDelta = _maskSizeDelta;
}

void FolioRenderer::Start() {
    if (!targetCanvas) {
        if (platform::Scene* scene = object().scene())
            for (auto& root : scene->roots())
                if (Object* canvas = FindRootCanvas(*root)) {
                    targetCanvas.reset(canvas);
                    break;
                }
    }
    Object* canvas = targetCanvas.get();
    Object* m = canvas ? canvas->FindChild("Mask") : nullptr;
    mask_.reset(m && m->parent() == canvas ? m : nullptr);
    _maskSizeDelta = {0, 0};
    matteTexture = std::make_shared<platform::Texture>(1, 1);
    matteTexture->SetPixel(0, 0, platform::Color::White());
    matteTexture->Apply();
}

void FolioRenderer::RenderFrame(const FrameState* stateA, const FrameState* stateB, const Rect& drawRect,
                                float progress) {
    if (!stateA || !stateB) return;
    const platform::Color c = platform::BlendColor(stateA->matteColor, stateB->matteColor, progress);
    if (platform::SameColor(c, platform::Color::Clear())) return;
    RenderFrame(drawRect, c);
}

void FolioRenderer::RenderFrame(const Rect& drawRect, const platform::Color& color) {
    if (!(color.a > 0)) return;
    platform::ImmediateDraw::SetColor(color);
    const float screenHeight = static_cast<float>(platform::Display::screenHeight());
    const Rect topLeft{drawRect.x, screenHeight - drawRect.y - drawRect.height, drawRect.width, drawRect.height};
    platform::ImmediateDraw::DrawTexture(topLeft, matteTexture.get());
}

void FolioRenderer::RenderSelection(const Rect& r) {
    platform::ImmediateDraw::SetColor({0.5f, 0.5f, 0.5f, 1});
    platform::Texture* t = matteTexture.get();
    platform::ImmediateDraw::DrawTexture({r.x, r.y, r.width, 1}, t);
    platform::ImmediateDraw::DrawTexture({r.x + r.width - 1, r.y, 1, r.height}, t);
    platform::ImmediateDraw::DrawTexture({r.x, r.y + r.height - 1, r.width, 1}, t);
    platform::ImmediateDraw::DrawTexture({r.x, r.y, 1, r.height}, t);
    platform::ImmediateDraw::SetColor(platform::Color::White());
}

void FolioRenderer::LateUpdate() { CalculateScreenRect(); }

}  // namespace Inkwell::Folio
