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
//   (11) audio plays the frame's time (after the destroys: a voice that the frame stopped, or whose
//        source it destroyed, plays no further)
// and last the after-frame hook (traces, screenshots), which sees the frame whole.
// With drawOnDemand, (7)-(9) run only in frames whose picture can differ from the last one presented
// (FrameDemand::Redraw, the first frame, a completed scene load, a component's first frame, a routine
// that resumed), and Run sleeps while no service needs a frame (FrameDemand::KeepRunning / WakeAt).
#include <functional>
#include <vector>

#include "platform/core/FramePacer.h"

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
    Audio,
};

// What the backends plug into the loop. Each hook may be empty.
struct FrameHooks {
    std::function<void()> input;         // (1)
    // After a scene load completed and the old scene is gone: drop what only it used.
    std::function<void()> sceneChanged;
    std::function<void()> render;        // (7)
    std::function<void()> canvas;        // (8)
    std::function<void()> present;       // (9)
    std::function<void()> audio;         // (11)
    std::function<void()> afterFrame;    // after (11): traces, screenshots
    // Sleeps until a platform event arrives or `seconds` pass (infinite: until an event). Without it the
    // loop never rests.
    std::function<void(double seconds)> waitForEvents;
};

class Engine {
public:
    // fixedDt > 0: every frame lasts exactly that long; otherwise frames take the measured real time.
    explicit Engine(double fixedDt = 0.0);
    ~Engine();

    FrameHooks hooks;
    // Tests observe the phase order through this.
    std::function<void(FramePhase)> phaseObserver;
    // Off: every frame draws, Run never rests and FrameDemand is left for others to read and clear (tests
    // and benchmarks that set scene state by hand). On: the loop reads and clears it once a frame.
    bool drawOnDemand = false;
    // Paces the frames of Run (a window without vsync, or --max-fps). Unconfigured: no limit.
    FramePacer pacer;

    void RunFrame();
    // The fixed length of every frame, 0 when frames take the measured real time.
    double fixedDt() const { return fixedDt_; }
    // Whether the last frame drew and presented.
    bool presented() const { return presented_; }
    // Whether the last frame left work for the next one (a service animating, a redraw asked late, a
    // scene load pending); false means the loop may rest until an event or the next wake-up.
    bool frameNeeded() const { return frameNeeded_; }
    // Unscaled time of the earliest wake-up the last frame asked for (infinity: none).
    double nextWake() const { return nextWake_; }

    // Runs until `frames` frames have run (0: no limit), quit was asked or `stop` returns true. Between
    // frames it keeps the pacer's rate and, drawing on demand in real time, rests while nothing needs a
    // frame.
    void Run(long frames = 0, const std::function<bool()>& stop = {});

    static void RequestQuit();
    static bool quitRequested();
    static void ClearQuit();

    // Delivers app pause/resume and quit to every live component.
    static void SendApplicationPause(bool paused);
    static void SendApplicationQuit();

private:
    double NextFrameTime();
    void WaitForNextFrame();
    void Phase(FramePhase p);
    double fixedDt_;
    double lastClock_ = -1.0;   // clock of the last frame's real-time step
    double frameStart_ = -1.0;  // clock at the start of the last frame
    bool rested_ = false;       // the loop slept since the last frame
    bool firstFrame_ = true;
    bool presented_ = false;
    bool presentedBefore_ = false;
    bool frameNeeded_ = true;
    double nextWake_;
};

}  // namespace platform
