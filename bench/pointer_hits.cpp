// Pointer hit-testing over one canvas of N images, each under a mask (so every candidate's clip is
// read), as the event system does for every pointer every frame. The cost should grow with N, not N².
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/system/Display.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/widgets/Image.h"
#include "platform/ui/widgets/RectMask.h"

using namespace platform;

namespace {

// Builds the one scene the benchmark loads. BuildScene reads count, so it must be set before the
// load runs.
class Source : public SceneSource {
public:
    int count = 0;
    bool HasScene(const std::string& n) const override { return n == "Bench"; }
    std::unique_ptr<Scene> BuildScene(const std::string& n) override {
        auto scene = std::make_unique<Scene>(n);
        Object* canvas = scene->CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        Object* viewport = scene->CreateObject("Viewport", canvas);
        viewport->rect.emplace();
        // Anchors at opposite corners with no extra size stretch the mask over the whole canvas.
        viewport->rect->anchorMin = {0, 0};
        viewport->rect->anchorMax = {1, 1};
        viewport->rect->sizeDelta = {0, 0};
        viewport->AddComponent<RectMask>();
        for (int i = 0; i < count; ++i) {
            Object* o = scene->CreateObject("Image " + std::to_string(i), viewport);
            o->rect.emplace();
            o->rect->anchorMin = o->rect->anchorMax = o->rect->pivot = {0, 0};
            // A grid of 40 columns and 22 rows, 32 apart, that starts over after 880 images: 925
            // lands in column 5, row 1, at (160, 32), on top of image 45. Larger counts therefore
            // stack deeper under a point instead of spreading out.
            o->rect->anchoredPosition = {static_cast<float>(i % 40) * 32, static_cast<float>(i / 40 % 22) * 32};
            o->rect->sizeDelta = {30, 30};
            o->AddComponent<Image>();
        }
        return scene;
    }
};

void BM_PointerHits(benchmark::State& state) {
    Display::Reset(1280, 720);
    Graphics::OpenNull(1280, 720);
    Source source;
    source.count = static_cast<int>(state.range(0));
    // The manager is given the address of a local, so it is cleared again before this function
    // returns.
    SceneManager::SetSource(&source);
    SceneManager::LoadSceneAsync("Bench");
    Engine engine(1.0 / 60);
    // The load is asynchronous, so a frame runs before the timed loop to bring the scene in.
    engine.RunFrame();
    Canvas::RefreshAll();
    std::vector<RaycastResult> hits;
    float x = 0;
    for (auto _ : state) {
        // Steps through 7, 14 and so on to 1274, then back to 0, so successive casts cross
        // different columns.
        x = x >= 1270 ? 0 : x + 7;
        EventSystem::RaycastAll({x, 16}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.SetComplexityN(state.range(0));
    SceneManager::UnloadAll();
    SceneManager::SetSource(nullptr);
    Graphics::Close();
    Material::ClearShared();
}

}  // namespace

// Runs 256, 1024, 4096 and 16384 images and fits a growth curve to the times.
BENCHMARK(BM_PointerHits)->RangeMultiplier(4)->Range(256, 16384)->Complexity()->Unit(benchmark::kMicrosecond);
