#pragma once
// The frame loop. RunFrame is the one place that fixes the order of a frame:
//   (1) platform events become device state and input-action callbacks are delivered
//   (2) a requested scene load completes
//   (3) first-frame callbacks (Start)
//   (4) every-frame updates (Update)
//   (5) timed routines resume
//   (6) after-update callbacks (LateUpdate)
//   (7) cameras render in depth order, each followed by its post passes
//   (8) canvases rebuild dirty graphics and draw
//   (9) present
//   (10) end-of-frame destroys
#include <functional>
#include <vector>

namespace platform {

enum class FramePhase {
    Input = 1,
    SceneLoad,
    Start,
    Update,
    Routines,
    LateUpdate,
    Render,
    Canvas,
    Present,
    Destroy,
};

// What the backends plug into the loop. Each hook may be empty.
struct FrameHooks {
    std::function<void()> input;         // (1)
    std::function<void()> render;        // (7)
    std::function<void()> canvas;        // (8)
    std::function<void()> present;       // (9)
    std::function<void()> afterFrame;    // after (10): traces, screenshots
};

class Engine {
public:
    // fixedDt > 0: every frame lasts exactly that long; otherwise frames take the measured real time.
    explicit Engine(double fixedDt = 0.0);
    ~Engine();

    FrameHooks hooks;
    // Tests observe the phase order through this.
    std::function<void(FramePhase)> phaseObserver;

    void RunFrame();
    // Runs until `frames` frames have run (0: no limit) or quit was asked.
    void Run(long frames = 0);

    static void RequestQuit();
    static bool quitRequested();
    static void ClearQuit();

    // Delivers app pause/resume and quit to every live component.
    static void SendApplicationPause(bool paused);
    static void SendApplicationQuit();

private:
    double NextFrameTime();
    void Phase(FramePhase p);
    double fixedDt_;
    double lastClock_ = -1.0;
};

}  // namespace platform
