// The display settings' per-frame work: the dynamic-resolution controller's sample and step (with its
// diagnostic text written) and the window-mode resizer's check of an unchanged window. Both should cost
// nothing measurable next to a frame (well under 5 microseconds).
#include <benchmark/benchmark.h>

#include "app/display/DynamicResolutionController.h"
#include "app/display/WindowModeResizer.h"
#include "app/save/SaveSystem.h"
#include "platform/core/Scene.h"
#include "platform/base/Time.h"
#include "platform/system/Display.h"
#include "platform/ui/text/Text.h"

namespace {

void ControllerFrame(benchmark::State& state) {
    platform::Display::SetResolutionHandler(nullptr);
    platform::Display::Reset(1920, 1080);
    SaveSystem::InitializeDynamicResolutionBaseRes(1920, 1080, 60);
    platform::Scene scene("Bench");
    platform::Object* o = scene.CreateObject("Controller");
    auto* controller = o->AddComponent<DynamicResolutionController>();
    controller->screenText.reset(scene.CreateObject("Text")->AddComponent<platform::Text>());
    controller->fpsFrameData.assign(3, 60);
    // Frames that alternate around the threshold, so the scale moves both ways.
    const float frames[] = {1.0f / 40.0f, 1.0f / 60.0f, 1.0f / 75.0f, 1.0f / 59.0f};
    size_t i = 0;
    for (auto _ : state) {
        platform::Time::unscaledDeltaTime = frames[i++ & 3];
        controller->ComputeResolution();
        controller->RefreshText();
        benchmark::DoNotOptimize(controller->currWidth);
    }
    platform::Display::Reset();
}
BENCHMARK(ControllerFrame);

void ResizerCheck(benchmark::State& state) {
    platform::Display::SetResolutionHandler(nullptr);
    platform::Display::Reset(1920, 1080);
    int width = 1920, height = 1080;
    for (auto _ : state) {
        benchmark::DoNotOptimize(width);
        benchmark::DoNotOptimize(height);
        auto size = WindowModeResizer::Fit(width, height, 1920, 1080, 1176, {1920, 1080}, {1920, 1080});
        benchmark::DoNotOptimize(size);
    }
    platform::Display::Reset();
}
BENCHMARK(ResizerCheck);

}  // namespace
