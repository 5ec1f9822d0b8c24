#include "platform/FrameServices.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameDemand.h"
#include "platform/base/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Graphics.h"
#include "platform/render/Texture.h"
#include "platform/speech/Speech.h"
#include "platform/system/Application.h"
#include "platform/system/Display.h"
#include "platform/system/Memory.h"
#include "platform/window/WindowShortcuts.h"
#include "platform/window/Window.h"

namespace platform {
namespace {

// The window's side of the loop: its events, and the rest until the next one.
void PollWindowEvents(std::vector<InputEvent>& events) { Window::PollEvents(events); }
void WaitForWindowEvents(double seconds) { Window::WaitForEvents(seconds); }

void ApplyFrameEvents(std::vector<InputEvent>& events) {
    WindowShortcuts::Apply(events);
    // Input may change anything on screen, and what it sets in motion needs the next frame to begin.
    if (!events.empty()) {
        FrameDemand::Redraw();
        FrameDemand::KeepRunning();
    }
    for (const InputEvent& e : events) {
        if (e.kind == InputEvent::Kind::Quit) Application::Quit();
        if (e.kind == InputEvent::Kind::Resize)
            Display::SetResolution(static_cast<int>(e.x), static_cast<int>(e.y), Display::fullScreen());
    }
    Input::BeginFrame(events);
}

}  // namespace

bool FrameDraws() { return !Application::quitRequested(); }

void WireFrameServices(Engine& engine, const FrameServices& services) {
    FrameHooks hooks;
    if (services.input)
        hooks.input = [events = services.events, window = services.windowEvents] {
            std::vector<InputEvent> frame;
            if (events) frame = events();
            if (window) PollWindowEvents(frame);
            ApplyFrameEvents(frame);
        };
    if (services.restOnWindow) hooks.waitForEvents = WaitForWindowEvents;
    if (services.dropUnusedOnSceneChange || services.audio)
        hooks.sceneChanged = [drop = services.dropUnusedOnSceneChange, audio = services.audio] {
            if (audio) Speech::SceneChanged();
            if (!drop) return;
            Texture::DropUnused();
            ReturnFreedMemory();
        };
    if (services.cameras)
        hooks.render = [] {
            if (FrameDraws()) Graphics::RenderCameras();
        };
    if (services.canvases)
        hooks.canvas = [] {
            if (FrameDraws()) Graphics::DrawCanvases();
        };
    if (services.present)
        hooks.present = [] {
            if (FrameDraws()) Graphics::Present();
        };
    // A fixed-step run hears exactly its frame length; a real-time one the frame's time as the clock took it.
    // Speech goes first, so that what it starts is heard from this frame on; in a fixed-step run it waits
    // for each utterance's whole synthesis, which keeps the recording the same on any machine.
    if (services.audio)
        hooks.audio = [fixedDt = engine.fixedDt()] {
            Speech::Update(fixedDt > 0);
            Audio::Update(fixedDt > 0 ? fixedDt : Time::unscaledDeltaTime);
        };
    hooks.afterFrame = services.afterFrame;
    engine.hooks = std::move(hooks);
}

}  // namespace platform
