/*
 * Drives a panel through steps and checks what it does to its window, camera, borders and drift.
 * Most tests fill in a panel in a lambda given to PanelWorld, then call Step with the gliding step
 * and the target step and read the result. From these the panel picks states A and B out of its
 * scripts and a progress between them, and blends the frame, the camera pose and the field of
 * view. A window that is hidden or off screen stops this early, so camera tests need a visible
 * frame. Visibility, matte and loading are tested without a world.
 */
#include "folio/panels/Panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "PanelWorld.h"
#include "folio/render/PanelEffects.h"
#include "platform/content/YamlFile.h"
#include "platform/reflect/Registry.h"

using namespace Inkwell::Folio;
using folio_test::Box;
using folio_test::PanelWorld;
using platform::Color;
using platform::Rect;
using platform::Vector3;

namespace {

// Puts the screen back to 1000 x 500 before each test. The expected pixels, the off-screen
// positions and the 500 in the field of view sums all count on that size.
class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Display::Reset(1000, 500);
    }
};

// A null state becomes a readable name, so a wrong choice fails the comparison and does not crash
// the test.
std::string IdOf(const FrameState* s) { return s ? s->id : "<none>"; }

std::string Show(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
           std::to_string(r.height) + ")";
}

// Five whole steps, one state each, each further right.
void FiveSteps(Panel& p) {
    // State i has its left edge at 100 * i, so the x of the window tells which state is showing.
    // The script has one entry per step, which makes script index and step the same number.
    for (int i = 0; i < 5; ++i) p.frameStates.push_back(Box("s" + std::to_string(i), 100.0f * i, 0, 100, 100));
    p.frameStateScript = {"s0", "s1", "s2", "s3", "s4"};
}

// Camera state "a" standing at `position`.
CameraState StandingAt(Vector3 position) {
    CameraState a("a");
    a.position = position;
    return a;
}

// The panel's only camera state, with this camera script.
void OneCamera(Panel& p, const CameraState& a, std::vector<std::string> script) {
    p.cameraStates = {a};
    p.cameraStateScript = std::move(script);
}

// t is the gliding step and T the step it is heading for. Progress runs from a to b by script
// order, not by direction of travel.
struct ChoiceCase {
    const char* name;
    float t;
    int T;
    bool interpolatePrevious, interpolateNext;
    std::string a, b;
    float progress;
};

// A is the entry at or below the step and B the one after it, in both directions: 2.6 heading for
// 2 still gives s2 and s3, with progress 0.6 falling toward 0. Without blending, progress sticks
// to the end being left, 0 when going forward and 1 when going back. The interpolatePreviousFS
// flag governs the forward glide and interpolateNextFS the backward one.
TEST_F(PanelTest, ChoosesTheTwoStatesAroundTheStep) {
    const ChoiceCase cases[] = {
        {"forward glide", 2.4f, 3, true, true, "s2", "s3", 0.4f},
        {"forward glide, no blend", 2.4f, 3, false, true, "s2", "s3", 0.0f},
        {"backward glide", 2.6f, 2, true, true, "s2", "s3", 0.6f},
        {"backward glide, no blend", 2.6f, 2, true, false, "s2", "s3", 1.0f},
        {"at rest", 1.0f, 1, true, true, "s1", "s2", 0.0f},
        {"at rest on the chapter's last step", 4.0f, 4, true, true, "s4", "s4", 0.0f},
    };
    for (auto& c : cases) {
        PanelWorld world({[&](Panel& p) {
                             FiveSteps(p);
                             p.interpolatePreviousFS = c.interpolatePrevious;
                             p.interpolateNextFS = c.interpolateNext;
                         }},
                         {.stepCount = 5});
        // The step count of 5 matters to the last case: step 4 is then the chapter's last, and B,
        // having no entry 5, takes A's state. A script that merely ends sooner hides the panel, as
        // the hiding test shows.
        world.Step(c.t, c.T);
        EXPECT_EQ(IdOf(world.panel().frameStateA), c.a) << c.name;
        EXPECT_EQ(IdOf(world.panel().frameStateB), c.b) << c.name;
        EXPECT_FLOAT_EQ(world.panel().progress, c.progress) << c.name;
    }
}

TEST_F(PanelTest, WithoutBlendingForwardTheDepartingFrameStaysUntilArrival) {
    PanelWorld world({[](Panel& p) {
                         FiveSteps(p);
                         p.interpolatePreviousFS = false;
                     }},
                     {.stepCount = 5});
    world.Step(2.0f, 3);
    EXPECT_EQ(world.panel().frameRect.x, 200);
    // Even at 2.99 the window still stands at s2's 200. It moves to 300 in one go when the glide
    // reaches 3.
    world.Step(2.99f, 3);
    EXPECT_EQ(world.panel().frameRect.x, 200);
    world.Step(3.0f, 3);
    EXPECT_EQ(world.panel().frameRect.x, 300);
}

struct HiddenCase {
    const char* name;
    std::vector<std::string> script;
    int startIndex;
    float t;
    int T;
};

// One missing side is enough to hide the panel. Halfway toward End, A is still found but B is not,
// and nothing is shown. A Hold in first place has no earlier state to repeat. At rest on the last
// of two entries, B would need a third, which is why many scripts in these tests name their state
// twice.
TEST_F(PanelTest, HidesWhereTheScriptNamesNoState) {
    const HiddenCase cases[] = {
        {"an End entry", {"a", "End", "a"}, 0, 1.0f, 1},
        {"gliding toward an End entry", {"a", "End", "a"}, 0, 0.5f, 1},
        {"a missing state", {"a", "nobody", "a"}, 0, 1.0f, 1},
        {"a first entry of Hold", {"Hold", "a", "a"}, 0, 0.0f, 0},
        {"before the script starts", {"a", "a"}, 3, 1.0f, 1},
        {"an empty script", {}, 0, 0.0f, 0},
        {"at rest on the script's last entry", {"a", "a"}, 0, 1.0f, 1},
    };
    for (auto& c : cases) {
        PanelWorld world({[&](Panel& p) {
            p.frameStates = {Box("a", 10, 10, 100, 100)};
            p.frameStateScript = c.script;
            p.startIndex = c.startIndex;
        }});
        world.Step(c.t, c.T);
        const Panel& p = world.panel();
        // A hidden panel is reset and not merely switched off: empty window, no border, black
        // border colour, and a matte already nudged off pure black.
        EXPECT_EQ(p.frameRect, Rect(0, 0, 0, 0)) << c.name;
        EXPECT_FALSE(world.camera().enabled()) << c.name;
        EXPECT_EQ(p.borderSize, 0) << c.name;
        EXPECT_EQ(p.borderColor, Color(0, 0, 0, 1)) << c.name;
        EXPECT_EQ(p.matteColor, Color(0.001f, 0, 0, 1)) << c.name;
    }
}

// Hold repeats the last named state, so entry 2 stands for a. The blend to b takes place wholly in
// the step from 2 to 3: at 2.5 the x is 10 + 0.5 * 300 = 160.
TEST_F(PanelTest, ShowsHeldStatesAcrossARunOfHold) {
    PanelWorld world({[](Panel& p) {
        p.frameStates = {Box("a", 10, 10, 100, 100), Box("b", 310, 10, 100, 100)};
        p.frameStateScript = {"a", "Hold", "Hold", "b", "b"};
    }});
    world.Step(2.0f, 2);
    EXPECT_EQ(world.panel().frameRect, Rect(10, 10, 100, 100));
    world.Step(2.5f, 3);
    EXPECT_EQ(world.panel().frameRect, Rect(160, 10, 100, 100));
    EXPECT_TRUE(world.camera().enabled());
}

struct WindowCase {
    const char* name;
    FrameState a, b;
    float t;
    Rect expected;
};

// A state that lies off screen takes the size of the other one, so the window slides and does not
// grow. Off to the left it keeps its right edge: -300 + 200 = -100, less the new width of 400
// gives -500, and halfway to 100 is -200. Below, the top edge of -250 stays, so y starts at -250 -
// 200 = -450 and reaches -175. Off to the right the left edge stays: (1200 + 100) / 2 = 650.
TEST_F(PanelTest, BlendsTheWindowAndRoundsHalvesToEven) {
    const WindowCase cases[] = {
        {"x 10.5 rounds to 10", Box("a", 10, 0, 100, 100), Box("b", 11, 0, 100, 100), 0.5f, {10, 0, 100, 100}},
        {"x 11.5 rounds to 12", Box("a", 11, 0, 100, 100), Box("b", 12, 0, 100, 100), 0.5f, {12, 0, 100, 100}},
        {"size blends too", Box("a", 0, 0, 100, 100), Box("b", 0, 0, 201, 300), 0.5f, {0, 0, 150, 200}},
        {"A off to the left enters at B's size", Box("a", -300, 100, 200, 50), Box("b", 100, 100, 400, 200), 0.5f,
         {-200, 100, 400, 200}},
        {"A below enters at B's size", Box("a", 100, -300, 200, 50), Box("b", 100, 100, 400, 200), 0.5f,
         {100, -175, 400, 200}},
        {"A off to the right keeps its left edge", Box("a", 1200, 100, 200, 50), Box("b", 100, 100, 400, 200), 0.5f,
         {650, 100, 400, 200}},
        {"B off to the left leaves at A's size", Box("a", 100, 100, 400, 200), Box("b", -300, 100, 200, 50), 0.5f,
         {-200, 100, 400, 200}},
    };
    for (auto& c : cases) {
        PanelWorld world({[&](Panel& p) {
            p.frameStates = {c.a, c.b};
            p.frameStates[0].id = "a";
            p.frameStates[1].id = "b";
            p.frameStateScript = {"a", "b"};
        }});
        world.Step(c.t, 1);
        EXPECT_EQ(world.panel().frameRect, c.expected) << c.name << ": got " << Show(world.panel().frameRect);
    }
}

struct VisibleCase {
    Rect frame;
    bool visible;
};

// The overlap must be at least one whole pixel in both directions. A frame at -99 with width 100
// leaves 1 pixel and counts, at -100 it leaves 0 and does not, and a width of 0.5 is too little
// wherever it stands.
TEST(PanelVisibility, NeedsAPixelOfOverlapOnEverySide) {
    const Rect s{0, 0, 1000, 500};
    const VisibleCase cases[] = {
        {{0, 0, 1000, 500}, true},    {{-99, 0, 100, 100}, true},  {{-100, 0, 100, 100}, false},
        {{999, 0, 100, 100}, true},   {{1000, 0, 100, 100}, false}, {{0, 499, 100, 100}, true},
        {{0, 500, 100, 100}, false},  {{0, -100, 100, 100}, false}, {{10, 10, 1, 1}, true},
        {{10, 10, 0, 5}, false},      {{10, 10, 0.5f, 5}, false},
    };
    for (auto& c : cases) EXPECT_EQ(PanelWindowVisible(c.frame, s), c.visible) << Show(c.frame);
}

TEST_F(PanelTest, AWindowOffScreenSwitchesTheCameraOffAndUpdatesNothingElse) {
    PanelWorld world({[](Panel& p) {
        p.frameStates = {Box("on", 10, 10, 100, 100), Box("off", -500, 10, 100, 100)};
        p.frameStates[0].borderSize = 4;
        p.frameStates[1].borderSize = 8;
        // At step 0 the window is that of "on" although B is already off screen, because progress
        // is 0. At step 2 both A and B are "off".
        p.frameStateScript = {"on", "off", "off", "off"};
    }});
    world.Step(0, 0);
    EXPECT_TRUE(world.camera().enabled());
    EXPECT_EQ(world.panel().borderSize, 4);
    world.Step(2.0f, 2);
    EXPECT_FALSE(world.camera().enabled());
    // The window itself is still worked out, since the panel needs it to find that it is off
    // screen. The stop comes before the borders: had they been updated, the size would be 8.
    EXPECT_EQ(world.panel().frameRect, Rect(-500, 10, 100, 100));
    EXPECT_EQ(world.panel().borderSize, 4);  // left from the last visible frame
}

// A height of 1 passes the visibility rule, so border and pixel rectangle are brought up to date.
// The camera is nevertheless off when the step ends, so being visible by that rule does not
// guarantee a running camera.
TEST_F(PanelTest, AOnePixelWindowIsUpdatedButItsCameraEndsTheFrameOff) {
    PanelWorld world({[](Panel& p) {
        p.frameStates = {Box("thin", 10, 10, 300, 1)};
        p.frameStates[0].borderSize = 3;
        p.frameStateScript = {"thin", "thin"};
    }});
    world.Step(0, 0);
    EXPECT_EQ(world.panel().frameRect, Rect(10, 10, 300, 1));
    EXPECT_EQ(world.panel().borderSize, 3);
    EXPECT_EQ(world.camera().pixelRect().y, 10);
    EXPECT_FALSE(world.camera().enabled());
}

// The nudge applies to exact opaque black alone. An alpha of 0.999 or 0, or some red, leaves the
// colour as it was.
TEST(PanelMatte, OpaqueBlackIsNudgedOffBlack) {
    EXPECT_EQ(AdjustMatte({0, 0, 0, 1}), Color(0.001f, 0, 0, 1));
    EXPECT_EQ(AdjustMatte({0, 0, 0, 0}), Color(0, 0, 0, 0));
    EXPECT_EQ(AdjustMatte({0.2f, 0, 0, 1}), Color(0.2f, 0, 0, 1));
    EXPECT_EQ(AdjustMatte({0, 0, 0, 0.999f}), Color(0, 0, 0, 0.999f));
}

// Halfway between 2 and 5 the border is 3.5: unlike the window it is not rounded. The two black
// mattes blend to black, and the result comes out as 0.001 red.
TEST_F(PanelTest, BordersAndMattesBlendAndReachThePanelPass) {
    PanelWorld world({[](Panel& p) {
        p.frameStates = {Box("a", 10, 10, 100, 100), Box("b", 10, 10, 100, 100)};
        p.frameStates[0].borderSize = 2;
        p.frameStates[1].borderSize = 5;
        p.frameStates[0].borderColor = {1, 0, 0, 1};
        p.frameStates[1].borderColor = {0, 0, 1, 1};
        p.frameStates[0].matteColor = {0, 0, 0, 1};
        p.frameStates[1].matteColor = {0, 0, 0, 1};
        p.frameStateScript = {"a", "b"};
    }});
    world.Step(0.5f, 1);
    const Panel& p = world.panel();
    EXPECT_FLOAT_EQ(p.borderSize, 3.5f);
    EXPECT_EQ(p.borderColor, Color(0.5f, 0, 0.5f, 1));
    EXPECT_EQ(p.matteColor, Color(0.001f, 0, 0, 1));
    const PanelEffects* fx = p.object().GetComponent<PanelEffects>();
    // The setup adds no PanelEffects, so the panel must have made this one itself and kept it in
    // _panelEffect. The values below are then copied to it during the step.
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(p._panelEffect.get(), fx);
    EXPECT_EQ(fx->matteColor, p.matteColor);
    EXPECT_EQ(fx->borderColor, p.borderColor);
    EXPECT_EQ(fx->border.top, 3.5f);
    EXPECT_EQ(fx->border.left, 3.5f);
}

TEST_F(PanelTest, KeepsAPanelPassThatIsAlreadyThere) {
    PanelWorld world({[](Panel& p) {
        FiveSteps(p);
        auto* fx = p.object().AddComponent<PanelEffects>();
        // Added before the first step, so the panel finds a pass on its object. A second one would
        // make the count below 2.
        fx->border = Border(1, 2, 3, 4);
    }});
    world.Step(0, 0);
    EXPECT_EQ(world.panel().object().GetComponents<PanelEffects>().size(), 1u);
}

// The first panel ends 50 beyond the furthest one, 20.4 + 50 = 70.4, and the second 50 beyond
// that, 120.4. By then no other panel is left at 0, so the third stays, and the fourth never met
// one. The result depends on the order in which the panels start.
TEST_F(PanelTest, HomePositionsThatMeetAreMovedApartInStartOrder) {
    auto atZero = [](Panel& p) { FiveSteps(p); };
    PanelWorld world({atZero, atZero, atZero, [](Panel& p) {
                          FiveSteps(p);
                          p.homePosition = {20.4f, 0, 0};
                      }});
    world.Step(0, 0);
    // Each sees where the earlier ones settled: 0 meets 0, 0 meets 0 and 50, the third 0 no longer meets.
    EXPECT_EQ(world.panel(0).homePosition.x, 70.4f);
    EXPECT_EQ(world.panel(1).homePosition.x, 120.4f);
    EXPECT_EQ(world.panel(2).homePosition.x, 0);
    EXPECT_EQ(world.panel(3).homePosition.x, 20.4f);
}

// Panels at the same place are moved apart only when the scene driver is there. Without it the
// panel also has no step to follow, so it hides.
TEST_F(PanelTest, WithoutASceneDriverHomePositionsStayAndThePanelHides) {
    auto atZero = [](Panel& p) { FiveSteps(p); };
    PanelWorld world({atZero, atZero}, {.sceneDriver = false});
    world.Step(1, 1);
    EXPECT_EQ(world.panel(0).homePosition.x, 0);
    EXPECT_EQ(world.panel(1).homePosition.x, 0);
    EXPECT_EQ(world.panel(0).frameRect, Rect(0, 0, 0, 0));
    EXPECT_FALSE(world.camera(0).enabled());
}

// With no renderer there is no reference size. The window falls to 1 x 1 and the camera ends off,
// while the screen rectangle is that of the display.
TEST_F(PanelTest, WithoutARendererTheWindowShrinksAndTheCameraEndsOff) {
    PanelWorld world({[](Panel& p) {
                         FiveSteps(p);
                         p.cameraStates = {CameraState("c")};
                         p.cameraStateScript = {"c"};
                     }},
                     {.renderer = false});
    const float fovBefore = 60;
    world.Step(1, 1);
    EXPECT_EQ(world.panel().frameRect, Rect(0, 0, 1, 1));
    EXPECT_FALSE(world.camera().enabled());
    EXPECT_EQ(world.panel().screenRect, Rect(0, 0, 1000, 500));
    // A scale worked out from a missing reference height could turn into infinity or NaN, and this
    // check would catch it. The next one asks for more: the angle must not have changed.
    EXPECT_TRUE(std::isfinite(world.camera().fieldOfView));
    EXPECT_EQ(world.camera().fieldOfView, fovBefore);
}

struct FovCase {
    const char* name;
    float fovA, fovB;
    float windowHeight;
    float scale;
    float expected;
};

// The first case gives 60 * 0.651 * 0.5, about 19.5 degrees. The second blends 40 and 80 to 60
// before scaling. In the third the scale of 0.1 divides by 0.2, which makes about 325 degrees, and
// the limit brings it down to 180.
TEST_F(PanelTest, FieldOfViewScalesWithTheWindowHeightUpTo180) {
    // H 500, reference height 768: fov * (500 / 768) / (2 s) * (h / 500).
    const FovCase cases[] = {
        {"half-height window", 60, 60, 250, 0.5f, 60 * (500.0f / 768) / 1.0f * 0.5f},
        {"blended", 40, 80, 500, 0.5f, 60 * (500.0f / 768)},
        {"limited to 180", 100, 100, 500, 0.1f, 180},
    };
    for (auto& c : cases) {
        // A static of FolioCore and not a field of the panel, so it is set before this case's
        // world is built and stepped.
        FolioCore::resolutionScale = c.scale;
        PanelWorld world({[&](Panel& p) {
            p.frameStates = {Box("f", 0, 0, 400, c.windowHeight)};
            p.frameStateScript = {"f", "f"};
            CameraState a("a"), b("b");
            a.fieldOfViewVal = c.fovA;
            b.fieldOfViewVal = c.fovB;
            p.cameraStates = {a, b};
            p.cameraStateScript = {"a", "b"};
        }});
        world.Step(0.5f, 1);
        EXPECT_NEAR(world.camera().fieldOfView, c.expected, 1e-3) << c.name;
    }
}

// Positions and look-at targets are relative to the home position. Halfway from (0, 0, -10) to (2,
// 4, -10) is (1, 2, -10), and with home at x = 100 the camera stands at (101, 2, -10). The
// rotations of 0 and 90 degrees about y meet at 45.
TEST_F(PanelTest, PlacesTheCameraFromItsHomePositionAndOrientation) {
    PanelWorld world({[](Panel& p) {
        FiveSteps(p);
        p.homePosition = {100, 0, 0};
        CameraState a("a"), b("b"), look("look"), keep("keep");
        a.position = {0, 0, -10};
        b.position = {2, 4, -10};
        a.rotation = {0, 0, 0};
        b.rotation = {0, 90, 0};
        look.orientationType = CameraOrientationType::LookAt;
        look.position = {0, 0, -10};
        look.lookAt = {10, 0, -10};
        keep.orientationType = CameraOrientationType::Inherited;
        keep.position = {0, 0, -10};
        p.cameraStates = {a, b, look, keep};
        p.cameraStateScript = {"a", "b", "look", "keep"};
    }});
    world.Step(0.5f, 1);
    platform::Transform& tr = world.panel().transform();
    EXPECT_NEAR(glm::distance(tr.position(), Vector3(101, 2, -10)), 0, 1e-4);
    EXPECT_NEAR(glm::distance(tr.forward(), glm::normalize(Vector3(1, 0, 1))), 0, 1e-4);  // 45 degrees about y
    EXPECT_EQ(world.panel().lastCameraPosition, Vector3(101, 2, -10));

    // At rest on step 2 progress is 0, so the orientation comes from "look" although B is the
    // Inherited state. Camera and target both shift by the home position, which leaves the
    // direction at +x.
    world.Step(2, 2);  // LookAt toward +x of the home position
    EXPECT_NEAR(glm::distance(tr.forward(), Vector3(1, 0, 0)), 0, 1e-4);
    const platform::Quaternion looking = tr.rotation();

    world.Step(3, 3);  // Inherited keeps the rotation
    EXPECT_NEAR(glm::distance(tr.forward(), Vector3(1, 0, 0)), 0, 1e-4);
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(world.panel().lastCameraRotation, looking)), 1, 1e-5);
}

// A camera script may end early: the last named state goes on for the steps after it. A frame
// script that ends early hides the panel instead.
TEST_F(PanelTest, AShortCameraScriptHoldsItsLastKeyState) {
    PanelWorld world({[](Panel& p) {
        FiveSteps(p);
        OneCamera(p, StandingAt({0, 0, -7}), {"a"});
    }});
    world.Step(3, 3);
    // The chosen states point into the panel's own cameraStates and are not copies, so the
    // addresses can be compared.
    EXPECT_EQ(world.panel().cameraStateA.get(), &world.panel().cameraStates[0]);
    EXPECT_EQ(world.panel().cameraStateB.get(), &world.panel().cameraStates[0]);
    EXPECT_EQ(world.panel().transform().position(), Vector3(0, 0, -7));
}

// With no state to place the camera, the panel puts back the pose it remembers from the last
// placement. It does not leave the transform as it finds it.
TEST_F(PanelTest, AMissingCameraStateKeepsTheLastPose) {
    PanelWorld world({[](Panel& p) {
        FiveSteps(p);
        CameraState a = StandingAt({0, 0, -7});
        a.rotation = {0, 30, 0};
        OneCamera(p, a, {"a", "a", "nobody", "nobody"});
    }});
    world.Step(0, 0);
    platform::Transform& tr = world.panel().transform();
    const platform::Quaternion placed = tr.rotation();
    // Moves the camera away by hand, so that finding the old pose after the next step proves that
    // it was written again.
    tr.SetPosition({5, 5, 5});
    tr.SetRotation(platform::Quaternion(1, 0, 0, 0));
    world.Step(2, 2);
    EXPECT_EQ(tr.position(), Vector3(0, 0, -7));
    EXPECT_NEAR(std::abs(glm::dot(tr.rotation(), placed)), 1, 1e-5);
}

// No state was ever found here, so the remembered rotation still has its starting value. Writing
// it back must give a valid identity, w = 1 or -1. A quaternion of zero length would turn to NaN
// when normalised.
TEST_F(PanelTest, BeforeAnyPlacementARestoredPoseHasNoRotation) {
    PanelWorld world({[](Panel& p) {
        FiveSteps(p);
        p.cameraStateScript = {"nobody"};
    }});
    world.Step(0, 0);
    const platform::Quaternion q = world.panel().transform().rotation();
    EXPECT_NEAR(std::abs(q.w), 1, 1e-6);
    EXPECT_FALSE(std::isnan(q.x));
}

// The state asks for another position and an angle of 10, and neither may arrive. Position (3, 3,
// 3) and the angle of 60 are what was there before the step.
TEST_F(PanelTest, DisabledCameraControlLeavesThePoseAlone) {
    PanelWorld world({[](Panel& p) {
        FiveSteps(p);
        p.disableCameraControl = true;
        CameraState a = StandingAt({0, 0, -7});
        a.fieldOfViewVal = 10;
        OneCamera(p, a, {"a"});
        p.transform().localPosition = {3, 3, 3};
    }});
    world.Step(0, 0);
    EXPECT_EQ(world.panel().transform().position(), Vector3(3, 3, 3));
    EXPECT_EQ(world.camera().fieldOfView, 60);
}

TEST_F(PanelTest, PreserveFramingShiftsByTheShareOfTheWindowCutOff) {
    PanelWorld world({[](Panel& p) {
        // 200 of the 400-pixel-high window lie below the screen.
        p.frameStates = {Box("f", 100, -200, 300, 400)};
        p.frameStateScript = {"f", "f"};
        p.preserveFraming = true;
        p.framingDistance = 5;
        OneCamera(p, StandingAt({0, 0, -10}), {"a", "a"});
    }});
    world.Step(0, 0);
    const float F = 60 * (500.0f / 768) / (2 * 0.5f);
    const float expectedY = 5 * std::tan(F * 0.017453292f / 2) * 200 / 500;
    EXPECT_NEAR(world.panel()._centeringOffset.y, expectedY, 1e-4);
    EXPECT_EQ(world.panel()._centeringOffset.x, 0);
    // Home position and camera state both have y = 0, so the height of the camera is the offset
    // alone.
    EXPECT_NEAR(world.panel().transform().position().y, expectedY, 1e-4);
}

TEST_F(PanelTest, PassiveMotionFollowsTheHorizontalAndVerticalStatesOfTheScript) {
    PanelWorld world({[](Panel& p) {
                         FiveSteps(p);
                         OneCamera(p, StandingAt({0, 0, -10}), {"a", "a"});
                         // A level tilt sits mid-range: 1 on x for the horizontal, 3 on y for the vertical.
                         PassiveMotionState h("drift"), v("drift");
                         h.outputMinimumVal = 0, h.outputMaximumVal = 2;
                         v.outputProperty = PassiveMotionOutputProperty::Y;
                         v.outputMinimumVal = 2, v.outputMaximumVal = 4;
                         p.passiveMotionStatesH = {h};
                         p.passiveMotionStatesV = {v};
                         // One script serves both directions: "drift" is looked up among the
                         // horizontal and among the vertical states, and Hold repeats it for B.
                         p.passiveMotionStateScript = {"drift", "Hold"};
                     }},
                     {.controller = true});
    // Many steps at the same place give the drift time to settle, since the checks below are for
    // the values it ends at.
    for (int i = 0; i < 200; ++i) world.Step(0, 0);
    const Panel& p = world.panel();
    EXPECT_NEAR(p.passiveMotionTranslationH.x, 1, 1e-3);
    EXPECT_NEAR(p.passiveMotionTranslationV.y, 3, 1e-3);
    EXPECT_EQ(p.passiveMotionHStateA.get(), &p.passiveMotionStatesH[0]);
    EXPECT_EQ(p.passiveMotionVStateB.get(), &p.passiveMotionStatesV[0]);
    // The two drifts are added to the camera state's position: (0, 0, -10) + (1, 0, 0) + (0, 3,
    // 0).
    EXPECT_NEAR(glm::distance(p.transform().position(), Vector3(1, 3, -10)), 0, 1e-3);
}

// The controller is present, as in the drift test above, so the lack of states is what keeps the
// translation at zero.
TEST_F(PanelTest, WithoutPassiveMotionStatesTheCameraDoesNotDrift) {
    PanelWorld world({[](Panel& p) {
                         FiveSteps(p);
                         OneCamera(p, StandingAt({0, 0, -10}), {"a", "a"});
                     }},
                     {.controller = true});
    for (int i = 0; i < 10; ++i) world.Step(0, 0);
    EXPECT_EQ(world.panel().passiveMotionTranslationH, Vector3(0, 0, 0));
    EXPECT_EQ(world.panel().transform().position(), Vector3(0, 0, -10));
}

TEST_F(PanelTest, TraceReadsTheWindowAndTheChosenStates) {
    PanelWorld world({[](Panel& p) { FiveSteps(p); }});
    world.Step(1, 1);
    const Panel& p = world.panel();
    const auto& fields = Panel::Type().fields();
    // A rectangle is written as the array x, y, width, height, and a chosen state as an object
    // with its fields. A pointer that is not set, like the camera state of a panel without a
    // camera script, becomes null.
    EXPECT_EQ(fields.FieldToJson(&p, "frameRect"), nlohmann::json({100, 0, 100, 100}));
    EXPECT_EQ(fields.FieldToJson(&p, "frameStateA")["id"], "s1");
    EXPECT_TRUE(fields.FieldToJson(&p, "cameraStateA").is_null());
}

// frameStateA is a registered field, so it can be traced, but content may not set it. Naming it
// adds one error that gives the field, the pointer stays null, and the other fields of the same
// node load as usual.
TEST(PanelContent, LoadsStatesAndScriptsButNotTheRunTimeChoices) {
    Panel p;
    platform::LoadContext ctx;
    ctx.file = "scene.yaml";
    const auto node = platform::content::ParseYamlText(
        "{ frameStates: [ { id: wide, widthVal: 80, widthUnits: Pixels } ], frameStateScript: [wide, Hold, End],\n"
        "  startIndex: 2, interpolateNextFS: false, frameStateA: { id: wide } }");
    Panel::Type().fields().Load(node, &p, ctx, "Panel");
    ASSERT_EQ(p.frameStates.size(), 1u);
    EXPECT_EQ(p.frameStates[0].widthVal, 80);
    EXPECT_EQ(p.frameStates[0].widthUnits, WidthUnits::Pixels);
    EXPECT_EQ(p.frameStateScript, (std::vector<std::string>{"wide", "Hold", "End"}));
    EXPECT_EQ(p.startIndex, 2);
    EXPECT_FALSE(p.interpolateNextFS);
    ASSERT_EQ(ctx.errors.size(), 1u);
    EXPECT_NE(ctx.errors[0].field.find("frameStateA"), std::string::npos);
    EXPECT_EQ(p.frameStateA.get(), nullptr);
}

// The chosen states are pointers into the original's vectors. Copied as they are, they would
// dangle once the original is gone or its vectors grow, so the copy starts with null. Its script
// helper has to work on the copy's own states, which the last check covers.
TEST_F(PanelTest, ACopiedPanelStartsWithoutChosenStates) {
    PanelWorld world({[](Panel& p) { FiveSteps(p); }});
    world.Step(1, 1);
    Panel copy(world.panel());
    EXPECT_EQ(copy.frameStateA.get(), nullptr);
    EXPECT_EQ(copy.priorNonHoldFrameState.get(), nullptr);
    EXPECT_EQ(IdOf(copy.FrameScript().GetStateAtScriptIndex(1)), "s1");
}

// The panel stands at step 1, and the edits build on one another. SetNextFrameState replaces entry
// 2. PushState drops the "1) " in front of the id, cuts off what follows step 1 and puts s4 there,
// so five entries become three.
TEST_F(PanelTest, AuthoringOperationsEditTheChosenScript) {
    PanelWorld world({[](Panel& p) { FiveSteps(p); }});
    world.Step(1, 1);
    Panel& p = world.panel();
    p.SetNextFrameState("s0");
    EXPECT_EQ(p.frameStateScript[2], "s0");
    p.PushState(PanelComponent::PanelFrame, "1) s4", true);
    EXPECT_EQ(p.frameStateScript, (std::vector<std::string>{"s0", "s1", "s4"}));
    p.PushFrameState(Box("new", 0, 0, 10, 10));
    EXPECT_EQ(p.frameStateScript.back(), "new");
    // PushFrameState also added the box to the state list, behind s0 to s4, hence index 5.
    EXPECT_EQ(p.GetStateIndexForId(PanelComponent::PanelFrame, "new"), 5);
    p.passiveMotionStatesV = {PassiveMotionState("m")};
    // The script was empty although the step is 1, and it ends with the single entry "m", with
    // nothing filled in before it.
    p.SetCurrentState(PanelComponent::PanelPassiveMotionV, "m");
    EXPECT_EQ(p.passiveMotionStateScript, (std::vector<std::string>{"m"}));
    // Horizontal and vertical motion share the script but keep separate state lists. "m" is in the
    // vertical one, so the horizontal lookup answers -1.
    EXPECT_EQ(p.GetStateIndexForId(PanelComponent::PanelPassiveMotionH, "m"), -1);
}

}  // namespace
