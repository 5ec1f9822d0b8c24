// Per-frame update of 100 panels whose 200-entry frame, camera and passive-motion scripts are mostly
// "Hold": stepping one step at a time, and jumping across the script; stepping again in a scene without a
// reader-input controller, where passive motion finds nothing to follow.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "folio/core/FolioCore.h"
#include "folio/core/FolioScene.h"
#include "folio/input/FolioController.h"
#include "folio/panels/Panel.h"
#include "folio/render/FolioRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/base/Time.h"
#include "platform/render/Camera.h"
#include "platform/system/Display.h"

using namespace Inkwell::Folio;

namespace {

constexpr int kPanels = 100;
constexpr int kEntries = 200;

// Entries 0 and 100 are "a", 50 and 150 are "b", and the other 196 are "Hold". A hold can
// therefore lie up to 49 entries after the state it keeps: entry 199 goes back to 150.
std::vector<std::string> HoldScript() {
    std::vector<std::string> s;
    for (int i = 0; i < kEntries; ++i) s.push_back(i % 50 == 0 ? (i % 100 == 0 ? "a" : "b") : "Hold");
    return s;
}

// Builds the panels and also fills in FolioCore's renderer and scene references by hand. It keeps
// a reference to each panel so that World can update them directly.
class Source : public platform::SceneSource {
public:
    explicit Source(bool withController) : withController_(withController) {}
    bool HasScene(const std::string& name) const override { return name == "Bench"; }
    std::unique_ptr<platform::Scene> BuildScene(const std::string& name) override {
        auto scene = std::make_unique<platform::Scene>(name);
        platform::Object* folio = scene->CreateObject("Folio");
        auto* r = folio->AddComponent<FolioRenderer>();
        r->CalculateScreenRect();
        FolioCore::folioRenderer.reset(r);
        if (withController_) folio->AddComponent<FolioController>();  // the tilts passive motion follows
        platform::Object* driver = scene->CreateObject("Driver", folio);
        // Switched off before the FolioScene is added: the benchmark sets the steps itself and
        // needs the component for its stepCount, reached through FolioCore::scene.
        driver->SetActive(false);
        auto* d = driver->AddComponent<FolioScene>();
        d->stepCount = kEntries;
        FolioCore::scene.reset(d);
        const auto script = HoldScript();
        for (int i = 0; i < kPanels; ++i) {
            platform::Object* o = scene->CreateObject("Panel " + std::to_string(i + 1));
            o->AddComponent<platform::Camera>();
            auto* p = o->AddComponent<Panel>();
            // The two states differ in size, aspect limit and margins, so a step between them
            // gives the panel a real change to work out.
            FrameState a("a"), b("b");
            a.SetSize(50, WidthUnits::PercentParentWidth, 50, HeightUnits::PercentParentHeight);
            b.maxAspectRatioVal = 1.5f;
            b.SetAllMargins(10);
            p->frameStates = {a, b};
            // The frame, camera and passive-motion lists share this script, so all three change
            // state at the same steps, 50, 100 and 150.
            p->frameStateScript = script;
            CameraState ca("a"), cb("b");
            cb.position = {1, 2, -10};
            cb.orientationType = CameraOrientationType::LookAt;
            p->cameraStates = {ca, cb};
            p->cameraStateScript = script;
            p->passiveMotionStatesH = {PassiveMotionState("a"), PassiveMotionState("b")};
            p->passiveMotionStatesV = {PassiveMotionState("a"), PassiveMotionState("b")};
            p->passiveMotionStateScript = script;
            panels.emplace_back(p);
        }
        return scene;
    }
    std::vector<platform::Ref<Panel>> panels;

private:
    bool withController_;
};

// Sets up and tears down the shared state around one run. FolioCore is reset before the load,
// because BuildScene then writes its references. On the way out the scene is unloaded and the
// manager's pointer cleared while source is still alive.
struct World {
    Source source;
    platform::Engine engine{1.0 / 60.0};
    explicit World(bool withController = true) : source(withController) {
        platform::Display::Reset(1280, 720);
        FolioCore::ResetState();
        platform::SceneManager::SetSource(&source);
        platform::SceneManager::LoadSceneAsync("Bench");
        engine.RunFrame();  // starts the panels
    }
    ~World() {
        platform::SceneManager::UnloadAll();
        platform::SceneManager::SetSource(nullptr);
        FolioCore::ResetState();
    }
    // One frame's panel updates (the frame counter moves as the engine would move it).
    void UpdatePanels() {
        // The timed loops never call engine.RunFrame, so the frame number has to move here.
        ++platform::Time::frameCount;
        // Calls the panels directly, which leaves the rest of the engine's frame out of the
        // measurement.
        for (auto& p : source.panels) p->Update();
    }
};

// The reader steps forward one step at a time; each step glides over ten frames.
void Stepping(benchmark::State& state, bool withController) {
    World world(withController);
    long frame = 0;
    for (auto _ : state) {
        // Targets run from 1 to 199 and then start again at 1. Frames 0 to 9 glide from 0.1 to 1.0
        // toward step 1, and frame 10 is at 1.1 on the way to step 2. The modulus is one less than
        // the entry count, so the target stays a valid index.
        const int target = 1 + static_cast<int>((frame / 10) % (kEntries - 1));
        FolioCore::targetStep = target;
        FolioCore::interpolatedStep = static_cast<float>(target - 1) + static_cast<float>(frame % 10 + 1) / 10.0f;
        world.UpdatePanels();
        ++frame;
    }
    state.counters["panels"] = kPanels;
}
void BM_PanelUpdateStepping(benchmark::State& state) { Stepping(state, true); }
BENCHMARK(BM_PanelUpdateStepping)->Unit(benchmark::kMillisecond);
void BM_PanelUpdateSteppingNoController(benchmark::State& state) { Stepping(state, false); }
BENCHMARK(BM_PanelUpdateSteppingNoController)->Unit(benchmark::kMillisecond);

// Every frame lands somewhere else in the script: each frame re-resolves its "Hold" runs once.
void BM_PanelUpdateJumping(benchmark::State& state) {
    World world;
    long frame = 0;
    for (auto _ : state) {
        // 73 and 200 share no factor, so 200 frames visit every step once. The first targets are
        // 41, 114, 187 and 60, whose holds go back to entries 0, 100, 150 and 50.
        const int target = static_cast<int>((frame * 73 + 41) % kEntries);
        FolioCore::targetStep = target;
        // The position equals the target, so there is no glide and each frame rests exactly on its
        // step.
        FolioCore::interpolatedStep = static_cast<float>(target);
        world.UpdatePanels();
        ++frame;
    }
    state.counters["panels"] = kPanels;
}
BENCHMARK(BM_PanelUpdateJumping)->Unit(benchmark::kMillisecond);

}  // namespace
