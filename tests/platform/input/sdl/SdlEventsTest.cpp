/*
 * Checks how SDL events become the platform's own input events, and how window points become
 * screen points. Every test starts from a 200 x 100 screen letterboxed in a 400 x 400 window, so
 * expected positions follow from a scale of 2 and bars of 100 pixels. Each SDL event is built by
 * hand and passed through Translate, which returns just the events made from it.
 */
#include "platform/input/sdl/SdlEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/system/Display.h"

using namespace platform;
using K = InputEvent::Kind;

class SdlEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Display::Reset(200, 100);
        Display::ReportWindowSize(400, 400);  // letterboxed: the screen shows 400 x 200, 100 px bars above and below
    }
    // Display is static, so the sizes set here would otherwise carry over into other tests.
    void TearDown() override { Display::Reset(); }
    std::vector<InputEvent> Translate(const SDL_Event& e) {
        std::vector<InputEvent> out;
        TranslateSdlEvent(e, out);
        return out;
    }
};

TEST_F(SdlEventsTest, WindowPointsMapIntoTheLetterboxedScreenFromTheBottomLeft) {
    struct Case {
        // Window y runs down and screen y runs up, so sy = (300 - wy) / 2: 300 gives 0 and 100
        // gives 100. The last point lies in the upper bar and gives 150, above the screen's 100,
        // because points outside are not clamped.
        float wx, wy, sx, sy;
    } cases[] = {{0, 300, 0, 0}, {400, 100, 200, 100}, {200, 200, 100, 50}, {0, 0, 0, 150}};
    for (const Case& c : cases) {
        const Vector2 p = WindowToScreen(c.wx, c.wy, 400, 400, 200, 100);
        EXPECT_NEAR(p.x, c.sx, 1e-4) << c.wx << "," << c.wy;
        EXPECT_NEAR(p.y, c.sy, 1e-4) << c.wx << "," << c.wy;
    }
}

TEST_F(SdlEventsTest, AKeyIsNamedByItsPlaceOnTheKeyboardNotByWhatTheLayoutPrintsOnIt) {
    struct Case {
        SDL_Scancode place;
        SDL_Keycode printed;  // what a French (AZERTY) layout gives there
        const char* name;
    };
    const Case cases[] = {
        {SDL_SCANCODE_A, SDLK_q, "a"},
        {SDL_SCANCODE_Q, SDLK_a, "q"},
        {SDL_SCANCODE_1, SDLK_AMPERSAND, "1"},
        {SDL_SCANCODE_SEMICOLON, SDLK_m, "semicolon"},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, "enter"},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, "left_shift"},
    };
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = c.place;
        e.key.keysym.sym = c.printed;
        const auto out = Translate(e);
        ASSERT_EQ(out.size(), 1u) << c.name;
        EXPECT_EQ(out[0].name, c.name);
        // The translated name must also be one that Input accepts, or the key press would be
        // dropped there.
        EXPECT_TRUE(platform::IsKeyName(out[0].name)) << c.name;
    }
}

TEST_F(SdlEventsTest, KeysMouseTouchAndWheel) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_SPACE;
    e.key.keysym.sym = SDLK_SPACE;
    auto out = Translate(e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, K::KeyDown);
    EXPECT_EQ(out[0].name, "space");
    e.key.repeat = 1;
    EXPECT_TRUE(Translate(e).empty());  // auto-repeat is not a new press

    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 200;
    e.button.y = 150;
    out = Translate(e);
    // A button press yields two events, and the press itself comes second. Its position is (200 /
    // 2, (300 - 150) / 2) = (100, 75).
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].kind, K::MouseDown);
    EXPECT_EQ(out[1].name, "left");
    EXPECT_NEAR(out[1].x, 100, 1e-4);
    EXPECT_NEAR(out[1].y, 75, 1e-4);

    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 3;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.75f;
    out = Translate(e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, K::TouchBegin);
    EXPECT_EQ(out[0].id, 3);
    // SDL gives finger positions as fractions of the window: 0.5 and 0.75 of 400 are 200 and 300,
    // the middle of the picture's bottom edge, hence (100, 0).
    EXPECT_NEAR(out[0].x, 100, 1e-4);
    EXPECT_NEAR(out[0].y, 0, 1e-4);

    e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = 1;
    out = Translate(e);
    ASSERT_EQ(out.size(), 1u);
    // One wheel step in SDL counts as 120 here, the unit the wheel events carry.
    EXPECT_FLOAT_EQ(out[0].y, 120);

    e = {};
    e.type = SDL_QUIT;
    out = Translate(e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, K::Quit);
}

TEST_F(SdlEventsTest, WindowResizeKeepsTheScreenAndReportsTheWindow) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 640;
    e.window.data2 = 480;
    // A resize goes to Display and yields no input event. Only the window size changes; the screen
    // keeps its width of 200.
    EXPECT_TRUE(Translate(e).empty());
    EXPECT_EQ(Display::windowWidth(), 640);
    EXPECT_EQ(Display::screenWidth(), 200);
}
