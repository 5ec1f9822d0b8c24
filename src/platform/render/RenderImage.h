#pragma once
// A picture being drawn: a device image and the region of it in use (pixels, origin bottom-left). The
// screen is one; cameras with post passes draw into temporary ones.
#include <memory>

#include "platform/core/Math.h"

namespace platform {

struct GpuTarget;

class RenderImage {
public:
    RenderImage() = default;
    RenderImage(std::shared_ptr<GpuTarget> target, Rect region) : target_(std::move(target)), region_(region) {}

    GpuTarget* target() const { return target_.get(); }
    const std::shared_ptr<GpuTarget>& shared() const { return target_; }
    const Rect& region() const { return region_; }
    int width() const { return static_cast<int>(region_.width); }
    int height() const { return static_cast<int>(region_.height); }
    bool valid() const { return target_ != nullptr && region_.width > 0 && region_.height > 0; }

    // A temporary image of this size from a pool; give it back with ReleaseTemporary.
    static RenderImage GetTemporary(int width, int height);
    static void ReleaseTemporary(const RenderImage& image);
    static void ClearPool();

private:
    std::shared_ptr<GpuTarget> target_;
    Rect region_;
};

}  // namespace platform
