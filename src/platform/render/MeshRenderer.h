#pragma once
// Draws a mesh with the object's transform through its material (texture "_MainTex" if set).
#include <memory>

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace platform {

class MeshRenderer : public Renderer {
    PLATFORM_COMPONENT(MeshRenderer)
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other) = default;

    std::string shader;  // shared material's shader; empty: "Sprites/Default"
    Mesh mesh;

    void Draw(RenderDevice& device, const CameraView& view) override;
    Vector3 sortPoint() const override;

protected:
    std::string defaultShaderName() const override { return shader.empty() ? "Sprites/Default" : shader; }
};

}  // namespace platform
