// The screen image replaced twice within one frame (a resize, then the window-mode resizer's own) still
// draws and reads back: the device no longer binds the framebuffer of a replaced screen. Images sized for
// a larger screen do not outlive it, nor does the memory behind them.
#include <fstream>
#include <string>

#include "RenderTestKit.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderImage.h"
#include "platform/render/gl/GlDevice.h"

namespace {

using namespace render_test;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFreedMemoryIsKept = true;  // the address sanitizer holds what is freed in its quarantine
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kFreedMemoryIsKept = true;
#else
constexpr bool kFreedMemoryIsKept = false;
#endif
#else
constexpr bool kFreedMemoryIsKept = false;
#endif

// The process's resident memory in KB.
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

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

// A 4096 x 2304 screen is 36 MB; once the screen is 160 x 90 that memory is the process's again. A software
// rasteriser keeps a replaced image while any batch of drawing it has finished still refers to it.
class LargeScreenTest : public RenderTest {
protected:
    void SetUp() override {
        screenW = 4096;
        screenH = 2304;
        RenderTest::SetUp();
    }
};

TEST_F(LargeScreenTest, TheMemoryOfALargeScreenIsReturnedOnceTheScreenShrinks) {
    auto* gl = dynamic_cast<platform::GlDevice*>(platform::Graphics::device());
    ASSERT_NE(gl, nullptr);
    if (!gl->software()) GTEST_SKIP() << "resident memory shows a screen's pixels only on a software rasteriser";
    if (kFreedMemoryIsKept) GTEST_SKIP() << "freed memory stays resident under the address sanitizer";
    Run([](platform::Scene& s) { s.CreateObject("Camera")->AddComponent<platform::Camera>()->backgroundColor = {0, 0, 1, 1}; });
    // Two large screens made one after the other, as a start at a size the display cannot show makes them:
    // the second's first clear begins while the first's is still being drawn.
    platform::Display::SetResolution(4000, 2250, false);
    platform::Display::SetResolution(4096, 2304, false);
    Frames(3);
    ASSERT_EQ(platform::Graphics::screen().width(), 4096);
    const long large = ResidentKb();
    platform::Display::SetResolution(160, 90, false);
    Frames(3);
    ASSERT_EQ(platform::Graphics::screen().width(), 160);
    EXPECT_TRUE(Near(At(80, 45), 0, 0, 255));
    const long screenKb = 4096L * 2304 * 4 / 1024;
    EXPECT_LT(ResidentKb(), large - screenKb * 3 / 4) << "at 4096 x 2304: " << large << " KB";
}

// The depth buffer that temporary images share is as large as the largest of them still alive.
TEST_F(ScreenResizeTest, TheSharedDepthBufferShrinksToTheImagesStillUsingIt) {
    using platform::RenderImage;
    Run([](platform::Scene& s) { s.CreateObject("Camera")->AddComponent<platform::Camera>(); });
    auto* gl = dynamic_cast<platform::GlDevice*>(platform::Graphics::device());
    ASSERT_NE(gl, nullptr);
    platform::Material material(platform::Shader::Find("Hidden/BlitCopy"));
    platform::GpuProgram* program = material.shader() ? material.shader()->program(0) : nullptr;
    ASSERT_NE(program, nullptr);
    // One draw that writes depth gives an image its depth buffer.
    const auto drawWithDepth = [&](const RenderImage& image) {
        platform::DrawContext ctx;
        ctx.depthTest = ctx.depthWrite = true;
        const platform::Vertex quad[6] = {{{-1, -1, 0}}, {{1, -1, 0}}, {{1, 1, 0}}, {{-1, -1, 0}}, {{1, 1, 0}}, {{-1, 1, 0}}};
        gl->SetTarget(*image.target(), image.region());
        gl->Draw(*program, material, ctx, quad, 6, nullptr, 0);
    };
    struct Case {
        const char* name;
        bool smallStillAsked;  // a pass keeps drawing with depth at the smaller size
        std::pair<int, int> left;
    };
    for (const Case& c : {Case{"a smaller image still draws with depth", true, {160, 90}},
                         Case{"no image with depth is left", false, {0, 0}}}) {
        RenderImage::ClearPool();
        RenderImage big = RenderImage::GetTemporary(2048, 1152);
        RenderImage small = RenderImage::GetTemporary(160, 90);
        drawWithDepth(big);
        drawWithDepth(small);
        RenderImage::ReleaseTemporary(big);
        RenderImage::ReleaseTemporary(small);
        big = small = RenderImage();  // only the pool holds them now
        ASSERT_EQ(gl->sharedDepthSize(), (std::pair{2048, 1152})) << c.name;
        for (int frame = 0; frame < 3; ++frame) {
            Frames(1);
            if (c.smallStillAsked) {
                RenderImage again = RenderImage::GetTemporary(160, 90);
                drawWithDepth(again);
                RenderImage::ReleaseTemporary(again);
            }
        }
        EXPECT_EQ(gl->sharedDepthSize(), c.left) << c.name;
        // What is left still holds depth: a second draw at the small size finds its buffer.
        RenderImage after = RenderImage::GetTemporary(160, 90);
        drawWithDepth(after);
        EXPECT_EQ(gl->sharedDepthSize(), (std::pair{160, 90})) << c.name;
        RenderImage::ReleaseTemporary(after);
    }
}

}  // namespace
