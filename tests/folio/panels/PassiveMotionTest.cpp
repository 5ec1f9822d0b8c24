/*
 * Checks passive motion from the bottom up: a tilt is mapped into an output range, placed on one
 * axis of a translation or rotation, blended between two states by progress, and eased toward that
 * blend by frame time. The first tests call these steps on plain values, so their expected numbers
 * can be worked out by hand. The later ones run the same chain through a Panel in a scene, where
 * the tilt comes from a FolioController that has to be found first. Those set static Time values,
 * which the fixture resets after each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "folio/panels/PassiveMotion.h"

using namespace Inkwell::Folio;
using platform::Vector3;

namespace {

// Input, output and outputProperty keep their defaults. Tests that leave them alone rely on the
// result landing on the x axis of the translation.
PassiveMotionState MakeState(float inMin, float inMax, float outMin, float outMax) {
    PassiveMotionState s;
    s.inputMinimumVal = inMin;
    s.inputMaximumVal = inMax;
    s.outputMinimumVal = outMin;
    s.outputMaximumVal = outMax;
    return s;
}

struct OutputCase {
    float inMin, inMax, outMin, outMax, tilt, expected;
};

class GetOutputTable : public ::testing::TestWithParam<OutputCase> {};

// The mapping is linear between clamped ends. For the first row, tilt 0.5 lies 0.75 of the way
// from -1 to 1, and -2 + 0.75 * 4 = 1. In the reversed row, 0.5 lies a quarter of the way from 1
// to -1, which gives 2.5 out of 0 to 10.
TEST_P(GetOutputTable, MapsTiltOntoOutputRange) {
    const OutputCase& c = GetParam();
    EXPECT_FLOAT_EQ(MakeState(c.inMin, c.inMax, c.outMin, c.outMax).GetOutput(c.tilt), c.expected);
}

INSTANTIATE_TEST_SUITE_P(PassiveMotionState, GetOutputTable, ::testing::Values(
    OutputCase{-1, 1, -2, 2, 0.5f, 1},
    OutputCase{-1, 1, -2, 2, 3, 2},       // above the range: clamped to the top
    OutputCase{-1, 1, -2, 2, -7, -2},     // below: clamped to the bottom
    OutputCase{0, 0, -2, 2, 0.9f, -2},    // empty input range: the bottom, whatever the tilt
    OutputCase{0, 0, -2, 2, 0, -2},
    OutputCase{1, -1, 0, 10, 0.5f, 2.5f}, // a reversed input range reverses the mapping
    OutputCase{-1, 1, 5, 5, 0.3f, 5}));

// Comparisons with NaN are false, so a clamp can let it through and the camera pose would then be
// spoiled. The result has to be the ordinary number -2; a NaN result would fail the comparison as
// well.
TEST(PassiveMotionState, NonNumberTiltGivesTheBottomOfTheRange) {
    const float out = MakeState(-1, 1, -2, 2).GetOutput(std::nanf(""));
    EXPECT_FLOAT_EQ(out, -2);
}

struct ContributionCase {
    PassiveMotionControllerInput input;
    PassiveMotionOutputType output;
    PassiveMotionOutputProperty property;
    Vector3 translation, rotation;
};

class ContributionTable : public ::testing::TestWithParam<ContributionCase> {};

// Both vectors are compared in full, so a value that lands on the wrong axis, or in both vectors,
// fails. Exact equality works because these halves and small whole numbers have exact float forms.
TEST_P(ContributionTable, OneComponentOfOneVector) {
    const ContributionCase& c = GetParam();
    PassiveMotionState s = MakeState(-1, 1, -2, 2);
    s.input = c.input;
    s.output = c.output;
    s.outputProperty = c.property;
    // Horizontal tilt 0.5 gives 1, vertical tilt -0.5 gives -1.
    const PassiveMotionOffset o = PassiveMotionContribution(s, 0.5f, -0.5f);
    EXPECT_EQ(o.translation, c.translation);
    EXPECT_EQ(o.rotation, c.rotation);
}

using In = PassiveMotionControllerInput;
using Out = PassiveMotionOutputType;
using Prop = PassiveMotionOutputProperty;
// The unknown input reads as zero here because tilt 0 is the middle of -1 to 1 and maps to the
// middle of -2 to 2.
INSTANTIATE_TEST_SUITE_P(PassiveMotion, ContributionTable, ::testing::Values(
    ContributionCase{In::HorizontalTilt, Out::Position, Prop::X, {1, 0, 0}, {0, 0, 0}},
    ContributionCase{In::VerticalTilt, Out::Position, Prop::Y, {0, -1, 0}, {0, 0, 0}},
    ContributionCase{In::HorizontalTilt, Out::Rotation, Prop::Z, {0, 0, 0}, {0, 0, 1}},
    ContributionCase{In::VerticalTilt, Out::Rotation, Prop::X, {0, 0, 0}, {-1, 0, 0}},
    // Values outside the enumerations contribute nothing (or 0 for an unknown input).
    ContributionCase{static_cast<In>(9), Out::Position, Prop::X, {0, 0, 0}, {0, 0, 0}},
    ContributionCase{In::HorizontalTilt, static_cast<Out>(9), Prop::X, {0, 0, 0}, {0, 0, 0}},
    ContributionCase{In::HorizontalTilt, Out::Position, static_cast<Prop>(9), {0, 0, 0}, {0, 0, 0}}));

// Each state fills one vector and leaves the other at zero, so blending halfway halves both: x
// goes from 1 to 0.5 and the y rotation from 0 to 5. Equal output ends make the tilt irrelevant.
TEST(PassiveMotion, BlendOfTranslationStateAndRotationState) {
    PassiveMotionState moves = MakeState(-1, 1, 1, 1);  // always x = 1
    PassiveMotionState turns = MakeState(-1, 1, 10, 10);
    turns.output = Out::Rotation;
    turns.outputProperty = Prop::Y;
    const PassiveMotionOffset t = BlendPassiveMotion(PassiveMotionContribution(moves, 0, 0),
                                                     PassiveMotionContribution(turns, 0, 0), 0.5f);
    EXPECT_EQ(t.translation, Vector3(0.5f, 0, 0));
    EXPECT_EQ(t.rotation, Vector3(0, 5, 0));
    // Progress beyond the pair is clamped.
    EXPECT_EQ(BlendPassiveMotion({}, {{2, 0, 0}, {}}, 1.7f).translation, Vector3(2, 0, 0));
}

struct EaseCase {
    float frameTime, fractionCovered;
};

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

// The fraction covered is frame time times ten, capped at 1, so 1/60 s covers a sixth. Translation
// rises from 0 toward 3 while rotation falls from 6 toward 0, which checks both directions.
TEST_P(EaseTable, CoversFrameTimeTimesTenOfTheDistance) {
    const EaseCase& c = GetParam();
    Vector3 translation{0, 0, 0}, rotation{6, 0, 0};
    EasePassiveMotion(translation, rotation, {{0, 3, 0}, {0, 0, 0}}, c.frameTime);
    EXPECT_NEAR(translation.y, 3 * c.fractionCovered, 1e-6);
    EXPECT_NEAR(rotation.x, 6 - 6 * c.fractionCovered, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(PassiveMotion, EaseTable, ::testing::Values(
    EaseCase{1.0f / 60.0f, 1.0f / 6.0f},
    EaseCase{0.05f, 0.5f},
    EaseCase{0.1f, 1.0f},
    EaseCase{0.3f, 1.0f},   // never past the target
    EaseCase{0.0f, 0.0f})); // time standing still

// Each frame leaves 5/6 of the remaining distance. After 60 frames the gap is about 1.8e-5, still
// wider than the tolerance, so snapping to the target early would fail.
TEST(PassiveMotion, SteadyTargetIsApproachedGeometrically) {
    Vector3 translation{0, 0, 0}, rotation{0, 0, 0};
    for (int i = 0; i < 60; ++i) EasePassiveMotion(translation, rotation, {{1, 0, 0}, {}}, 1.0f / 60.0f);
    EXPECT_NEAR(translation.x, 1 - std::pow(5.0 / 6.0, 60), 1e-5);
}

}  // namespace

#include "folio/input/FolioController.h"
#include "folio/panels/Panel.h"
#include "platform/core/Scene.h"
#include "platform/base/Time.h"

namespace {

// Holds a panel whose state pointers refer to the fixture's own moves and turns, so a change to
// either member is seen by the panel. The horizontal pair mixes a shift with a turn at progress
// 0.5; the vertical pair is the same state twice, so progress cannot change its result.
class PanelPassiveMotion : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Time::deltaTime = 1.0f / 60.0f;
        panel = scene.CreateObject("Panel")->AddComponent<Panel>();
        moves = MakeState(-1, 1, 1, 1);  // x = 1 whatever the tilt
        turns = MakeState(-1, 1, -10, 10);
        turns.input = PassiveMotionControllerInput::VerticalTilt;
        turns.output = PassiveMotionOutputType::Rotation;
        turns.outputProperty = PassiveMotionOutputProperty::Y;
        panel->passiveMotionHStateA = &moves;
        panel->passiveMotionHStateB = &turns;
        panel->passiveMotionVStateA = &turns;
        panel->passiveMotionVStateB = &turns;
        panel->progress = 0.5f;
    }
    // Time is static, so the frame length and frame count set here would otherwise carry over into
    // later tests.
    void TearDown() override { platform::Time::Reset(); }

    platform::Scene scene{"Test"};
    Panel* panel = nullptr;
    PassiveMotionState moves, turns;
};

TEST_F(PanelPassiveMotion, EasesSixthOfTheWayTowardTheBlendAtSixtyFrames) {
    FolioController* controller = scene.CreateObject("Folio")->AddComponent<FolioController>();
    controller->verticalTilt = 1;  // turns gives y = 10
    CalculatePassiveMotion(*panel, PanelComponent::PanelPassiveMotionH);
    EXPECT_EQ(panel->controller.get(), controller);
    // Target: translation (0.5, 0, 0), rotation (0, 5, 0); a sixth of it after one frame.
    EXPECT_NEAR(panel->passiveMotionTranslationH.x, 0.5f / 6, 1e-6);
    EXPECT_NEAR(panel->passiveMotionRotationH.y, 5.0f / 6, 1e-5);
    EXPECT_EQ(panel->passiveMotionTranslationV, Vector3(0, 0, 0));
    // Both vertical states give 10 at tilt 1, so the blend is 10 and one frame covers a sixth of
    // it.
    CalculatePassiveMotion(*panel, PanelComponent::PanelPassiveMotionV);
    EXPECT_NEAR(panel->passiveMotionRotationV.y, 10.0f / 6, 1e-5);
}

// A failed search may hold for the frame it was made in, but not longer. The frame count is
// therefore moved on before the second lookup.
TEST_F(PanelPassiveMotion, ControllerAddedLaterIsFoundByTheNextFrame) {
    platform::Time::frameCount = 1;
    EXPECT_EQ(FindPassiveMotionController(panel->controller, panel->object()), nullptr);
    FolioController* controller = scene.CreateObject("Folio")->AddComponent<FolioController>();
    platform::Time::frameCount = 2;
    EXPECT_EQ(FindPassiveMotionController(panel->controller, panel->object()), controller);
}

// The frame count stays at 1 on purpose: a miss remembered by frame number alone would wrongly
// hide the controller of the second scene.
TEST_F(PanelPassiveMotion, AnotherSceneIsSearchedInTheSameFrame) {
    platform::Time::frameCount = 1;
    EXPECT_EQ(FindPassiveMotionController(panel->controller, panel->object()), nullptr);
    platform::Scene other{"Other"};
    Panel* there = other.CreateObject("Panel")->AddComponent<Panel>();
    FolioController* controller = other.CreateObject("Folio")->AddComponent<FolioController>();
    EXPECT_EQ(FindPassiveMotionController(there->controller, there->object()), controller);
}

struct NoMotionCase {
    const char* what;
    bool withController;
    bool dropStateB;
    PanelComponent pc;
};

class PanelPassiveMotionStill : public PanelPassiveMotion, public ::testing::WithParamInterface<NoMotionCase> {};

// The translation starts at 3, away from the blend's x of 0.5, so a single easing step would show
// as about 2.58.
TEST_P(PanelPassiveMotionStill, VectorsStayWhereTheyAre) {
    const NoMotionCase& c = GetParam();
    if (c.withController) scene.CreateObject("Folio")->AddComponent<FolioController>();
    if (c.dropStateB) panel->passiveMotionHStateB = nullptr;
    panel->passiveMotionTranslationH = {3, 0, 0};
    CalculatePassiveMotion(*panel, c.pc);
    EXPECT_EQ(panel->passiveMotionTranslationH, Vector3(3, 0, 0));
    EXPECT_EQ(panel->passiveMotionRotationH, Vector3(0, 0, 0));
}

// The last two rows have a controller and both states, so only the selector can hold the motion
// back.
INSTANTIATE_TEST_SUITE_P(PassiveMotion, PanelPassiveMotionStill, ::testing::Values(
    NoMotionCase{"no controller in the scene", false, false, PanelComponent::PanelPassiveMotionH},
    NoMotionCase{"state B none", true, true, PanelComponent::PanelPassiveMotionH},
    NoMotionCase{"camera selector", true, false, PanelComponent::PanelCamera},
    NoMotionCase{"plain passive selector", true, false, PanelComponent::PanelPassiveMotion}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
