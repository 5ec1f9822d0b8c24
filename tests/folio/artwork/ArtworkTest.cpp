/*
 * Puts a layer at chosen points between script steps and checks where it is placed, turned, scaled
 * and tinted. The reader's position comes from FolioCore's static state, which the fixture
 * prepares before each test and resets afterwards. A test builds a layer, sets the eased and
 * target steps with At and calls Update itself, so no frame loop or clock takes part. Tests that
 * look at a renderer or at the kept size call Start before Update.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "../ExpectNear.h"
#include "folio/artwork/Artwork.h"
#include "folio/core/FolioCore.h"
#include "folio/core/FolioScene.h"
#include "folio/panels/Panel.h"
#include "folio/render/FolioRenderer.h"
#include "platform/core/Scene.h"
#include "platform/base/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/system/Display.h"

using namespace Inkwell::Folio;
using platform::Color;
using platform::Vector3;

namespace {

ArtworkState State(const std::string& id, Vector3 position, Vector3 rotation = {0, 0, 0}, Vector3 scale = {1, 1, 1},
                   Color color = {1, 1, 1, 1}) {
    ArtworkState s;
    s.id = id;
    s.position = position;
    s.rotation = rotation;
    s.scale = scale;
    s.color = color;
    return s;
}

// False for infinity and NaN, which a division by a zero field of view could produce.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

using folio_test::ExpectNear;

class ArtworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Display::Reset(1280, 720);
        folio = scene.CreateObject("Folio");
        driver = folio->AddComponent<FolioScene>();
        driver->stepCount = 10;
        // Artworks resolve their states only while this static reference is set;
        // NoSceneDriverResolvesNothing clears it to show that.
        FolioCore::scene.reset(driver);
    }
    // Runs before the fixture's scene member is destroyed, so the static references are dropped
    // while the driver still exists.
    void TearDown() override { FolioCore::ResetState(); }

    // A layer moving from a at step 2 to b at step 3.
    Artwork* Layer(platform::Object* parent = nullptr) {
        platform::Object* o = scene.CreateObject("Layer", parent);
        Artwork* art = o->AddComponent<Artwork>();
        art->states = {State("a", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 0, 0, 1}),
                       State("b", {4, 0, 0}, {0, 350, 0}, {3, 3, 3}, {0, 0, 1, 0})};
        // Entries 0 to 2 all resolve to a: Hold keeps the state before it, and the "1) " prefix is
        // not part of the id. The one real move is therefore from step 2 to step 3.
        art->stateScript = {"a", "Hold", "1) a", "b"};
        return art;
    }
    static void At(float interpolated, int target) {
        FolioCore::interpolatedStep = interpolated;
        FolioCore::targetStep = target;
    }

    platform::Scene scene{"Test"};
    platform::Object* folio = nullptr;
    FolioScene* driver = nullptr;
};

struct PlacementCase {
    const char* what;
    ArtworkPositionType type;
    bool withPanel;    // panel home at (10, 0, 0)
    bool withParent;   // parent at (100, 0, 0)
    float interpolated;
    int target;
    Vector3 world;
    Vector3 local;
};

class ArtworkPlacement : public ArtworkTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(ArtworkPlacement, BlendsPositionByType) {
    const PlacementCase& c = GetParam();
    platform::Object* parent = nullptr;
    if (c.withParent) {
        parent = scene.CreateObject("Parent");
        parent->transform.localPosition = {100, 0, 0};
    }
    Artwork* art = Layer(parent);
    art->positionType = c.type;
    if (c.withPanel) {
        platform::Object* p = scene.CreateObject("Panel");
        Panel* panel = p->AddComponent<Panel>();
        panel->homePosition = {10, 0, 0};
        art->panel.reset(panel);
    }
    At(c.interpolated, c.target);
    art->Update();
    // 2.25 is a quarter of the way from step 2 to step 3, whether the target is 3 (forward) or 2
    // (backward).
    EXPECT_FLOAT_EQ(art->progress, 0.25f);
    ExpectNear(art->transform().position(), c.world);
    ExpectNear(art->transform().localPosition, c.local);
}

using PT = ArtworkPositionType;
// The blend of x from 0 to 4 at a quarter gives 1. The panel type adds the panel's home, 1 + 10 =
// 11, and sets the result in world space, so under a parent at 100 the local x is 11 - 100 = -89.
// The local type leaves 1 as the local x, hence 101 in the world. The global type ignores the
// panel, and its local x is 1 - 100 = -99.
INSTANTIATE_TEST_SUITE_P(Artwork, ArtworkPlacement, ::testing::Values(
    PlacementCase{"forward glide, panel home added", PT::Panel, true, false, 2.25f, 3, {11, 0, 0}, {11, 0, 0}},
    PlacementCase{"backward glide, same blend", PT::Panel, true, false, 2.25f, 2, {11, 0, 0}, {11, 0, 0}},
    PlacementCase{"no panel: the blend is the world position", PT::Panel, false, false, 2.25f, 3, {1, 0, 0}, {1, 0, 0}},
    PlacementCase{"panel type under a parent is still world", PT::Panel, true, true, 2.25f, 3, {11, 0, 0}, {-89, 0, 0}},
    PlacementCase{"local", PT::Local, false, true, 2.25f, 3, {101, 0, 0}, {1, 0, 0}},
    PlacementCase{"global", PT::Global, true, true, 2.25f, 3, {1, 0, 0}, {-99, 0, 0}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(ArtworkTest, RotationAnglesBlendAsNumbersAndScaleAndSpriteColourFollow) {
    Artwork* art = Layer();
    auto* sprite = art->object().AddComponent<platform::SpriteRenderer>();
    art->Start();
    At(2.5f, 3);
    art->Update();
    // Halfway from 0 to 350 degrees is 175, not -5: the long way round, as authored.
    const platform::Quaternion want = platform::EulerToQuaternion({0, 175, 0});
    // A quaternion and its negative are the same turn, so the dot product may be 1 or -1; the
    // absolute value accepts both.
    EXPECT_NEAR(std::fabs(glm::dot(art->transform().rotation(), want)), 1.0, 1e-5);
    ExpectNear(art->transform().localScale, {2, 2, 2});
    EXPECT_FLOAT_EQ(sprite->color.r, 0.5f);
    EXPECT_FLOAT_EQ(sprite->color.b, 0.5f);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.5f);
}

// A renderer that is not a sprite is tinted through its material. Start gives it a private one,
// because tinting the shared material would recolour every other renderer that uses it.
TEST_F(ArtworkTest, NonSpriteTintsItsPrivateMaterialOnly) {
    Artwork* art = Layer();
    auto* mesh = art->object().AddComponent<platform::MeshRenderer>();
    const std::shared_ptr<platform::Material> shared = mesh->sharedMaterial();
    ASSERT_TRUE(shared);
    // Copied before Start, so that a change to the shared material at any later point shows in the
    // last check.
    const Color before = shared->color();
    art->Start();
    ASSERT_TRUE(art->tempMaterial);
    EXPECT_NE(art->tempMaterial, shared);
    EXPECT_EQ(mesh->sharedMaterial(), art->tempMaterial);
    At(2.5f, 3);
    art->Update();
    EXPECT_FLOAT_EQ(art->tempMaterial->color().r, 0.5f);
    EXPECT_EQ(shared->color(), before);
}

TEST_F(ArtworkTest, OneStateIsPlacedOnceThenLeftAlone) {
    Artwork* art = Layer();
    // With b gone and the script naming only a, there is nothing to blend: one Update places the
    // layer, then the artwork disables itself.
    art->states.resize(1);
    art->stateScript = {"a", "a", "a", "a"};
    art->states[0].position = {5, 0, 0};
    At(2, 2);
    art->Update();
    ExpectNear(art->transform().position(), {5, 0, 0});
    EXPECT_FALSE(art->enabled());
}

struct StandStillCase {
    const char* what;
    std::vector<std::string> script;
    int startIndex;
    float interpolated;
    int target;
};

class ArtworkStandsStill : public ArtworkTest, public ::testing::WithParamInterface<StandStillCase> {};

// Where one of the two states is none the layer keeps its last placement.
TEST_P(ArtworkStandsStill, KeepsLastPlacement) {
    const StandStillCase& c = GetParam();
    Artwork* art = Layer();
    art->stateScript = c.script;
    art->startIndex = c.startIndex;
    // No state has this position, so a placement made by Update would show.
    art->transform().localPosition = {7, 7, 7};
    art->transform().localScale = {2, 2, 2};
    At(c.interpolated, c.target);
    art->Update();
    ExpectNear(art->transform().position(), {7, 7, 7});
    ExpectNear(art->transform().localScale, {2, 2, 2});
}

// In the first case steps 5 and 6 lie past the last entry, index 3. A Hold at index 0 has no
// earlier state to keep. With a start index of 2, steps 0 and 1 come before the script. In the
// last case only the far end is missing, and that alone stops the blend.
INSTANTIATE_TEST_SUITE_P(Artwork, ArtworkStandsStill, ::testing::Values(
    StandStillCase{"script ended", {"a", "Hold", "1) a", "b"}, 0, 5.5f, 6},
    StandStillCase{"first entry hold", {"Hold", "b"}, 0, 0.5f, 1},
    StandStillCase{"before the script starts", {"a", "b"}, 2, 0.5f, 1},
    StandStillCase{"entry naming no state", {"a", "ghost"}, 0, 0.5f, 1}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(ArtworkTest, NoSceneDriverResolvesNothing) {
    Artwork* art = Layer();
    FolioCore::scene.reset();
    art->transform().localPosition = {7, 0, 0};
    At(2.25f, 3);
    art->Update();
    ExpectNear(art->transform().position(), {7, 0, 0});
}

struct ApparentSizeCase {
    const char* what;
    float fieldOfView;
    bool withRenderer;
    bool withPanel;
    float expectedScale;  // < 0: unchanged (1)
};

class ArtworkApparentSize : public ArtworkTest, public ::testing::WithParamInterface<ApparentSizeCase> {};

TEST_P(ArtworkApparentSize, MaintainScaleForZ) {
    const ApparentSizeCase& c = GetParam();
    FolioRenderer* renderer = folio->AddComponent<FolioRenderer>();
    renderer->screenRect = {0, 0, 1280, 720};
    // The component exists in every case; only its registration with FolioCore varies.
    if (c.withRenderer) FolioCore::folioRenderer.reset(renderer);
    platform::Object* p = scene.CreateObject("Panel");
    // The layer stays at z 0, so the panel's camera is 10 units away from it, the distance d used
    // below.
    p->transform.localPosition = {0, 0, -10};
    auto* cam = p->AddComponent<platform::Camera>();
    cam->fieldOfView = c.fieldOfView;
    // The camera's picture is 360 high against a screen of 720, which gives the factor 2 in the
    // size formula.
    cam->SetPixelRect({0, 0, 640, 360});
    Panel* panel = p->AddComponent<Panel>();
    Artwork* art = Layer();
    if (c.withPanel) art->panel.reset(panel);
    art->maintainScale = true;
    art->transform().localScale = {1, 1, 1};
    At(3, 3);
    // Start works out the kept size, so the step, panel and camera must all be set before it.
    art->Start();
    // d = 10, f = 10 / (60 * 720 / 360) = 1/12, scale = 5/12.
    const float want = c.expectedScale < 0 ? 1.0f : c.expectedScale;
    ExpectNear(art->transform().localScale, {want, want, want});
    // The blend of the current state starts from the kept size.
    if (c.expectedScale >= 0) {
        ASSERT_TRUE(art->CurrentState());
        ExpectNear(art->CurrentState()->scale, {want, want, want});
    }
    // Update must not undo the size found by Start. Where no size could be kept the scale is still
    // 1, although state b is authored at 3.
    art->Update();
    EXPECT_TRUE(Finite(art->transform().localScale));
    ExpectNear(art->transform().localScale, {want, want, want});
}

INSTANTIATE_TEST_SUITE_P(Artwork, ArtworkApparentSize, ::testing::Values(
    ApparentSizeCase{"kept size", 60, true, true, 5.0f / 12.0f},
    ApparentSizeCase{"zero field of view", 0, true, true, -1},
    ApparentSizeCase{"no renderer", 60, false, true, -1},
    ApparentSizeCase{"no panel", 60, true, false, -1}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
