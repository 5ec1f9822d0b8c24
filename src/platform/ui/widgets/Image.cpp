/*
 * Fills a rectangle with a picture, as one quad or as up to nine for a sliced frame, and tells
 * layout groups the picture's own size. sprite_ holds the texture in use, from the content path or
 * from SetSprite. The canvas's check runs ContentChanged, which loads a new path and compares the
 * fields with the built copies; a difference leads to OnPopulateMesh and then RememberContent. A
 * new field that shapes the mesh must therefore join both the comparison and the copies.
 */
#include "platform/ui/widgets/Image.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/widgets/GraphicFields.h"
#include "platform/render/Texture.h"
#include "platform/RegisterTypes.h"

namespace platform {

const ComponentType& Image::Type() {
    static const auto type = ComponentType::Of<Image>("Image", GraphicFields<Image>({
        {"texture", &Image::texture},
        {"imageType", &Image::imageType},
        {"border", &Image::border},
        {"fillCenter", &Image::fillCenter},
        {"preserveAspect", &Image::preserveAspect},
        {"pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier},
    }));
    return type;
}

void Image::WarmUp() {
    if (!texture.empty()) Texture::Load(texture.resolved)->gpu();
}

void Image::Awake() { LoadTexture(); }

void Image::LoadTexture() {
    // The path is recorded before the empty test, so an emptied path also counts as seen and
    // ContentChanged does not come back here on each check.
    loadedPath_ = texture.path;
    if (texture.empty()) return;  // keeps a texture code set
    sprite_ = Texture::Load(texture.resolved);
}

void Image::SetSprite(std::shared_ptr<Texture> t) {
    sprite_ = std::move(t);
    SetVerticesDirty();
}

Texture* Image::mainTexture() const { return sprite_.get(); }

Vector2 Image::nativeSize() const {
    if (!sprite_) return {0, 0};
    return {static_cast<float>(sprite_->sourceWidth()), static_cast<float>(sprite_->sourceHeight())};
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite_) return;
    const Vector2 n = nativeSize();
    // With both anchors at one point the parent's size adds nothing, so sizeDelta alone gives the
    // size.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = n;
    SetVerticesDirty();
}

LayoutSizes Image::LayoutSizesAlong(int axis) const {
    const Vector2 n = nativeSize();
    return {0, axis == 0 ? n.x : n.y, 0};
}

bool Image::ContentChanged() {
    // Loading comes first: a new path can put another pointer in sprite_, and the last comparison
    // then reports the change in the same check.
    if (texture.path != loadedPath_) LoadTexture();
    return Graphic::ContentChanged() || imageType != builtType_ || border != builtBorder_ || fillCenter != builtFill_ ||
           preserveAspect != builtAspect_ || pixelsPerUnitMultiplier != builtPpu_ || sprite_.get() != builtTexture_;
}

void Image::RememberContent() {
    Graphic::RememberContent();
    builtType_ = imageType;
    builtBorder_ = border;
    builtFill_ = fillCenter;
    builtAspect_ = preserveAspect;
    builtPpu_ = pixelsPerUnitMultiplier;
    // Kept only to compare addresses; it does not keep the texture alive.
    builtTexture_ = sprite_.get();
}

void Image::OnPopulateMesh(VertexCollector& vh) {
    const RectTransform* rt = rectTransform();
    if (!rt || rt->rect.width <= 0 || rt->rect.height <= 0) return;
    Rect r = rt->rect;
    const Vector2 native = nativeSize();

    if (imageType == ImageType::Sliced && sprite_ && native.x > 0 && native.y > 0) {
        // Border widths on screen: texture pixels divided by the multiplier, shrunk together when they
        // would overlap in a rectangle too small for them.
        const float ppu = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
        Vector4 b = glm::max(border, Vector4(0)) / ppu;
        // Left 30 and right 30 in a rectangle 40 wide give 40 / 60, so each border shrinks to 20
        // and the centre column has no width.
        const float sx = b.x + b.z > r.width ? r.width / (b.x + b.z) : 1;
        const float sy = b.y + b.w > r.height ? r.height / (b.y + b.w) : 1;
        b.x *= sx, b.z *= sx, b.y *= sy, b.w *= sy;
        const Vector4 t = glm::max(border, Vector4(0));
        const float xs[4] = {r.x, r.x + b.x, r.xMax() - b.z, r.xMax()};
        const float ys[4] = {r.y, r.y + b.y, r.yMax() - b.w, r.yMax()};
        // Slice edges sample half a texel inside their part, so bilinear filtering does not blend the
        // border into the stretched centre.
        const float hu = t.x > 0 || t.z > 0 ? 0.5f / native.x : 0, hv = t.y > 0 || t.w > 0 ? 0.5f / native.y : 0;
        const float us[4] = {0, std::min(t.x / native.x, 1.0f), std::max(1 - t.z / native.x, 0.0f), 1};
        const float vs[4] = {0, std::min(t.y / native.y, 1.0f), std::max(1 - t.w / native.y, 0.0f), 1};
        // A texture 100 pixels wide with a left border of 20 puts the cut at 0.2 and hu at 0.005:
        // the left part ends at 0.195 and the centre starts at 0.205. The outer ends stay at 0 and
        // 1.
        const float uIn[4] = {us[0], us[1] - hu, us[2] - hu, us[3]}, uOut[4] = {us[0], us[1] + hu, us[2] + hu, us[3]};
        const float vIn[4] = {vs[0], vs[1] - hv, vs[2] - hv, vs[3]}, vOut[4] = {vs[0], vs[1] + hv, vs[2] + hv, vs[3]};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && !fillCenter) continue;
                // Parts without width or height, such as the column of a zero border, add no quad.
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                // Part i spans uOut[i] (its start) to uIn[i + 1] (its end).
                const float u0 = uOut[i], u1 = uIn[i + 1], v0 = vOut[j], v1 = vIn[j + 1];
                const Vertex quad[4] = {
                    {{xs[i], ys[j], 0}, {u0, v0}, color},
                    {{xs[i], ys[j + 1], 0}, {u0, v1}, color},
                    {{xs[i + 1], ys[j + 1], 0}, {u1, v1}, color},
                    {{xs[i + 1], ys[j], 0}, {u1, v0}, color},
                };
                vh.AddQuad(quad);
            }
        return;
    }

    if (preserveAspect && native.x > 0 && native.y > 0) {
        const float aspect = native.x / native.y;
        // A 200 x 100 texture has aspect 2; in a 300 x 100 rectangle the width is cut to 200 and x
        // moves by 50 to centre it.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    const Vertex quad[4] = {
        {{r.x, r.y, 0}, {0, 0}, color},
        {{r.x, r.yMax(), 0}, {0, 1}, color},
        {{r.xMax(), r.yMax(), 0}, {1, 1}, color},
        {{r.xMax(), r.y, 0}, {1, 0}, color},
    };
    vh.AddQuad(quad);
}

}  // namespace platform

void platform::RegisterImage() {
    ::platform::ComponentRegistry::Add(Image::Type());
}
