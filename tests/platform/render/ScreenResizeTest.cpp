// The screen image replaced twice within one frame (a resize, then the window-mode resizer's own) still
// draws and reads back: the device no longer binds the framebuffer of a replaced screen.
#include "RenderTestKit.h"
#include "platform/render/Camera.h"

namespace {

using namespace render_test;

class ScreenResizeTest : public RenderTest {};

TEST_F(ScreenResizeTest, TwoResizesInOneFrameStillReadBack) {
    Run([](platform::Scene& s) { s.CreateObject("Camera")->AddComponent<platform::Camera>()->backgroundColor = {0, 1, 0, 1}; });
    for (auto [w, h] : {std::pair{160, 90}, std::pair{120, 60}, std::pair{190, 95}}) {
        platform::Display::SetResolution(w, h, false);
        platform::Display::SetResolution(w + 1, h + 1, false);
        int rw = 0, rh = 0;
        std::vector<uint8_t> px;
        ASSERT_TRUE(platform::Graphics::ReadScreen(px, rw, rh)) << w << "x" << h;
        Frames(1);
        ASSERT_TRUE(platform::Graphics::ReadScreen(px, rw, rh)) << w << "x" << h;
        EXPECT_EQ(rw, w + 1);
        EXPECT_TRUE(Near(At(rw / 2, rh / 2), 0, 255, 0));
    }
}

}  // namespace
