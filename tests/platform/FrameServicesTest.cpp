// The one wiring of the frame's services that the program, the tests and the benchmarks share: which hooks
// each service fills, what the frame's events do, when audio plays and how long, and the quit frame.
#include "platform/FrameServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameDemand.h"
#include "platform/base/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/system/Display.h"
#include "render/RenderTestKit.h"

namespace {

using platform::Engine;
using platform::FrameServices;
using platform::InputEvent;
using K = InputEvent::Kind;

// Stands in for one event as the window would report it. Fields a kind has no use for keep their
// defaults, so a quit needs no name or position, while a resize carries its width in x and its
// height in y.
InputEvent Event(K kind, std::string name = "", float x = 0, float y = 0) {
    InputEvent e;
    e.kind = kind;
    e.name = std::move(name);
    e.x = x;
    e.y = y;
    return e;
}

// The hooks a wiring filled, by name.
std::string FilledHooks(const platform::FrameHooks& h) {
    // The names come out in the order of the add calls below, not in the order a service was
    // switched on, so an expected string has to follow that same order: audio and sceneChanged
    // read "sceneChanged audio".
    std::string out;
    const auto add = [&](bool filled, const char* name) {
        // The space goes in front of each name but the first, so there is none at either end and
        // the strings compare exactly.
        if (filled) out += out.empty() ? name : std::string(" ") + name;
    };
    add(static_cast<bool>(h.input), "input");
    add(static_cast<bool>(h.sceneChanged), "sceneChanged");
    add(static_cast<bool>(h.render), "render");
    add(static_cast<bool>(h.canvas), "canvas");
    add(static_cast<bool>(h.present), "present");
    add(static_cast<bool>(h.audio), "audio");
    add(static_cast<bool>(h.afterFrame), "afterFrame");
    add(static_cast<bool>(h.waitForEvents), "waitForEvents");
    return out;
}

// One choice of services and the hooks it must leave filled, written the way FilledHooks spells
// them. An empty string means that no hook may be left.
struct HookCase {
    const char* name;
    FrameServices services;
    const char* hooks;
};

TEST(FrameServices, EachServiceFillsItsOwnHooksAndEmptiesTheRest) {
    const std::vector<HookCase> cases = {
        {"nothing", {}, ""},
        {"input from a queue", {.input = true, .events = [] { return std::vector<InputEvent>{}; }}, "input"},
        {"input from the window", {.input = true, .windowEvents = true}, "input"},
        {"resting on the window", {.restOnWindow = true}, "waitForEvents"},
        // Audio carries speech, whose utterances may end with the scene.
        {"audio", {.audio = true}, "sceneChanged audio"},
        {"cameras only", {.cameras = true}, "render"},
        {"canvases only", {.canvases = true}, "canvas"},
        {"all drawing", FrameServices{}.Drawing(), "render canvas present"},
        {"scene change", {.dropUnusedOnSceneChange = true}, "sceneChanged"},
        {"after the frame", {.afterFrame = [] {}}, "afterFrame"},
        {"the program's",
         {.input = true, .windowEvents = true, .restOnWindow = true, .audio = true, .cameras = true, .canvases = true,
          .present = true, .dropUnusedOnSceneChange = true, .afterFrame = [] {}},
         "input sceneChanged render canvas present audio afterFrame waitForEvents"},
    };
    for (const HookCase& c : cases) {
        // Each case gets its own engine, so no hook can carry over from the case before it.
        Engine engine(0.1);
        // Whatever was plugged in before goes.
        engine.hooks.input = engine.hooks.render = engine.hooks.audio = engine.hooks.afterFrame = [] {};
        // This hook takes the seconds to wait, so it can't share the chained assignment above.
        // With it, five hooks are filled beforehand, and the "nothing" case passes only if the
        // wiring empties all five.
        engine.hooks.waitForEvents = [](double) {};
        platform::WireFrameServices(engine, c.services);
        EXPECT_EQ(FilledHooks(engine.hooks), c.hooks) << c.name;
    }
}

class FrameInput : public ::testing::Test {
protected:
    // The display is static state and outlives the fixture, so each test starts from a known 1000
    // by 600.
    void SetUp() override {
        platform::Display::Reset(1000, 600);
        // The exchange hands over the queue and leaves it empty, so an event reaches exactly one
        // frame. Without that, a key press would arrive again in the next frame and GetKeyDown
        // would never fall back to false.
        platform::WireFrameServices(engine, {.input = true, .events = [this] { return std::exchange(queued, {}); }});
    }
    // Runs one frame that sees exactly these events, or none by default. The demands are cleared
    // just before the frame, so whatever is requested afterwards was requested by that frame.
    void Frame(std::vector<InputEvent> events = {}) {
        queued = std::move(events);
        platform::FrameDemand::Clear();
        engine.RunFrame();
    }

    Engine engine{0.1};
    std::vector<InputEvent> queued;
};

// Two frames tell a press from a hold. The first brings the key down and asks for a redraw and
// another frame; the second has no events, so the key counts as held but no longer as just
// pressed, and nothing is asked for.
TEST_F(FrameInput, TheFramesEventsBecomeDeviceStateAndAskForARedrawAndTheNextFrame) {
    Frame({Event(K::KeyDown, "space")});
    EXPECT_TRUE(platform::Input::GetKeyDown("space"));
    EXPECT_TRUE(platform::FrameDemand::redrawRequested());
    EXPECT_TRUE(platform::FrameDemand::keepRunningRequested());

    // No KeyUp was queued, which is why the key is still held here.
    Frame();
    EXPECT_TRUE(platform::Input::GetKey("space"));
    EXPECT_FALSE(platform::Input::GetKeyDown("space"));
    EXPECT_FALSE(platform::FrameDemand::redrawRequested());
    EXPECT_FALSE(platform::FrameDemand::keepRunningRequested());
}

// The predicate is asked twice, before the frame and after it, so it has to read live state and
// not a value captured when the table was built.
struct EventCase {
    const char* name;
    std::vector<InputEvent> events;
    std::function<bool()> happened;
};

TEST_F(FrameInput, QuitResizeAndTheWindowShortcutsActOnTheFramesEvents) {
    const std::vector<EventCase> cases = {
        {"a quit quits", {Event(K::Quit)}, [] { return Engine::quitRequested(); }},
        {"a resize sets the resolution",
         {Event(K::Resize, "", 800, 450)},
         [] { return platform::Display::screenWidth() == 800 && platform::Display::screenHeight() == 450; }},
        {"f11 goes full screen", {Event(K::KeyDown, "f11")}, [] { return platform::Display::fullScreen(); }},
    };
    for (const EventCase& c : cases) {
        // The quit request and the display are static, so the previous case would show through
        // here: a quit left standing, or a screen still at 800 by 450.
        Engine::ClearQuit();
        platform::Display::Reset(1000, 600);
        // Were the predicate already true, the check after the frame would prove nothing about the
        // event.
        ASSERT_FALSE(c.happened()) << c.name;
        Frame(c.events);
        EXPECT_TRUE(c.happened()) << c.name;
    }
    // A quit left standing would reach the tests that run later in the same process.
    Engine::ClearQuit();
}

// Records how long each frame of sound lasted.
class RecordingBackend : public platform::AudioBackend {
public:
    // The vector belongs to the test and is held by plain pointer, so the backend has to be
    // dropped before the vector goes out of scope.
    explicit RecordingBackend(std::vector<double>* seconds) : seconds_(seconds) {}
    std::string name() const override { return "recording"; }
    int channels() const override { return 4; }
    // Voices are of no interest here; the recording needs nothing but the time passed to Advance.
    void Attach(platform::Voice&) override {}
    void Detach(platform::Voice&) override {}
    // Adds one entry per call, so the length of the list tells how often sound was advanced and
    // the entries tell by how much.
    void Advance(const std::vector<platform::Voice*>&, double seconds) override { seconds_->push_back(seconds); }

private:
    std::vector<double>* seconds_;
};

// With a fixed step of 0.1 the backend must hear 0.1 three times. With 0 the engine measures its
// frames, and the backend must hear the same unscaled times.
TEST(FrameServices, AudioPlaysTheFixedFrameLengthOrTheMeasuredFrameTimeOncePerFrame) {
    for (const double fixedDt : {0.1, 0.0}) {
        std::vector<double> played, measured;
        platform::Audio::UseBackend(std::make_unique<RecordingBackend>(&played));
        Engine engine(fixedDt);
        platform::WireFrameServices(engine, {.audio = true});
        for (int i = 0; i < 3; ++i) {
            engine.RunFrame();
            // Read straight after each frame, since the next one overwrites it.
            measured.push_back(platform::Time::unscaledDeltaTime);
        }
        // For a fixed step the expectation is the step itself, not what Time reports.
        if (fixedDt > 0) measured.assign(3, fixedDt);
        // Comparing whole lists also checks the count: advancing twice in a frame would give six
        // entries instead of three.
        EXPECT_EQ(played, measured) << "fixed dt " << fixedDt;
        // The backend sits in static Audio and points at `played`, which ends with this pass of
        // the loop.
        platform::Audio::Reset();
    }
}

TEST(FrameServices, WithoutTheAudioServiceNoSoundIsPlayed) {
    std::vector<double> played;
    platform::Audio::UseBackend(std::make_unique<RecordingBackend>(&played));
    Engine engine(0.1);
    // Drawing fills render, canvas and present but not audio, so the backend stays installed and
    // is never advanced.
    platform::WireFrameServices(engine, FrameServices{}.Drawing());
    engine.RunFrame();
    EXPECT_TRUE(played.empty());
    platform::Audio::Reset();
}

class QuitFrame : public render_test::RenderTest {};

TEST_F(QuitFrame, TheFrameAQuitArrivesInDrawsNothingAndTheNextOneDraws) {
    services.input = true;
    std::vector<InputEvent> queued;
    // As in FrameInput, the exchange delivers the quit once; the frame after it finds an empty
    // queue.
    services.events = [&] { return std::exchange(queued, {}); };
    platform::WireFrameServices(*engine, services);
    platform::Camera* camera = nullptr;
    Run([&](platform::Scene& s) {
        camera = s.CreateObject("Camera")->AddComponent<platform::Camera>();
        camera->backgroundColor = {0, 1, 0, 1};
    });
    // The green picture is the baseline: a frame that draws nothing leaves it standing.
    ASSERT_TRUE(render_test::Near(At(100, 50), 0, 255, 0)) << At(100, 50);

    // From here a drawn frame would be red, so the pixel tells whether the camera drew.
    camera->backgroundColor = {1, 0, 0, 1};
    queued = {Event(K::Quit)};
    // The quit is still waiting in the queue. It counts once the frame has read its input, which
    // is why drawing is still allowed here and refused after the frame.
    EXPECT_TRUE(platform::FrameDraws());
    Frames(1);
    EXPECT_FALSE(platform::FrameDraws());
    EXPECT_TRUE(engine->presented());  // the frame ran; only its picture was left out
    EXPECT_TRUE(render_test::Near(At(100, 50), 0, 255, 0)) << At(100, 50);

    // With the request withdrawn, the red set two frames ago finally shows.
    Engine::ClearQuit();
    Frames(1);
    EXPECT_TRUE(render_test::Near(At(100, 50), 255, 0, 0)) << At(100, 50);
}

}  // namespace
