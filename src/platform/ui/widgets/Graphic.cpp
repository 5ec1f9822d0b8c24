/*
 * Base behaviour of things drawn on a canvas: it builds a mesh on demand, picks a material and
 * animates a fade colour. The canvas's walk calls Update and then Rebuild, which makes a new mesh
 * only when the dirty flag is set or the content differs from what was last built. The fade stays
 * out of the mesh and is multiplied in during batching, so a fading graphic needs no rebuild.
 * Changes made through the methods here also ask FrameDemand for a redraw.
 */
#include "platform/ui/widgets/Graphic.h"

#include "platform/core/FrameDemand.h"
#include "platform/core/Object.h"
#include "platform/base/Time.h"
#include "platform/render/Material.h"
#include "platform/ui/layout/RectLayout.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/Shadow.h"

namespace platform {

namespace {
Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

// A material set from code is shared with the copy; one found by name is left out and looked up
// again. A running fade is not carried over, only its current colour.
Graphic::Graphic(const Graphic& other)
    : Component(other),
      color(other.color),
      raycastTarget(other.raycastTarget),
      material(other.material),
      fade_(other.fade_),
      material_(other.codeMaterial_ ? other.material_ : nullptr),
      codeMaterial_(other.codeMaterial_) {}

Graphic::~Graphic() = default;

RectTransform* Graphic::rectTransform() const { return object().rect ? &*object().rect : nullptr; }

Canvas* Graphic::canvas() const { return object().GetComponentInParent<Canvas>(); }

void Graphic::SetVerticesDirty() {
    verticesDirty_ = true;
    FrameDemand::Redraw();
}
void Graphic::SetMaterialDirty() { SetVerticesDirty(); }
// Needs no flag: a root canvas lays out on each refresh, and ContentChanged notices a rectangle
// that differs.
void Graphic::SetLayoutDirty() { FrameDemand::Redraw(); }
void Graphic::SetAllDirty() { SetVerticesDirty(); }

// Passing null returns to the material named by the content field.
void Graphic::SetMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    codeMaterial_ = material_ != nullptr;
    materialName_.clear();
    SetMaterialDirty();
}

std::shared_ptr<Material> Graphic::materialForRendering() const {
    if (codeMaterial_) return material_;
    const std::string& name = material.empty() ? std::string("UI/Default") : material;
    if (!material_ || materialName_ != name) {
        material_ = Material::Shared(name);
        // The requested name is remembered even when the default stands in, so a missing material
        // is not looked up on each call.
        materialName_ = name;
        // A missing or broken shader still draws: with the default.
        if (!material_ || !material_->shader()) material_ = Material::Shared("UI/Default");
    }
    return material_;
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha) {
    tween_ = Tween{};
    tween_.useRgb = true;
    tween_.useAlpha = useAlpha;
    // Starting from the current fade lets a new fade take over a running one without a jump.
    tween_.from = fade_;
    tween_.to = {target.r, target.g, target.b, useAlpha ? target.a : fade_.a};
    tween_.ignoreTimeScale = ignoreTimeScale;
    tween_.duration = duration;
    // Covers zero, negative and NaN durations, and keeps Update from dividing by zero.
    if (!(duration > 0)) {
        fade_ = tween_.to;
        FrameDemand::Redraw();
        return;
    }
    tween_.active = true;
    FrameDemand::KeepRunning();
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor({fade_.r, fade_.g, fade_.b, Clamp01(alpha)}, duration, ignoreTimeScale, true);
}

void Graphic::SetFadeAlpha(float alpha) {
    // Otherwise a running fade would overwrite this alpha on its next update.
    tween_.active = false;
    fade_.a = Clamp01(alpha);
    FrameDemand::Redraw();
}

Color Graphic::drawColor() const { return Multiply(color, fade_); }

void Graphic::Update() {
    // Update can be called more than once in a frame, as the canvas refreshes repeatedly; the
    // frame check lets time advance once. With duration 0.5, two frames of 0.1 give t = 0.4.
    if (!tween_.active || tween_.lastFrame == Time::frameCount) return;
    tween_.lastFrame = Time::frameCount;
    tween_.elapsed += tween_.ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime;
    const float t = Clamp01(tween_.elapsed / tween_.duration);
    fade_ = BlendColor(tween_.from, tween_.to, t);
    FrameDemand::Redraw();
    if (t >= 1)
        tween_.active = false;
    else
        FrameDemand::KeepRunning();
}

void Graphic::OnEnable() { SetVerticesDirty(); }
void Graphic::OnDisable() { FrameDemand::Redraw(); }

bool Graphic::Raycast(Vector2 screenPoint, const Camera* camera) const {
    return RectangleContainsScreenPoint(object(), screenPoint, camera);
}

bool Graphic::Rebuild() {
    if (!verticesDirty_ && !ContentChanged()) return false;
    collector_.Clear();
    OnPopulateMesh(collector_);
    // Effects run in component order, each on the result of the one before. Remember follows
    // ModifyMesh so that Changed has the built state to compare with.
    for (auto& c : object().components())
        if (auto* effect = dynamic_cast<MeshEffect*>(c.get()); effect && effect->enabled()) {
            effect->ModifyMesh(collector_);
            effect->Remember();
        }
    RememberContent();
    verticesDirty_ = false;
    ++rebuilds_;
    return true;
}

void Graphic::OnPopulateMesh(VertexCollector& vh) {
    const RectTransform* rt = rectTransform();
    // An empty rectangle adds no vertices, and Batch skips a mesh without any.
    if (!rt || rt->rect.width <= 0 || rt->rect.height <= 0) return;
    const Rect& r = rt->rect;
    const Vertex quad[4] = {
        {{r.x, r.y, 0}, {0, 0}, color},
        {{r.x, r.yMax(), 0}, {0, 1}, color},
        {{r.xMax(), r.yMax(), 0}, {1, 1}, color},
        {{r.xMax(), r.y, 0}, {1, 0}, color},
    };
    vh.AddQuad(quad);
}

bool Graphic::ContentChanged() {
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect : Rect();
    // Comparing with the built values catches a colour written straight to the field, without a
    // call to SetVerticesDirty.
    if (!(color == builtColor_) || !(r == builtRect_)) return true;
    for (auto& c : object().components())
        if (auto* effect = dynamic_cast<MeshEffect*>(c.get()); effect && effect->enabled() && effect->Changed())
            return true;
    return false;
}

void Graphic::RememberContent() {
    const RectTransform* rt = rectTransform();
    builtColor_ = color;
    builtRect_ = rt ? rt->rect : Rect();
}

}  // namespace platform
