#pragma once
// OpenGL 3.3 core backend. Needs a current context (made by Graphics) for its whole life.
#include <deque>
#include <utility>
#include <vector>

#include "platform/render/RenderDevice.h"

namespace platform {

class GlDevice final : public RenderDevice {
public:
    GlDevice();
    ~GlDevice() override;
    const char* name() const override { return "gl"; }
    int maxTextureSize() const override { return maxTextureSize_; }

    std::shared_ptr<GpuTexture> CreateTexture(int w, int h, const uint8_t* rgba, FilterMode f) override;
    void UpdateTexture(GpuTexture& t, int w, int h, const uint8_t* rgba, FilterMode f) override;
    void MakeMipmaps(GpuTexture& t) override;
    std::shared_ptr<GpuTarget> CreateTarget(int w, int h, bool sharedDepth = false) override;
    std::shared_ptr<GpuTarget> WindowTarget(int w, int h) override;
    bool TakeWindowDepthRefused() override;
    std::shared_ptr<GpuProgram> CreateProgram(const std::string& vertex, const std::string& fragment,
                                              ProgramLog& log) override;
    void SetTarget(GpuTarget& target, const Rect& viewport) override;
    void Clear(const Color* color, bool depth) override;
    void Draw(GpuProgram& program, const Material& material, const DrawContext& ctx, const Vertex* vertices,
              size_t vertexCount, const uint32_t* indices, size_t indexCount) override;
    void Copy(GpuTarget& src, const Rect& srcRect, GpuTarget& dst, const Rect& dstRect) override;
    bool ReadPixels(GpuTarget& src, const Rect& rect, std::vector<uint8_t>& rgbaBottomUp) override;
    bool QueueRead(GpuTarget& src, const Rect& rect) override;
    bool TakeRead(const ReadUse& use) override;
    size_t queuedReads() const override { return reads_.size(); }
    void PresentToWindow(GpuTarget& screen, int windowWidth, int windowHeight) override;
    void EndFrameWithoutWindow() override;

    // True while the device that made objects of this generation is still open.
    static bool Alive(unsigned generation);
    // A framebuffer is being deleted: the live device stops binding it back (binding a deleted name is an
    // error in the core profile, which the next read-back would report).
    static void Forget(unsigned fbo);
    // A target that used the shared depth buffer is gone: the buffer shrinks to those left, or goes.
    static void SharedDepthUserGone(GpuTarget* target);

    // The shared depth buffer's size; 0 x 0 when there is none (tests).
    std::pair<int, int> sharedDepthSize() const { return {sharedDepthW_, sharedDepthH_}; }
    bool software() const { return software_; }

private:
    // A frame being copied into a pixel buffer; the fence says when the GPU is done with it.
    struct PendingRead {
        unsigned buffer = 0;
        void* fence = nullptr;
        int width = 0, height = 0;
    };
    void AttachDepth(GpuTarget& target);
    void FitSharedDepth();

    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t vboBytes_ = 0, iboBytes_ = 0;
    std::shared_ptr<GpuTexture> white_;
    unsigned boundFbo_ = 0;
    GpuTarget* boundTarget_ = nullptr;
    bool software_ = false;
    bool windowDepthRefused_ = false;
    // The depth under the bound viewport is as cleared (1, the farthest) since its last clear: a test
    // that does not write then passes every fragment and can be left off (cheaper for a software
    // rasteriser, which also skips the pixels an opaque draw covers wholly).
    bool depthCleared_ = false;
    Rect boundViewport_;
    int maxTextureSize_ = Texture::kMaxImageSide;
    unsigned sharedDepth_ = 0;
    int sharedDepthW_ = 0, sharedDepthH_ = 0;
    std::vector<GpuTarget*> sharedDepthUsers_;  // targets the shared buffer is attached to
    std::deque<PendingRead> reads_;       // queued, oldest first
    std::vector<PendingRead> spareReads_;  // pixel buffers free for the next read
};

}  // namespace platform
