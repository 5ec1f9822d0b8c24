#pragma once
// The screen (the render resolution) and the window it is shown in.
#include <functional>

namespace platform {

class Display {
public:
    // The render resolution in pixels.
    static int screenWidth();
    static int screenHeight();
    static int windowWidth();
    static int windowHeight();
    static bool fullScreen();
    static int refreshRate();
    // The display's own resolution (the monitor).
    static int displayWidth();
    static int displayHeight();

    // Sets the render resolution (and the window size when windowed). The window backend listens.
    static void SetResolution(int width, int height, bool fullScreen);
    static void SetFullScreen(bool on);

    // Backends report what really happened.
    static void ReportScreenSize(int width, int height);
    static void ReportWindowSize(int width, int height);
    static void ReportFullScreen(bool on);
    static void ReportDisplay(int width, int height, int refreshRate);
    // With a handler, SetResolution only asks it (the backend then reports back); without one the
    // request is recorded as it is. Pass nullptr to remove it.
    static void SetResolutionHandler(std::function<void(int, int, bool)> handler);
    // Screen, window and display all width x height, windowed, 60 Hz. Keeps the handler.
    static void Reset(int width = 1280, int height = 720);
};

}  // namespace platform
