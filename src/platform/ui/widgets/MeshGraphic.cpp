/*
 * Lets code draw its own shape: OnPopulateMesh hands the collector to the meshWanted callback, or
 * falls back to the base quad when none is set. The callback receives the graphic itself, so it
 * can call AddQuad, which puts the graphic's colour on the four corners.
 */
#include "platform/ui/widgets/MeshGraphic.h"

#include "platform/core/Object.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/widgets/GraphicFields.h"
#include "platform/render/Texture.h"
#include "platform/RegisterTypes.h"

namespace platform {

const ComponentType& MeshGraphic::Type() {
    static const auto type = ComponentType::Of<MeshGraphic>("MeshGraphic", GraphicFields<MeshGraphic>({
        {"texture", &MeshGraphic::texture},
    }));
    return type;
}

void MeshGraphic::Awake() {
    // An empty path leaves a texture set earlier by SetTexture in place.
    if (!texture.empty()) texture_ = Texture::Load(texture.resolved);
}

void MeshGraphic::SetTexture(std::shared_ptr<Texture> t) {
    texture_ = std::move(t);
    SetVerticesDirty();
}

Texture* MeshGraphic::mainTexture() const { return texture_.get(); }

void MeshGraphic::AddQuad(VertexCollector& vh, const Vector3 p[4], const Vector2 uv[4]) const {
    const Vertex quad[4] = {{p[0], uv[0], color}, {p[1], uv[1], color}, {p[2], uv[2], color}, {p[3], uv[3], color}};
    vh.AddQuad(quad);
}

void MeshGraphic::AddQuad(VertexCollector& vh, const Vector2 p[4], const Vector2 uv[4]) const {
    // Flat corners get depth 0 and go through the Vector3 overload, so the colour is applied in
    // one place.
    const Vector3 p3[4] = {{p[0], 0}, {p[1], 0}, {p[2], 0}, {p[3], 0}};
    AddQuad(vh, p3, uv);
}

void MeshGraphic::OnPopulateMesh(VertexCollector& vh) {
    if (meshWanted)
        meshWanted(*this, vh);
    else
        Graphic::OnPopulateMesh(vh);
}

}  // namespace platform

void platform::RegisterMeshGraphic() {
    ::platform::ComponentRegistry::Add(MeshGraphic::Type());
}
