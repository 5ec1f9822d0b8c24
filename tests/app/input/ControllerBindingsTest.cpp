// The shell's bindings reach the reader-input controller: keys, buttons, clicks and the stick of the
// Gravemoor action set step and pan the comic, in the player map only.
#include <gtest/gtest.h>

#include "../../folio/input/ControllerTestKit.h"

using namespace input_test;
using namespace controller_test;
using platform::Vector2;

namespace {

// Exact equality over five frames tells a full stop from a slow glide. The last frame shows that
// the target outlived the switch and the glide goes on from where it stood.
TEST_F(ControllerTest, TheGlideStandsStillWhileAnotherMapIsCurrent) {
    Comic(DeviceType::Desktop, 30, "Gravemoor");
    FolioCore::targetStep = 4;
    Frame();
    const float before = FolioCore::interpolatedStep;
    EXPECT_GT(before, 0.0f);
    playerInput->SwitchCurrentActionMap("UI");
    Frames(5);
    EXPECT_EQ(FolioCore::interpolatedStep, before);
    playerInput->SwitchCurrentActionMap("Player");
    Frame();
    EXPECT_GT(FolioCore::interpolatedStep, before);
}

// Enter, the left button and the pad's down step forward; a, the right button and the pad's up
// step back, so the target swings between 5 and 6. Most releases share a frame with the next
// press, and a change of exactly one shows that the release adds no step.
TEST_F(ControllerTest, KeysButtonsAndMouseClicksStepThroughTheConnectedHandlers) {
    Comic(DeviceType::Desktop, 30, "Gravemoor");
    FolioCore::targetStep = 5;
    Frame({KeyDown("enter")});
    EXPECT_EQ(FolioCore::targetStep, 6);
    Frames(3);  // holding starts nothing more
    Frame({KeyUp("enter"), KeyDown("a")});
    EXPECT_EQ(FolioCore::targetStep, 5);
    Frame({KeyUp("a"), MouseDown("left")});
    EXPECT_EQ(FolioCore::targetStep, 6);
    Frame({MouseUp("left"), MouseDown("right")});
    EXPECT_EQ(FolioCore::targetStep, 5);
    Frame({MouseUp("right"), PadDown("dpad_down")});
    EXPECT_EQ(FolioCore::targetStep, 6);
    Frame({PadUp("dpad_down"), PadDown("dpad_up")});
    EXPECT_EQ(FolioCore::targetStep, 5);
}

TEST_F(ControllerTest, PointerAndStickAimTheMousePan) {
    FolioController& c = Comic(DeviceType::Desktop, 30, "Gravemoor");
    Frame({MouseMove(250, 150)});
    EXPECT_EQ(c.mousePanTarget, Vector2(250, 150));
    Frame({PadStick("left", 1, -1)});
    // The stick's full right and -1 vertical land on x 1000 and y 0, replacing the pointer's
    // target.
    EXPECT_EQ(c.mousePanTarget, Vector2(1000, 0));
    const Vector2 before = c.mousePan;
    Frame();
    // With the target unchanged, a frame covers 7.5 / 60 = 0.125 of the distance left: from 0 the
    // pan would reach 125.
    EXPECT_NEAR(c.mousePan.x, before.x + (1000 - before.x) * (7.5f / 60), 1e-3);
}

TEST_F(ControllerTest, HandlersDoNothingWhileTheControllerIsOff) {
    FolioController& c = Comic(DeviceType::Desktop, 30, "Gravemoor");
    c.SetEnabled(false);
    Frame({KeyDown("space"), MouseMove(10, 10)});
    EXPECT_EQ(FolioCore::targetStep, 0);
    EXPECT_EQ(c.mousePanTarget, Vector2(0, 0));
}

TEST_F(ControllerTest, ArrowKeysStepThroughTheirActionsAndDoNotDragOnAConsole) {
    for (DeviceType device : {DeviceType::Console, DeviceType::Unknown}) {
        Comic(device, 30, "Gravemoor");
        // The steps belong to FolioCore and not to one controller, so each device's pass starts
        // them from zero.
        FolioCore::targetStep = 0;
        FolioCore::interpolatedStep = 0.0f;
        Frame({KeyDown("right")});
        Frame({KeyUp("right")});
        // Up and down are bound only in the menu map; during the glide they must not commit a drag.
        Frame({KeyDown("up")});
        Frame({KeyUp("up")});
        Frame({KeyDown("down")});
        Frame({KeyUp("down")});
        // Gives the glide more frames after the last release, so a drag committed late would still
        // show in the checks below.
        for (int i = 0; i < 5; ++i) Frame();
        EXPECT_EQ(FolioCore::targetStep, 1) << "one tap, one step forward";
        EXPECT_EQ(controller->lastAxisPosition, Vector2(0, 0));
    }
}

}  // namespace
