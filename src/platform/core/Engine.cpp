#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "platform/core/FrameDemand.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Routines.h"
#include "platform/core/SceneManager.h"
#include "platform/base/Time.h"

namespace platform {
namespace {
bool quitFlag = false;

double ClockSeconds() {
    using namespace std::chrono;
    // A steady clock does not jump when the system time is changed, so frame times cannot turn
    // negative.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Sleeps until the clock reads `seconds` (the kernel's timer, so no spinning).
void SleepUntilClock(double seconds) {
    using namespace std::chrono;
    std::this_thread::sleep_until(steady_clock::time_point(duration_cast<steady_clock::duration>(duration<double>(seconds))));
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
    // Components of the active scene come before persistent ones in each phase. The active scene
    // may be null.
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

Engine::Engine(double fixedDt) : fixedDt_(fixedDt), nextWake_(std::numeric_limits<double>::infinity()) {}

Engine::~Engine() = default;

double Engine::NextFrameTime() {
    if (fixedDt_ > 0) return fixedDt_;
    const double now = ClockSeconds();
    double dt = lastClock_ < 0 ? 1.0 / 60.0 : now - lastClock_;
    lastClock_ = now;
    if (rested_) {
        // The rest was no frame: the clocks move on by it, and this frame lasts one frame interval.
        rested_ = false;
        const double interval = pacer.interval() > 0 ? pacer.interval() : 1.0 / 60.0;
        const double frame = std::min(dt, interval);
        Time::Rest(dt - frame);
        dt = frame;
    }
    return dt;
}

void Engine::WaitForNextFrame() {
    if (frameStart_ < 0) return;
    if (drawOnDemand && fixedDt_ <= 0 && hooks.waitForEvents && !frameNeeded_) {
        double timeout = std::numeric_limits<double>::infinity();
        if (std::isfinite(nextWake_)) timeout = lastClock_ + (nextWake_ - Time::unscaledTime) - ClockSeconds();
        if (timeout > 0) {
            hooks.waitForEvents(timeout);
            rested_ = true;
            return;
        }
    }
    const double next = pacer.NextStart(frameStart_);
    if (next > ClockSeconds()) SleepUntilClock(next);
}

void Engine::Phase(FramePhase p) {
    if (phaseObserver) phaseObserver(p);
}

void Engine::RunFrame() {
    const bool followsRest = rested_;
    frameStart_ = ClockSeconds();
    Time::Advance(NextFrameTime());

    Phase(FramePhase::Input);
    if (hooks.input) hooks.input();

    Phase(FramePhase::SceneLoad);
    if (SceneManager::CompletePendingLoad()) {
        FrameDemand::Redraw();
        if (hooks.sceneChanged) hooks.sceneChanged();
    }
    // Warming the next scene's parts takes frames of their own.
    if (SceneManager::StepPreparation()) FrameDemand::KeepRunning();

    Phase(FramePhase::Start);
    for (auto& ref : LiveComponents()) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled() || StartAccess::started(*c)) continue;
        StartAccess::markStarted(*c);
        c->Start();
        FrameDemand::Redraw();  // something new is on stage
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

    // Drawing every frame, the loop leaves the demands alone (for whoever reads them, tests among them).
    presented_ = !drawOnDemand || FrameDemand::TakeRedraw() || firstFrame_;
    firstFrame_ = false;

    Phase(FramePhase::Render);
    if (presented_ && hooks.render) hooks.render();

    Phase(FramePhase::Canvas);
    if (presented_ && hooks.canvas) hooks.canvas();

    Phase(FramePhase::Present);
    if (presented_ && hooks.present) hooks.present();
    if (presented_) pacer.Presented(ClockSeconds(), presentedBefore_ && !followsRest);
    presentedBefore_ = presented_;

    Phase(FramePhase::Destroy);
    Lifecycle::FlushDestroyQueue();

    Phase(FramePhase::Audio);
    if (hooks.audio) hooks.audio();

    if (hooks.afterFrame) hooks.afterFrame();

    // What this frame leaves for the next one. A redraw asked after the draw decision carries over.
    const bool lateRedraw = FrameDemand::redrawRequested();
    frameNeeded_ = lateRedraw || FrameDemand::keepRunningRequested() || SceneManager::loadPending();
    nextWake_ = FrameDemand::nextWake();
    if (!drawOnDemand) return;
    FrameDemand::Clear();
    if (lateRedraw) FrameDemand::Redraw();
}

void Engine::Run(long frames, const std::function<bool()>& stop) {
    for (long n = 0; (frames <= 0 || n < frames) && !quitFlag && !(stop && stop()); ++n) {
        if (n > 0) WaitForNextFrame();
        if (quitFlag || (stop && stop())) break;
        RunFrame();
    }
}

void Engine::RequestQuit() { quitFlag = true; }
bool Engine::quitRequested() { return quitFlag; }
void Engine::ClearQuit() { quitFlag = false; }

void Engine::SendApplicationPause(bool paused) {
    // The started flag is not tested here, so a component can hear of a pause before its Start.
    ForLive(LiveComponents(), [&](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::SendApplicationQuit() {
    ForLive(LiveComponents(), [](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace platform
