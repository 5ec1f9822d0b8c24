/*
 * Supplies what the input tests share: builders for synthetic events, a fixture that runs an
 * engine frame by frame, and a recorder of action callbacks. Events given to Frame wait in the
 * fixture's pending list until the engine's input step collects them through a callback during
 * RunFrame. Scenes built in code take the same route: Load registers a builder, asks for the scene
 * and runs a frame to make it live. The fixture works on static platform state, so SetUp and
 * TearDown must leave that state ready for the next test.
 */
#pragma once
// Shared by the input tests: event builders, a fixed-step engine whose input step applies the events
// queued for the next frame, and a recorder of action phases.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CodeScenes.h"
#include "platform/FrameServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Routines.h"
#include "platform/core/SceneManager.h"
#include "platform/base/Time.h"
#include "platform/input/Input.h"
#include "platform/input/actions/InputAction.h"
#include "platform/system/Device.h"
#include "platform/system/Display.h"

namespace input_test {

using platform::InputEvent;
using K = platform::InputEvent::Kind;

// The meaning of the fields depends on the kind: name holds a key, button, stick, axis or pad
// type, and id holds a touch id or a pad number. Whatever a builder leaves out is empty or zero.
inline InputEvent Ev(K kind, std::string name = "", int id = 0, float x = 0, float y = 0, float z = 0) {
    InputEvent e;
    e.kind = kind;
    e.name = std::move(name);
    e.id = id;
    e.x = x;
    e.y = y;
    e.z = z;
    return e;
}
inline InputEvent KeyDown(const std::string& k) { return Ev(K::KeyDown, k); }
inline InputEvent KeyUp(const std::string& k) { return Ev(K::KeyUp, k); }
inline InputEvent MouseMove(float x, float y) { return Ev(K::MouseMove, "", 0, x, y); }
inline InputEvent MouseDown(const std::string& b) { return Ev(K::MouseDown, b); }
inline InputEvent MouseUp(const std::string& b) { return Ev(K::MouseUp, b); }
inline InputEvent Wheel(float x, float y) { return Ev(K::Wheel, "", 0, x, y); }
inline InputEvent TouchBegin(int id, float x, float y) { return Ev(K::TouchBegin, "", id, x, y); }
inline InputEvent TouchMove(int id, float x, float y) { return Ev(K::TouchMove, "", id, x, y); }
inline InputEvent TouchEnd(int id, float x, float y) { return Ev(K::TouchEnd, "", id, x, y); }
inline InputEvent TouchCancel(int id, float x, float y) { return Ev(K::TouchCancel, "", id, x, y); }
inline InputEvent PadDown(const std::string& b, int pad = 0) { return Ev(K::PadDown, b, pad); }
inline InputEvent PadUp(const std::string& b, int pad = 0) { return Ev(K::PadUp, b, pad); }
inline InputEvent PadStick(const std::string& s, float x, float y, int pad = 0) { return Ev(K::PadStick, s, pad, x, y); }
inline InputEvent PadConnect(int pad, const std::string& type = "") { return Ev(K::PadConnected, type, pad); }
inline InputEvent PadRemove(int pad) { return Ev(K::PadRemoved, "", pad); }
// An axis has a single value, which travels in x.
inline InputEvent Axis(const std::string& name, float v) { return Ev(K::Axis, name, 0, v); }
inline InputEvent Accel(float x, float y, float z) { return Ev(K::Accel, "", 0, x, y, z); }
inline InputEvent Gyro(float x, float y, float z) { return Ev(K::Gyro, "", 0, x, y, z); }

using SceneBuilders = support_test::CodeScenes;

// A fixed 1/60 s engine on a 1000 x 600 desktop screen; Frame(events) runs one frame with those events.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SceneManager::SetSource(&source);
        platform::Device::SetType(platform::DeviceType::Desktop);
        platform::Display::Reset(1000, 600);
        WireInput();
    }
    // The frame's events are those queued for it.
    void WireInput() {
        // The exchange hands the queue over and leaves it empty, so each event is delivered once
        // and a later frame does not see it again. The callback captures this, so the engine may
        // run frames only while the fixture lives.
        platform::WireFrameServices(engine, {.input = true, .events = [this] { return std::exchange(pending, {}); }});
    }
    // Scenes are unloaded before the source is withdrawn. The source is a member of the fixture,
    // so the static SceneManager must not keep a pointer to it after the test.
    void TearDown() override {
        platform::SceneManager::UnloadAll();
        platform::Routines::Clear();
        platform::SceneManager::SetSource(nullptr);
        platform::Device::SetType(platform::DeviceType::Desktop);
    }
    // Replaces whatever is still pending instead of adding to it, then runs exactly one frame.
    void Frame(std::vector<InputEvent> events = {}) {
        pending = std::move(events);
        engine.RunFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Builds a scene with `build`, loads it and runs the frame that makes it live.
    platform::Scene& Load(std::function<void(platform::Scene&)> build, const std::string& name = "Test") {
        // Loading under a name used before replaces that name's builder.
        source.builders[name] = std::move(build);
        EXPECT_TRUE(platform::SceneManager::LoadSceneAsync(name));
        // The load is only requested above; the scene becomes the active one during this frame, so
        // the reference can be taken only afterwards.
        Frame();
        return *platform::SceneManager::ActiveScene();
    }

    SceneBuilders source;
    platform::Engine engine{1.0 / 60.0};
    std::vector<InputEvent> pending;
};

// Listens to every action of an action set: "Map/Action:Started", with " (x, y)" for vector values.
class PhaseLog {
public:
    // The callbacks capture this and are not removed again, so the log must stay in place for as
    // long as the asset's actions can fire.
    explicit PhaseLog(platform::InputActionAsset& asset, bool withValues = false) : withValues_(withValues) {
        for (platform::InputAction* a : asset.allActions()) {
            // One recorder serves all three events of an action, since the phase is read from the
            // context. The action pointer is captured by value because the loop variable changes.
            auto record = [this, a](const platform::CallbackContext& c) {
                std::ostringstream line;
                line << a->actionMap()->name() << "/" << a->name() << ":" << Phase(c.phase);
                // Button actions are logged without a value even when values are asked for.
                if (withValues_ && a->type() != platform::InputActionType::Button)
                    line << " (" << c.value.x << ", " << c.value.y << ")";
                entries.push_back(line.str());
            };
            a->started.Add(record);
            a->performed.Add(record);
            a->canceled.Add(record);
        }
    }
    // Returns the lines since the last call, so a test can check each step by itself. The clear
    // matters because a moved-from vector is not guaranteed to be empty.
    std::vector<std::string> Take() {
        auto out = std::move(entries);
        entries.clear();
        return out;
    }
    static const char* Phase(platform::InputActionPhase p) {
        switch (p) {
        case platform::InputActionPhase::Started: return "Started";
        case platform::InputActionPhase::Performed: return "Performed";
        case platform::InputActionPhase::Canceled: return "Canceled";
        default: return "Other";
        }
    }
    std::vector<std::string> entries;

private:
    bool withValues_;
};

}  // namespace input_test
