#pragma once
// The window (or the offscreen surface headless), its OpenGL 3.3 context, and the per-frame drawing hooks.
// The screen is an image of the render resolution (Display::screenWidth/Height); Present shows it in the
// window scaled to fit, keeping its aspect.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"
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

class Graphics {
public:
    // Opens the window or the offscreen surface with a GL 3.3 core context. False (with a log line) if it
    // cannot.
    static bool Open(const GraphicsConfig& config);
    // A device that draws nothing, for tests of the CPU side without GL.
    static bool OpenNull(int screenWidth, int screenHeight);
    static void Close();
    // Takes the window off the screen at once, keeping the context: a reader who closed it sees it go
    // while the saves are written and the rest shuts down.
    static void HideWindow();
    static bool isOpen();
    static RenderDevice* device();

    // Window and system events since the last call, translated (keys, mouse, touches, gamepads, resize, quit).
    static void PollEvents(std::vector<InputEvent>& out);
    // Sleeps until a window or system event is waiting (left queued for PollEvents) or `seconds` pass
    // (infinite: until an event).
    static void WaitForEvents(double seconds);
    // Whether the window's swaps wait for the display's refresh, as far as the driver says.
    static bool vsyncReported();
    // The display's refresh rate in Hz, 0 when unknown (what Display reports).
    static int refreshRate();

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
