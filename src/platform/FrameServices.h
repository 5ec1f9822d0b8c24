#pragma once
// The frame's standard services plugged into an Engine in one place: input (the frame's events become
// device state), audio (its own phase of the frame), drawing (cameras, canvases, present) and what a
// scene change lets go. The program, the tests and the benchmarks each choose the services they need
// here, so a frame runs the same way in all of them; what only one run does (a trace, screenshots, a
// driver) comes after the frame.
#include <functional>
#include <vector>

#include "platform/input/InputEvent.h"

namespace platform {

class Engine;

struct FrameServices {
    // Input: the frame's events are `events` (an input script, a test's queue) followed, with
    // `windowEvents`, by the window's. Window shortcuts act on them, a quit event quits, a resize sets the
    // resolution, any event asks for a redraw and the next frame, and then they become device state.
    bool input = false;
    std::function<std::vector<InputEvent>()> events = {};
    bool windowEvents = false;
    // Between frames, a loop that draws on demand in real time rests until the window has an event.
    bool restOnWindow = false;
    // Audio plays each frame's time: the engine's fixed frame length, or the frame's measured time. Speech
    // comes with it (its utterances are voices of the audio service).
    bool audio = false;
    // Drawing, each step on its own (a benchmark times one or two). None draws in a frame a quit arrived in.
    bool cameras = false;
    bool canvases = false;
    bool present = false;
    // A completed scene load lets go of the images only the old scene showed, and of the memory it freed.
    bool dropUnusedOnSceneChange = false;
    // What only this run does after each frame, once the frame is whole (a trace, screenshots, a driver).
    std::function<void()> afterFrame = {};

    // The three drawing steps.
    FrameServices& Drawing() {
        cameras = canvases = present = true;
        return *this;
    }
};

// Sets every hook of the engine: those of the services chosen, and empty ones for the rest.
void WireFrameServices(Engine& engine, const FrameServices& services);

// Whether a frame that presents draws its picture: not in a frame a quit arrived in (a closed window, a
// scripted quit). No one will see it, and on a slow machine drawing it doubled the wait for the window to close.
bool FrameDraws();

}  // namespace platform
