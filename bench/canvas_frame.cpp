// The canvas layer's share of a frame: a canvas of 300 images and 100 texts of 40 characters, refreshed
// (layout, change check, rebuilds) and drawn as the frame loop does, through the null device (only what
// the program itself does) and on the headless GL device. With nothing dirty, and with every text
// changing each frame among texts whose glyphs are already in the atlas.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/FrameServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/system/Display.h"
#include "platform/ui/layout/CanvasScaler.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/Image.h"
#include "platform/window/Window.h"

using namespace platform;

namespace {

std::vector<Text*> texts;

// 40 characters each; the variants share their letters, so changing text only lays out again.
std::string Line(int i, int variant) {
    std::string s = "Chapter " + std::to_string(i % 10) + ": the lighthouse keeper " + std::to_string(variant % 10) +
                    " waits";
    s.resize(40, '.');
    return s;
}

class Source : public SceneSource {
public:
    bool HasScene(const std::string& n) const override { return n == "Bench"; }
    std::unique_ptr<Scene> BuildScene(const std::string& n) override {
        auto scene = std::make_unique<Scene>(n);
        scene->CreateObject("Background Camera")->AddComponent<Camera>()->depth = -10;
        Object* canvas = scene->CreateObject("Menu");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>()->referenceResolution = {1280, 720};
        auto frame = std::make_shared<Texture>(48, 48);
        texts.clear();
        for (int i = 0; i < 300; ++i) {
            Object* o = scene->CreateObject("Image " + std::to_string(i), canvas);
            o->rect.emplace();
            o->rect->anchorMin = o->rect->anchorMax = {0, 0};
            o->rect->pivot = {0, 0};
            o->rect->anchoredPosition = {static_cast<float>(i % 20) * 64, static_cast<float>(i / 20) * 48};
            o->rect->sizeDelta = {60, 44};
            auto* img = o->AddComponent<Image>();
            img->color = {0.2f + (i % 7) * 0.1f, 0.5f, 0.6f, 1};
            if (i % 3 == 0) {  // a third are sliced frames
                img->SetSprite(frame);
                img->imageType = ImageType::Sliced;
                img->border = {12, 12, 12, 12};
            }
        }
        for (int i = 0; i < 100; ++i) {
            Object* o = scene->CreateObject("Text " + std::to_string(i), canvas);
            o->rect.emplace();
            o->rect->anchorMin = o->rect->anchorMax = {0, 0};
            o->rect->pivot = {0, 0};
            o->rect->anchoredPosition = {static_cast<float>(i % 4) * 320, static_cast<float>(i / 4) * 28};
            o->rect->sizeDelta = {316, 26};
            auto* t = o->AddComponent<Text>();
            t->text = Line(i, 0);
            t->font = "DejaVu Sans";
            t->fontSize = 16;
            texts.push_back(t);
        }
        return scene;
    }
};

void CanvasFrame(benchmark::State& state, bool gl, bool changing) {
    Display::Reset(1280, 720);
    if (gl) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        GraphicsConfig cfg;
        cfg.headless = true;
        cfg.screenWidth = 1280;
        cfg.screenHeight = 720;
        if (!Window::Open(cfg)) {
            state.SkipWithError("no GL");
            return;
        }
    } else {
        Graphics::OpenNull(1280, 720);
    }
    Source source;
    SceneManager::SetSource(&source);
    SceneManager::LoadSceneAsync("Bench");
    Engine engine(1.0 / 60);
    WireFrameServices(engine, {.cameras = true, .canvases = true});
    engine.RunFrame();
    // Every variant once, so its glyphs are in the atlas before timing.
    for (int v = 0; v < 10; ++v) {
        for (size_t i = 0; i < texts.size(); ++i) texts[i]->text = Line(static_cast<int>(i), v);
        engine.RunFrame();
    }
    std::vector<uint8_t> px;
    int w, h;
    int variant = 0;
    const long rasterised = GlyphAtlas::rasterisations();
    for (auto _ : state) {
        if (changing) {
            ++variant;
            for (size_t i = 0; i < texts.size(); ++i) texts[i]->SetText(Line(static_cast<int>(i), variant));
        }
        Canvas::RefreshAll();       // the canvas's LateUpdate
        Graphics::DrawCanvases();   // frame step (8)
        if (gl) Graphics::ReadScreen(px, w, h);  // waits for llvmpipe to finish
    }
    state.counters["glyphsRasterised"] = static_cast<double>(GlyphAtlas::rasterisations() - rasterised);
    state.counters["drawCalls"] = static_cast<double>(Canvas::lastDrawCalls());
    SceneManager::UnloadAll();
    SceneManager::SetSource(nullptr);
    Window::Close();
    Material::ClearShared();
    Texture::ClearCache();
}

void BM_CanvasStillCpu(benchmark::State& state) { CanvasFrame(state, false, false); }
void BM_CanvasTextsChangingCpu(benchmark::State& state) { CanvasFrame(state, false, true); }
void BM_CanvasStillGl(benchmark::State& state) { CanvasFrame(state, true, false); }
void BM_CanvasTextsChangingGl(benchmark::State& state) { CanvasFrame(state, true, true); }

}  // namespace

BENCHMARK(BM_CanvasStillCpu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasTextsChangingCpu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasStillGl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasTextsChangingGl)->Unit(benchmark::kMillisecond);
