#pragma once
// The window (or, headless, a hidden one that only carries the context), its OpenGL 3.3 context, the event
// pump and what the display reports. The renderer draws into the context it opens; the window shows what
// the renderer presents and follows the resolution and full-screen mode the reader asks for.
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/render/Graphics.h"

namespace platform {

class Window {
public:
    // Opens the window or the offscreen surface with a GL 3.3 core context, and the renderer on it. False
    // (with a log line) if it cannot.
    static bool Open(const GraphicsConfig& config);
    // Closes the renderer, then the context and the window.
    static void Close();
    // Takes the window off the screen at once, keeping the context: a reader who closed it sees it go
    // while the saves are written and the rest shuts down.
    static void Hide();
    static bool isOpen();

    // Window and system events since the last call, translated (keys, mouse, touches, gamepads, resize, quit).
    static void PollEvents(std::vector<InputEvent>& out);
    // Sleeps until a window or system event is waiting (left queued for PollEvents) or `seconds` pass
    // (infinite: until an event).
    static void WaitForEvents(double seconds);
    // Whether the window's swaps wait for the display's refresh, as far as the driver says.
    static bool vsyncReported();
    // The display's refresh rate in Hz, 0 when unknown (what Display reports).
    static int refreshRate();
};

}  // namespace platform
