#include "platform/render/Graphics.h"

#include <algorithm>
#include <cstring>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/core/FrameDemand.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Pipeline.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/null/NullDevice.h"
#include "platform/system/Display.h"
#include "platform/base/Log.h"

namespace platform {
namespace {
// One camera's frame: its viewport, what its shaders are given, and what it draws, in order.
struct CameraFrame {
    Camera* camera = nullptr;
    Rect viewport;
    DrawContext base;
    // Its base pointer refers to the DrawContext in the same CameraFrame, so moving or copying a
    // frame leaves it pointing at the old place until it is set again.
    CameraView view;
    std::vector<Renderer*> draws;
};

struct State {
    PresentSurface* window = nullptr;  // none: frames end without being shown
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
    if (s.window && s.windowScreenAllowed) s.window->DrawableSize(dw, dh);
    const bool direct = dw == ScreenW() && dh == ScreenH();
    if (s.screen && s.screen->width == ScreenW() && s.screen->height == ScreenH() && direct == s.windowScreen) return;
    // The old screen and the images sized for it go before the new one is made: a change of size never
    // holds both screens at once.
    s.screen.reset();
    RenderImage::ClearPool();
    std::shared_ptr<GpuTarget> window = direct ? s.device->WindowTarget(ScreenW(), ScreenH()) : nullptr;
    if (direct && !window) s.windowScreenAllowed = false;
    s.windowScreen = window != nullptr;
    s.screen = window ? window : s.device->CreateTarget(ScreenW(), ScreenH());
}

// Rounds the edges instead of the size, so two viewports that share an edge at 640.5 both move it
// to the same pixel and leave neither a gap nor an overlap.
Rect Snap(const Rect& r) {
    const float x0 = Round(r.x), y0 = Round(r.y), x1 = Round(r.xMax()), y1 = Round(r.yMax());
    return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

// Two triangles that cover clip space, with the given part of the texture across them. The
// vertices live in one static array, so the next call overwrites what the returned pointer shows.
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
        // A point is inside when its clip x, y and z each lie between -w and w. Written as w + x
        // >= 0, w - x >= 0 and so on, each condition is a sum or difference of two matrix rows,
        // which gives a world-space plane facing inwards.
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (Vector4& p : planes) {
            // Scaling by the normal's length makes the plane test give a distance in world units,
            // which can be compared with a radius.
            const float len = glm::length(Vector3(p));
            if (len > 0) p /= len;
        }
    }
    bool MayContain(const Vector3& c, float radius) const {
        // A negative radius stands for unknown bounds, and such a renderer is not culled.
        if (radius < 0) return true;
        // Rejects only a sphere that lies wholly behind one plane: with radius 2, a centre 3 units
        // behind is dropped and one 1 unit behind is kept. A sphere near a corner may pass without
        // being visible, which costs a draw but loses nothing.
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
    // The same clamp as in Camera::projectionMatrix, so the scale matches the projection. For a
    // 720 pixel high viewport and 60 degrees, one unit at distance 1 covers 720 / (2 * 0.577),
    // about 624 pixels, and a tenth of that at distance 10.
    const float tanHalf = std::tan(glm::radians(Clamp(cam.fieldOfView, 0.01f, 179.0f)) * 0.5f);
    f.view.pixelsPerUnitAtDistanceOne = vp.height / (2.0f * tanHalf);

    // Sorting order first, then back to front along the view direction.
    auto& order = s.sortScratch;
    order.clear();
    const Frustum frustum(f.base.projection * f.base.view);
    for (Renderer* r : renderers) {
        // The range check comes first because shifting a 32-bit value by a negative count or by 32
        // and more is undefined. Layer 3 tests bit value 8.
        if (r->layer < 0 || r->layer > 31 || !(static_cast<unsigned>(cam.cullingMask) & (1u << r->layer))) continue;
        const Vector3 p = r->sortPoint();
        if (!frustum.MayContain(p, r->boundsRadius())) continue;
        const float z = (f.view.worldToCamera * Vector4(p, 1)).z;
        order.push_back({r, {r->sortingOrder, z}});
    }
    // The larger depth goes first within one sorting order, so blended sprites cover what is
    // behind them. Equal keys keep the order in which the scene search returned them.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        if (a.second.first != b.second.first) return a.second.first < b.second.first;
        return a.second.second > b.second.second;
    });
    for (auto& [r, key] : order) f.draws.push_back(r);
    return true;
}

// Runs one half of the sorted passes and is called once on each side of the renderers' draws. A
// pass at BeforeRenderingOpaques itself still belongs to the first half.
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

void Graphics::Start(std::unique_ptr<RenderDevice> device, PresentSurface* window, bool screenMayBeWindow) {
    State& s = S();
    if (s.device) Close();
    s.device = std::move(device);
    s.window = window;
    s.windowScreenAllowed = window && screenMayBeWindow;
    s.windowScreen = false;
}

bool Graphics::OpenNull(int screenWidth, int screenHeight) {
    Start(std::make_unique<NullDevice>(), nullptr, false);
    Display::SetResolutionHandler(ApplyResolutionWithoutWindow);
    ApplyResolutionWithoutWindow(screenWidth, screenHeight, false);
    return true;
}

void Graphics::ApplyResolutionWithoutWindow(int width, int height, bool fullScreen) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    Display::ReportScreenSize(width, height);
    FrameDemand::Redraw();
    Display::KeepModeWithoutWindow(fullScreen, width, height);
    ScreenSizeChanged();
}

void Graphics::ScreenSizeChanged() { EnsureScreen(); }

void Graphics::Close() {
    State& s = S();
    RenderImage::ClearPool();
    ClearNamedGlobalImages();
    s.screen.reset();
    s.device.reset();  // GL objects still held elsewhere notice the device is gone and skip deleting
    s.window = nullptr;
    s.windowScreen = false;
    s.windowScreenAllowed = false;
}

bool Graphics::isOpen() { return S().device != nullptr; }
RenderDevice* Graphics::device() { return S().device.get(); }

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

// Binds the whole screen without clearing it, so the canvases lie over what the cameras drew.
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
    if (s.window) {
        int dw = 0, dh = 0;
        s.window->DrawableSize(dw, dh);
        s.device->PresentToWindow(*s.screen, dw, dh);
        s.window->Swap();
    } else {
        s.device->EndFrameWithoutWindow();
    }
}

// Width and height are filled in before the read, so they can be set even when the result is
// false.
bool Graphics::ReadScreen(std::vector<uint8_t>& rgba, int& width, int& height) {
    State& s = S();
    if (!s.device || !s.screen) return false;
    width = s.screen->width;
    height = s.screen->height;
    return s.device->ReadPixels(*s.screen, Rect(0, 0, width, height), rgba);
}

bool Graphics::QueueScreenRead() {
    State& s = S();
    if (!s.device || !s.screen) return false;
    return s.device->QueueRead(*s.screen, Rect(0, 0, s.screen->width, s.screen->height));
}

bool Graphics::TakeScreenRead(const std::function<void(const uint8_t*, int, int)>& use) {
    State& s = S();
    return s.device && s.device->TakeRead(use);
}

size_t Graphics::queuedScreenReads() {
    State& s = S();
    return s.device ? s.device->queuedReads() : 0;
}

bool Graphics::SaveScreenshot(const std::string& path) { return SaveScreenshot(path, 0, 0); }

bool Graphics::SaveScreenshot(const std::string& path, int width, int height) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!ReadScreen(px, w, h)) {
        Log::Error("screenshot " + path + ": the screen cannot be read back");
        return false;
    }
    if (width <= 0 || height <= 0 || (width == w && height == h)) return WritePngFile(px, w, h, path);
    return WritePngFile(ResizeImage(px, w, h, width, height), width, height, path);
}

// Brings the image up to the current resolution first. Without a device the result is an empty
// image, which the caller can tell by valid().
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
