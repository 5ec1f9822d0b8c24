/*
 * Feeds script text to InputScript::Parse and checks the device events that EventsFor then hands
 * out for a frame. A line is a frame number, an event and its arguments, with # starting a
 * comment. One table covers how single lines turn into events; the tests after it cover order
 * within a frame and the error messages.
 */
#include "platform/input/InputScript.h"

#include <gtest/gtest.h>

namespace {

using platform::InputEvent;
using Kind = InputEvent::Kind;

// One script line without its frame number, and the fields its event must have. Whatever a kind of
// event does not use is expected to be empty or zero.
struct EventCase {
    const char* line;
    Kind kind;
    const char* name;
    int id;
    float x, y, z;
};

class InputScriptEvents : public ::testing::TestWithParam<EventCase> {};

// Runs once for each row of the table below.
TEST_P(InputScriptEvents, BecomeDeviceEvents) {
    const EventCase& c = GetParam();
    platform::InputScript script;
    std::string error;
    // Puts the line on frame 7 and a comment behind it, so each row also shows that trailing
    // blanks and comments are not taken as arguments.
    ASSERT_TRUE(script.Parse(std::string("7 ") + c.line + "  # comment\n", "in.txt", error)) << error;
    const auto& events = script.EventsFor(7);
    ASSERT_EQ(events.size(), 1u);
    const InputEvent& e = events[0];
    EXPECT_EQ(e.kind, c.kind) << c.line;
    EXPECT_EQ(e.name, c.name) << c.line;
    EXPECT_EQ(e.id, c.id) << c.line;
    EXPECT_FLOAT_EQ(e.x, c.x) << c.line;
    EXPECT_FLOAT_EQ(e.y, c.y) << c.line;
    EXPECT_FLOAT_EQ(e.z, c.z) << c.line;
    // A frame without lines gives an empty list, and an event does not leak into the frame before
    // its own.
    EXPECT_TRUE(script.EventsFor(6).empty());
}

// Words go to `name` and coordinates to x, y and z, but the number after a touch or pad event is
// its `id`: "touch begin 2 600 100" gives id 2, x 600, y 100. The 7 in "key down 7" is a key name,
// not a number. Text keeps its words, with each run of blanks between them reduced to one.
INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptEvents,
    ::testing::Values(EventCase{"key down space", Kind::KeyDown, "space", 0, 0, 0, 0},
                      EventCase{"key up z", Kind::KeyUp, "z", 0, 0, 0, 0},
                      EventCase{"key down 7", Kind::KeyDown, "7", 0, 0, 0, 0},
                      EventCase{"mouse move 640 360.5", Kind::MouseMove, "", 0, 640, 360.5f, 0},
                      EventCase{"mouse down left", Kind::MouseDown, "left", 0, 0, 0, 0},
                      EventCase{"mouse up middle", Kind::MouseUp, "middle", 0, 0, 0, 0},
                      EventCase{"wheel 0 -120", Kind::Wheel, "", 0, 0, -120, 0},
                      EventCase{"touch begin 2 600 100", Kind::TouchBegin, "", 2, 600, 100, 0},
                      EventCase{"touch move 0 1 2", Kind::TouchMove, "", 0, 1, 2, 0},
                      EventCase{"touch stationary 0 1 2", Kind::TouchStationary, "", 0, 1, 2, 0},
                      EventCase{"touch end 0 1 2", Kind::TouchEnd, "", 0, 1, 2, 0},
                      EventCase{"touch cancel 3 1 2", Kind::TouchCancel, "", 3, 1, 2, 0},
                      EventCase{"pad down south", Kind::PadDown, "south", 0, 0, 0, 0},
                      EventCase{"pad up dpad_right", Kind::PadUp, "dpad_right", 0, 0, 0, 0},
                      EventCase{"pad stick right 0.5 -1", Kind::PadStick, "right", 0, 0.5f, -1, 0},
                      EventCase{"pad connected 1", Kind::PadConnected, "", 1, 0, 0, 0},
                      EventCase{"pad removed 1", Kind::PadRemoved, "", 1, 0, 0, 0},
                      EventCase{"axis Horizontal 0.5", Kind::Axis, "Horizontal", 0, 0.5f, 0, 0},
                      EventCase{"accel 0.1 0.2 -0.9", Kind::Accel, "", 0, 0.1f, 0.2f, -0.9f},
                      EventCase{"gyro 10 25 0", Kind::Gyro, "", 0, 10, 25, 0},
                      EventCase{"resize 1024 768", Kind::Resize, "", 0, 1024, 768, 0},
                      EventCase{"quit", Kind::Quit, "", 0, 0, 0, 0},
                      EventCase{"key down f3", Kind::KeyDown, "f3", 0, 0, 0, 0},
                      EventCase{"pause", Kind::Pause, "", 0, 0, 0, 0},
                      EventCase{"text kite", Kind::Text, "kite", 0, 0, 0, 0},
                      EventCase{"text  the   red kite", Kind::Text, "the red kite", 0, 0, 0, 0}));

// Lines need not be sorted by frame: the one for frame 10 stands between those for frame 20.
TEST(InputScript, KeepsFileOrderWithinAFrame) {
    platform::InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("20 mouse move 1 2\n10 key down a\n20 mouse down left\n\n# only a comment\n"
                             "20 mouse up left\n",
                             "in.txt", error))
        << error;
    // Four events from six lines; the empty line and the comment add none.
    EXPECT_EQ(script.size(), 4u);
    const auto& at20 = script.EventsFor(20);
    // Order matters here: a press before the move would land at the old position.
    ASSERT_EQ(at20.size(), 3u);
    EXPECT_EQ(at20[0].kind, Kind::MouseMove);
    EXPECT_EQ(at20[1].kind, Kind::MouseDown);
    EXPECT_EQ(at20[2].kind, Kind::MouseUp);
    EXPECT_EQ(script.EventsFor(10).size(), 1u);
}

TEST(InputScript, BadLineNamesFileAndLine) {
    platform::InputScript script;
    std::string error;
    EXPECT_FALSE(script.Parse("1 key down a\n# fine\n2 key down Space\n", "in.txt", error));
    // rfind with position 0 matches only at the start, so this compares the beginning of the
    // message and leaves its ending free.
    EXPECT_EQ(error.rfind("in.txt:3: expected a key name", 0), 0u) << error;
    // An id may not be negative. The same `error` string is used again, and the check at its start
    // shows that the new message replaces the old one.
    EXPECT_FALSE(script.Parse("1 touch begin -1 0 0\n", "in.txt", error));
    EXPECT_EQ(error.rfind("in.txt:1: expected an id", 0), 0u) << error;
    // A width of 0 is refused, though 0 is a fine coordinate elsewhere.
    EXPECT_FALSE(script.Parse("1 resize 0 768\n", "in.txt", error));
    EXPECT_EQ(error.rfind("in.txt:1: expected a width", 0), 0u) << error;
}

}  // namespace
