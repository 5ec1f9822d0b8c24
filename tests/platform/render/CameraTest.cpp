#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include "platform/core/Object.h"
#include "platform/system/Display.h"

using namespace platform;

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Display::Reset(200, 100); }
    void TearDown() override { Display::Reset(); }
};

TEST_F(CameraTest, PixelRectIsClippedToTheScreenAndReadBackAsApplied) {
    Object o("cam");
    auto* cam = o.AddComponent<Camera>();
    cam->SetPixelRect({-20, 10, 100, 200});
    const Rect r = cam->pixelRect();
    EXPECT_FLOAT_EQ(r.x, 0);
    EXPECT_FLOAT_EQ(r.y, 10);
    EXPECT_FLOAT_EQ(r.width, 80);
    EXPECT_FLOAT_EQ(r.height, 90);
    cam->SetPixelRect({250, 10, 10, 10});  // wholly off screen: empty, never negative
    EXPECT_FLOAT_EQ(cam->pixelRect().width, 0);
}

TEST_F(CameraTest, PointAheadOfTheCameraLandsWhereTheConventionsSay) {
    Object o("cam");
    auto* cam = o.AddComponent<Camera>();
    cam->SetPixelRect({0, 0, 200, 100});
    o.transform.SetPosition({0, 0, -10});
    // Straight ahead: the centre. +X is right, +Y up on screen.
    Vector3 p = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(p.x, 100, 1e-3);
    EXPECT_NEAR(p.y, 50, 1e-3);
    EXPECT_NEAR(p.z, 10, 1e-4);
    p = cam->WorldToScreenPoint({1, 1, 0});
    EXPECT_GT(p.x, 100);
    EXPECT_GT(p.y, 50);
    // At distance d, half the view height is d * tan(fov / 2).
    const float half = 10 * std::tan(glm::radians(30.0f));
    p = cam->WorldToScreenPoint({0, half, 0});
    EXPECT_NEAR(p.y, 100, 1e-2);
    // Turned to look at a point on its right, that point is centred.
    o.transform.LookAt({10, 0, -10});
    p = cam->WorldToScreenPoint({10, 0, -10});
    EXPECT_NEAR(p.x, 100, 1e-2);
    EXPECT_NEAR(p.y, 50, 1e-2);
    // Behind the camera gives a negative distance.
    EXPECT_LT(cam->WorldToScreenPoint({-10, 0, -10}).z, 0);
}
