/*
 * Checks the plain data side of an artwork state: turning an alignment, a unit and a value into a
 * point in a rectangle, the defaults, the text form, and loading from YAML by field name. The
 * anchor table drives one test body, which copies a row into a state and compares the resulting
 * point.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "folio/artwork/ArtworkState.h"
#include "platform/content/YamlFile.h"

using namespace Inkwell::Folio;
using platform::Rect;
using platform::Vector2;

namespace {

// One row: alignment, unit and value for each axis, and the point expected in a 200 by 100
// rectangle at scale 2.
struct AnchorCase {
    PositionAlignHorz h;
    PositionUnits hu;
    float xVal;
    PositionAlignVert v;
    PositionUnits vu;
    float yVal;
    Vector2 expected;
};

class AnchorTable : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(AnchorTable, PointInsideRectOfItsSize) {
    const AnchorCase& c = GetParam();
    ArtworkState s;
    s.hPositionType = c.h;
    s.hUnits = c.hu;
    s.xVal = c.xVal;
    s.vPositionType = c.v;
    s.vUnits = c.vu;
    s.yVal = c.yVal;
    // The rectangle's own origin is never added.
    Vector2 p = s.getPositionForRect(Rect(500, 700, 200, 100), 2.0f);
    EXPECT_FLOAT_EQ(p.x, c.expected.x);
    EXPECT_FLOAT_EQ(p.y, c.expected.y);
}

using H = PositionAlignHorz;
using V = PositionAlignVert;
using U = PositionUnits;
// Pixel values are multiplied by the scale, percentages are taken of the rectangle's size and are
// not scaled, and y grows upward. Left 10 px gives 10 * 2 = 20, and Top 10 px gives 100 - 20 = 80.
// Center at -25 percent gives 100 - 50 = 50; Middle at 25 percent gives 50 + 25 = 75.
INSTANTIATE_TEST_SUITE_P(ArtworkState, AnchorTable, ::testing::Values(
    AnchorCase{H::Left, U::Pixels, 10, V::Top, U::Pixels, 10, {20, 80}},
    AnchorCase{H::Center, U::Pixels, 10, V::Middle, U::Pixels, 10, {120, 70}},
    AnchorCase{H::Right, U::Pixels, 10, V::Bottom, U::Pixels, 10, {180, 20}},
    AnchorCase{H::Left, U::Percent, 10, V::Top, U::Percent, 10, {20, 90}},
    AnchorCase{H::Center, U::Percent, -25, V::Middle, U::Percent, 25, {50, 75}},
    AnchorCase{H::Right, U::Percent, 10, V::Bottom, U::Percent, 10, {180, 10}},
    // Values outside the enumerations give 0 for that coordinate only.
    AnchorCase{static_cast<H>(7), U::Pixels, 10, V::Bottom, U::Pixels, 10, {0, 20}},
    AnchorCase{H::Left, U::Pixels, 10, V::Top, static_cast<U>(5), 10, {20, 0}}));

TEST(ArtworkState, DefaultsOfTheEmptyConstructor) {
    ArtworkState s;
    EXPECT_EQ(s.id, "");
    // Zero, not one: a state built in code has no size until its scale is set.
    EXPECT_EQ(s.scale, platform::Vector3(0, 0, 0));
    EXPECT_EQ(s.color, platform::Color(1, 1, 1, 1));
    EXPECT_EQ(s.hPositionType, PositionAlignHorz::Left);
    EXPECT_EQ(s.vPositionType, PositionAlignVert::Top);
    EXPECT_FLOAT_EQ(s.xInsetVal, -1);
    EXPECT_FLOAT_EQ(s.yInsetVal, -1);
    EXPECT_EQ(ArtworkState::HoldCommand, "Hold");
}

TEST(ArtworkState, TextFormQuotesTheId) {
    ArtworkState s;
    s.id = "walk";
    EXPECT_EQ(s.ToString(), "ArtworkState \"walk\"");
}

TEST(ArtworkState, LoadsFromContentByFieldName) {
    // The colour is quoted because an unquoted # after a space starts a comment in YAML.
    const auto node = platform::content::ParseYamlText(
        "{ id: b, position: [4, 0, 0], rotation: [0, 90, 0], scale: [1, 1, 1], color: '#FF000080',"
        "  hPositionType: Right, vUnits: Percent }");
    ArtworkState s;
    platform::LoadContext ctx;
    ctx.file = "test.yaml";
    EXPECT_TRUE(ArtworkState::Fields().Load(node, &s, ctx, "ArtworkState"));
    // Loading reports through its return value and through the context's error list, so both are
    // checked.
    EXPECT_TRUE(ctx.errors.empty());
    EXPECT_EQ(s.id, "b");
    EXPECT_EQ(s.position, platform::Vector3(4, 0, 0));
    EXPECT_EQ(s.rotation, platform::Vector3(0, 90, 0));
    EXPECT_FLOAT_EQ(s.color.r, 1.0f);
    // The last hex pair is alpha: 80 is 128 of 255.
    EXPECT_NEAR(s.color.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(s.hPositionType, PositionAlignHorz::Right);
    EXPECT_EQ(s.vUnits, PositionUnits::Percent);
    EXPECT_EQ(ArtworkState::Fields().ToJson(&s)["position"], nlohmann::json::parse("[4.0, 0.0, 0.0]"));
}

}  // namespace
