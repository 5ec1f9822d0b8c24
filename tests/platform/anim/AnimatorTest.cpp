// The animation state machine as content declares it: keyframed fields of any kind, transitions on
// triggers and at the end of a clip, looping, scaled time; and the content errors it reports.
#include <gtest/gtest.h>

#include <cmath>

#include "CodeScenes.h"
#include "FolioRun.h"
#include "platform/anim/Animator.h"
#include "platform/content/SceneLoader.h"
#include "platform/content/YamlFile.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameDemand.h"
#include "platform/core/Routines.h"
#include "platform/core/SceneManager.h"
#include "platform/base/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace {

using platform::Animator;

// Loads a scene from YAML text through the real content loader and steps it in frames of 0.1 s.
// The image files are empty, as the tests look at which path a sprite holds and not at its pixels.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SceneManager::SetSource(&scenes);
        support_test::WriteFile(dir / "art/a.png", "");
        support_test::WriteFile(dir / "art/b.png", "");
    }
    void TearDown() override {
        // The scene is unloaded while its source is still set, and the time scale is put back
        // because it is static and would slow or stop the tests that follow.
        platform::SceneManager::UnloadAll();
        platform::SceneManager::SetSource(nullptr);
        platform::Time::timeScale = 1;
    }
    // Loads `yaml` (a scene's objects) and runs its first frame; content errors go to `errors`.
    void Open(const std::string& yaml) {
        // The builder runs when the scene is built and not here, so it keeps its own copy of the
        // text.
        scenes.builders["S"] = [this, yaml](platform::Scene& s) {
            platform::LoadContext ctx;
            ctx.file = "scene.yaml";
            // Asset paths such as art/a.png are looked up under the temporary folder that SetUp
            // filled.
            ctx.comicRoot = dir.path();
            platform::content::LoadObjects(platform::content::ParseYamlText(yaml), s, ctx);
            // Errors are appended, so a test that opens several scenes has to clear the list in
            // between.
            for (auto& e : ctx.errors) errors.push_back(e.ToString());
        };
        ASSERT_TRUE(platform::SceneManager::LoadSceneAsync("S"));
        // This frame already animates: when Open returns, the first clip stands at 0.1 s and not
        // at 0.
        engine.RunFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame();
    }
    platform::Object* Find(const std::string& path) { return platform::SceneManager::Find(path); }

    support_test::TempDir dir;
    support_test::CodeScenes scenes;
    // Every number of frames in these tests counts in this step: ten frames are one second at
    // normal speed.
    platform::Engine engine{0.1};
    std::vector<std::string> errors;
};

// The idle clip lasts one second and loops, with y rising twice as fast as x. The flash clip ends
// at its last key, 0.25 s, and doesn't loop, so its atEnd transition can fire. One of its curves
// targets the child Glow, which therefore needs a SpriteRenderer of its own.
const char* kLamp = R"(objects:
  - name: Lamp
    components:
      - SpriteRenderer: { sprite: art/a.png, color: [1, 1, 1, 1] }
      - Animator:
          states:
            - name: idle
              loop: true
              curves:
                - property: SpriteRenderer.color.a
                  keys: [{ time: 0, value: 1 }, { time: 1, value: 0 }]
                - property: Transform.localPosition
                  keys: [{ time: 0, value: [0, 0, 0] }, { time: 1, value: [2, 4, 0] }]
              transitions: [{ trigger: Flash, to: flash }]
            - name: flash
              curves:
                - property: SpriteRenderer.sprite
                  keys: [{ time: 0, value: art/b.png }, { time: 0.25, value: art/a.png }]
                - property: SpriteRenderer.flipX
                  keys: [{ time: 0, value: true }]
                - { property: SpriteRenderer.color, target: Lamp/Glow, keys: [{ time: 0, value: "#FF0000" }] }
              transitions: [{ atEnd: true, to: idle }]
    children:
      - name: Glow
        components: [ SpriteRenderer: { color: [1, 1, 1, 1] } ]
)";

// The clip stands at 0.1, 0.5 and 0.9 s, then three more frames reach 1.2 s, which wraps to 0.2 s.
// Alpha is one minus that time and x is twice it, hence 0.8 and 0.4 in the last case.
TEST_F(AnimatorTest, ALoopingClipBlendsNumbersAndWrapsAround) {
    Open(kLamp);
    ASSERT_TRUE(errors.empty()) << errors[0];
    platform::Object* lamp = Find("Lamp");
    auto* sprite = lamp->GetComponent<platform::SpriteRenderer>();
    struct Case {
        int frames;  // more, from the state before
        float alpha;
        float x;
    };
    // The first frame already moved the clip on by 0.1 s.
    for (const Case c : {Case{0, 0.9f, 0.2f}, Case{4, 0.5f, 1.0f}, Case{4, 0.1f, 1.8f}, Case{3, 0.8f, 0.4f}}) {
        Frames(c.frames);
        EXPECT_NEAR(sprite->color.a, c.alpha, 1e-4f) << platform::Time::frameCount;
        EXPECT_NEAR(lamp->transform.localPosition.x, c.x, 1e-4f) << platform::Time::frameCount;
        EXPECT_NEAR(lamp->transform.localPosition.y, 2 * c.x, 1e-4f);
        EXPECT_EQ(sprite->color.r, 1.0f) << "a channel leaves the others alone";
    }
}

// Follows the lamp from idle to flash and back. The flash frames stand at 0.1, 0.2 and 0.3 s, so
// the third is the first one past the clip's 0.25 s.
TEST_F(AnimatorTest, ATriggerLeavesAtOnceAndTheEndOfAClipLeadsBack) {
    Open(kLamp);
    platform::Object* lamp = Find("Lamp");
    auto* machine = lamp->GetComponent<Animator>();
    auto* sprite = lamp->GetComponent<platform::SpriteRenderer>();
    auto* glow = Find("Lamp/Glow")->GetComponent<platform::SpriteRenderer>();
    // Setting the trigger just records it; the state changes in the next frame.
    machine->SetTrigger("Flash");
    Frames(1);
    EXPECT_EQ(machine->currentState, "flash");
    EXPECT_TRUE(machine->triggers.empty()) << "used up";
    EXPECT_EQ(sprite->sprite.path, "art/b.png") << "assets step from key to key";
    EXPECT_TRUE(sprite->flipX);
    EXPECT_EQ(glow->color, platform::Color(1, 0, 0, 1)) << "a field of another object";
    Frames(1);
    EXPECT_EQ(machine->currentState, "flash");
    EXPECT_EQ(sprite->sprite.path, "art/b.png");
    Frames(1);
    EXPECT_EQ(machine->currentState, "idle") << "the 0.25 s clip ended";
    // The step from 0.2 to 0.3 s jumps over the key at 0.25 s, yet its value is still written
    // before the state is left. Idle has no sprite curve, so nothing else would bring a.png back.
    EXPECT_EQ(sprite->sprite.path, "art/a.png") << "with its last key in place";
    machine->SetTrigger("Unknown");
    Frames(3);
    EXPECT_EQ(machine->triggers, std::vector<std::string>{"Unknown"}) << "a trigger no transition uses stays set";
}

// Three kinds of clip in a row: a loop with a single key and so no length, a two second clip that
// ends at x 4, and a two second loop that turns from -20 to 20 degrees.
const char* kGull = R"(objects:
  - name: Gull
    components:
      - SpriteRenderer: { sprite: art/a.png }
      - Animator:
          states:
            - name: perched
              loop: true
              curves: [{ property: Transform.localPosition, keys: [{ time: 0, value: [0, 0, 0] }] }]
              transitions: [{ trigger: TakeOff, to: flying }]
            - name: flying
              curves: [{ property: Transform.localPosition, keys: [{ time: 0, value: [0, 0, 0] }, { time: 2, value: [4, 2, 0] }] }]
              transitions: [{ trigger: Sweep, to: sweeping }]
            - name: sweeping
              loop: true
              curves: [{ property: Transform.localEulerAngles, keys: [{ time: 0, value: [0, 0, -20] }, { time: 2, value: [0, 0, 20] }] }]
)";

// A reader who asked for a still picture: a clip that ends is on its last frame the frame it starts, a loop
// stands on its first, and once there the machine asks the frame loop for nothing.
TEST_F(AnimatorTest, HeldStillAClipJumpsToItsEndALoopStandsOnItsFirstFrameAndNothingAsksForFrames) {
    // Set before the scene opens, so the first frame is held as well. The flag is static and
    // TearDown leaves it alone, so the test has to switch it off itself.
    Animator::holdStill = true;
    Open(kGull);
    platform::Object* gull = Find("Gull");
    auto* machine = gull->GetComponent<Animator>();
    machine->SetTrigger("TakeOff");
    Frames(1);
    EXPECT_EQ(machine->currentState, "flying");
    // Playing normally, one frame would have brought x to 0.2 of its 4.
    EXPECT_NEAR(gull->transform.localPosition.x, 4.0f, 1e-5f) << "at its end at once";
    Frames(5);
    EXPECT_NEAR(gull->transform.localPosition.x, 4.0f, 1e-5f);
    machine->SetTrigger("Sweep");
    Frames(1);
    EXPECT_EQ(machine->currentState, "sweeping");
    // The remainder maps the angle into -180 to 180, so the check holds whether the transform
    // reports -20 or 340.
    EXPECT_NEAR(std::remainder(gull->transform.localEulerAngles().z, 360.0f), -20.0f, 1e-3f) << "a loop on its first frame";
    platform::FrameDemand::Clear();
    Frames(3);
    EXPECT_NEAR(std::remainder(gull->transform.localEulerAngles().z, 360.0f), -20.0f, 1e-3f) << "and it stays there";
    platform::FrameDemand::Clear();
    // LateUpdate is called directly instead of running a frame, so the flags show what the machine
    // asks for and nothing from the rest of the frame.
    machine->LateUpdate();
    EXPECT_FALSE(platform::FrameDemand::redrawRequested());
    EXPECT_FALSE(platform::FrameDemand::keepRunningRequested());
    // Let go, the loop plays on from where it stands.
    Animator::holdStill = false;
    // Ten frames are one second, half of the two second loop, and halfway from -20 to 20 is 0.
    Frames(10);
    EXPECT_NEAR(std::remainder(gull->transform.localEulerAngles().z, 360.0f), 0.0f, 1e-3f) << "a second in";
}

// The perched state loops, but its one key gives the same pose at any time. Once that is written,
// a request for more frames would keep the loop busy for no visible change. The machine is again
// asked directly, after the demands are cleared.
TEST_F(AnimatorTest, ALoopOfOneFrameRestsOnceWritten) {
    Open(kGull);
    Frames(2);
    platform::FrameDemand::Clear();
    Find("Gull")->GetComponent<Animator>()->LateUpdate();
    EXPECT_FALSE(platform::FrameDemand::redrawRequested()) << "a still pose is no animation";
    EXPECT_FALSE(platform::FrameDemand::keepRunningRequested());
}

// The machine's speed of 2 and the state's 0.5 multiply to 1, and the curve's value equals its
// time in seconds, so the scale reads as elapsed clip time: 0.1 after the first frame.
TEST_F(AnimatorTest, TimeIsScaledAndEachStateHasItsSpeed) {
    Open(R"(objects:
  - name: A
    components:
      - Animator:
          speed: 2
          states:
            - name: slow
              speed: 0.5
              curves: [{ property: Transform.localScale.x, keys: [{ time: 0, value: 0 }, { time: 10, value: 10 }] }]
)");
    ASSERT_TRUE(errors.empty()) << errors[0];
    platform::Object* a = Find("A");
    EXPECT_NEAR(a->transform.localScale.x, 0.1f, 1e-5f);
    // Frames still run at a time scale of 0, but they add nothing to the clip.
    platform::Time::timeScale = 0;
    Frames(5);
    EXPECT_NEAR(a->transform.localScale.x, 0.1f, 1e-5f) << "stands still while the comic is paused";
    platform::Time::timeScale = 0.5f;
    Frames(4);
    // Four frames of 0.05 s add 0.2 to the 0.1 from before.
    EXPECT_NEAR(a->transform.localScale.x, 0.3f, 1e-5f);
}

TEST_F(AnimatorTest, ContentErrorsNameTheFieldAndTheLine) {
    struct Case {
        const char* name;
        std::string curve;  // one entry of a state's curves, or a whole transitions line
        std::string expected;
    };
    // Each entry is flow style on a single line, so whichever part of it is wrong, the error falls
    // on the same line of the file.
    const std::vector<Case> cases = {
        {"UnknownComponent", "- { property: Nothing.x, keys: [] }", "unknown component \"Nothing\""},
        {"UnknownField", "- { property: SpriteRenderer.glow, keys: [] }", "unknown field \"glow\""},
        {"NotAnimatable", "- { property: Animator.states, keys: [] }", "cannot be animated"},
        {"BadChannel", "- { property: SpriteRenderer.color.q, keys: [] }", "expected a channel"},
        {"WrongValueType", "- { property: SpriteRenderer.color, keys: [{ time: 0, value: 5 }] }", "states[0].curves[0].keys[0].value"},
        {"MissingAsset", "- { property: SpriteRenderer.sprite, keys: [{ time: 0, value: art/none.png }] }", "missing"},
        {"KeysOutOfOrder", "- { property: SpriteRenderer.pixelsPerUnit, keys: [{ time: 1, value: 1 }, { time: 0.5, value: 2 }] }", "not before the key before it"},
        {"NoProperty", "- { keys: [] }", "expected a property"},
    };
    for (const Case& c : cases) {
        // Open appends errors and loads under the same scene name, so both the list and the old
        // scene have to go before the next case.
        errors.clear();
        platform::SceneManager::UnloadAll();
        Open("objects:\n  - name: A\n    components:\n      - Animator:\n          states:\n            - name: s\n"
             "              curves:\n                " + c.curve + "\n");
        // Exactly one: a bad curve must not set off further errors, and errors[0] may be read only
        // if it is there.
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_NE(errors[0].find("scene.yaml:8:"), std::string::npos) << c.name << ": " << errors[0];
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << c.name << ": " << errors[0];
    }
    errors.clear();
    platform::SceneManager::UnloadAll();
    Open("objects:\n  - name: A\n    components:\n      - Animator:\n          states:\n            - name: s\n"
         "              transitions: [{ trigger: Go, to: nowhere }]\n");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("scene.yaml:7:"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Animator.states[0].transitions[0].to"), std::string::npos) << errors[0];
}

}  // namespace
