#pragma once
// The drawing backend: GL (render/gl) in the program and in image tests, null (render/null) where tests
// only need the CPU side. Everything above this interface is backend-free.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace platform {

class Material;

struct GpuTexture {
    virtual ~GpuTexture() = default;
    int width = 0, height = 0;
    bool mipmapped = false;  // kept through uploads once made (MakeMipmaps)
};

// A colour image with a depth buffer that can be drawn into and sampled.
struct GpuTarget {
    virtual ~GpuTarget() = default;
    int width = 0, height = 0;
    virtual GpuTexture* color() = 0;
};

struct GpuProgram {
    virtual ~GpuProgram() = default;
};

// Values the engine hands every shader besides the material's parameters.
struct DrawContext {
    Matrix4 objectToWorld{1};      // _ObjectToWorld
    Matrix4 view{1};               // _MatrixV
    Matrix4 projection{1};         // _MatrixP
    Vector3 cameraPosition{0};     // _WorldSpaceCameraPos
    Vector4 cameraPixelRect{0};    // _CameraPixelRect: x, y, width, height in screen pixels
    Vector4 screenParams{0};       // _ScreenParams: screen width, height
    Vector2 pixelOffset{0};        // _PixelOffset: gl_FragCoord.xy + this = screen pixel
    Texture* mainTexture = nullptr;        // _MainTex when the material sets none
    GpuTexture* mainGpuTexture = nullptr;  // or a device texture (a render image)
    bool depthTest = false;
    bool depthWrite = false;
    bool blend = true;  // source alpha, one minus source alpha
};

// Why CreateProgram made no program.
struct ProgramLog {
    std::string compiler;                  // the compiler's or linker's message
    std::vector<std::string> refused;      // or the uniforms it uses that the engine cannot set, and why
};

struct DeviceStats {
    long draws = 0, clears = 0, copies = 0, targetSwitches = 0;
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual const char* name() const = 0;
    // The longest side a texture may have on this device.
    virtual int maxTextureSize() const { return Texture::kMaxImageSide; }

    virtual std::shared_ptr<GpuTexture> CreateTexture(int w, int h, const uint8_t* rgbaBottomUp, FilterMode f) = 0;
    virtual void UpdateTexture(GpuTexture& t, int w, int h, const uint8_t* rgbaBottomUp, FilterMode f) = 0;
    // Gives a bilinear texture smaller copies of itself, sampled where it is drawn below half its size
    // (at half or more, it is drawn from the full picture as before).
    virtual void MakeMipmaps(GpuTexture& t) { t.mipmapped = true; }
    // sharedDepth: the depth buffer is one the device shares among such targets (temporary images, drawn
    // one after another, each clearing it first), instead of one of the target's own.
    virtual std::shared_ptr<GpuTarget> CreateTarget(int w, int h, bool sharedDepth = false) = 0;
    // The window's own framebuffer (w x h, its drawable size) as a target, for drawing the screen straight
    // into it; null where the device has no window. It has no picture to sample and no depth buffer.
    virtual std::shared_ptr<GpuTarget> WindowTarget(int, int) { return nullptr; }
    // True, once, after a draw into the window target wanted to write depth (which it cannot hold).
    virtual bool TakeWindowDepthRefused() { return false; }
    // Null with `log` saying why on failure. Each uniform is resolved here, once, to what sets it: a value
    // of the draw or a material parameter; one of a type the engine cannot set refuses the program.
    virtual std::shared_ptr<GpuProgram> CreateProgram(const std::string& vertex, const std::string& fragment,
                                                      ProgramLog& log) = 0;

    // Draws go into `viewport` (pixels, origin bottom-left) of `target`; scissored to it.
    virtual void SetTarget(GpuTarget& target, const Rect& viewport) = 0;
    virtual void Clear(const Color* color, bool depth) = 0;
    virtual void Draw(GpuProgram& program, const Material& material, const DrawContext& ctx, const Vertex* vertices,
                      size_t vertexCount, const uint32_t* indices, size_t indexCount) = 0;
    // Copies pixels, scaling when sizes differ (linear filtering).
    virtual void Copy(GpuTarget& src, const Rect& srcRect, GpuTarget& dst, const Rect& dstRect) = 0;
    virtual bool ReadPixels(GpuTarget& src, const Rect& rect, std::vector<uint8_t>& rgbaBottomUp) = 0;
    // Reading back a stream of frames (a video) without waiting for each: QueueRead starts copying `rect`
    // of `src` into a buffer of the device's and returns at once; TakeRead hands the oldest queued copy to
    // `use` (RGBA rows from the bottom up), waiting only for that one. This base keeps the copies itself
    // (each read at once); the GL device reads into pixel buffers that the GPU fills on its own time.
    using ReadUse = std::function<void(const uint8_t* rgbaBottomUp, int width, int height)>;
    virtual bool QueueRead(GpuTarget& src, const Rect& rect);
    virtual bool TakeRead(const ReadUse& use);
    virtual size_t queuedReads() const { return queued_.size(); }
    // Draws `screen` into the window's own framebuffer (w x h), scaled to fit and centred on black; when
    // `screen` is the window target, only ends the frame.
    virtual void PresentToWindow(GpuTarget& screen, int windowWidth, int windowHeight) = 0;
    // Ends a frame nothing shows in a window: its queued drawing is done before the next frame begins. A
    // software rasteriser otherwise holds every draw since the last swap (until its queue is full), and
    // frames handed on without waiting pile up in its queue (tens of MB each way for a busy frame).
    virtual void EndFrameWithoutWindow() = 0;

    DeviceStats stats;

private:
    struct QueuedRead {
        std::vector<uint8_t> pixels;
        int width = 0, height = 0;
    };
    std::deque<QueuedRead> queued_;
};

// Bumped whenever a device opens or closes, so cached device objects know to rebuild.
unsigned DeviceGeneration();
void BumpDeviceGeneration();

}  // namespace platform
