#include "platform/window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/FrameDemand.h"
#include "platform/input/sdl/SdlEvents.h"
#include "platform/render/RasteriserThreads.h"
#include "platform/render/Shader.h"
#include "platform/render/gl/GlDevice.h"
#include "platform/system/Display.h"
#include "platform/base/Log.h"
#include "platform/system/Memory.h"
#include "platform/window/DisplayLoss.h"
#include "platform/window/DisplayReports.h"
#include "platform/window/WindowManager.h"
#include "platform/window/WindowPlacement.h"

namespace platform {
namespace {
// What the renderer presents into: the window's framebuffer, shown by a swap.
class WindowSurface : public PresentSurface {
public:
    void DrawableSize(int& width, int& height) const override;
    void Swap() override;
};

struct State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool headless = false;
    bool sdlVideo = false;
    bool vsync = false;
    bool gamepadsPending = false;
    bool covering = false;             // full screen by covering the display (no window manager)
    int windowedX = 0, windowedY = 0;  // where the window was before it covered the display
    WindowSurface surface;
};
State& S() {
    static State s;
    return s;
}

void WindowSurface::DrawableSize(int& width, int& height) const {
    width = height = 0;
    if (S().window) SDL_GL_GetDrawableSize(S().window, &width, &height);
}

void WindowSurface::Swap() {
    State& s = S();
    if (!s.window) return;
    SDL_GL_SwapWindow(s.window);
    // Gamepads are opened once the first frame is on screen: nothing before it reads them.
    if (s.gamepadsPending) {
        s.gamepadsPending = false;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            Log::Warning(std::string("gamepads are not available: ") + SDL_GetError());
    }
}

// The display's free area (less panels) and the window manager's frame around the window.
void WindowSurroundings(SDL_Window* window, PixelRect& freeArea, WindowFrame& frame) {
    const int index = std::max(SDL_GetWindowDisplayIndex(window), 0);
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(index, &r) != 0 || r.w <= 0 || r.h <= 0) SDL_GetDisplayBounds(index, &r);
    freeArea = {r.x, r.y, r.w, r.h};
    frame = {};
    if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) frame = {};
}

// Whether the window is in full screen, by SDL's or by its own cover of the display.
bool WindowFullScreen() {
    State& s = S();
    return s.window && (s.covering || (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN) != 0);
}

void ApplyWindowMode(int w, int h, bool fullScreen) {
    State& s = S();
    SDL_Window* window = s.window;
    if (fullScreen && !WindowFullScreen()) {
        if (WindowManagerRunning(window)) {
            // The borderless kind over the whole display: no mode switch, and the screen image is scaled
            // into it like into any window.
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            // Nothing would resize the window for SDL: it covers the display itself, which a bare X
            // server grants at once.
            SDL_GetWindowPosition(window, &s.windowedX, &s.windowedY);
            SDL_Rect bounds{};
            SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &bounds);
            SDL_SetWindowBordered(window, SDL_FALSE);
            SDL_SetWindowPosition(window, bounds.x, bounds.y);
            SDL_SetWindowSize(window, bounds.w, bounds.h);
            SDL_RaiseWindow(window);
            s.covering = true;
        }
        return;
    }
    if (fullScreen) return;
    bool restore = false;
    if (s.covering) {
        s.covering = false;
        SDL_SetWindowBordered(window, SDL_TRUE);
        restore = true;
    } else if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) {
        SDL_SetWindowFullscreen(window, 0);
    }
    // The whole window, its frame with it, on the display's free area.
    PixelRect freeArea;
    WindowFrame frame;
    WindowSurroundings(window, freeArea, frame);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    if (restore) x = s.windowedX, y = s.windowedY;
    const PixelRect placed = PlaceWindow(w, h, x, y, freeArea, frame);
    SDL_SetWindowSize(window, placed.width, placed.height);
    if (restore || placed.x != x || placed.y != y) SDL_SetWindowPosition(window, placed.x, placed.y);
}

// Tells Display how large a window its display has room for.
void ReportWindowRoom() {
    State& s = S();
    if (!s.window || s.headless) return;
    PixelRect freeArea;
    WindowFrame frame;
    WindowSurroundings(s.window, freeArea, frame);
    int w = 0, h = 0;
    WindowRoom(freeArea, frame, w, h);
    Display::ReportWindowRoom(w, h);
}

void ApplyResolution(int w, int h, bool fullScreen) {
    State& s = S();
    // Headless the hidden window only carries the context.
    if (!s.window || s.headless) {
        Graphics::ApplyResolutionWithoutWindow(w, h, fullScreen);
        return;
    }
    w = std::max(w, 1);
    h = std::max(h, 1);
    Display::ReportScreenSize(w, h);
    FrameDemand::Redraw();
    ApplyWindowMode(w, h, fullScreen);
    ReportWindowRoom();
    Display::ReportFullScreen(WindowFullScreen());
    int ww = 0, wh = 0;
    SDL_GetWindowSize(s.window, &ww, &wh);
    Display::ReportWindowSize(ww, wh);
    Graphics::ScreenSizeChanged();
}
}  // namespace

bool Window::Open(const GraphicsConfig& config) {
    State& s = S();
    if (s.window || Graphics::isOpen()) Close();
    TuneHeapForSoftwareGl();
    s.headless = config.headless;
    // An empty SDL_VIDEODRIVER names nothing: SDL then picks as if it were unset.
    const char* namedDriver = std::getenv("SDL_VIDEODRIVER");
    const bool driverNamed = namedDriver && *namedDriver;
    if (config.headless && !driverNamed) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Gamepads are opened once the first frame is on screen (Present): nothing before it reads them.
    const Uint32 systems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    s.gamepadsPending = !config.headless;
    if (SDL_InitSubSystem(systems) != 0) {
        Log::Error(std::string("cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    s.sdlVideo = true;
    // Without a display SDL falls back to drivers that draw into nothing; a window there is only what the
    // user asked for by naming the driver.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                                      std::strcmp(driver, "evdev") == 0);
    if (!config.headless && invisible && !driverNamed) {
        Log::Error(std::string("cannot open a window: there is no display (SDL found only its \"") + driver +
                   "\" driver); run with --headless to read without one");
        Close();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The window needs no depth: a frame drawn straight into it has none (one that needs depth is drawn
    // into an image of its own), and otherwise the window only takes a copy of the finished picture.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    const int w = std::max(config.screenWidth, 1), h = std::max(config.screenHeight, 1);
    // The software rasteriser starts with the window's context. A window's picture can grow to its
    // display (full HD, a larger window): it is given threads for the larger of the two.
    SDL_DisplayMode desktop{};
    if (!config.headless && SDL_GetDesktopDisplayMode(0, &desktop) == 0 &&
        static_cast<long long>(desktop.w) * desktop.h > static_cast<long long>(w) * h)
        LimitSoftwareRasteriserThreads(desktop.w, desktop.h);
    else
        LimitSoftwareRasteriserThreads(w, h);
    const Uint32 flags = SDL_WINDOW_OPENGL | (config.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // Headless, nothing is ever shown: the hidden window only carries the context, and its own
    // framebuffer would be a screen-sized image (colour and depth) that no one reads.
    const int ww = config.headless ? 1 : w, wh = config.headless ? 1 : h;
    s.window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh, flags);
    if (!s.window) {
        Log::Error(std::string("cannot open a window: ") + SDL_GetError());
        Close();
        return false;
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) {
        Log::Error(std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    if (!config.headless) WatchForDisplayLoss();
    // A driver may accept the swap interval and still not wait (or refuse it): ask what it is now, and the
    // frame loop checks the swaps' pace itself.
    s.vsync = !config.headless && SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1;
    if (config.headless) SDL_GL_SetSwapInterval(0);
    // Headless the renderer presents into nothing; a window's framebuffer may be the screen itself unless the
    // run reads the screen back.
    Graphics::Start(std::make_unique<GlDevice>(), config.headless ? nullptr : &s.surface,
                    !config.headless && !config.readsScreenBack);
    if (!config.comicRoot.empty()) Shader::SetSearchRoot(config.comicRoot);
    // Headless, the display stays what the run was told (--screen).
    if (!config.headless) ReportSdlDisplay(s.window);
    SDL_SetWindowMinimumSize(s.window, 320, 180);
    Display::SetResolutionHandler(ApplyResolution);
    ApplyResolution(w, h, false);
    return true;
}

void Window::Close() {
    State& s = S();
    // The renderer's GL objects go while their context is still current.
    Graphics::Close();
    Display::SetResolutionHandler(nullptr);
    if (s.context) SDL_GL_DeleteContext(s.context);
    s.context = nullptr;
    if (s.window) SDL_DestroyWindow(s.window);
    s.window = nullptr;
    if (s.sdlVideo) {
        CloseSdlControllers();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    }
    s.sdlVideo = false;
    s.vsync = false;
    s.covering = false;
    s.gamepadsPending = false;
}

void Window::Hide() {
    State& s = S();
    if (s.window && !s.headless) SDL_HideWindow(s.window);
}

bool Window::isOpen() { return S().window != nullptr; }

void Window::PollEvents(std::vector<InputEvent>& out) {
    if (!S().sdlVideo) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Headless, the hidden 1 x 1 window only carries the context: its size is not the reader's window.
        if (S().headless && (e.type == SDL_WINDOWEVENT || e.type == SDL_DISPLAYEVENT)) continue;
        // The window was uncovered, resized or shown again: what it holds must be drawn anew.
        if (e.type == SDL_WINDOWEVENT) FrameDemand::Redraw();
        // A display that changed its mode or turned, or a window moved to another: what it reports, and the
        // room it has for the window.
        if (e.type == SDL_DISPLAYEVENT) {
            ReportSdlDisplay(S().window);
            ReportWindowRoom();
        }
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED && S().window)
            ReportSdlDisplay(S().window);
        TranslateSdlEvent(e, out);
        // The window manager may have taken it to full screen or back, or moved it to another display.
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)) {
            Display::ReportFullScreen(WindowFullScreen());
            ReportWindowRoom();
        }
    }
}

void Window::WaitForEvents(double seconds) {
    if (!S().sdlVideo) {
        // No event source: rest in short naps, so that the loop still sees quit and due timers.
        SDL_Delay(static_cast<Uint32>(std::ceil(std::min(seconds, 0.25) * 1000.0)));
        return;
    }
    // Whole milliseconds, rounded up so that a timer is due when the wait ends.
    const double ms = std::ceil(seconds * 1000.0);
    SDL_WaitEventTimeout(nullptr, std::isfinite(ms) && ms < 1e9 ? static_cast<int>(ms) : -1);
}

bool Window::vsyncReported() { return S().vsync; }
int Window::refreshRate() { return Display::refreshRate(); }

}  // namespace platform
