/*
 * Draws an offset, recoloured copy of a graphic's mesh beneath the original by rewriting the
 * mesh's vertex and index lists. Switching an effect on or off marks the graphic's vertices dirty.
 * Changed compares the current settings with the set that Remember last stored.
 */
#include "platform/ui/Shadow.h"

#include "platform/core/Object.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/Graphic.h"

namespace platform {

void MeshEffect::OnEnable() { MarkGraphicDirty(); }
void MeshEffect::OnDisable() { MarkGraphicDirty(); }

void MeshEffect::MarkGraphicDirty() {
    if (Graphic* g = GetComponent<Graphic>()) g->SetVerticesDirty();
}

const ComponentType& Shadow::Type() {
    static const auto type = ComponentType::Of<Shadow>("Shadow", {
        {"effectColor", &Shadow::effectColor},
        {"effectDistance", &Shadow::effectDistance},
        {"useGraphicAlpha", &Shadow::useGraphicAlpha},
    });
    return type;
}
PLATFORM_REGISTER_COMPONENT(Shadow);

void Shadow::ModifyMesh(VertexCollector& vh) {
    Mesh& m = vh.mesh();
    const size_t n = m.vertices.size();
    if (n == 0) return;
    // A mesh without indices gets the list 0 to n-1, because the step that adds the second copy
    // works by repeating indices.
    if (m.indices.empty())
        for (uint32_t i = 0; i < n; ++i) m.indices.push_back(i);
    // The shadow goes first so the graphic draws over it.
    std::vector<Vertex> vertices;
    vertices.reserve(n * 2);
    for (const Vertex& v : m.vertices) {
        Vertex s = v;
        s.position.x += effectDistance.x;
        s.position.y += effectDistance.y;
        s.color = effectColor;
        if (useGraphicAlpha) s.color.a *= v.color.a;
        vertices.push_back(s);
    }
    vertices.insert(vertices.end(), m.vertices.begin(), m.vertices.end());
    const size_t k = m.indices.size();
    m.indices.reserve(k * 2);
    // The existing indices stay in front and now address the shadow vertices; adding n reaches the
    // originals behind them. With n = 4, a triangle 0 1 2 gains 4 5 6. The count k is fixed
    // beforehand because the list grows inside the loop.
    for (size_t i = 0; i < k; ++i) m.indices.push_back(m.indices[i] + static_cast<uint32_t>(n));
    m.vertices = std::move(vertices);
}

bool Shadow::Changed() const {
    return !(effectColor == builtColor_) || effectDistance != builtDistance_ || useGraphicAlpha != builtUseAlpha_;
}

void Shadow::Remember() {
    builtColor_ = effectColor;
    builtDistance_ = effectDistance;
    builtUseAlpha_ = useGraphicAlpha;
}

}  // namespace platform
