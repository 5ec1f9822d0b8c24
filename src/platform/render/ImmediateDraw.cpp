/*
 * Draws one tinted, textured rectangle onto the screen image per call, at once rather than through
 * a queue. The tint is file-level state that stays as last set and is read at the moment of
 * drawing, so a colour must be set before the draw it is meant for. Each draw turns the pixel
 * rectangle into two clip-space triangles and sends them through one cached material.
 */
#include "platform/render/ImmediateDraw.h"

#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace platform {
namespace {
Color tint{1, 1, 1, 1};
}

void ImmediateDraw::SetColor(const Color& c) { tint = c; }
Color ImmediateDraw::color() { return tint; }

void ImmediateDraw::DrawTexture(const Rect& r, Texture* texture) {
    RenderDevice* device = Graphics::device();
    if (!device || r.width == 0 || r.height == 0) return;
    static Material material(nullptr);
    // The lookup is repeated on later calls until it finds a shader; from then on the same
    // material serves every draw.
    if (!material.shader()) material = Material(Shader::Find("Hidden/ImmediateTexture"));
    if (!material.shader()) return;
    GpuProgram* program = material.shader()->program(0);
    if (!program) return;
    const RenderImage screen = Graphics::screen();
    if (!screen.valid()) return;
    material.SetColor("_Color", tint);
    // Top-left pixel rectangle to clip space (y flips).
    const float sw = static_cast<float>(screen.width()), sh = static_cast<float>(screen.height());
    // On an 800 by 600 screen, a 400 by 300 rectangle at (0, 0) gives x from -1 to 0 and y from 1
    // down to 0: the top-left quarter.
    const float x0 = r.x / sw * 2 - 1, x1 = (r.x + r.width) / sw * 2 - 1;
    const float y0 = 1 - r.y / sh * 2, y1 = 1 - (r.y + r.height) / sh * 2;
    // uv (0,0) is the texture's bottom-left, drawn at the rectangle's bottom edge.
    const Vertex v[6] = {
        {{x0, y1, 0}, {0, 0}, {1, 1, 1, 1}}, {{x1, y1, 0}, {1, 0}, {1, 1, 1, 1}}, {{x1, y0, 0}, {1, 1}, {1, 1, 1, 1}},
        {{x0, y1, 0}, {0, 0}, {1, 1, 1, 1}}, {{x1, y0, 0}, {1, 1}, {1, 1, 1, 1}}, {{x0, y0, 0}, {0, 1}, {1, 1, 1, 1}},
    };
    DrawContext ctx;
    ctx.mainTexture = texture ? texture : Texture::White().get();
    ctx.screenParams = {sw, sh, 0, 0};
    ctx.blend = true;
    device->SetTarget(*screen.target(), screen.region());
    device->Draw(*program, material, ctx, v, 6, nullptr, 0);
}

}  // namespace platform
