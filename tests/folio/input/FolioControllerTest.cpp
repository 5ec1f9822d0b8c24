/*
 * Drives the reader's controller frame by frame with scripted touch, mouse, axis and sensor
 * events. The step tests load a comic, set FolioCore's targetStep and interpolatedStep by hand,
 * feed events to Frame and read both values back: taps and committed drags change the target,
 * while the interpolated step eases after it. The tilt tests instead set the controller's own
 * fields and read its horizontal and vertical tilt. Both steps are shared static state, so they
 * are set after the scene is loaded and before the frame under test. Expected numbers rest on a
 * 1000 x 600 screen with y growing upward and, but for one test, on frames of 1/60 s.
 */
#include "folio/input/FolioController.h"

#include <cmath>

#include "ControllerTestKit.h"
#include "folio/core/SavedReading.h"
#include "folio/core/FolioCore.h"
#include "folio/core/FolioEventManager.h"
#include "folio/core/FolioScene.h"
#include "folio/panels/Panel.h"
#include "platform/render/Camera.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/input/actions/PlayerInput.h"

using namespace input_test;
using controller_test::ControllerTest;
using controller_test::SetSwitches;
using Inkwell::Folio::FolioController;
using Inkwell::Folio::FolioCore;
using Inkwell::Folio::FolioEventManager;
using Inkwell::Folio::FolioScene;
using Inkwell::Folio::PassiveInputType;
using platform::DeviceType;
using platform::Vector2;

namespace {

// Each frame of 1/60 s closes 1/12 of the remaining gap, so after n frames the step is 1 -
// (11/12)^n. That is about 0.989 after 52 frames and 0.990 after 53, the first value past the
// loop's limit. The bound of 200 ends the loop if the glide stalls.
TEST_F(ControllerTest, TheInterpolatedStepGlidesTowardTheTarget) {
    Comic(DeviceType::Desktop);
    FolioCore::targetStep = 1;
    int n = 0;
    while (FolioCore::interpolatedStep <= 0.99f && n < 200) {
        Frame();
        ++n;
    }
    EXPECT_EQ(n, 53);
    EXPECT_NEAR(FolioCore::interpolatedStep, 1 - std::pow(1 - 1.0 / 12, 53), 1e-4);
}

// The share of the gap closed grows with the frame's length: 1/12 at 1/60 s is five times the
// frame time, which reaches the whole gap at 0.2 s.
TEST_F(ControllerTest, AFrameOfAFifthOfASecondLandsOnTheTarget) {
    Comic(DeviceType::Desktop);
    engine = platform::Engine(0.2);
    // The engine has just been replaced, so the input has to be wired to the new one before a
    // frame runs.
    WireInput();
    FolioCore::targetStep = 7;
    Frame();
    EXPECT_FLOAT_EQ(FolioCore::interpolatedStep, 7.0f);
}

// Ten steps end at step 9. Easing alone would take 12 only to 12 - 3/12 = 11.75 in one frame, so
// reading 9 shows the clamp at work. With ignoreStepCount set, even a step below zero is left as
// it is.
TEST_F(ControllerTest, TheInterpolatedStepIsClampedIntoTheChapterUnlessStepCountIsIgnored) {
    FolioController& c = Comic(DeviceType::Desktop, 10);
    FolioCore::targetStep = 9;
    FolioCore::interpolatedStep = 12.0f;
    Frame();
    EXPECT_NEAR(FolioCore::interpolatedStep, 9.0f, 1e-6);
    c.ignoreStepCount = true;
    FolioCore::interpolatedStep = -3.0f;
    FolioCore::targetStep = -3;
    Frame();
    EXPECT_FLOAT_EQ(FolioCore::interpolatedStep, -3.0f);
}

struct TapCase {
    Vector2 at;
    int expected;
};

class TapTest : public ControllerTest, public ::testing::WithParamInterface<TapCase> {};

// The touch steps once, in the frame in which it begins; the two frames after it prove that a held
// finger does not repeat the step.
TEST_P(TapTest, TapsStepByTheHalfOfTheScreenBelowTheTopFifth) {
    Comic(DeviceType::Handheld);
    FolioCore::targetStep = 5;
    Frame({TouchBegin(0, GetParam().at.x, GetParam().at.y)});
    EXPECT_EQ(FolioCore::targetStep, GetParam().expected);
    Frames(2);  // a touch held still is no new tap
    EXPECT_EQ(FolioCore::targetStep, GetParam().expected);
}

// The top fifth of 600 px lies above y = 480, so 480 still steps and 481 does not. The halves meet
// at x = 500, which already belongs to the right: 499 goes back to 4 and 500 goes on to 6.
INSTANTIATE_TEST_SUITE_P(Screen1000x600, TapTest,
                         ::testing::Values(TapCase{{100, 500}, 5}, TapCase{{600, 100}, 6}, TapCase{{499, 100}, 4},
                                           TapCase{{500, 480}, 6}, TapCase{{500, 481}, 5}));

// Either finger alone would land in the right half and step to 6; beginning in the same frame,
// they cancel the tap.
TEST_F(ControllerTest, TwoFingersAreNotATap) {
    Comic(DeviceType::Handheld);
    FolioCore::targetStep = 5;
    Frame({TouchBegin(0, 600, 100), TouchBegin(1, 700, 100)});
    EXPECT_EQ(FolioCore::targetStep, 5);
}

TEST_F(ControllerTest, TheMouseTapsLikeAFingerOnAHandheld) {
    Comic(DeviceType::Handheld);
    FolioCore::targetStep = 5;
    Frame({MouseMove(900, 100), MouseDown("left")});
    EXPECT_EQ(FolioCore::targetStep, 6);
}

// A drag goes through three phases: the first frame only records where it began, moves shift the
// point the step eases toward, and the release decides whether the target changes. A pull of 25 px
// is worth one whole step and longer pulls count no further, so 50 px left of step 4 still aims at
// 5.
TEST_F(ControllerTest, ADragPullsTowardTheNextStepAndCommitsOnReleaseAnnouncingTwice) {
    SetSwitches(/*inverseCameraPan=*/false, /*swipeToAdvance=*/true);
    FolioController& c = Comic(DeviceType::Handheld);
    FolioCore::targetStep = 4;
    FolioCore::interpolatedStep = 4.0f;
    auto& announcements = Listen();
    Frame({TouchBegin(0, 500, 300)});
    EXPECT_EQ(c.gestureStart, Vector2(500, 300));
    EXPECT_FLOAT_EQ(FolioCore::interpolatedStep, 4.0f);  // a start frame does not ease
    Frame({TouchMove(0, 450, 300)});
    EXPECT_EQ(c.lastGesture, Inkwell::Folio::FolioGesture::SwipeLeft);
    EXPECT_NEAR(FolioCore::interpolatedStep, 4.0f + (5.0f - 4.0f) / 12, 1e-5);  // aims at 5: clamped to 25 px
    // Puts the step where a longer pull would have brought it: 0.3 past the target, enough for the
    // release to commit.
    FolioCore::interpolatedStep = 4.3f;
    Frame({TouchEnd(0, 450, 300)});
    EXPECT_EQ(FolioCore::targetStep, 5);
    // One commit is heard as two equal announcements, so a subscriber must cope with the repeat.
    EXPECT_EQ(announcements, (std::vector<std::pair<int, int>>{{4, 5}, {4, 5}}));
    // A gesture start of (-1, -1), a point off the screen, means that no drag is under way.
    EXPECT_EQ(c.gestureStart, Vector2(-1, -1));
}

TEST_F(ControllerTest, ADragRightPullsBackAndADragUpPullsForward) {
    SetSwitches(/*inverseCameraPan=*/false, /*swipeToAdvance=*/true);
    FolioController& c = Comic(DeviceType::Handheld);
    FolioCore::targetStep = 4;
    FolioCore::interpolatedStep = 4.0f;
    Frame({TouchBegin(0, 500, 300)});
    Frame({TouchMove(0, 510, 300)});  // 10 px right: 0.4 of a step back
    EXPECT_EQ(c.lastGesture, Inkwell::Folio::FolioGesture::SwipeRight);
    EXPECT_NEAR(FolioCore::interpolatedStep, 4.0f - 0.4f / 12, 1e-5);
    // With y growing upward, 400 lies above the start at 300 and reads as a swipe up, while 250
    // below lies under it and reads as a swipe down.
    Frame({TouchMove(0, 500, 400)});
    EXPECT_EQ(c.lastGesture, Inkwell::Folio::FolioGesture::SwipeUp);
    Frame({TouchMove(0, 500, 250)});
    EXPECT_EQ(c.lastGesture, Inkwell::Folio::FolioGesture::SwipeDown);
}

// The release compares the interpolated step with the target. At 4.07 it is 0.07 away and the
// target stays 4 with nothing announced; at 3.92 it is 0.08 away and the target goes back to 3.
TEST_F(ControllerTest, AReleaseWithinSevenHundredthsCommitsNothing) {
    SetSwitches(/*inverseCameraPan=*/false, /*swipeToAdvance=*/true);
    Comic(DeviceType::Handheld);
    FolioCore::targetStep = 4;
    auto& announcements = Listen();
    Frame({TouchBegin(0, 500, 300)});
    FolioCore::interpolatedStep = 4.07f;
    Frame({TouchEnd(0, 500, 300)});
    EXPECT_EQ(FolioCore::targetStep, 4);
    EXPECT_TRUE(announcements.empty());
    Frame();
    EXPECT_LT(FolioCore::interpolatedStep, 4.07f);  // glides back
    Frame({TouchBegin(0, 500, 300)});
    FolioCore::interpolatedStep = 3.92f;
    Frame({TouchEnd(0, 500, 300)});
    EXPECT_EQ(FolioCore::targetStep, 3);
}

// Drags over panels: the left half of the 1000 x 600 screen is an intercepting panel's window.
class InterceptTest : public ControllerTest {
protected:
    // Builds its own scene instead of calling Comic because the panel has to be created along with
    // the controller. It leaves the comic resting on step 4, on a handheld with dragging switched
    // on.
    FolioController& ComicWithPanel(bool intercept, bool cameraOn = true) {
        SetSwitches(/*inverseCameraPan=*/false, /*swipeToAdvance=*/true);
        platform::Device::SetType(DeviceType::Handheld);
        Load([&, intercept, cameraOn](platform::Scene& s) {
            platform::Object* folio = s.CreateObject("Folio");
            hub = folio->AddComponent<FolioEventManager>();
            scene = folio->AddComponent<FolioScene>();
            scene->SetEnabled(false);
            controller = folio->AddComponent<FolioController>();
            platform::Object* p = s.CreateObject("Panel 1");
            auto* camera = p->AddComponent<platform::Camera>();
            // The rectangle is in fractions of the screen, so a width of 0.5 covers x from 0 to
            // 500 over the full height of 600.
            camera->rect = {0, 0, 0.5f, 1};
            camera->SetEnabled(cameraOn);
            panel = p->AddComponent<Inkwell::Folio::Panel>();
            panel->interceptInteraction = intercept;
            panel->camera.reset(camera);
            panel->SetEnabled(false);  // only its window matters here
        });
        // The controller reaches the scene and the event manager through FolioCore, so both have
        // to point at the objects just loaded.
        FolioCore::scene.reset(scene);
        FolioCore::eventManager.reset(hub);
        FolioCore::targetStep = 4;
        FolioCore::interpolatedStep = 4.0f;
        return *controller;
    }
    // Plays a whole drag of 50 px to the left. The step is set halfway to the next one before the
    // release, so a drag the controller follows commits, and one it ignores leaves the target
    // alone even from there.
    void DragLeft(float fromX) {
        Frame({TouchBegin(0, fromX, 300)});
        Frame({TouchMove(0, fromX - 50, 300)});
        FolioCore::interpolatedStep = FolioCore::targetStep + 0.5f;  // as far as a long pull would get
        Frame({TouchEnd(0, fromX - 50, 300)});
    }
    Inkwell::Folio::Panel* panel = nullptr;
};

// The upper bounds are exclusive: x = 499.9 is inside and x = 500 outside, as is y = 600. Windows
// side by side therefore never share an edge point.
TEST_F(InterceptTest, TheWindowContainsItsLeftAndBottomEdgesOnly) {
    FolioController& c = ComicWithPanel(true);
    ASSERT_EQ(c.panels.size(), 1u);
    EXPECT_TRUE(c.PointInAnyInterceptingFrame({0, 0}));
    EXPECT_TRUE(c.PointInAnyInterceptingFrame({499.9f, 599.9f}));
    EXPECT_FALSE(c.PointInAnyInterceptingFrame({500, 300}));
    EXPECT_FALSE(c.PointInAnyInterceptingFrame({100, 600}));
}

// Whether a drag is ignored is settled where the touch begins and holds until it ends, so moving
// off the panel to x = 900 does not bring the drag to life. The next touch is judged afresh and
// clears the flag.
TEST_F(InterceptTest, ADragStartingOnAnInterceptingPanelIsIgnoredUntilANewTouchBeginsElsewhere) {
    FolioController& c = ComicWithPanel(true);
    Frame({TouchBegin(0, 300, 300)});
    EXPECT_TRUE(c.ignoreCurrentGesture);
    Frame({TouchMove(0, 900, 300)});  // leaving the panel changes nothing
    EXPECT_NEAR(FolioCore::interpolatedStep, 4.0f, 1e-6);
    Frame({TouchEnd(0, 900, 300)});
    EXPECT_EQ(FolioCore::targetStep, 4);
    DragLeft(900);
    EXPECT_FALSE(c.ignoreCurrentGesture);
    EXPECT_EQ(FolioCore::targetStep, 5);
}

TEST_F(InterceptTest, APanelThatDoesNotInterceptLetsDragsThrough) {
    ComicWithPanel(false);
    DragLeft(300);
    EXPECT_EQ(FolioCore::targetStep, 5);
}

// The drag begins at x = 300, inside the panel's window, but a camera that is switched off gives
// the panel no window to intercept with.
TEST_F(InterceptTest, APanelWithItsCameraOffLetsDragsThrough) {
    ComicWithPanel(true, false);
    DragLeft(300);
    EXPECT_EQ(FolioCore::targetStep, 5);
}

// With navigation disabled every point counts as intercepted, even x = 900, outside the window of
// a panel that does not intercept. Taps do not ask this question, so the touch in the right half
// still steps from 4 to 5.
TEST_F(InterceptTest, DisabledNavigationStopsEveryDragButNoTap) {
    FolioController& c = ComicWithPanel(false);
    scene->disableNavigation = true;
    EXPECT_TRUE(c.PointInAnyInterceptingFrame({900, 300}));
    DragLeft(900);
    EXPECT_EQ(FolioCore::targetStep, 4);
    SetSwitches(/*inverseCameraPan=*/false, /*swipeToAdvance=*/false);
    Frame();
    Frame({TouchBegin(1, 900, 100)});
    EXPECT_EQ(FolioCore::targetStep, 5);
}

// The same flag makes every point count as intercepted once the comic has a panel; with no panels
// the answer stays false.
TEST_F(ControllerTest, WithoutPanelsDisabledNavigationHasNoEffect) {
    SetSwitches(/*inverseCameraPan=*/false, /*swipeToAdvance=*/true);
    FolioController& c = Comic(DeviceType::Handheld);
    scene->disableNavigation = true;
    EXPECT_FALSE(c.PointInAnyInterceptingFrame({500, 300}));
}

// Dragging is switched on and the pull is 100 px, far beyond a full step, so it is the device type
// alone that keeps both steps still.
TEST_F(ControllerTest, DesktopsNeverDrag) {
    SetSwitches(/*inverseCameraPan=*/false, /*swipeToAdvance=*/true);
    Comic(DeviceType::Desktop);
    FolioCore::targetStep = 4;
    FolioCore::interpolatedStep = 4.0f;
    Frame({TouchBegin(0, 500, 300)});
    Frame({TouchMove(0, 400, 300)});
    Frame({TouchEnd(0, 400, 300)});
    EXPECT_EQ(FolioCore::targetStep, 4);
    EXPECT_FLOAT_EQ(FolioCore::interpolatedStep, 4.0f);
}

// The first reading away from zero takes the part of the touch's beginning, and the return to zero
// that of its release. Half an axis unit is worth a whole step: going from -0.2 to -0.6 is 0.4 to
// the left, or 0.8 of a step.
TEST_F(ControllerTest, AxesOnAConsoleDragAndCommitLikeAFinger) {
    FolioController& c = Comic(DeviceType::Console);
    FolioCore::targetStep = 4;
    FolioCore::interpolatedStep = 4.0f;
    auto& announcements = Listen();
    Frame({Axis("Horizontal", -0.2f)});
    EXPECT_EQ(c.gestureStart, Vector2(-0.2f, 0));
    EXPECT_FLOAT_EQ(FolioCore::interpolatedStep, 4.0f);
    Frame({Axis("Horizontal", -0.6f)});  // 0.4 to the left: pulls toward 4 + 0.8
    EXPECT_NEAR(FolioCore::interpolatedStep, 4.0f + 0.8f / 12, 1e-5);
    EXPECT_EQ(c.lastAxisPosition, Vector2(-0.6f, 0));
    FolioCore::interpolatedStep = 4.5f;
    Frame({Axis("Horizontal", 0)});
    EXPECT_EQ(FolioCore::targetStep, 5);
    EXPECT_EQ(announcements, (std::vector<std::pair<int, int>>{{4, 5}, {4, 5}}));
    EXPECT_EQ(c.lastAxisPosition, Vector2(0, 0));
}

struct PointerCase {
    float x, y;
    bool inverse;
    float horizontal, vertical;
};

class PointerTiltTest : public ControllerTest, public ::testing::WithParamInterface<PointerCase> {};

// The tilt runs from -1 to 1 across the screen: y = 150 of 600 gives 2 * 0.25 - 1 = -0.5. Places
// off the screen are held at the ends, and the inverse switch flips the sign of both axes.
TEST_P(PointerTiltTest, ThePointerTiltsByItsPlaceOnTheScreen) {
    const PointerCase& p = GetParam();
    SetSwitches(/*inverseCameraPan=*/p.inverse, /*swipeToAdvance=*/false);
    FolioController& c = Comic(DeviceType::Desktop);
    c.mousePan = {p.x, p.y};
    // With the position already at its target, no smoothing of the pointer can shift the tilt in
    // the frame under test.
    c.mousePanTarget = c.mousePan;
    Frame();
    EXPECT_FLOAT_EQ(c.horizontalTilt, p.horizontal);
    EXPECT_FLOAT_EQ(c.verticalTilt, p.vertical);
}

INSTANTIATE_TEST_SUITE_P(Edges, PointerTiltTest,
                         ::testing::Values(PointerCase{0, 0, false, -1, -1}, PointerCase{1000, 600, false, 1, 1},
                                           PointerCase{500, 300, false, 0, 0}, PointerCase{-300, 900, false, -1, 1},
                                           PointerCase{2000, 150, false, 1, -0.5f},
                                           PointerCase{0, 600, true, 1, -1}));

// The pointer is in the corner that would give -1 on both axes, and the horizontal tilt starts at
// 0.5, so zeros prove that old values are cleared as well as new ones kept out.
TEST_F(ControllerTest, PassiveInputOffKeepsTheTiltsAtZero) {
    FolioController& c = Comic(DeviceType::Desktop);
    c.passiveInput = false;
    c.horizontalTilt = 0.5f;
    c.mousePan = c.mousePanTarget = {0, 0};
    Frame();
    EXPECT_EQ(c.horizontalTilt, 0.0f);
    EXPECT_EQ(c.verticalTilt, 0.0f);
}

// Each axis has a window of fixed width, 0.2 for x and 0.5 for y, which slides just far enough to
// contain the latest reading; the place inside it becomes a value from -1 to 1. The windows keep
// their position between frames, so the order of the readings matters.
TEST_F(ControllerTest, TheAccelerometerWindowsFollowTheDeviceAndNormalise) {
    FolioController& c = Comic(DeviceType::Desktop);
    FolioCore::passiveInputType = PassiveInputType::Accelerometer;
    c.accelerometerSmoothing = 20.0f / 60.0f;  // f = 1: the tilt takes the value at once
    // Inside the first windows: x in [-0.3, -0.1], y in [-0.25, 0.25].
    Frame({Accel(-0.2f, 0.0f, 1)});
    EXPECT_EQ(c._accelerometerMin, Vector2(-0.3f, -0.25f));
    EXPECT_NEAR(c.acceleration.x, 0.0f, 1e-5);
    EXPECT_NEAR(c.acceleration.y, 0.0f, 1e-5);
    // Beyond the top: the windows slide up to end at the value.
    Frame({Accel(0.5f, 0.75f, 1)});
    // The window now ends at 0.5, so with its width of 0.2 it starts at 0.3; for y it is 0.75 -
    // 0.5 = 0.25.
    EXPECT_NEAR(c._accelerometerMin.x, 0.3f, 1e-6);
    EXPECT_NEAR(c._accelerometerMin.y, 0.25f, 1e-6);
    EXPECT_NEAR(c.acceleration.x, -1.0f, 1e-5);  // the x axis is reversed
    EXPECT_NEAR(c.acceleration.y, 1.0f, 1e-5);
    EXPECT_NEAR(c.horizontalTilt, 1.0f, 1e-5);
    EXPECT_NEAR(c.verticalTilt, 1.0f, 1e-5);
    // Screen facing down: both flip.
    Frame({Accel(0.5f, 0.75f, -1)});
    EXPECT_NEAR(c.acceleration.x, 1.0f, 1e-5);
    EXPECT_NEAR(c.acceleration.y, -1.0f, 1e-5);
    // Below the bottom: the windows start at the value.
    Frame({Accel(-1.0f, -1.0f, 1)});
    EXPECT_EQ(c._accelerometerMin, Vector2(-1.0f, -1.0f));
}

// A range of zero leaves a window without width, where a place between its ends cannot be worked
// out by division; both axes then read -1.
TEST_F(ControllerTest, AnEmptyAccelerometerWindowReadsTheLowEnd) {
    FolioController& c = Comic(DeviceType::Desktop);
    FolioCore::passiveInputType = PassiveInputType::Accelerometer;
    c.accelerometerRange = {0, 0};
    Frame({Accel(0.4f, 0.4f, 1)});
    EXPECT_EQ(c.acceleration, Vector2(-1, -1));
}

// The factor is 20 times the frame time divided by the smoothing, held between 0 and 1. The
// default of 4 gives 1/12, so a tilt of 0.25 heading for 1 becomes 0.25 + 0.75 / 12 = 0.3125.
TEST_F(ControllerTest, TheAccelerometerTiltIsSmoothedByAClampedFactor) {
    struct Case {
        float smoothing, f;
        const char* why;
    };
    const float dt = 1.0f / 60.0f;
    const Case cases[] = {
        {4.0f, dt * 20.0f / 4.0f, "the default"},
        {0.1f, 1.0f, "very little smoothing clamps at 1"},
        {0.0f, 1.0f, "none at all takes the value at once"},
        {-4.0f, 0.0f, "a negative factor clamps at 0: the tilt stays"},
    };
    for (const Case& k : cases) {
        // Loading the comic again for each case gives a new controller, whose accelerometer
        // windows are back at their first position.
        FolioController& c = Comic(DeviceType::Desktop);
        FolioCore::passiveInputType = PassiveInputType::Accelerometer;
        c.accelerometerSmoothing = k.smoothing;
        c.horizontalTilt = c.verticalTilt = 0.25f;
        // Both readings lie above their first windows, so each tilt heads for exactly 1.
        Frame({Accel(0.5f, 0.75f, 1)});
        EXPECT_NEAR(c.verticalTilt, 0.25f + (1.0f - 0.25f) * k.f, 1e-5) << k.why;
        EXPECT_NEAR(c.horizontalTilt, 0.25f + (1.0f - 0.25f) * k.f, 1e-5) << k.why;
    }
}

struct GyroCase {
    float ex, ey;
    float horizontal, vertical;
};

class GyroTest : public ControllerTest, public ::testing::WithParamInterface<GyroCase> {};

// Each angle becomes its share of the range, negated, so tilts run from 0 to -1: ey = 15 gives
// -(15 + 30) / 60 = -0.75 and ex = 20 gives -(20 - 15) / 20 = -0.25. Angles from 180 up count as
// negative, so 345 is -15 and gives -0.25. Angles outside the range are held at its ends.
TEST_P(GyroTest, TheAttitudeMapsIntoTheRangesAroundTheCentre) {
    FolioController& c = Comic(DeviceType::Desktop);
    FolioCore::passiveInputType = PassiveInputType::Gyroscope;
    Frame({Gyro(GetParam().ex, GetParam().ey, 0)});
    EXPECT_NEAR(c.horizontalTilt, GetParam().horizontal, 1e-5);
    EXPECT_NEAR(c.verticalTilt, GetParam().vertical, 1e-5);
}

// Centre (0, 25), ranges (30, 10): horizontal from ey in [-30, 30], vertical from ex in [15, 35].
INSTANTIATE_TEST_SUITE_P(Ranges, GyroTest,
                         ::testing::Values(GyroCase{25, 0, -0.5f, -0.5f}, GyroCase{35, 30, -1, -1},
                                           GyroCase{15, 330, 0, 0}, GyroCase{90, 180, 0, -1},
                                           GyroCase{0, 345, -0.25f, 0}, GyroCase{20, 15, -0.75f, -0.25f}));

// With no range there is nothing to divide the angle by, so both tilts are 0 even though 40
// degrees is well off the centre.
TEST_F(ControllerTest, AZeroGyroRangeGivesNoTilt) {
    FolioController& c = Comic(DeviceType::Desktop);
    FolioCore::passiveInputType = PassiveInputType::Gyroscope;
    c.gyroRange = {0, 0};
    Frame({Gyro(40, 40, 0)});
    EXPECT_EQ(c.horizontalTilt, 0.0f);
    EXPECT_EQ(c.verticalTilt, 0.0f);
}

}  // namespace
