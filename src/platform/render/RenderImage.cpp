/*
 * Keeps a pool of temporary render targets, the counter that tells cached objects the device has
 * changed, and the base device's queue of finished pixel reads. A target is taken with
 * GetTemporary, marked free by ReleaseTemporary, and dropped once it has gone unused for long
 * enough.
 */
#include "platform/render/RenderImage.h"

#include <vector>

#include "platform/base/Time.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderDevice.h"

namespace platform {
namespace {
struct Pooled {
    std::shared_ptr<GpuTarget> target;
    bool inUse = false;
    long lastUsed = 0;
};
struct Pool {
    std::vector<Pooled> items;
    unsigned generation = 0;
};
Pool& ThePool() {
    static Pool pool;
    return pool;
}
}  // namespace

unsigned& GenerationCounter() {
    static unsigned g = 0;
    return g;
}
unsigned DeviceGeneration() { return GenerationCounter(); }
void BumpDeviceGeneration() { ++GenerationCounter(); }

bool RenderDevice::QueueRead(GpuTarget& src, const Rect& rect) {
    QueuedRead read;
    if (!ReadPixels(src, rect, read.pixels)) return false;
    read.width = static_cast<int>(rect.width);
    read.height = static_cast<int>(rect.height);
    queued_.push_back(std::move(read));
    return true;
}

bool RenderDevice::TakeRead(const ReadUse& use) {
    if (queued_.empty()) return false;
    // Taken off the queue before `use` runs, so the callback may itself queue or take reads.
    QueuedRead read = std::move(queued_.front());
    queued_.pop_front();
    if (use) use(read.pixels.data(), read.width, read.height);
    return true;
}

RenderImage RenderImage::GetTemporary(int width, int height) {
    RenderDevice* device = Graphics::device();
    if (!device || width <= 0 || height <= 0) return {};
    Pool& pool = ThePool();
    // Targets of an earlier device cannot be reused. Images still held keep theirs alive through
    // the shared pointer, and releasing them later finds no match and does nothing.
    if (pool.generation != DeviceGeneration()) {
        pool.items.clear();
        pool.generation = DeviceGeneration();
    }
    // Only an exact size matches. Nothing is cleared here, so a reused target may still hold an
    // old picture.
    for (Pooled& p : pool.items)
        if (!p.inUse && p.target->width == width && p.target->height == height) {
            p.inUse = true;
            return RenderImage(p.target, Rect(0, 0, width, height));
        }
    DropStale();
    pool.items.push_back({device->CreateTarget(width, height, true), true});
    return RenderImage(pool.items.back().target, Rect(0, 0, width, height));
}

void RenderImage::ReleaseTemporary(const RenderImage& image) {
    for (Pooled& p : ThePool().items)
        if (p.target.get() == image.target()) {
            p.inUse = false;
            p.lastUsed = Time::frameCount;
        }
}

void RenderImage::ClearPool() { ThePool().items.clear(); }

void RenderImage::DropStale() {
    const long now = Time::frameCount;
    // An image released in frame 10 survives frame 11 and goes in frame 12. Those in use stay,
    // whatever their age.
    std::erase_if(ThePool().items, [now](const Pooled& p) { return !p.inUse && now - p.lastUsed > 1; });
}

long RenderImage::pooledPixels() {
    long pixels = 0;
    for (const Pooled& p : ThePool().items) pixels += static_cast<long>(p.target->width) * p.target->height;
    return pixels;
}

}  // namespace platform
