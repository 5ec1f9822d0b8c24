#pragma once
// The per-frame drawing: cameras, canvases and presenting, through a render device (GL in the window's
// context, or the null device for tests of the CPU side), and screenshots. The screen is an image of the
// render resolution (Display::screenWidth/Height); Present shows it in the window scaled to fit, keeping its
// aspect. The window module opens the context and starts the renderer on it (platform/window/Window.h).
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RenderImage.h"

namespace platform {

class Material;
class RenderDevice;

struct GraphicsConfig {
    bool headless = false;  // SDL's offscreen video driver, no window
    int screenWidth = 1280;
    int screenHeight = 720;
    std::string title = "Folio";
    std::string comicRoot;  // shaders are looked up under comicRoot/shaders
    // The run reads the screen back (screenshots): it stays an image of its own, which keeps its pixels
    // after each present, rather than the window's framebuffer.
    bool readsScreenBack = false;
};

// What the renderer presents into: the window's framebuffer.
class PresentSurface {
public:
    virtual ~PresentSurface() = default;
    // The framebuffer's size in pixels (0 x 0 when there is none).
    virtual void DrawableSize(int& width, int& height) const = 0;
    // Shows what was presented into the framebuffer.
    virtual void Swap() = 0;
};

class Graphics {
public:
    // Draws on `device` from now on, presenting into `window` (null: frames end without being shown). The
    // screen may be the window's own framebuffer when `screenMayBeWindow` (a run that reads it back keeps
    // an image of its own).
    static void Start(std::unique_ptr<RenderDevice> device, PresentSurface* window, bool screenMayBeWindow);
    // A device that draws nothing and no window, for tests of the CPU side without GL or SDL.
    static bool OpenNull(int screenWidth, int screenHeight);
    static void Close();
    static bool isOpen();
    static RenderDevice* device();
    // The render resolution or the window changed: the screen image follows.
    static void ScreenSizeChanged();
    // Sets the render resolution where there is no window (headless, the null device): the screen is what
    // was asked, and the reader's window mode is kept as asked.
    static void ApplyResolutionWithoutWindow(int width, int height, bool fullScreen);

    static void RenderCameras();  // frame step (7)
    static void DrawCanvases();   // frame step (8)
    static void Present();        // frame step (9)

    // The canvas layer draws through this hook in DrawCanvases.
    // `covers` tells, before the cameras draw, that the canvas will paint over the whole screen opaquely:
    // the cameras are then left out of that frame.
    static void SetCanvasDrawer(std::function<void()> drawer, std::function<bool()> covers = {});

    // Writes the last presented screen (the render resolution) as PNG.
    static bool SaveScreenshot(const std::string& path);
    // The same, reduced to width x height (0 x 0: the screen's own size).
    static bool SaveScreenshot(const std::string& path, int width, int height);
    // The screen's pixels, RGBA rows from the bottom up. False without a device that can read back.
    static bool ReadScreen(std::vector<uint8_t>& rgba, int& width, int& height);
    // The same for a stream of frames (a video): QueueScreenRead starts reading the screen back and returns
    // at once; TakeScreenRead hands the oldest queued picture to `use` (RGBA rows from the bottom up),
    // waiting only for that one. Keep two or more queued so that no frame waits for its own read.
    static bool QueueScreenRead();
    static bool TakeScreenRead(const std::function<void(const uint8_t* rgba, int width, int height)>& use);
    static size_t queuedScreenReads();

    // The whole screen as an image.
    static RenderImage screen();
    // Draws `source` over `destination` through the material (null: plain copy). pass −1 draws every
    // pass of the material's shader in turn. Shaders get _MainTex (the source), _CameraPixelRect (the
    // current camera's viewport), _ScreenParams and _PixelOffset (gl_FragCoord.xy + _PixelOffset gives
    // screen pixels, whether the destination is the screen or a camera-sized image).
    static void Blit(const RenderImage& source, const RenderImage& destination, Material* material = nullptr,
                     int pass = -1);
    // Draws every pass of the material over each region (screen pixels, clipped to the destination),
    // blended by source alpha: for painting a few pixels over a picture in place. The shader gets what a
    // Blit's does, without _MainTex.
    static void Paint(const RenderImage& destination, std::span<const Rect> regions, Material& material);

    // Milliseconds the last RenderCameras call took on the CPU side.
    static double lastRenderMilliseconds();

private:
    static void RenderCamerasOnce();
};

}  // namespace platform
