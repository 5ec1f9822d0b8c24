// The screen image replaced twice within one frame (a resize, then the window-mode resizer's own) still
// draws and reads back: the device no longer binds the framebuffer of a replaced screen. Images sized for
// a larger screen do not outlive it.
#include "RenderTestKit.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderImage.h"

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

TEST_F(ScreenResizeTest, PooledImagesSizedForALargerScreenAreFreedOnceTheScreenShrinks) {
    using platform::RenderImage;
    Run([](platform::Scene& s) { s.CreateObject("Camera")->AddComponent<platform::Camera>(); });
    struct Case {
        const char* name;
        bool smallStillAsked;  // a post pass keeps asking for an image of the smaller screen
        long pixelsLeft;
    };
    for (const Case c : {Case{"a pass still draws at the smaller size", true, 160 * 90},
                         Case{"nothing asks for a temporary any more", false, 0}}) {
        RenderImage::ClearPool();
        RenderImage big = RenderImage::GetTemporary(4096, 4096);
        RenderImage small = RenderImage::GetTemporary(160, 90);
        RenderImage::ReleaseTemporary(big);
        RenderImage::ReleaseTemporary(small);
        ASSERT_EQ(RenderImage::pooledPixels(), 4096L * 4096 + 160 * 90) << c.name;
        for (int frame = 0; frame < 3; ++frame) {
            Frames(1);
            if (c.smallStillAsked) RenderImage::ReleaseTemporary(RenderImage::GetTemporary(160, 90));
        }
        EXPECT_EQ(RenderImage::pooledPixels(), c.pixelsLeft) << c.name;
    }
}

}  // namespace
