#include "platform/core/Engine.h"

#include <chrono>

#include "platform/core/Lifecycle.h"
#include "platform/core/Routines.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace platform {
namespace {
bool quitFlag = false;

double ClockSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Live components of the running and persistent scenes, in tree order, for one phase.
std::vector<Ref<Component>> LiveComponents() {
    std::vector<Ref<Component>> out;
    auto collect = [&](Scene* s) {
        if (!s || !s->live()) return;
        s->ForEachObject([&](Object& o) {
            if (!o.activeInHierarchy()) return;
            for (auto& c : o.components())
                if (c->isActiveAndEnabled()) out.emplace_back(c.get());
        });
    };
    collect(SceneManager::ActiveScene());
    collect(&SceneManager::Persistent());
    return out;
}

template <class Fn>
void ForLive(const std::vector<Ref<Component>>& list, Fn fn) {
    for (auto& ref : list)
        if (Component* c = ref.get(); c && c->isActiveAndEnabled()) fn(*c);
}
}  // namespace

// Start bookkeeping lives here so the frame order stays in this file.
struct StartAccess {
    static bool started(const Component& c) { return c.started_; }
    static void markStarted(Component& c) { c.started_ = true; }
};

Engine::Engine(double fixedDt) : fixedDt_(fixedDt) {}

Engine::~Engine() = default;

double Engine::NextFrameTime() {
    if (fixedDt_ > 0) return fixedDt_;
    const double now = ClockSeconds();
    const double dt = lastClock_ < 0 ? 1.0 / 60.0 : now - lastClock_;
    lastClock_ = now;
    return dt;
}

void Engine::Phase(FramePhase p) {
    if (phaseObserver) phaseObserver(p);
}

void Engine::RunFrame() {
    Time::Advance(NextFrameTime());

    Phase(FramePhase::Input);
    if (hooks.input) hooks.input();

    Phase(FramePhase::SceneLoad);
    SceneManager::CompletePendingLoad();
    SceneManager::StepPreparation();

    Phase(FramePhase::Start);
    for (auto& ref : LiveComponents()) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled() || StartAccess::started(*c)) continue;
        StartAccess::markStarted(*c);
        c->Start();
    }

    Phase(FramePhase::Update);
    {
        // Only components that have had their first frame update this frame.
        auto live = LiveComponents();
        ForLive(live, [](Component& c) {
            if (StartAccess::started(c)) c.Update();
        });
    }

    Phase(FramePhase::Routines);
    Routines::ResumeDue();

    Phase(FramePhase::LateUpdate);
    {
        auto live = LiveComponents();
        ForLive(live, [](Component& c) {
            if (StartAccess::started(c)) c.LateUpdate();
        });
    }

    Phase(FramePhase::Render);
    if (hooks.render) hooks.render();

    Phase(FramePhase::Canvas);
    if (hooks.canvas) hooks.canvas();

    Phase(FramePhase::Present);
    if (hooks.present) hooks.present();

    Phase(FramePhase::Destroy);
    Lifecycle::FlushDestroyQueue();

    if (hooks.afterFrame) hooks.afterFrame();
}

void Engine::Run(long frames) {
    for (long n = 0; (frames <= 0 || n < frames) && !quitFlag; ++n) RunFrame();
}

void Engine::RequestQuit() { quitFlag = true; }
bool Engine::quitRequested() { return quitFlag; }
void Engine::ClearQuit() { quitFlag = false; }

void Engine::SendApplicationPause(bool paused) {
    ForLive(LiveComponents(), [&](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::SendApplicationQuit() {
    ForLive(LiveComponents(), [](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace platform
