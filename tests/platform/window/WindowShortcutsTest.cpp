/*
 * Runs a table of key events through WindowShortcuts::Apply, one vector a frame, and checks both
 * the resulting full-screen mode and the events that are left for the program. Apply edits the
 * vector in place, so what remains after each call is gathered in order and compared at the end. A
 * shortcut may stretch over several frames, which means that Apply has to remember held keys
 * between calls.
 */
#include "platform/window/WindowShortcuts.h"

#include <gtest/gtest.h>

#include "platform/system/Display.h"

using namespace platform;

namespace {

InputEvent Key(bool down, const std::string& name) {
    InputEvent e;
    e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    e.name = name;
    return e;
}

struct ShortcutCase {
    const char* name;
    std::vector<std::vector<InputEvent>> frames;
    bool fullScreen;              // after the last frame
    std::vector<std::string> kept;  // the key events left, "+name" down and "-name" up, over all frames
};

class WindowShortcutsTest : public ::testing::TestWithParam<ShortcutCase> {
protected:
    // Display is static and shared by the rows. Their expected modes count from a window: one
    // switch gives true, two give false.
    void SetUp() override {
        Display::SetResolutionHandler(nullptr);
    }
};

TEST_P(WindowShortcutsTest, F11AndAltEnterSwitchTheModeAndTheirEnterPressesNothing) {
    const ShortcutCase& c = GetParam();
    std::vector<std::string> kept;
    // Each frame is copied, since the table's row is const and Apply removes events from what it
    // is given.
    for (auto events : c.frames) {
        WindowShortcuts::Apply(events);
        for (auto& e : events) kept.push_back((e.kind == InputEvent::Kind::KeyDown ? "+" : "-") + e.name);
    }
    EXPECT_EQ(Display::fullScreen(), c.fullScreen);
    EXPECT_EQ(kept, c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowShortcutsTest,
    ::testing::Values(
        ShortcutCase{"F11", {{Key(true, "f11")}, {Key(false, "f11")}}, true, {}},
        ShortcutCase{"F11Twice", {{Key(true, "f11"), Key(false, "f11")}, {Key(true, "f11"), Key(false, "f11")}}, false, {}},
        ShortcutCase{"AltEnter",
                     {{Key(true, "left_alt")}, {Key(true, "enter")}, {Key(false, "enter"), Key(false, "left_alt")}},
                     true, {"+left_alt", "-left_alt"}},
        ShortcutCase{"RightAltEnterInOneFrame", {{Key(true, "right_alt"), Key(true, "enter")}}, true, {"+right_alt"}},
        ShortcutCase{"EnterAlone", {{Key(true, "enter")}, {Key(false, "enter")}}, false, {"+enter", "-enter"}},
        ShortcutCase{"AltReleasedBeforeEnter",
                     {{Key(true, "left_alt"), Key(false, "left_alt")}, {Key(true, "enter"), Key(false, "enter")}}, false,
                     {"+left_alt", "-left_alt", "+enter", "-enter"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
