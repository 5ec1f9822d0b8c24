#pragma once
// Mesh effects change a graphic's mesh after it is built. A shadow draws the graphic's mesh once more
// beneath it, moved by `effectDistance` pixels and in `effectColor`.
#include "platform/core/Component.h"
#include "platform/ui/widgets/VertexCollector.h"

namespace platform {

class MeshEffect : public Component {
public:
    virtual void ModifyMesh(VertexCollector& vh) = 0;
    // True when a field changed since the graphic was last built (the canvas's change check).
    virtual bool Changed() const = 0;
    virtual void Remember() = 0;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void MarkGraphicDirty();
};

class Shadow : public MeshEffect {
    PLATFORM_COMPONENT(Shadow)
public:
    // Content.
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};  // pixels, y up
    bool useGraphicAlpha = true;    // the shadow's alpha is multiplied by each vertex's alpha

    void SetEffectDistance(Vector2 d) {
        effectDistance = d;
        MarkGraphicDirty();
    }
    void SetEffectColor(const Color& c) {
        effectColor = c;
        MarkGraphicDirty();
    }

    void ModifyMesh(VertexCollector& vh) override;
    bool Changed() const override;
    void Remember() override;

private:
    Color builtColor_;
    Vector2 builtDistance_{0, 0};
    bool builtUseAlpha_ = true;
};

}  // namespace platform
