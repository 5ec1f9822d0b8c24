// The CPU side of drawing one frame: 20 panel cameras with their panel pass and 200 sprite layers
// (10 in front of each panel), through the null device (no GL: only what the program itself does), and
// the same frame drawn for real on the headless GL device (llvmpipe on a machine without a GPU).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "folio/render/PanelEffects.h"
#include "platform/FrameServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/system/Display.h"
#include "platform/window/Window.h"

using namespace platform;

namespace {

class Source : public SceneSource {
public:
    bool HasScene(const std::string& n) const override { return n == "Bench"; }
    std::unique_ptr<Scene> BuildScene(const std::string& n) override {
        auto scene = std::make_unique<Scene>(n);
        auto texture = std::make_shared<Texture>(64, 64);
        Object* bg = scene->CreateObject("Background Camera");
        auto* bgCam = bg->AddComponent<Camera>();
        bgCam->depth = -10;
        bgCam->cullingMask = 0;
        for (int p = 0; p < 20; ++p) {
            const float home = 100.0f * p;
            Object* panel = scene->CreateObject("Panel " + std::to_string(p));
            panel->transform.localPosition = {home, 0, -10};
            auto* cam = panel->AddComponent<Camera>();
            const int col = p % 5, row = p / 5;
            cam->SetPixelRect({col * 256.0f, row * 180.0f, 250, 175});
            auto* fx = panel->AddComponent<Inkwell::Folio::PanelEffects>();
            fx->matteColor = {0.1f, 0, 0, 0.2f};
            fx->borderColor = {1, 1, 1, 1};
            fx->border.SetSize(2);
            for (int i = 0; i < 10; ++i) {
                Object* layer = scene->CreateObject("Layer " + std::to_string(p) + "." + std::to_string(i));
                layer->transform.localPosition = {home + (i - 5) * 0.3f, (i % 3) * 0.2f, i * 0.5f};
                auto* sprite = layer->AddComponent<SpriteRenderer>();
                sprite->SetTexture(texture);
                sprite->material().SetColor("_TintColor", {1, 1, 1, 0.9f});  // own copies, as artwork has
            }
        }
        return scene;
    }
};

void RenderFrame(benchmark::State& state, bool gl) {
    Display::Reset(1280, 720);
    if (gl) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        GraphicsConfig cfg;
        cfg.headless = true;
        cfg.screenWidth = 1280;
        cfg.screenHeight = 720;
        cfg.comicRoot = FOLIO_BUNDLED_COMIC;
        if (!Window::Open(cfg)) {
            state.SkipWithError("no GL");
            return;
        }
    } else {
        Graphics::OpenNull(1280, 720);
        Shader::SetSearchRoot(FOLIO_BUNDLED_COMIC);
    }
    Source source;
    SceneManager::SetSource(&source);
    SceneManager::LoadSceneAsync("Bench");
    Engine engine(1.0 / 60);
    WireFrameServices(engine, {.cameras = true});
    engine.RunFrame();  // builds the scene, compiles shaders, uploads textures
    engine.RunFrame();
    std::vector<uint8_t> px;
    int w, h;
    for (auto _ : state) {
        Graphics::RenderCameras();
        if (gl) Graphics::ReadScreen(px, w, h);  // waits for the GPU (or llvmpipe) to finish
    }
    SceneManager::UnloadAll();
    SceneManager::SetSource(nullptr);
    Window::Close();
    Material::ClearShared();
    Texture::ClearCache();
}

void BM_RenderFrameCpu(benchmark::State& state) { RenderFrame(state, false); }
void BM_RenderFrameGl(benchmark::State& state) { RenderFrame(state, true); }

}  // namespace

BENCHMARK(BM_RenderFrameCpu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderFrameGl)->Unit(benchmark::kMillisecond);
