#pragma once
// The window (or the offscreen surface headless), its OpenGL 3.3 context, and the per-frame drawing hooks.
#include <string>
#include <vector>

#include "platform/input/InputEvent.h"

namespace platform {

struct GraphicsConfig {
    bool headless = false;  // SDL's offscreen video driver, no window
    int screenWidth = 1280;
    int screenHeight = 720;
    std::string title = "Folio";
    std::string comicRoot;  // shaders are looked up under comicRoot/shaders
};

class Graphics {
public:
    // Opens the window or the offscreen surface with a GL 3.3 core context. False (with a log line) if it
    // cannot.
    static bool Open(const GraphicsConfig& config);
    static void Close();
    static bool isOpen();

    // Window and system events since the last call, translated (keys, mouse, touches, gamepads, resize, quit).
    static void PollEvents(std::vector<InputEvent>& out);

    static void RenderCameras();  // frame step (7)
    static void DrawCanvases();   // frame step (8)
    static void Present();        // frame step (9)

    // Writes the last presented screen (the render resolution) as PNG.
    static bool SaveScreenshot(const std::string& path);
};

}  // namespace platform
