#pragma once
// The screen (the render resolution), the window it is shown in, and the display (the monitor) under it.
#include <functional>

#include "platform/reflect/ValueTypes.h"

namespace platform {

enum class ScreenOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };
PLATFORM_ENUM(ScreenOrientation, {"Unknown", ScreenOrientation::Unknown}, {"Portrait", ScreenOrientation::Portrait},
              {"PortraitUpsideDown", ScreenOrientation::PortraitUpsideDown},
              {"LandscapeLeft", ScreenOrientation::LandscapeLeft},
              {"LandscapeRight", ScreenOrientation::LandscapeRight})

// Scales width x height down, keeping its aspect, until it fits within maxW x maxH (at least 1 x 1).
void FitWithin(int& width, int& height, int maxW, int maxH);

class Display {
public:
    // Nothing larger is ever asked of the GPU, whatever a setting or a scene requests.
    static constexpr int kMaxSide = 16384;

    // The render resolution in pixels.
    static int screenWidth();
    static int screenHeight();
    static int windowWidth();
    static int windowHeight();
    static bool fullScreen();
    // The display's own resolution (the monitor), its refresh rate and how it is turned.
    static int displayWidth();
    static int displayHeight();
    static int refreshRate();
    static ScreenOrientation orientation();
    // Either landscape direction.
    static bool landscape();

    // Sets the render resolution (and the window size when windowed). On desktop a size larger than the
    // display is scaled down to fit it, keeping its aspect; elsewhere sizes are kept within kMaxSide.
    // The window backend listens.
    static void SetResolution(int width, int height, bool fullScreen);
    static void SetFullScreen(bool on);
    // F11 and alt+enter.
    static void ToggleFullScreen() { SetFullScreen(!fullScreen()); }
    // What SetResolution would ask of the backend for width x height (both positive).
    static void FitRequest(int& width, int& height);
    // The window a windowed SetResolution(width, height) gives: the request, within the largest window
    // the display has room for (its free area less the window's frame), keeping the aspect.
    static void FitWindow(int& width, int& height);

    // Backends report what really happened.
    static void ReportScreenSize(int width, int height);
    static void ReportWindowSize(int width, int height);
    static void ReportFullScreen(bool on);
    // Without a window (headless, tests) the reader's mode is still kept: full screen covers the display,
    // windowed the window is what a windowed SetResolution(width, height) gives.
    static void KeepModeWithoutWindow(bool fullScreen, int width, int height);
    // The largest window (inside its frame) the display has room for; 0 x 0: the display's size.
    static void ReportWindowRoom(int width, int height);
    // Sizes and rates that are not positive keep the last good values (a display that went away);
    // an unknown orientation is read from the size.
    static void ReportDisplay(int width, int height, int refreshRate,
                              ScreenOrientation orientation = ScreenOrientation::Unknown);
    // With a handler, SetResolution only asks it (the backend then reports back); without one the
    // request is recorded as it is. Pass nullptr to remove it.
    static void SetResolutionHandler(std::function<void(int, int, bool)> handler);
    // Screen, window and display all width x height, windowed, 60 Hz, nothing said yet of a display too
    // small. Keeps the handler.
    static void Reset(int width = 1280, int height = 720);
};

}  // namespace platform
