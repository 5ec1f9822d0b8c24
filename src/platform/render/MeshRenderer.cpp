/*
 * Draws a mesh once for each shader pass that has a program, and gives the point the object is
 * sorted by. Draw changes a copy of the camera's context, so this object's matrix and depth
 * settings do not carry over to the next renderer.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Object.h"
#include "platform/reflect/Registry.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Shader.h"
#include "platform/RegisterTypes.h"

namespace platform {

const ComponentType& MeshRenderer::Type() {
    static const auto type = ComponentType::Of<MeshRenderer>("MeshRenderer", {
        {"shader", &MeshRenderer::shader},
        {"sortingOrder", &MeshRenderer::sortingOrder},
        {"layer", &MeshRenderer::layer},
    });
    return type;
}

Vector3 MeshRenderer::sortPoint() const {
    if (mesh.vertices.empty()) return transform().position();
    Vector3 lo = mesh.vertices[0].position, hi = lo;
    for (const Vertex& v : mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // The middle of the bounding box, not the mean of the vertices, so a dense cluster does not
    // pull it: x from 0 to 10 gives 5, which the transform then places in the world.
    return transform().TransformPoint((lo + hi) * 0.5f);
}

void MeshRenderer::Draw(RenderDevice& device, const CameraView& view) {
    Material* m = activeMaterial();
    if (!m || !m->shader() || !view.base || mesh.vertices.empty()) return;
    DrawContext ctx = *view.base;
    ctx.objectToWorld = transform().localToWorldMatrix();
    ctx.mainTexture = Texture::White().get();
    ctx.depthTest = true;
    ctx.depthWrite = true;
    for (int pass = 0; pass < m->passCount(); ++pass)
        if (GpuProgram* prog = m->shader()->program(pass))
            device.Draw(*prog, *m, ctx, mesh.vertices.data(), mesh.vertices.size(),
                        mesh.indices.empty() ? nullptr : mesh.indices.data(), mesh.indices.size());
}

}  // namespace platform

void platform::RegisterMeshRenderer() {
    ::platform::ComponentRegistry::Add(MeshRenderer::Type());
}
