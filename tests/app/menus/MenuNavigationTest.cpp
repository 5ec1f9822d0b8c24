// The stepping rules shared by every menu: wrap-around, the hidden first button, the wheel and the stick.
#include "app/menus/MenuNavigation.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using MenuNavigation::StickMove;
using MenuNavigation::StickRule;

// One start position with the result expected in each direction, so a single row checks Previous,
// Next and the wheel both ways.
struct StepCase {
    const char* name;
    int index;
    int count;
    bool firstHidden;
    int previous;
    int next;
};
// GoogleTest prints a parameter through this operator, so a failure shows the row's name instead
// of the struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const StepCase& c) { return os << c.name; }

class StepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepTest, PreviousAndNextWrap) {
    const StepCase& c = GetParam();
    EXPECT_EQ(MenuNavigation::Previous(c.index, c.count, c.firstHidden), c.previous);
    EXPECT_EQ(MenuNavigation::Next(c.index, c.count, c.firstHidden), c.next);
    // The wheel away from the reader is previous, towards the reader next.
    EXPECT_EQ(MenuNavigation::Wheel(c.index, c.count, 1.0f, c.firstHidden), c.previous);
    // The size of the wheel value must not matter: 1 above and -120 here both give a single step.
    EXPECT_EQ(MenuNavigation::Wheel(c.index, c.count, -120.0f, c.firstHidden), c.next);
    // Its release (y exactly 0) moves nothing.
    EXPECT_EQ(MenuNavigation::Wheel(c.index, c.count, 0.0f, c.firstHidden), c.index);
}

// With the first button hidden, going back from 1 lands on 5 and going on from 5 lands on 1.
// Starting on the hidden index 0 itself still gives 5 and 1.
INSTANTIATE_TEST_SUITE_P(
    Table, StepTest,
    ::testing::Values(StepCase{"middle", 2, 6, false, 1, 3},
                      StepCase{"first wraps back to last", 0, 6, false, 5, 1},
                      StepCase{"last wraps on to first", 5, 6, false, 4, 0},
                      StepCase{"two buttons side by side", 1, 2, false, 0, 0},
                      StepCase{"hidden first: from 1 back to last", 1, 6, true, 5, 2},
                      StepCase{"hidden first: from last on to 1", 5, 6, true, 4, 1},
                      StepCase{"hidden first: middle unchanged", 3, 6, true, 2, 4},
                      StepCase{"hidden first but sitting on it", 0, 6, true, 5, 1}),
    [](const ::testing::TestParamInfo<StepCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a test name, so "first wraps
        // back to last" becomes "first_wraps_back_to_last". Row names must still differ after this
        // replacement.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Five buttons stay visible, so twenty steps go round four times in each direction and pass the
// wrap point on every round.
TEST(StepRules, AStreamOfNextsNeverReachesAHiddenFirstButton) {
    int i = 1;
    for (int n = 0; n < 20; ++n) {
        i = MenuNavigation::Next(i, 6, true);
        ASSERT_NE(i, 0);
    }
    for (int n = 0; n < 20; ++n) {
        i = MenuNavigation::Previous(i, 6, true);
        ASSERT_NE(i, 0);
    }
}

struct StickCase {
    const char* name;
    float x, y;
    StickMove mainMenu, inComic, dialog;
};
std::ostream& operator<<(std::ostream& os, const StickCase& c) { return os << c.name; }

class StickTest : public ::testing::TestWithParam<StickCase> {};

TEST_P(StickTest, EachMenuReadsItsAxes) {
    const StickCase& c = GetParam();
    EXPECT_EQ(MenuNavigation::ReadStick({c.x, c.y}, StickRule::MainMenu), c.mainMenu);
    EXPECT_EQ(MenuNavigation::ReadStick({c.x, c.y}, StickRule::InComicMenu), c.inComic);
    EXPECT_EQ(MenuNavigation::ReadStick({c.x, c.y}, StickRule::Dialog), c.dialog);
}

// The two rows with both axes deflected tell the rules apart. At (0.35, 0.3) the main menu follows
// the larger axis and activates, while the in-comic menu lets a vertical deflection win and goes
// to the previous button. The dialog ignores y, so "up" gives None there. In the last row y =
// -0.05 is inside the dead zone, so x decides for the in-comic menu too.
INSTANTIATE_TEST_SUITE_P(
    Table, StickTest,
    ::testing::Values(
        StickCase{"resting", 0, 0, StickMove::None, StickMove::None, StickMove::None},
        StickCase{"inside the dead zone", 0.09f, -0.09f, StickMove::None, StickMove::None, StickMove::None},
        // A single-precision 0.1 lies just above the double 0.1.
        StickCase{"exactly the float 0.1 up", 0, 0.1f, StickMove::Previous, StickMove::Previous, StickMove::None},
        StickCase{"up", 0, 1, StickMove::Previous, StickMove::Previous, StickMove::None},
        StickCase{"down", 0, -1, StickMove::Next, StickMove::Next, StickMove::None},
        StickCase{"more up than right", 0.3f, 0.35f, StickMove::Previous, StickMove::Previous, StickMove::Next},
        StickCase{"more right than up", 0.35f, 0.3f, StickMove::Activate, StickMove::Previous, StickMove::Next},
        StickCase{"right", 1, 0, StickMove::Activate, StickMove::Activate, StickMove::Next},
        StickCase{"left", -1, 0, StickMove::Back, StickMove::Back, StickMove::Previous},
        StickCase{"left and a little down", -0.8f, -0.05f, StickMove::Back, StickMove::Back, StickMove::Previous}));

}  // namespace
