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
    // Frees pooled images used neither this frame nor the last: after a resize, a panel window that
    // changed size, or in a scene that asks for none, one sized for a larger screen would otherwise stay.
    // The renderer calls it once a frame.
    static void DropStale();
    // Pixels held by the pool, in use or not (tests).
    static long pooledPixels();

private:
    std::shared_ptr<GpuTarget> target_;
    Rect region_;
};

}  // namespace platform
