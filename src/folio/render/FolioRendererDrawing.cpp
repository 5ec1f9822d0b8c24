// The renderer hub's immediate-mode drawing: mattes and the selection outline.
#include "folio/panels/FrameState.h"
#include "folio/render/FolioRenderer.h"
#include "platform/render/ImmediateDraw.h"
#include "platform/render/Texture.h"
#include "platform/system/Display.h"

namespace Inkwell::Folio {

using platform::Color;
using platform::ImmediateDraw;
using platform::Rect;

// Builds the one-texel texture on first use and keeps it in matteTexture. Later calls return the
// same object.
platform::Texture& FolioRenderer::MatteTexture() {
    if (!matteTexture) {
        matteTexture = std::make_shared<platform::Texture>(1, 1);
        // White leaves the choice of colour to SetColor, so one texture serves every solid fill.
        matteTexture->SetPixel(0, 0, Color(1, 1, 1, 1));
        matteTexture->Apply();
    }
    return *matteTexture;
}

// Draws nothing unless both states are present. The blend is tested after mixing, so a matte
// fading from a colour to clear is still drawn at the steps in between.
void FolioRenderer::RenderFrame(const FrameState* stateA, const FrameState* stateB, Rect drawRect, float progress) {
    if (!stateA || !stateB) return;
    const Color c = platform::BlendColor(stateA->matteColor, stateB->matteColor, progress);
    if (platform::SameColor(c, Color::Clear())) return;
    RenderFrame(drawRect, c);
}

void FolioRenderer::RenderFrame(Rect drawRect, Color color) {
    // Written as a negation so that a NaN alpha is refused along with zero and negative ones.
    if (!(color.a > 0)) return;
    ImmediateDraw::SetColor(color);
    // Flips the rectangle vertically: on a screen 720 high, y 100 with height 200 becomes 720 -
    // 100 - 200 = 420.
    drawRect.y = static_cast<float>(platform::Display::screenHeight()) - drawRect.y - drawRect.height;
    ImmediateDraw::DrawTexture(drawRect, &MatteTexture());
}

// Four one-unit strips lie inside the rectangle, which is used unflipped. For {10, 20, 100, 50}
// the right strip is at x 109 and the last row at y 69.
void FolioRenderer::RenderSelection(Rect r) {
    ImmediateDraw::SetColor({0.5f, 0.5f, 0.5f, 1});
    platform::Texture* t = &MatteTexture();
    ImmediateDraw::DrawTexture({r.x, r.y, r.width, 1}, t);
    ImmediateDraw::DrawTexture({r.x + r.width - 1, r.y, 1, r.height}, t);
    ImmediateDraw::DrawTexture({r.x, r.y + r.height - 1, r.width, 1}, t);
    ImmediateDraw::DrawTexture({r.x, r.y, 1, r.height}, t);
    // Back to white, so that later draws are not tinted grey.
    ImmediateDraw::SetColor({1, 1, 1, 1});
}

}  // namespace Inkwell::Folio
