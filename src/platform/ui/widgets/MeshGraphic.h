#pragma once
// A graphic that fills its own mesh from quads: subclass it and override OnPopulateMesh, or set
// `meshWanted` from code. Mark it dirty (SetVerticesDirty) whenever what the mesh depends on changes; the
// canvas then asks for the mesh again before it draws.
#include <functional>
#include <memory>

#include "platform/reflect/ValueTypes.h"
#include "platform/ui/widgets/Graphic.h"

namespace platform {

class MeshGraphic : public Graphic {
    PLATFORM_COMPONENT(MeshGraphic)
public:
    // Content.
    Asset texture;  // optional; none draws white

    // Code's own mesh builder, called when no subclass overrides OnPopulateMesh.
    std::function<void(MeshGraphic&, VertexCollector&)> meshWanted;

    // The quad helper: four positions (in the object's own pixels) and four texture coordinates become
    // four vertices in the graphic's colour, added as two triangles.
    void AddQuad(VertexCollector& vh, const Vector2 positions[4], const Vector2 uvs[4]) const;
    void AddQuad(VertexCollector& vh, const Vector3 positions[4], const Vector2 uvs[4]) const;

    void SetTexture(std::shared_ptr<Texture> t);
    Texture* mainTexture() const override;
    void Awake() override;

protected:
    void OnPopulateMesh(VertexCollector& vh) override;

private:
    std::shared_ptr<Texture> texture_;
};

}  // namespace platform
