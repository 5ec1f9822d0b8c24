#pragma once
// A texture over the object's rectangle: stretched, kept in aspect, or sliced into nine parts so that a
// frame's corners keep their size while its edges and centre stretch.
#include <memory>

#include "platform/reflect/ValueTypes.h"
#include "platform/ui/layout/LayoutGroup.h"
#include "platform/ui/widgets/Graphic.h"

namespace platform {

enum class ImageType { Simple, Sliced };
PLATFORM_ENUM(ImageType, {"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced})

class Image : public Graphic, public LayoutSource {
    PLATFORM_COMPONENT(Image)
public:
    // Content.
    Asset texture;              // a PNG/JPEG/SVG under the comic folder; none draws the colour alone
    ImageType imageType = ImageType::Simple;  // "type" is taken by the component's registered type
    Vector4 border{0, 0, 0, 0};  // sliced: left, bottom, right, top, in texture pixels
    bool fillCenter = true;      // sliced: draw the middle part
    bool preserveAspect = false;  // simple: fit the texture inside the rectangle, centred
    float pixelsPerUnitMultiplier = 1;  // sliced: border pixels drawn per texture pixel

    // The texture in use (changing an image's picture from code).
    const std::shared_ptr<Texture>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Texture> t);
    Texture* mainTexture() const override;

    // The texture's own size (0 x 0 without one): the preferred size layout groups read.
    Vector2 nativeSize() const;
    void SetNativeSize();
    LayoutSizes LayoutSizesAlong(int axis) const override;

    void Awake() override;
    // Decodes the picture and puts it on the device ahead of the first draw (the cache keeps it).
    void WarmUp() override;

protected:
    void OnPopulateMesh(VertexCollector& vh) override;
    bool ContentChanged() override;
    void RememberContent() override;

private:
    void LoadTexture();
    std::shared_ptr<Texture> sprite_;
    std::string loadedPath_;
    ImageType builtType_ = ImageType::Simple;
    Vector4 builtBorder_{0};
    bool builtFill_ = true, builtAspect_ = false;
    float builtPpu_ = 1;
    Texture* builtTexture_ = nullptr;
};

}  // namespace platform
