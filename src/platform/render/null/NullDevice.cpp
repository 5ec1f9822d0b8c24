/*
 * A render device that draws nothing. Textures and targets carry only a size, pixel data and
 * shader source are ignored, and draws, clears, copies and target switches are counted. The inputs
 * of the latest draw stay readable afterwards.
 */
#include "platform/render/null/NullDevice.h"

namespace platform {
namespace {
struct NullTexture final : GpuTexture {};
struct NullTarget final : GpuTarget {
    // Held by value, so the pointer from color() is good only while the target lives.
    NullTexture texture;
    GpuTexture* color() override { return &texture; }
};
struct NullProgram final : GpuProgram {};
}  // namespace

NullDevice::NullDevice() { BumpDeviceGeneration(); }
NullDevice::~NullDevice() { BumpDeviceGeneration(); }

std::shared_ptr<GpuTexture> NullDevice::CreateTexture(int w, int h, const uint8_t*, FilterMode) {
    auto t = std::make_shared<NullTexture>();
    t->width = w;
    t->height = h;
    return t;
}

void NullDevice::UpdateTexture(GpuTexture& t, int w, int h, const uint8_t*, FilterMode) {
    t.width = w;
    t.height = h;
}

std::shared_ptr<GpuTarget> NullDevice::CreateTarget(int w, int h, bool) {
    auto t = std::make_shared<NullTarget>();
    // Sides below 1 become 1, for the target and its texture alike: 0 x 720 gives 1 x 720.
    // CreateTexture does no such clamping.
    t->width = t->texture.width = w < 1 ? 1 : w;
    t->height = t->texture.height = h < 1 ? 1 : h;
    return t;
}

std::shared_ptr<GpuProgram> NullDevice::CreateProgram(const std::string&, const std::string&, ProgramLog&) {
    return std::make_shared<NullProgram>();
}

void NullDevice::SetTarget(GpuTarget&, const Rect&) { ++stats.targetSwitches; }
void NullDevice::Clear(const Color*, bool) { ++stats.clears; }

void NullDevice::Draw(GpuProgram&, const Material& material, const DrawContext& ctx, const Vertex*,
                      size_t vertexCount, const uint32_t*, size_t) {
    ++stats.draws;
    lastDraw = ctx;
    // Only the address is kept, so it must not be followed once the caller's material is gone.
    lastMaterial = &material;
    lastVertexCount = vertexCount;
    // Recording stops at 4096 entries to bound memory, while stats.draws goes on counting.
    if (drawnAt.size() < 4096) drawnAt.push_back(Vector3(ctx.objectToWorld[3]));
}

void NullDevice::Copy(GpuTarget&, const Rect&, GpuTarget&, const Rect&) { ++stats.copies; }
// Fails without touching the output vector, so its old contents remain.
bool NullDevice::ReadPixels(GpuTarget&, const Rect&, std::vector<uint8_t>&) { return false; }
void NullDevice::PresentToWindow(GpuTarget&, int, int) {}
// Nothing is queued: draws are recorded as they come.
void NullDevice::EndFrameWithoutWindow() {}

}  // namespace platform
