#pragma once
// The base of everything a canvas draws: a colour, a material slot, a mesh it fills on request, and the
// alpha cross-fade. The canvas asks a graphic for its mesh ("mesh wanted", OnPopulateMesh) only when it is
// dirty: marked so by code, or found changed by the canvas's once-a-frame check of its fields, so a still
// canvas rebuilds nothing.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/ui/widgets/VertexCollector.h"

namespace platform {

class Canvas;
class Camera;
class Material;
class Texture;

class Graphic : public Component {
public:
    // Content.
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;  // pointer events may hit it (even when faded out: give fades false)
    std::string material;       // a shader name; "" draws with the canvas default ("UI/Default")

    Graphic() = default;
    Graphic(const Graphic& other);
    ~Graphic() override;

    RectTransform* rectTransform() const;
    // The canvas this graphic draws on (the nearest Canvas above it, itself included); null off-canvas.
    Canvas* canvas() const;

    void SetColor(const Color& c) {
        color = c;
        SetVerticesDirty();
    }
    // The mesh is built again before the next draw; the frame is redrawn.
    void SetVerticesDirty();
    void SetMaterialDirty();
    void SetLayoutDirty();
    void SetAllDirty();
    bool verticesDirty() const { return verticesDirty_; }

    // The material slot. Code may set a material of its own (its colour parameters are the code's); the
    // content field names a shader.
    void SetMaterial(std::shared_ptr<Material> m);
    std::shared_ptr<Material> materialForRendering() const;
    // The texture drawn as _MainTex; null draws white.
    virtual Texture* mainTexture() const { return nullptr; }

    // Alpha cross-fade: the drawn alpha moves from its current fade value to `alpha` over `duration`
    // seconds of scaled time, or of real time with ignoreTimeScale (menus fade while the time scale is 0).
    // The fade multiplies `color`; it does not change it.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    // The same for the whole fade colour (rgb, and alpha when useAlpha).
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha);
    // Sets the fade alpha at once and ends a running fade.
    void SetFadeAlpha(float alpha);
    float fadeAlpha() const { return fade_.a; }
    const Color& fadeColor() const { return fade_; }
    bool crossFading() const { return tween_.active; }
    // The colour the vertices are drawn with: color x fade.
    Color drawColor() const;

    // Pointer tests: whether a screen point hits this graphic (its rectangle, inside every clip above it).
    virtual bool Raycast(Vector2 screenPoint, const Camera* camera) const;

    // The mesh of the last rebuild, in the object's own canvas pixels (origin at its pivot), after the
    // mesh effects (shadows) of its object.
    const Mesh& mesh() const { return collector_.mesh(); }
    // Builds the mesh now if it is dirty; the canvas calls it once a frame. True when it was rebuilt.
    bool Rebuild();
    // Times this graphic's mesh has been built.
    long rebuildCount() const { return rebuilds_; }

    // Advances a running cross-fade (once a frame; the canvas also calls it for graphics whose Update
    // a subclass replaced).
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // The mesh-wanted callback: fill `vh` with the graphic's vertices in `color` (the fade is applied when
    // the canvas draws). The default is one quad over the rectangle.
    virtual void OnPopulateMesh(VertexCollector& vh);
    // Called by the canvas's change check: true when a field the mesh depends on changed since the last
    // rebuild. Subclasses compare their own fields and call the base.
    virtual bool ContentChanged();
    // Records the fields ContentChanged compares; called after each rebuild.
    virtual void RememberContent();

private:
    friend class CanvasBatcher;
    struct Tween {
        bool active = false;
        bool ignoreTimeScale = false;
        bool useRgb = false, useAlpha = true;
        Color from, to;
        float duration = 0, elapsed = 0;
        long lastFrame = -1;  // advanced once a frame, by Update or by the canvas, whichever comes first
    } tween_;
    Color fade_{1, 1, 1, 1};
    mutable std::shared_ptr<Material> material_;  // code-set, or made from the `material` name
    mutable std::string materialName_;            // the name material_ was made from
    bool codeMaterial_ = false;
    bool verticesDirty_ = true;
    // What the last rebuild saw.
    Color builtColor_;
    Rect builtRect_;
    long rebuilds_ = 0;
    VertexCollector collector_;
};

}  // namespace platform
