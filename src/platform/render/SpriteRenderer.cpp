#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"
#include "platform/reflect/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/RegisterTypes.h"

namespace platform {

const ComponentType& SpriteRenderer::Type() {
    static const auto type = ComponentType::Of<SpriteRenderer>("SpriteRenderer", {
        {"sprite", &SpriteRenderer::sprite},
        {"color", &SpriteRenderer::color},
        {"shader", &SpriteRenderer::shader},
        {"sortingOrder", &SpriteRenderer::sortingOrder},
        {"layer", &SpriteRenderer::layer},
        {"pixelsPerUnit", &SpriteRenderer::pixelsPerUnit},
        {"flipX", &SpriteRenderer::flipX},
        {"flipY", &SpriteRenderer::flipY},
    });
    return type;
}

// Compares the wanted path with the one last loaded, so changing the sprite reloads it. An empty
// path keeps a texture already held. A failed load also records its path, so it is not retried on
// each call.
std::shared_ptr<Texture> SpriteRenderer::texture() {
    const std::string& want = sprite.resolved.empty() ? sprite.path : sprite.resolved.string();
    if (!texture_ || (loadedPath_ != want && !want.empty())) {
        loadedPath_ = want;
        texture_ = want.empty() ? Texture::Placeholder() : Texture::Load(want);
    }
    return texture_;
}

void SpriteRenderer::WarmUp() { texture()->gpu(); }

Vector2 SpriteRenderer::size() {
    const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    // Every camera asks each sprite's size to cull it: until the picture is drawn, the size its file
    // declares will do, so that pictures no camera shows yet are not decoded only to be measured.
    const std::string& want = sprite.resolved.empty() ? sprite.path : sprite.resolved.string();
    if (!want.empty() && (!texture_ || loadedPath_ != want)) {
        if (declaredPath_ != want) {
            declaredPath_ = want;
            declared_ = Texture::DeclaredSize(want);
        }
        if (declared_) return {static_cast<float>(declared_->width) / ppu, static_cast<float>(declared_->height) / ppu};
    }
    auto t = texture();
    return {t->sourceWidth() / ppu, t->sourceHeight() / ppu};
}

float SpriteRenderer::boundsRadius() {
    const Vector2 s = size();
    const Matrix4 m = transform().localToWorldMatrix();
    // The lengths of the first three matrix columns are the axis scales. Taking the largest keeps
    // the radius big enough under uneven scale: a 3 x 4 quad has half diagonal 2.5, and a largest
    // scale of 2 gives 5.
    const float scale = std::max({glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
    return 0.5f * glm::length(s) * scale;
}

void SpriteRenderer::PrepareDraw(const CameraView& view) {
    auto tex = texture();
    if (tex->isPlaceholder() || (!tex->isVector() && tex->mipmapsWanted())) return;
    // Pixels the quad covers on screen, from its world size and its distance ahead of the camera.
    const Matrix4 model = transform().localToWorldMatrix();
    const float dist = (view.worldToCamera * Vector4(transform().position(), 1)).z;
    if (dist <= 0) return;
    const Vector2 s = size();
    const float sx = glm::length(Vector3(model[0])), sy = glm::length(Vector3(model[1]));
    const float k = view.pixelsPerUnitAtDistanceOne / dist;
    const int w = static_cast<int>(std::ceil(s.x * sx * k)), h = static_cast<int>(std::ceil(s.y * sy * k));
    if (tex->isVector())
        tex->RequestResolution(w, h);
    else if (2 * w < tex->width() || 2 * h < tex->height())
        tex->WantMipmaps();
}

void SpriteRenderer::Draw(RenderDevice& device, const CameraView& view) {
    Material* m = activeMaterial();
    if (!m || !m->shader() || !view.base) return;
    auto tex = texture();
    const Vector2 s = size();
    const Matrix4 model = transform().localToWorldMatrix();

    const float hx = s.x * 0.5f, hy = s.y * 0.5f;
    const float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
    const float v0 = flipY ? 1.0f : 0.0f, v1 = 1.0f - v0;
    Vertex quad[4] = {
        {{-hx, -hy, 0}, {u0, v0}, color},
        {{hx, -hy, 0}, {u1, v0}, color},
        {{hx, hy, 0}, {u1, v1}, color},
        {{-hx, hy, 0}, {u0, v1}, color},
    };
    static const uint32_t quadIndices[6] = {0, 1, 2, 0, 2, 3};
    const Vertex* vertices = quad;
    size_t vertexCount = 4;
    const uint32_t* indices = quadIndices;
    size_t indexCount = 6;
    // The built-in shader multiplies by the texture's alpha and blends by it, so a texel of alpha 0 leaves
    // the screen as it was: only the bands of the picture that cover anything are drawn, and the pixels
    // around them are never shaded.
    bool opaque = false;
    if (m->shader()->name() == "Sprites/Default" && tex->gpu()) {
        // An opaque picture at full alpha replaces what is below it: blending would give the same pixels.
        opaque = tex->opaque() && color.a >= 1 && m->OpaqueColor("_Color") && m->OpaqueColor("_TintColor");
        const auto& bands = tex->coverageBands();
        if (bands.empty()) return;
        const CoverageBand whole{0, 0, tex->width(), tex->height()};
        if (bands.size() > 1 || bands[0] != whole) {
            const CoverageMesh& mesh = tex->coverageMesh();
            static thread_local std::vector<Vertex> banded;
            banded.clear();
            for (const Vector2& uv : mesh.uv) {
                const float u = flipX ? 1.0f - uv.x : uv.x, v = flipY ? 1.0f - uv.y : uv.y;
                banded.push_back({{-hx + u * 2.0f * hx, -hy + v * 2.0f * hy, 0}, uv, color});
            }
            vertices = banded.data();
            vertexCount = banded.size();
            indices = mesh.indices.data();
            indexCount = mesh.indices.size();
        }
    }

    DrawContext ctx = *view.base;
    ctx.objectToWorld = model;
    ctx.mainTexture = tex.get();
    ctx.depthTest = true;
    ctx.depthWrite = false;
    ctx.blend = !opaque;
    for (int pass = 0; pass < m->passCount(); ++pass)
        if (GpuProgram* prog = m->shader()->program(pass))
            device.Draw(*prog, *m, ctx, vertices, vertexCount, indices, indexCount);
}

}  // namespace platform

void platform::RegisterSpriteRenderer() {
    ::platform::ComponentRegistry::Add(SpriteRenderer::Type());
}
