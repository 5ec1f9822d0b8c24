/*
 * Adds a drop shadow to a finished mesh by doubling its vertices and indices in place, and asks
 * for a rebuild of the graphic when the effect is switched on or off. Remember stores the settings
 * a build used and Changed compares the current ones with them, which also catches fields written
 * without a setter.
 */
#include "platform/ui/widgets/Shadow.h"

#include "platform/core/Object.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/widgets/Graphic.h"
#include "platform/RegisterTypes.h"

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

void Shadow::ModifyMesh(VertexCollector& vh) {
    Mesh& m = vh.mesh();
    const size_t n = m.vertices.size();
    if (n == 0) return;
    // A mesh without indices gets them in vertex order, so that the doubling below has something
    // to copy.
    if (m.indices.empty())
        for (uint32_t i = 0; i < n; ++i) m.indices.push_back(i);
    // The shadow goes first so the graphic draws over it: the graphic's vertices move up by n, and the
    // shadow's take their place (one pass, no second buffer).
    m.vertices.resize(n * 2);
    // Taken after the resize, which may move the vertices to new storage.
    Vertex* v = m.vertices.data();
    for (size_t i = 0; i < n; ++i) {
        v[n + i] = v[i];
        v[i].position.x += effectDistance.x;
        v[i].position.y += effectDistance.y;
        // Read before effectColor replaces it: a vertex alpha of 0.5 with an effect alpha of 0.5
        // gives 0.25.
        const float a = v[i].color.a;
        v[i].color = effectColor;
        if (useGraphicAlpha) v[i].color.a *= a;
    }
    const size_t k = m.indices.size();
    m.indices.resize(k * 2);
    // The first k indices now reach the shadow, and the copies reach the graphic: with n = 4, the
    // triangle 0, 1, 2 is repeated as 4, 5, 6.
    for (size_t i = 0; i < k; ++i) m.indices[k + i] = m.indices[i] + static_cast<uint32_t>(n);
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

void platform::RegisterShadow() {
    ::platform::ComponentRegistry::Add(Shadow::Type());
}
