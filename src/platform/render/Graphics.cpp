#include "platform/render/Graphics.h"

#include <SDL.h>
#include <SDL_image.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstring>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#if defined(__linux__)
#include <sched.h>
#endif

#include "platform/core/FrameDemand.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/input/sdl/SdlEvents.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Pipeline.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/gl/GlDevice.h"
#include "platform/render/null/NullDevice.h"
#include "platform/system/Display.h"
#include "platform/system/DisplayLoss.h"
#include "platform/system/Log.h"

namespace platform {
namespace {
// One camera's frame: its viewport, what its shaders are given, and what it draws, in order.
struct CameraFrame {
    Camera* camera = nullptr;
    Rect viewport;
    DrawContext base;
    CameraView view;
    std::vector<Renderer*> draws;
};

struct State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool headless = false;
    bool sdlVideo = false;
    bool vsync = false;
    bool gamepadsPending = false;
    bool windowScreenAllowed = false;  // the screen may be the window's own framebuffer
    bool windowScreen = false;         // and is now
    std::unique_ptr<RenderDevice> device;
    std::shared_ptr<GpuTarget> screen;
    std::function<void()> canvasDrawer;
    std::function<bool()> canvasCovers;
    double lastRenderMs = 0;
    std::vector<std::pair<Renderer*, std::pair<int, float>>> sortScratch;
    std::vector<CameraFrame> frames;
};
State& S() {
    static State s;
    return s;
}

int ScreenW() { return std::max(Display::screenWidth(), 1); }
int ScreenH() { return std::max(Display::screenHeight(), 1); }

// Keeps the screen the size of the render resolution. Drawn at the window's own size, the screen is the
// window's framebuffer itself: presenting then copies nothing (on a software rasteriser that copy was a
// whole-screen pass every frame, and its first use compiled shaders of its own before the first picture).
void EnsureScreen() {
    State& s = S();
    if (!s.device) return;
    int dw = 0, dh = 0;
    if (s.window && s.windowScreenAllowed) SDL_GL_GetDrawableSize(s.window, &dw, &dh);
    const bool direct = dw == ScreenW() && dh == ScreenH();
    if (s.screen && s.screen->width == ScreenW() && s.screen->height == ScreenH() && direct == s.windowScreen) return;
    std::shared_ptr<GpuTarget> window = direct ? s.device->WindowTarget(ScreenW(), ScreenH()) : nullptr;
    if (direct && !window) s.windowScreenAllowed = false;
    s.windowScreen = window != nullptr;
    s.screen = window ? window : s.device->CreateTarget(ScreenW(), ScreenH());
    RenderImage::ClearPool();
}

void ApplyResolution(int w, int h, bool fullScreen) {
    State& s = S();
    w = std::max(w, 1);
    h = std::max(h, 1);
    Display::ReportScreenSize(w, h);
    FrameDemand::Redraw();
    if (s.window && !s.headless) {
        // Full screen on desktop is the borderless kind over the whole display: no mode switch, and the
        // screen image is scaled into it like into any window.
        SDL_SetWindowFullscreen(s.window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (!fullScreen) SDL_SetWindowSize(s.window, w, h);
        Display::ReportFullScreen((SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN) != 0);
        int ww = 0, wh = 0;
        SDL_GetWindowSize(s.window, &ww, &wh);
        Display::ReportWindowSize(ww, wh);
    } else {
        // Headless there is no window, but the reader's mode is kept: full screen covers the display.
        Display::ReportFullScreen(fullScreen);
        if (fullScreen)
            Display::ReportWindowSize(Display::displayWidth(), Display::displayHeight());
        else
            Display::ReportWindowSize(w, h);
    }
    EnsureScreen();
}

// The cores this process may run on: fewer than the machine has when it is confined to some (a container's
// CPU set, taskset), where a thread per core of the machine would crowd the few it has.
unsigned UsableCores() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<unsigned>(CPU_COUNT(&set));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

// Mesa's software rasteriser starts a thread per core. A comic frame is a few million shaded pixels,
// and past a few threads their hand-offs cost more CPU than they save in time, most of all on a busy
// machine (measured under load: a third of the CPU per frame with four threads instead of fifteen, at
// the same frame rate). A value the user set is kept; other drivers ignore the variable.
void LimitSoftwareRasteriserThreads() {
    const unsigned cores = UsableCores();
    const unsigned threads = std::clamp(cores / 4, 2u, 4u);
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

Rect Snap(const Rect& r) {
    const float x0 = Round(r.x), y0 = Round(r.y), x1 = Round(r.xMax()), y1 = Round(r.yMax());
    return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

const Vertex* BlitQuad(const Rect& uv) {
    static Vertex v[6];
    const float u0 = uv.x, v0 = uv.y, u1 = uv.xMax(), v1 = uv.yMax();
    v[0] = {{-1, -1, 0}, {u0, v0}, {1, 1, 1, 1}};
    v[1] = {{1, -1, 0}, {u1, v0}, {1, 1, 1, 1}};
    v[2] = {{1, 1, 0}, {u1, v1}, {1, 1, 1, 1}};
    v[3] = v[0];
    v[4] = v[2];
    v[5] = {{-1, 1, 0}, {u0, v1}, {1, 1, 1, 1}};
    return v;
}

// The six planes of a view-projection's clip volume, for a quick sphere test.
struct Frustum {
    Vector4 planes[6];
    explicit Frustum(const Matrix4& vp) {
        const glm::mat4 t = glm::transpose(vp);  // rows of vp
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (Vector4& p : planes) {
            const float len = glm::length(Vector3(p));
            if (len > 0) p /= len;
        }
    }
    bool MayContain(const Vector3& c, float radius) const {
        if (radius < 0) return true;
        for (const Vector4& p : planes)
            if (glm::dot(Vector3(p), c) + p.w < -radius) return false;
        return true;
    }
};

// Culls and sorts what the camera draws and works out its view; false when its viewport is empty.
bool PlanCamera(Camera& cam, const std::vector<Renderer*>& renderers, CameraFrame& f) {
    State& s = S();
    f.camera = &cam;
    f.draws.clear();
    f.viewport = Snap(cam.pixelRect());
    if (f.viewport.width < 1 || f.viewport.height < 1) return false;  // nothing to draw into

    const Rect& vp = f.viewport;
    f.base = DrawContext{};
    f.base.view = cam.worldToCameraMatrix();
    f.base.projection = cam.projectionMatrix();
    f.base.cameraPosition = cam.transform().position();
    f.base.cameraPixelRect = {vp.x, vp.y, vp.width, vp.height};
    f.base.screenParams = {static_cast<float>(s.screen->width), static_cast<float>(s.screen->height), 0, 0};

    f.view = CameraView{};
    f.view.camera = &cam;
    f.view.base = &f.base;
    f.view.worldToCamera = f.base.view;
    const float tanHalf = std::tan(glm::radians(Clamp(cam.fieldOfView, 0.01f, 179.0f)) * 0.5f);
    f.view.pixelsPerUnitAtDistanceOne = vp.height / (2.0f * tanHalf);

    // Sorting order first, then back to front along the view direction.
    auto& order = s.sortScratch;
    order.clear();
    const Frustum frustum(f.base.projection * f.base.view);
    for (Renderer* r : renderers) {
        if (r->layer < 0 || r->layer > 31 || !(static_cast<unsigned>(cam.cullingMask) & (1u << r->layer))) continue;
        const Vector3 p = r->sortPoint();
        if (!frustum.MayContain(p, r->boundsRadius())) continue;
        const float z = (f.view.worldToCamera * Vector4(p, 1)).z;
        order.push_back({r, {r->sortingOrder, z}});
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        if (a.second.first != b.second.first) return a.second.first < b.second.first;
        return a.second.second > b.second.second;
    });
    for (auto& [r, key] : order) f.draws.push_back(r);
    return true;
}

void RunPasses(std::vector<ScriptableRenderPass*>& passes, bool beforeGeometry, RenderContext& ctx,
               RenderingData& data) {
    for (ScriptableRenderPass* p : passes) {
        const bool before = static_cast<int>(p->renderPassEvent) <= static_cast<int>(RenderPassEvent::BeforeRenderingOpaques);
        if (before == beforeGeometry) p->Execute(ctx, data);
    }
}

// The screen starts each frame black. That clear waits for the first camera, and is left out when that
// camera paints the whole screen itself with a colour clear.
void ClearScreenUnlessCovered(RenderDevice& device, const Camera* first, bool intoScreen, const Rect& vp) {
    State& s = S();
    const bool covered = first && intoScreen && first->clearFlags == CameraClearFlags::SolidColor && vp.x <= 0 &&
                         vp.y <= 0 && vp.xMax() >= s.screen->width && vp.yMax() >= s.screen->height;
    if (covered) return;
    const Color black{0, 0, 0, 1};
    device.SetTarget(*s.screen, Rect(0, 0, s.screen->width, s.screen->height));
    device.Clear(&black, true);
}

void RenderCamera(RenderDevice& device, CameraFrame& f, bool& screenClearPending) {
    State& s = S();
    Camera& cam = *f.camera;
    const Rect vp = f.viewport;
    Camera::SetCurrent(&cam);

    std::vector<CameraPostPass*> posts;
    ScriptableRenderer pipelineRenderer;
    RenderingData data{&cam, {static_cast<int>(vp.width), static_cast<int>(vp.height), true}};
    if (PipelineConfig* config = RenderPipeline::active()) {
        for (auto& f : config->features)
            if (f) f->AddRenderPasses(pipelineRenderer, data);
    } else {
        for (auto& c : cam.object().components())
            if (auto* p = dynamic_cast<CameraPostPass*>(c.get()); p && c->isActiveAndEnabled()) posts.push_back(p);
    }
    std::vector<ScriptableRenderPass*> passes = pipelineRenderer.passes();
    std::stable_sort(passes.begin(), passes.end(), [](auto* a, auto* b) {
        return static_cast<int>(a->renderPassEvent) < static_cast<int>(b->renderPassEvent);
    });

    const RenderImage screenRegion(s.screen, vp);
    // A single pass that changes only a few pixels paints them over the camera's picture on the screen.
    CameraPostPass* inPlace = posts.size() == 1 && passes.empty() && posts[0]->PaintsInPlace() ? posts[0] : nullptr;
    const bool offscreen = (!posts.empty() && !inPlace) || !passes.empty();
    RenderImage target = offscreen ? RenderImage::GetTemporary(static_cast<int>(vp.width), static_cast<int>(vp.height))
                                   : screenRegion;
    if (!target.valid()) target = screenRegion;
    const bool intoScreen = target.target() == s.screen.get();
    if (screenClearPending) {
        ClearScreenUnlessCovered(device, &cam, intoScreen, vp);
        screenClearPending = false;
    }
    // A camera that keeps what is below it sees the screen under its viewport.
    if (!intoScreen && cam.clearFlags != CameraClearFlags::SolidColor)
        device.Copy(*s.screen, vp, *target.target(), target.region());

    device.SetTarget(*target.target(), target.region());
    switch (cam.clearFlags) {
        case CameraClearFlags::SolidColor: device.Clear(&cam.backgroundColor, true); break;
        case CameraClearFlags::Depth: device.Clear(nullptr, true); break;
        case CameraClearFlags::Nothing: break;
    }

    RenderContext ctx(target);
    RunPasses(passes, true, ctx, data);
    device.SetTarget(*target.target(), target.region());
    f.view.base = &f.base;
    for (Renderer* r : f.draws) r->Draw(device, f.view);
    if (inPlace) {
        RenderImage picture = screenRegion;
        inPlace->PaintInPlace(picture);
    }
    RunPasses(passes, false, ctx, data);
    if (!passes.empty()) {
        CommandList* cleanup = CommandList::Get("FrameCleanup");
        for (ScriptableRenderPass* p : passes) p->FrameCleanup(*cleanup);
        ctx.ExecuteCommandList(*cleanup);
        CommandList::Release(cleanup);
        ctx.ReleaseAll();
    }

    if (!intoScreen) {
        if (!posts.empty()) {
            RenderImage src = target;
            for (size_t i = 0; i < posts.size(); ++i) {
                const bool last = i + 1 == posts.size();
                RenderImage dst = last ? screenRegion
                                       : RenderImage::GetTemporary(static_cast<int>(vp.width), static_cast<int>(vp.height));
                if (!dst.valid()) dst = screenRegion;
                posts[i]->OnRenderImage(src, dst);
                if (src.target() != target.target()) RenderImage::ReleaseTemporary(src);
                src = dst;
            }
        } else {
            device.Copy(*target.target(), target.region(), *s.screen, vp);
        }
        RenderImage::ReleaseTemporary(target);
    }
    Camera::SetCurrent(nullptr);
}
}  // namespace

bool Graphics::Open(const GraphicsConfig& config) {
    State& s = S();
    if (s.device) Close();
#if defined(__GLIBC__)
    // The software GL driver keeps textures and images in malloc'd memory. With glibc's sliding threshold,
    // images freed once push later large blocks into the main heap, where freed space between live blocks
    // stays resident; a fixed threshold keeps every large block in its own mapping, returned when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // It also allocates and frees a few hundred kilobytes each frame; with the default trim threshold the
    // heap top went back to the kernel and was faulted in again about nine times a frame. A megabyte
    // kept at the top ends that; memory freed after a scene change is still returned (ReturnFreedMemory).
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
#endif
    s.headless = config.headless;
    s.windowScreenAllowed = !config.headless && !config.readsScreenBack;
    s.windowScreen = false;
    LimitSoftwareRasteriserThreads();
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
    s.device = std::make_unique<GlDevice>();
    if (!config.comicRoot.empty()) Shader::SetSearchRoot(config.comicRoot);
    // Headless, the display stays what the run was told (--screen).
    if (!config.headless) ReportSdlDisplay(s.window);
    SDL_SetWindowMinimumSize(s.window, 320, 180);
    Display::SetResolutionHandler(ApplyResolution);
    ApplyResolution(w, h, false);
    return true;
}

bool Graphics::OpenNull(int screenWidth, int screenHeight) {
    State& s = S();
    if (s.device) Close();
    s.headless = true;
    s.device = std::make_unique<NullDevice>();
    Display::SetResolutionHandler(ApplyResolution);
    ApplyResolution(screenWidth, screenHeight, false);
    return true;
}

void Graphics::Close() {
    State& s = S();
    RenderImage::ClearPool();
    ClearNamedGlobalImages();
    s.screen.reset();
    s.device.reset();  // GL objects still held elsewhere notice the device is gone and skip deleting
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
    s.windowScreen = false;
    s.windowScreenAllowed = false;
    s.gamepadsPending = false;
}

void Graphics::HideWindow() {
    State& s = S();
    if (s.window && !s.headless) SDL_HideWindow(s.window);
}

bool Graphics::isOpen() { return S().device != nullptr; }
RenderDevice* Graphics::device() { return S().device.get(); }

void Graphics::PollEvents(std::vector<InputEvent>& out) {
    if (!S().sdlVideo) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Headless, the hidden 1 x 1 window only carries the context: its size is not the reader's window.
        if (S().headless && (e.type == SDL_WINDOWEVENT || e.type == SDL_DISPLAYEVENT)) continue;
        // The window was uncovered, resized or shown again: what it holds must be drawn anew.
        if (e.type == SDL_WINDOWEVENT) FrameDemand::Redraw();
        TranslateSdlEvent(e, out);
    }
}

void Graphics::WaitForEvents(double seconds) {
    if (!S().sdlVideo) {
        // No event source: rest in short naps, so that the loop still sees quit and due timers.
        SDL_Delay(static_cast<Uint32>(std::ceil(std::min(seconds, 0.25) * 1000.0)));
        return;
    }
    // Whole milliseconds, rounded up so that a timer is due when the wait ends.
    const double ms = std::ceil(seconds * 1000.0);
    SDL_WaitEventTimeout(nullptr, std::isfinite(ms) && ms < 1e9 ? static_cast<int>(ms) : -1);
}

bool Graphics::vsyncReported() { return S().vsync; }
int Graphics::refreshRate() { return Display::refreshRate(); }

void Graphics::RenderCameras() {
    State& s = S();
    if (!s.device) return;
    RenderImage::DropStale();
    const auto t0 = std::chrono::steady_clock::now();
    // Under a canvas that paints the whole screen (a fade at its darkest, the first frame of every scene)
    // no camera can be seen: the screen is only cleared, as a frame without cameras is.
    if (s.canvasDrawer && s.canvasCovers && s.canvasCovers()) {
        EnsureScreen();
        ClearScreenUnlessCovered(*s.device, nullptr, false, Rect());
        s.lastRenderMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        return;
    }
    RenderCamerasOnce();
    // The window's framebuffer has no depth: a frame that needs depth is drawn again into an image.
    if (s.windowScreen && s.device->TakeWindowDepthRefused()) {
        s.windowScreenAllowed = false;
        RenderCamerasOnce();
    }
    s.lastRenderMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void Graphics::RenderCamerasOnce() {
    State& s = S();
    EnsureScreen();
    RenderDevice& device = *s.device;
    RenderPipeline::PrepareForScene(SceneManager::ActiveScene());

    std::vector<Renderer*> renderers;
    for (Renderer* r : SceneManager::FindObjectsOfType<Renderer>())
        if (r->isActiveAndEnabled()) renderers.push_back(r);
    // Every camera asks for the texture sizes it needs before any draws, so a texture that several
    // cameras share is re-rasterised at most once a frame, at the largest size asked.
    const std::vector<Camera*> cameras = Camera::allCameras();
    if (s.frames.size() < cameras.size()) s.frames.resize(cameras.size());
    size_t planned = 0;
    for (Camera* cam : cameras)
        if (PlanCamera(*cam, renderers, s.frames[planned])) ++planned;
    for (size_t i = 0; i < planned; ++i)
        for (Renderer* r : s.frames[i].draws) r->PrepareDraw(s.frames[i].view);
    Texture::ApplyResolutionRequests();
    bool screenClearPending = true;
    for (size_t i = 0; i < planned; ++i) RenderCamera(device, s.frames[i], screenClearPending);
    if (screenClearPending) ClearScreenUnlessCovered(device, nullptr, false, Rect());
}

void Graphics::SetCanvasDrawer(std::function<void()> drawer, std::function<bool()> covers) {
    S().canvasDrawer = std::move(drawer);
    S().canvasCovers = std::move(covers);
}

void Graphics::DrawCanvases() {
    State& s = S();
    if (!s.device || !s.canvasDrawer) return;
    EnsureScreen();
    s.device->SetTarget(*s.screen, Rect(0, 0, s.screen->width, s.screen->height));
    s.canvasDrawer();
}

void Graphics::Present() {
    State& s = S();
    if (!s.device || !s.screen) return;
    if (s.window && s.context && !s.headless) {
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(s.window, &dw, &dh);
        s.device->PresentToWindow(*s.screen, dw, dh);
        SDL_GL_SwapWindow(s.window);
        if (s.gamepadsPending) {
            s.gamepadsPending = false;
            if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
                Log::Warning(std::string("gamepads are not available: ") + SDL_GetError());
        }
    } else {
        s.device->EndFrameWithoutWindow();
    }
}

bool Graphics::ReadScreen(std::vector<uint8_t>& rgba, int& width, int& height) {
    State& s = S();
    if (!s.device || !s.screen) return false;
    width = s.screen->width;
    height = s.screen->height;
    return s.device->ReadPixels(*s.screen, Rect(0, 0, width, height), rgba);
}

namespace {
// Writes RGBA rows given bottom-up as a PNG (top-down).
bool WritePng(const std::vector<uint8_t>& px, int w, int h, const std::string& path) {
    std::vector<uint8_t> flipped(px.size());
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(px.begin() + static_cast<ptrdiff_t>(y * row), row,
                    flipped.begin() + static_cast<ptrdiff_t>((h - 1 - y) * row));
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(flipped.data(), w, h, 32, static_cast<int>(row), SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("screenshot " + path + ": " + SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) Log::Error("screenshot " + path + ": " + IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}
}  // namespace

bool Graphics::SaveScreenshot(const std::string& path) { return SaveScreenshot(path, 0, 0); }

bool Graphics::SaveScreenshot(const std::string& path, int width, int height) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!ReadScreen(px, w, h)) {
        Log::Error("screenshot " + path + ": the screen cannot be read back");
        return false;
    }
    if (width <= 0 || height <= 0 || (width == w && height == h)) return WritePng(px, w, h, path);
    // Each target pixel averages the screen pixels it covers (a box filter), so small images keep detail
    // without the shimmer of point sampling.
    std::vector<uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        const int y0 = y * h / height, y1 = std::max(y0 + 1, (y + 1) * h / height);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * w / width, x1 = std::max(x0 + 1, (x + 1) * w / width);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c) sum[c] += px[(static_cast<size_t>(sy) * w + sx) * 4 + c];
            const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 4; ++c)
                out[(static_cast<size_t>(y) * width + x) * 4 + c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return WritePng(out, width, height, path);
}

RenderImage Graphics::screen() {
    EnsureScreen();
    State& s = S();
    if (!s.screen) return {};
    return RenderImage(s.screen, Rect(0, 0, s.screen->width, s.screen->height));
}

namespace {
// What a full-screen pass's shader is told about the current camera and where it draws.
DrawContext PassContext(const RenderImage& destination) {
    DrawContext ctx;
    const Camera* cam = Camera::current();
    const Rect camRect = cam ? Snap(cam->pixelRect()) : destination.region();
    ctx.cameraPixelRect = {camRect.x, camRect.y, camRect.width, camRect.height};
    ctx.screenParams = {static_cast<float>(ScreenW()), static_cast<float>(ScreenH()), 0, 0};
    if (destination.target() != S().screen.get())
        ctx.pixelOffset = {camRect.x - destination.region().x, camRect.y - destination.region().y};
    if (cam) {
        ctx.view = cam->worldToCameraMatrix();
        ctx.projection = cam->projectionMatrix();
        ctx.cameraPosition = cam->transform().position();
    }
    return ctx;
}
}  // namespace

void Graphics::Paint(const RenderImage& destination, std::span<const Rect> regions, Material& material) {
    State& s = S();
    if (!s.device || !destination.valid() || !material.shader() || material.passCount() < 1) return;
    DrawContext ctx = PassContext(destination);
    ctx.blend = true;
    const Rect& d = destination.region();
    const Vertex* quad = BlitQuad(Rect(0, 0, 1, 1));
    for (const Rect& region : regions) {
        const float x0 = std::max(region.x, d.x), y0 = std::max(region.y, d.y);
        const float x1 = std::min(region.xMax(), d.xMax()), y1 = std::min(region.yMax(), d.yMax());
        if (x1 - x0 < 1 || y1 - y0 < 1) continue;
        s.device->SetTarget(*destination.target(), Rect(x0, y0, x1 - x0, y1 - y0));
        for (int p = 0; p < material.passCount(); ++p)
            if (GpuProgram* prog = material.shader()->program(p)) s.device->Draw(*prog, material, ctx, quad, 6, nullptr, 0);
    }
}

void Graphics::Blit(const RenderImage& sourceIn, const RenderImage& destination, Material* material, int pass) {
    State& s = S();
    if (!s.device || !sourceIn.valid() || !destination.valid()) return;
    RenderDevice& device = *s.device;
    RenderImage source = sourceIn;
    RenderImage copy;
    if (source.target() == destination.target()) {
        // Reading and writing one image at once is undefined: read from a copy.
        copy = RenderImage::GetTemporary(source.width(), source.height());
        if (!copy.valid()) return;
        device.Copy(*source.target(), source.region(), *copy.target(), copy.region());
        source = copy;
    }
    Material* m = material;
    // No shader, or one that did not compile: the picture still goes through unchanged.
    const bool usable = m && m->shader() && m->passCount() > 0 &&
                        m->shader()->program(pass < 0 ? 0 : std::min(pass, m->passCount() - 1));
    if (!usable) {
        static std::shared_ptr<Material> plain;
        if (!plain || !plain->shader()) plain = std::make_shared<Material>(Shader::Find("Hidden/BlitCopy"));
        m = plain.get();
    }
    DrawContext ctx = PassContext(destination);
    GpuTarget& src = *source.target();
    ctx.mainGpuTexture = src.color();
    ctx.blend = false;
    const Rect& r = source.region();
    const Rect uv(r.x / src.width, r.y / src.height, r.width / src.width, r.height / src.height);
    const Vertex* quad = BlitQuad(uv);
    device.SetTarget(*destination.target(), destination.region());
    const int passes = m->passCount();
    const int first = pass < 0 ? 0 : std::min(pass, passes - 1);
    const int last = pass < 0 ? passes - 1 : first;
    for (int p = first; p <= last; ++p)
        if (GpuProgram* prog = m->shader()->program(p)) device.Draw(*prog, *m, ctx, quad, 6, nullptr, 0);
    if (copy.valid()) RenderImage::ReleaseTemporary(copy);
}

double Graphics::lastRenderMilliseconds() { return S().lastRenderMs; }

}  // namespace platform
