#include "folio/render/FolioRenderer.h"

#include "folio/core/FolioCore.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/reflect/Registry.h"
#include "platform/system/Display.h"

namespace Inkwell::Folio {

using platform::Object;
using platform::Rect;

const platform::ComponentType& FolioRenderer::Type() {
    static const auto type = platform::ComponentType::Of<FolioRenderer>("FolioRenderer", {
        {"referenceScreenSize", &FolioRenderer::referenceScreenSize},
        {"matchWidthHeight", &FolioRenderer::matchWidthHeight},
        {"screenRect", &FolioRenderer::screenRect},
        {"scaledScreenRect", &FolioRenderer::scaledScreenRect},
        {"targetCanvas", &FolioRenderer::targetCanvas},
        {"_maskSizeDelta", &FolioRenderer::_maskSizeDelta},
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
}

void FolioRenderer::LateUpdate() { CalculateScreenRect(); }

}  // namespace Inkwell::Folio
