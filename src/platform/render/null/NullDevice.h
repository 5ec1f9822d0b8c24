#pragma once
// A device that draws nothing: it keeps sizes and counts, so the CPU side of drawing runs (and can be
// measured) without a GL context.
#include "platform/render/RenderDevice.h"

namespace platform {

class NullDevice final : public RenderDevice {
public:
    NullDevice();
    ~NullDevice() override;
    const char* name() const override { return "null"; }
    // A device's own limit may be under the engine's: tests lower this one to see it applied.
    int maxTextureSize() const override { return maxTextureSide; }
    int maxTextureSide = Texture::kMaxImageSide;

    std::shared_ptr<GpuTexture> CreateTexture(int w, int h, const uint8_t* rgba, FilterMode f) override;
    void UpdateTexture(GpuTexture& t, int w, int h, const uint8_t* rgba, FilterMode f) override;
    std::shared_ptr<GpuTarget> CreateTarget(int w, int h, bool sharedDepth = false) override;
    std::shared_ptr<GpuProgram> CreateProgram(const std::string& vertex, const std::string& fragment,
                                              ProgramLog& log) override;
    void SetTarget(GpuTarget& target, const Rect& viewport) override;
    void Clear(const Color* color, bool depth) override;
    void Draw(GpuProgram& program, const Material& material, const DrawContext& ctx, const Vertex* vertices,
              size_t vertexCount, const uint32_t* indices, size_t indexCount) override;
    void Copy(GpuTarget& src, const Rect& srcRect, GpuTarget& dst, const Rect& dstRect) override;
    bool ReadPixels(GpuTarget& src, const Rect& rect, std::vector<uint8_t>& rgbaBottomUp) override;
    void PresentToWindow(GpuTarget& screen, int windowWidth, int windowHeight) override;
    void EndFrameWithoutWindow() override;

    // What the last draw was given (tests check the engine's per-draw values).
    DrawContext lastDraw;
    const Material* lastMaterial = nullptr;
    size_t lastVertexCount = 0;
    // Where each draw's object sat, in order (tests clear it).
    std::vector<Vector3> drawnAt;
};

}  // namespace platform
