// Where a window goes: no larger than the display's free area less the window manager's frame, and moved
// the least that brings the whole frame on screen.
#include "platform/window/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

using platform::PixelRect;
using platform::WindowFrame;

// One row: the wanted size and position, the free area and the frame, and the expected result.
// Sizes and positions are those of the window's content, without the frame.
struct PlaceCase {
    const char* name;
    int width, height, x, y;
    PixelRect freeArea;
    WindowFrame frame;
    PixelRect placed;
};

TEST(WindowPlacementTest, TheWholeFrameFitsTheFreeAreaAndTheAspectIsKept) {
    // The second number is the frame's height above the content. It leaves 1080 - 20 = 1060 rows,
    // and keeping the aspect gives 1060 * 1920 / 1080 = 1884 columns.
    const WindowFrame titleBar{0, 20, 0, 0};
    const PlaceCase cases[] = {
        {"full HD on a full-HD display under a title bar: below the bar, its bottom on screen", 1920, 1080, 0, 20,
         {0, 0, 1920, 1080}, titleBar, {0, 20, 1884, 1060}},
        {"full HD from a centred 1280 x 720 window: moved in, not left 20 px low", 1920, 1080, 320, 200,
         {0, 0, 1920, 1080}, titleBar, {36, 20, 1884, 1060}},
        {"full HD on a 2560 x 1080 display: as wide as it can be, where it was across", 1920, 1080, 320, 20,
         {0, 0, 2560, 1080}, titleBar, {320, 20, 1884, 1060}},
        {"no window manager: no frame, the whole display", 1920, 1080, 0, 0, {0, 0, 1920, 1080}, {},
         {0, 0, 1920, 1080}},
        {"a window that fits stays where it is", 1280, 720, 100, 200, {0, 0, 1920, 1080}, titleBar,
         {100, 200, 1280, 720}},
        {"a window dragged half off the right edge comes back in", 1280, 720, 1500, 200, {0, 0, 1920, 1080}, titleBar,
         {640, 200, 1280, 720}},
        {"a panel at the top: the frame goes below it", 1280, 720, 100, 0, {0, 32, 1920, 1048}, titleBar,
         {100, 52, 1280, 720}},
        {"a display on its side: the width of the display", 1176, 662, 0, 0, {0, 0, 1080, 1920}, {},
         {0, 0, 1080, 608}},
        {"a second display to the right", 1920, 1080, 1920, 20, {1920, 0, 1920, 1080}, titleBar,
         {1920, 20, 1884, 1060}},
        {"a display of nothing: the window as asked", 800, 600, 5, 5, {0, 0, 0, 0}, titleBar, {5, 5, 800, 600}},
    };
    // Position follows size: at x = 320 a width of 1884 would end at 2204, so x becomes 1920 -
    // 1884 = 36. A panel of 32 and a bar of 20 push y = 0 down to 52.
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelRect r = platform::PlaceWindow(c.width, c.height, c.x, c.y, c.freeArea, c.frame);
        EXPECT_EQ(r.x, c.placed.x);
        EXPECT_EQ(r.y, c.placed.y);
        EXPECT_EQ(r.width, c.placed.width);
        EXPECT_EQ(r.height, c.placed.height);
    }
}

TEST(WindowPlacementTest, TheRoomIsTheFreeAreaLessTheFrame) {
    int w = 0, h = 0;
    // Opposite sides of the frame add up: 1920 - 2 - 2 = 1916 and 1080 - 24 - 2 = 1054.
    platform::WindowRoom({0, 0, 1920, 1080}, {2, 24, 2, 2}, w, h);
    EXPECT_EQ(std::pair(w, h), std::pair(1916, 1054));
    // The height would be 10 - 20, below zero. Both sides are then reported as 0, even though 10
    // columns are still free.
    platform::WindowRoom({0, 0, 10, 10}, {0, 20, 0, 0}, w, h);
    EXPECT_EQ(std::pair(w, h), std::pair(0, 0));
}

}  // namespace
