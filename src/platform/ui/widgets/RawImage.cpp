/*
 * Draws one quad whose texture coordinates come from uvRect, so moving or shrinking that rectangle
 * scrolls or crops the picture without touching the object's size. ContentChanged compares uvRect
 * and the texture with what RememberContent stored at the last build, so code may write uvRect
 * directly.
 */
#include "platform/ui/widgets/RawImage.h"

#include "platform/core/Object.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/widgets/GraphicFields.h"
#include "platform/render/Texture.h"
#include "platform/RegisterTypes.h"

namespace platform {

const ComponentType& RawImage::Type() {
    static const auto type = ComponentType::Of<RawImage>("RawImage", GraphicFields<RawImage>({
        {"texture", &RawImage::texture},
        {"uvRect", &RawImage::uvRect},
    }));
    return type;
}

void RawImage::WarmUp() {
    if (!texture.empty()) Texture::Load(texture.resolved)->gpu();
}

void RawImage::Awake() {
    // ContentChanged calls this again when the path differs; recording it first, even when empty,
    // stops a repeat on each check.
    loadedPath_ = texture.path;
    if (!texture.empty()) texture_ = Texture::Load(texture.resolved);
}

void RawImage::SetTexture(std::shared_ptr<Texture> t) {
    texture_ = std::move(t);
    SetVerticesDirty();
}

Texture* RawImage::mainTexture() const { return texture_.get(); }

bool RawImage::ContentChanged() {
    if (texture.path != loadedPath_) Awake();
    return Graphic::ContentChanged() || !(uvRect == builtUv_) || texture_.get() != builtTexture_;
}

void RawImage::RememberContent() {
    Graphic::RememberContent();
    builtUv_ = uvRect;
    builtTexture_ = texture_.get();
}

void RawImage::OnPopulateMesh(VertexCollector& vh) {
    const RectTransform* rt = rectTransform();
    if (!rt || rt->rect.width <= 0 || rt->rect.height <= 0) return;
    const Rect& r = rt->rect;
    const Rect& uv = uvRect;
    // A uvRect of {0.25, 0, 0.5, 1} runs u from 0.25 to 0.75: the middle half of the picture,
    // stretched over the whole rectangle.
    const Vertex quad[4] = {
        {{r.x, r.y, 0}, {uv.x, uv.y}, color},
        {{r.x, r.yMax(), 0}, {uv.x, uv.yMax()}, color},
        {{r.xMax(), r.yMax(), 0}, {uv.xMax(), uv.yMax()}, color},
        {{r.xMax(), r.y, 0}, {uv.xMax(), uv.y}, color},
    };
    vh.AddQuad(quad);
}

}  // namespace platform

void platform::RegisterRawImage() {
    ::platform::ComponentRegistry::Add(RawImage::Type());
}
