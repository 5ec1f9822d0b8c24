/*
 * Drives the device layer of Input through whole engine frames. A test passes synthetic events to
 * Frame, which queues them and runs one frame, and then reads the result through Input's static
 * queries. What was held, touched or connected carries over from one Frame call to the next within
 * a test, so the order of the calls is part of what is checked. An empty Frame() stands for a
 * frame with no device activity and shows which state persists and which lapses.
 */
#include "platform/input/Input.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "InputTestKit.h"
#include "platform/input/actions/InputAction.h"
#include "platform/reflect/Registry.h"

using namespace input_test;
using platform::Input;
using platform::TouchPhase;
using platform::Vector2;
using platform::Vector3;

namespace {

class DeviceLayerTest : public InputTest {};

TEST_F(DeviceLayerTest, KeysHoldBetweenTheirEventsAndReportTheFrameOfTheirChange) {
    // The unknown key name is dropped without disturbing the valid key beside it, so pressedKeys
    // lists only "space".
    Frame({KeyDown("space"), KeyDown("nosuchkey")});
    EXPECT_TRUE(Input::GetKey("space"));
    EXPECT_TRUE(Input::GetKeyDown("space"));
    EXPECT_EQ(Input::pressedKeys(), std::vector<std::string>{"space"});
    // With no events the key stays held, but its down edge is over: GetKeyDown holds for one frame
    // only.
    Frame();
    EXPECT_TRUE(Input::GetKey("space"));
    EXPECT_FALSE(Input::GetKeyDown("space"));
    Frame({KeyUp("space")});
    EXPECT_FALSE(Input::GetKey("space"));
    EXPECT_TRUE(Input::GetKeyUp("space"));
}

TEST_F(DeviceLayerTest, TypedTextGathersAFramesTextEventsAndIsGoneTheNextFrame) {
    // A text event carries its text in the name field; the four numbers after it are the id and x,
    // y, z.
    platform::InputEvent kite{platform::InputEvent::Kind::Text, "cerf-", 0, 0, 0, 0};
    platform::InputEvent volant{platform::InputEvent::Kind::Text, "volant \u00e9", 0, 0, 0, 0};
    // The key press between the two text events neither adds its own letter nor splits the text,
    // which is joined in event order.
    Frame({kite, KeyDown("a"), volant});
    EXPECT_EQ(Input::typedText(), "cerf-volant \u00e9");
    Frame();
    EXPECT_EQ(Input::typedText(), "");
}

TEST_F(DeviceLayerTest, MouseButtonsPositionAndAPerFrameWheel) {
    // Wheel events of one frame add up, here 120 + 120 = 240. Buttons are named in events but
    // numbered in queries: "right" is 1 and "left" is 0.
    Frame({MouseMove(640, 360), MouseDown("right"), Wheel(0, 120), Wheel(0, 120)});
    EXPECT_EQ(Input::mousePosition(), Vector2(640, 360));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 240));
    Frame({MouseUp("right")});
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
}

TEST_F(DeviceLayerTest, TouchesMoveThroughTheirPhasesOneFrameAtATime) {
    Frame({TouchBegin(3, 10, 20)});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    // No event arrives for finger 3, yet the touch stays listed and turns Stationary, since only
    // an end event finishes it.
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Frame({TouchMove(3, 30, 40)});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(30, 40));
    // An ended touch is still reported, with phase Ended, in the frame of its end, and leaves the
    // list in the next one.
    Frame({TouchEnd(3, 35, 45)});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(DeviceLayerTest, ATapWithinOneFrameStillShowsItsBeginThenItsEnd) {
    // Both events arrive in one frame, but a touch has a single phase per frame. The end is
    // therefore shown one frame late: Began, then Ended, then gone, so code that polls once a
    // frame misses neither.
    Frame({TouchBegin(1, 10, 20), TouchEnd(1, 10, 20)});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(DeviceLayerTest, UnknownTouchIdsAndNonFiniteValuesAreIgnored) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One bad number discards the whole touch or mouse event: the mouse move has a valid y of 3,
    // yet the position stays (0, 0). Moves and ends for ids that never began create no touch.
    Frame({TouchMove(7, 1, 1), TouchEnd(8, 1, 1), TouchBegin(2, nan, 5), MouseMove(nan, 3), Accel(nan, 0, 0)});
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), Vector2(0, 0));
    EXPECT_EQ(Input::acceleration(), Vector3(0, 0, 0));
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range gives a default touch
}

TEST_F(DeviceLayerTest, OnAHandheldTheLeftMouseButtonIsOneFinger) {
    // Only the device type turns the mouse into a finger, so it must be set before the press.
    // TearDown puts Desktop back for the next test.
    platform::Device::SetType(platform::DeviceType::Handheld);
    Frame({MouseMove(100, 200), MouseDown("left")});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, Input::kMouseFingerId);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 200));
    // The press is reported as a touch instead of a button, not as both.
    EXPECT_FALSE(Input::GetMouseButton(0));
    Frame({MouseMove(150, 200)});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    Frame({MouseUp("left")});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Once the button is up, moving the mouse touches nothing, and the ended finger is gone.
    Frame({MouseMove(10, 10)});
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(DeviceLayerTest, GamepadsConnectOnFirstUseAndStayGoneOnceRemoved) {
    Frame({PadDown("south", 4)});
    ASSERT_NE(Input::gamepad(4), nullptr);
    EXPECT_TRUE(Input::gamepad(4)->pressed(platform::PadButton::South));
    // Events apply in order within the frame. After the removal, button and stick events for pad 4
    // no longer connect it as they did on first use; it takes a PadConnect to bring it back.
    Frame({PadRemove(4), PadDown("east", 4), PadStick("left", 1, 0, 4)});
    EXPECT_EQ(Input::gamepad(4), nullptr);
    EXPECT_TRUE(Input::gamepads().empty());
    // A reconnected pad starts afresh: South, still held at the removal, is up again.
    Frame({PadConnect(4, "ps4"), PadDown("north", 4)});
    ASSERT_NE(Input::gamepad(4), nullptr);
    EXPECT_EQ(Input::gamepad(4)->family, platform::PadFamily::DualShock);
    EXPECT_FALSE(Input::gamepad(4)->pressed(platform::PadButton::South));
}

TEST_F(DeviceLayerTest, StickValuesAreClampedAndNaNIsRest) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each stick component is handled on its own: (5, -3) clamps to (1, -1), and a NaN x becomes 0
    // while the y of 0.5 is kept.
    Frame({PadStick("left", 5, -3), PadStick("right", nan, 0.5f)});
    EXPECT_EQ(Input::gamepad(0)->leftStick, Vector2(1, -1));
    EXPECT_EQ(Input::gamepad(0)->rightStick, Vector2(0, 0.5f));
}

// One row gives the events of a single frame and the values both axes must then have.
struct AxisCase {
    const char* what;
    std::vector<InputEvent> events;
    float horizontal, vertical;
};

class AxisTest : public InputTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(AxisTest, HorizontalAndVerticalFollowScriptStickAndArrows) {
    Frame(GetParam().events);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), GetParam().horizontal);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), GetParam().vertical);
    // No row feeds an axis named "Jump", so it must read 0 whatever the other axes do.
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
}

// Script values are clamped as well, so -2 gives -1. When sources disagree, the one of largest
// magnitude is taken, not the sum: script 0.3 against the left arrow's -1 gives -1, not -0.7.
INSTANTIATE_TEST_SUITE_P(Sources, AxisTest,
                         ::testing::Values(AxisCase{"rest", {}, 0, 0},
                                           AxisCase{"arrows", {KeyDown("right"), KeyDown("down")}, 1, -1},
                                           AxisCase{"opposite arrows cancel", {KeyDown("left"), KeyDown("right")}, 0, 0},
                                           AxisCase{"stick", {PadStick("left", 0.5f, -0.25f)}, 0.5f, -0.25f},
                                           AxisCase{"stick inside its dead zone", {PadStick("left", 0.1f, 0)}, 0, 0},
                                           AxisCase{"script", {Axis("Horizontal", 0.3f), Axis("Vertical", -2)}, 0.3f, -1},
                                           AxisCase{"the strongest wins", {Axis("Horizontal", 0.3f), KeyDown("left")}, -1, 0}));

TEST_F(DeviceLayerTest, ArrowsBoundToAnActionDoNotDriveTheAxes) {
    auto asset = std::make_shared<platform::InputActionAsset>("Steps");
    // Bound in a map that is not the enabled one: still taken.
    asset->AddActionMap("Menu").AddAction("Up", platform::InputActionType::Button, false).AddBinding("<Keyboard>/upArrow", {});
    asset->AddActionMap("Reading")
        .AddAction("Right", platform::InputActionType::Button, false)
        .AddBinding("<Keyboard>/rightArrow", {});
    asset->FindActionMap("Reading")->Enable();
    // Right and up are taken by the bindings. Were right still free, it would cancel left and
    // Horizontal would read 0.
    Frame({KeyDown("right"), KeyDown("up"), KeyDown("left")});
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f) << "only the unbound left arrow counts";
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    // No frame runs after the asset is destroyed: the axis looks at the live bindings when asked,
    // and the up arrow is still held.
    asset.reset();
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f) << "with the action set gone the arrow is free again";
}

TEST_F(DeviceLayerTest, GyroAttitudeIsKeptWithinAFullTurn) {
    // Each angle wraps into the range from 0 up to but not including 360: -10 becomes 350, 370
    // becomes 10 and 720 becomes 0.
    Frame({Gyro(-10, 370, 720)});
    EXPECT_FLOAT_EQ(Input::gyroAttitude().x, 350);
    EXPECT_FLOAT_EQ(Input::gyroAttitude().y, 10);
    EXPECT_FLOAT_EQ(Input::gyroAttitude().z, 0);
}

TEST_F(DeviceLayerTest, TheInputRecordShowsTheDeviceStateToTheTrace) {
    Frame({MouseMove(5, 6), KeyDown("a"), TouchBegin(1, 2, 3), PadDown("start"), PadStick("left", 0.5f, 0),
           Accel(0.1f, 0.2f, -0.9f), Gyro(10, 25, 0)});
    const platform::FieldTable* table = platform::GlobalRegistry::Find("Input");
    ASSERT_NE(table, nullptr);
    // No object is passed, because the fields of this table read Input's static state.
    const auto json = table->ToJson(nullptr);
    EXPECT_EQ(json["mousePosition"], nlohmann::json::parse("[5.0, 6.0]"));
    EXPECT_EQ(json["pressedKeys"], nlohmann::json::parse(R"(["a"])"));
    EXPECT_EQ(json["touchCount"], 1);
    EXPECT_EQ(json["padCount"], 1);
    EXPECT_EQ(json["padButtons"], nlohmann::json::parse(R"(["start"])"));
    EXPECT_EQ(json["horizontal"], 0.5);
    EXPECT_EQ(json["gyroAttitude"], nlohmann::json::parse("[10.0, 25.0, 0.0]"));
}

}  // namespace
