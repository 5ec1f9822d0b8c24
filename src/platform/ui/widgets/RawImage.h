#pragma once
// A texture drawn through a UV rectangle (a part of a texture, a scrolling strip, a render image).
#include <memory>

#include "platform/reflect/ValueTypes.h"
#include "platform/ui/widgets/Graphic.h"

namespace platform {

class RawImage : public Graphic {
    PLATFORM_COMPONENT(RawImage)
public:
    // Content.
    Asset texture;
    Rect uvRect{0, 0, 1, 1};  // in texture fractions, origin bottom-left

    const std::shared_ptr<Texture>& textureInUse() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> t);
    Texture* mainTexture() const override;

    void Awake() override;
    // Decodes the picture and puts it on the device ahead of the first draw (the cache keeps it).
    void WarmUp() override;

protected:
    void OnPopulateMesh(VertexCollector& vh) override;
    bool ContentChanged() override;
    void RememberContent() override;

private:
    std::shared_ptr<Texture> texture_;
    std::string loadedPath_;
    Rect builtUv_;
    Texture* builtTexture_ = nullptr;
};

}  // namespace platform
