#pragma once
// A sprite layer: a textured quad in world space, 100 texture pixels per world unit, pivot at the centre,
// tinted by `color`.
#include <memory>
#include <optional>
#include <string>

#include "platform/reflect/ValueTypes.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace platform {

class Texture;

class SpriteRenderer : public Renderer {
    PLATFORM_COMPONENT(SpriteRenderer)
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer& other) = default;

    ImageAsset sprite;               // image file (PNG, JPEG or SVG)
    Color color{1, 1, 1, 1};         // tint, multiplied into the texture
    std::string shader;              // shared material's shader; empty: "Sprites/Default"
    float pixelsPerUnit = 100;
    bool flipX = false, flipY = false;

    // The texture (loaded from `sprite` on first use; the placeholder when it cannot be read).
    std::shared_ptr<Texture> texture();
    // Decodes the picture and puts it on the device ahead of the first draw.
    void WarmUp() override;
    void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
    // Size of the quad in local units.
    Vector2 size();

    void PrepareDraw(const CameraView& view) override;
    void Draw(RenderDevice& device, const CameraView& view) override;
    float boundsRadius() override;

protected:
    std::string defaultShaderName() const override { return shader.empty() ? "Sprites/Default" : shader; }

private:
    std::shared_ptr<Texture> texture_;
    std::string loadedPath_;
    // The size the picture's file declares, read once for the path in declaredPath_ (none: unknown).
    std::string declaredPath_;
    std::optional<TextureSize> declared_;
};

}  // namespace platform
