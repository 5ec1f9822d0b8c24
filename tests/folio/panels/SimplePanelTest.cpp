/*
 * Follows SimplePanel from its grid cell to a pixel window, and from there to the camera's
 * viewport, field of view and pose, with passive motion added on top. Most tests set fields on the
 * panel, call Update and read the results back from panel and camera. Update depends on the static
 * FolioCore renderer and scale, so the fixture fills them before each test and resets them
 * afterwards. Separate tests cover loading the optional states from YAML and the spacing of home
 * positions done by Start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "../ExpectNear.h"
#include "folio/core/FolioCore.h"
#include "folio/input/FolioController.h"
#include "folio/panels/PassiveMotion.h"
#include "folio/panels/SimplePanel.h"
#include "folio/render/FolioRenderer.h"
#include "platform/content/YamlFile.h"
#include "platform/core/Scene.h"
#include "platform/base/Time.h"
#include "platform/reflect/Registry.h"
#include "platform/render/Camera.h"
#include "platform/system/Display.h"

using namespace Inkwell::Folio;
using platform::Rect;
using platform::Vector3;

namespace {

using folio_test::ExpectNear;

// Compares field by field so that a failure names the one that is off. The float comparison allows
// for rounding in sizes such as 1024 / 3.
void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
    EXPECT_FLOAT_EQ(got.width, want.width);
    EXPECT_FLOAT_EQ(got.height, want.height);
}

class SimplePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Display::Reset(1024, 768);
        folio = scene.CreateObject("Folio");
        renderer = folio->AddComponent<FolioRenderer>();
        // The area is set directly, so the expected pixels depend on this rectangle and not on a
        // layout calculation.
        renderer->screenRect = {0, 0, 1024, 768};
        FolioCore::folioRenderer.reset(renderer);
        FolioCore::resolutionScale = 0.5f;
        controller = folio->AddComponent<FolioController>();
        platform::Object* o = scene.CreateObject("Panel");
        camera = o->AddComponent<platform::Camera>();
        panel = o->AddComponent<SimplePanel>();
        // Most tests call Update without Start, so the camera reference has to be in place
        // already.
        panel->camera.reset(camera);
    }
    // The FolioCore values are static and outlive the scene. Without the reset, the next test
    // would begin with this one's renderer and scale.
    void TearDown() override { FolioCore::ResetState(); }

    platform::Scene scene{"Test"};
    platform::Object* folio = nullptr;
    FolioRenderer* renderer = nullptr;
    FolioController* controller = nullptr;
    platform::Camera* camera = nullptr;
    SimplePanel* panel = nullptr;
};

struct GridCase {
    const char* what;
    Rect screen;
    platform::Vector2 gridSize;
    Rect gridPosition;
    float margin;
    bool includeMargins;
    Rect expected;
};

class SimplePanelGrid : public SimplePanelTest, public ::testing::WithParamInterface<GridCase> {};

// Rows count from the top while pixels count from the bottom. Cell (1, 0) of a 3 by 2 grid on 900
// by 600 therefore starts at x = 300 and y = 600 - 300 = 300. The centre fields must read -1 even
// when the window is usable.
TEST_P(SimplePanelGrid, WindowFromCells) {
    const GridCase& c = GetParam();
    renderer->screenRect = c.screen;
    panel->gridSize = c.gridSize;
    panel->gridPosition = c.gridPosition;
    panel->margins = Border(c.margin, c.margin, c.margin, c.margin);
    panel->UpdateFrameRect(c.includeMargins);
    ExpectRect(panel->frameRect, c.expected);
    ExpectRect(panel->screenRect, c.screen);
    EXPECT_FLOAT_EQ(panel->pxCenterH, -1);
    EXPECT_FLOAT_EQ(panel->pxCenterV, -1);
}

// In the last row 300 - 2 * 400 is negative, so width and height become 1. The shift of 400 is cut
// to 1 too, which moves the corner from (0, 300) to (1, 301).
INSTANTIATE_TEST_SUITE_P(SimplePanel, SimplePanelGrid, ::testing::Values(
    // Default panel at resolution scale 0.5: 10 reference pixels are 10 screen pixels.
    GridCase{"default", {0, 0, 1024, 768}, {3, 2}, {0, 0, 3, 2}, 10, true, {10, 10, 1004, 748}},
    GridCase{"top-middle cell", {0, 0, 900, 600}, {3, 2}, {1, 0, 1, 1}, 10, false, {300, 300, 300, 300}},
    GridCase{"bottom-left cell of an offset area", {100, 50, 900, 600}, {3, 2}, {0, 1, 1, 1}, 0, true,
             {100, 50, 300, 300}},
    // Margins wider than the cell: the size stays 1 and the margin shift is cut to it.
    GridCase{"margins swallow the cell", {0, 0, 900, 600}, {3, 2}, {0, 0, 1, 1}, 400, true, {1, 301, 1, 1}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// With no renderer the window has zero size, and scaling the field of view by it must not leave
// NaN or infinity in the camera.
TEST_F(SimplePanelTest, NoRendererGivesEmptyWindowAndCameraOff) {
    FolioCore::folioRenderer.reset();
    panel->cameraState = CameraState();
    panel->Update();
    ExpectRect(panel->frameRect, {0, 0, 0, 0});
    EXPECT_FLOAT_EQ(panel->pxTop, -1);
    EXPECT_FLOAT_EQ(panel->pxWidth, 0);
    EXPECT_FALSE(camera->enabled());
    ExpectNear(camera->transform().position(), {0, 0, 0});
    EXPECT_TRUE(std::isfinite(camera->fieldOfView));
}

// The second Update shows that the nudge does not add up: red stays at 0.001 and does not become
// 0.002. Black with alpha 0 is left as it is, so the alpha is part of the condition.
TEST_F(SimplePanelTest, OpaqueBlackMatteIsNudgedOnceAndKept) {
    panel->matteColor = {0, 0, 0, 1};
    panel->Update();
    EXPECT_FLOAT_EQ(panel->matteColor.r, 0.001f);
    panel->Update();
    EXPECT_FLOAT_EQ(panel->matteColor.r, 0.001f);
    panel->matteColor = {0, 0, 0, 0};
    panel->Update();
    EXPECT_FLOAT_EQ(panel->matteColor.r, 0.0f);
}

// The window is the middle cell of the top row, 1024 / 3 wide and 384 tall. Home position and
// state position are added, giving x = 50 + 0, and the stored last position includes the home
// part.
TEST_F(SimplePanelTest, VisibleWindowSetsViewportAndCamera) {
    panel->margins = Border(0, 0, 0, 0);
    panel->gridPosition = {1, 0, 1, 1};
    CameraState state;
    state.position = {0, 1, -10};
    state.fieldOfViewVal = 60;
    panel->cameraState = state;
    panel->homePosition = {50, 0, 0};
    panel->Update();
    EXPECT_TRUE(camera->enabled());
    // The field of view scales in direct proportion to the height, 60 * 0.5 = 30. Scaling through
    // the tangent would give about 32.2 degrees instead.
    ExpectRect(camera->pixelRect(), {1024.0f / 3, 384, 1024.0f / 3, 384});
    // 60 degrees for a reference-tall window; this one is half as tall.
    EXPECT_NEAR(camera->fieldOfView, 30.0f, 1e-4);
    ExpectNear(camera->transform().position(), {50, 1, -10});
    ExpectNear(panel->lastCameraPosition, {50, 1, -10});
}

// Column 5 of three starts near x = 1707, past the right edge at 1024.
TEST_F(SimplePanelTest, OffScreenWindowSwitchesCameraOff) {
    panel->gridPosition = {5, 0, 1, 1};  // right of the comic area
    panel->Update();
    EXPECT_FALSE(camera->enabled());
}

struct OrientationCase {
    const char* what;
    CameraOrientationType type;
    Vector3 rotation;
    Vector3 lookAt;
    Vector3 expectedForward;
};

class SimplePanelOrientation : public SimplePanelTest, public ::testing::WithParamInterface<OrientationCase> {};

// The camera starts turned by 180 degrees, facing -z, so a kept pose can be told from a default
// one. The dot product is taken as an absolute value because a quaternion and its negative
// describe the same rotation.
TEST_P(SimplePanelOrientation, CameraFacing) {
    const OrientationCase& c = GetParam();
    CameraState state;
    state.orientationType = c.type;
    state.rotation = c.rotation;
    state.lookAt = c.lookAt;
    panel->cameraState = state;
    camera->transform().SetRotation(platform::EulerToQuaternion({0, 180, 0}));
    panel->Update();
    ExpectNear(camera->transform().forward(), c.expectedForward, 1e-4f);
    EXPECT_NEAR(std::fabs(glm::dot(panel->lastCameraRotation, camera->transform().rotation())), 1.0, 1e-5);
}

// In the second row the target at z = -5 makes the camera face -z, and the extra 90 degree turn is
// applied after that, ending at -x. Turning first and then aiming would lose the rotation.
INSTANTIATE_TEST_SUITE_P(SimplePanel, SimplePanelOrientation, ::testing::Values(
    OrientationCase{"standard", CameraOrientationType::Standard, {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
    OrientationCase{"look at, then turn", CameraOrientationType::LookAt, {0, 90, 0}, {0, 0, -5}, {-1, 0, 0}},
    OrientationCase{"inherited keeps the pose", CameraOrientationType::Inherited, {0, 90, 0}, {0, 0, 1}, {0, 0, -1}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The first Update stores the pose. The camera is then moved by hand with no state present, so the
// second Update can only get the old pose back from the stored values.
TEST_F(SimplePanelTest, MissingCameraStateRestoresLastPose) {
    panel->cameraState = CameraState();
    panel->cameraState->position = {3, 0, 0};
    panel->cameraState->rotation = {0, 30, 0};
    panel->Update();
    panel->cameraState.reset();
    camera->transform().SetPosition({9, 9, 9});
    camera->transform().SetRotation(platform::EulerToQuaternion({0, 0, 45}));
    panel->Update();
    ExpectNear(camera->transform().position(), {3, 0, 0});
    ExpectNear(camera->transform().forward(), platform::Forward(platform::EulerToQuaternion({0, 30, 0})));
}

// A camera state is present, so only the flag can keep the position at (9, 9, 9).
TEST_F(SimplePanelTest, DisabledCameraControlLeavesThePose) {
    panel->cameraState = CameraState();
    panel->cameraState->position = {3, 0, 0};
    panel->disableCameraControl = true;
    camera->transform().SetPosition({9, 9, 9});
    panel->Update();
    ExpectNear(camera->transform().position(), {9, 9, 9});
}

// Tilt 1 maps to the top of -2 to 2, and tilt -0.5 passes unchanged through the default range of
// -1 to 1. The camera is not turned, so its own axes match the world's and the two offsets simply
// add up.
TEST_F(SimplePanelTest, PassiveMotionMovesCameraAlongItsOwnAxes) {
    platform::Time::deltaTime = 0.1f;  // the offsets reach their targets in one frame
    PassiveMotionState h;
    h.outputMinimumVal = -2;
    h.outputMaximumVal = 2;
    PassiveMotionState v;
    v.input = PassiveMotionControllerInput::VerticalTilt;
    v.outputProperty = PassiveMotionOutputProperty::Y;
    // The panel takes copies of these states, so they must be filled in before this point.
    panel->passiveMotionHState = h;
    panel->passiveMotionVState = v;
    panel->cameraState = CameraState();
    controller->horizontalTilt = 1;
    controller->verticalTilt = -0.5f;
    panel->Update();
    ExpectNear(panel->passiveMotionTranslationH, {2, 0, 0});
    ExpectNear(panel->passiveMotionTranslationV, {0, -0.5f, 0});
    ExpectNear(camera->transform().position(), {2, -0.5f, 0});
    // Nothing handed the controller to the panel; Update found it in the scene and kept the
    // reference.
    EXPECT_EQ(panel->controller.get(), controller);
}

// A missing state means hold, not ease back to zero. With this frame time a single step would
// cover the whole distance, so any movement would show.
TEST_F(SimplePanelTest, MissingPassiveStateLeavesVectorsUnchanged) {
    platform::Time::deltaTime = 0.1f;
    panel->passiveMotionTranslationH = {1, 2, 3};
    controller->horizontalTilt = 1;
    panel->CalculatePassiveMotion(PanelComponent::PanelPassiveMotionH);
    ExpectNear(panel->passiveMotionTranslationH, {1, 2, 3});
    // Selectors other than the two passive pairs do nothing either.
    panel->passiveMotionHState = PassiveMotionState();
    // The horizontal state now exists, so the selector alone must prevent the change.
    panel->CalculatePassiveMotion(PanelComponent::PanelCamera);
    ExpectNear(panel->passiveMotionTranslationH, {1, 2, 3});
}

// An empty map creates a state with default values, while null means no state at all. Saving keeps
// that difference by writing null for the missing one.
TEST_F(SimplePanelTest, OptionalStatesLoadFromContent) {
    const auto node = platform::content::ParseYamlText(
        "{ gridSize: [4, 4], cameraState: { fieldOfViewVal: 40 }, passiveMotionHState: {}, "
        "  passiveMotionVState: null }");
    platform::LoadContext ctx;
    ctx.file = "test.yaml";
    SimplePanel loaded;
    // Filled beforehand so that the null in the content has to clear an existing state, not just
    // leave an empty one alone.
    loaded.passiveMotionVState = PassiveMotionState();
    EXPECT_TRUE(SimplePanel::Type().fields().Load(node, &loaded, ctx, "SimplePanel"));
    EXPECT_TRUE(ctx.errors.empty()) << (ctx.errors.empty() ? "" : ctx.errors[0].ToString());
    ASSERT_TRUE(loaded.cameraState);
    EXPECT_FLOAT_EQ(loaded.cameraState->fieldOfViewVal, 40);
    ASSERT_TRUE(loaded.passiveMotionHState);
    EXPECT_FLOAT_EQ(loaded.passiveMotionHState->outputMaximumVal, 1);
    EXPECT_FALSE(loaded.passiveMotionVState);
    const nlohmann::json j = SimplePanel::Type().fields().ToJson(&loaded);
    EXPECT_TRUE(j["passiveMotionVState"].is_null());
    EXPECT_EQ(j["cameraState"]["fieldOfViewVal"], 40.0);

    // A fresh context keeps the error count separate from the first load. A list where a map is
    // needed must make the load fail with exactly one error.
    platform::LoadContext bad;
    EXPECT_FALSE(SimplePanel::Type().fields().Load(platform::content::ParseYamlText("{ cameraState: [1, 2] }"), &loaded,
                                                   bad, "SimplePanel"));
    EXPECT_EQ(bad.errors.size(), 1u);
}

}  // namespace

#include "folio/core/FolioScene.h"
#include "folio/panels/Panel.h"

namespace {

// The Panel at 0.4 causes the clash and the SimplePanel at 120 is the farthest out, so both kinds
// must be searched. The moved panel goes one spacing beyond the farthest, 120 + 50 = 170, and not
// to the nearest gap at 50.
TEST_F(SimplePanelTest, HomePositionSeparatedFromPanelsAndSimplePanels) {
    FolioScene* driver = folio->AddComponent<FolioScene>();
    driver->homePositionXSpacing = 50;
    FolioCore::scene.reset(driver);
    Panel* other = scene.CreateObject("Other")->AddComponent<Panel>();
    other->homePosition = {0.4f, 0, 0};  // rounds onto the simple panel's 0
    SimplePanel* second = scene.CreateObject("Second")->AddComponent<SimplePanel>();
    second->homePosition = {120, 0, 0};
    panel->Start();
    EXPECT_FLOAT_EQ(panel->homePosition.x, 170);
    EXPECT_EQ(panel->camera.get(), camera);
    // Alone on its spot it stays.
    second->Start();
    EXPECT_FLOAT_EQ(second->homePosition.x, 120);
}

}  // namespace

namespace {

// Dividing the area by a grid of zero cells can give infinity or NaN. The camera must be switched
// off, yet still get the exact position from its state, with preserveFraming on as well.
TEST_F(SimplePanelTest, EmptyGridKeepsTheCameraFinite) {
    panel->gridSize = {0, 0};
    panel->preserveFraming = true;
    panel->cameraState = CameraState();
    panel->cameraState->position = {1, 2, 3};
    panel->Update();
    EXPECT_FALSE(camera->enabled());
    const Vector3 p = camera->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    ExpectNear(p, {1, 2, 3});
    EXPECT_TRUE(std::isfinite(camera->fieldOfView));
}

}  // namespace
