// An art layer inside a full-screen simple panel, read with keys and the pointer. With a frame time of
// 1/8 s and a glide rate of 6 the interpolated step covers three quarters of the distance per frame, so
// every value in the trace is exact.
#include <gtest/gtest.h>

#include <cmath>

#include "FolioRun.h"
#include "platform/render/Texture.h"

namespace {

using support_test::Fixture;
using support_test::RunFolio;
using support_test::RunOptions;
using support_test::RunResult;
using support_test::TempDir;

constexpr const char* kStep = "FolioCore.interpolatedStep";
constexpr const char* kTarget = "FolioCore.targetStep";
constexpr const char* kLayer = "Layer:Transform.localPosition";
constexpr const char* kCamera = "Panel Camera:Transform.position";

// Three steps forward (settled on step 3 by frame 51), then one back at frame 60.
constexpr const char* kToStepThreeAndBack =
    "4 key down right\n5 key up right\n"
    "22 key down right\n23 key up right\n"
    "40 key down right\n41 key up right\n"
    "60 key down left\n61 key up left\n";

RunOptions ArtworkRun(const std::string& input, long frames) {
    RunOptions run;
    run.comic = Fixture("artwork");
    run.frames = frames;
    run.dt = 0.125;
    run.screen = "1024x768";
    run.input = input;
    run.watch = {kStep, kTarget, kLayer, kCamera};
    return run;
}

TEST(ArtworkPlacement, QuarterWayFromStepTwoToThreeIsXOne) {
    const RunResult r = RunFolio(ArtworkRun(kToStepThreeAndBack, 61));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(39, kLayer), nlohmann::json::parse("[0.0, 0.0, 0.0]"));  // step 2: state a
    EXPECT_EQ(r.Value(55, kLayer), nlohmann::json::parse("[4.0, 0.0, 0.0]"));  // step 3: state b
    // One frame after stepping back: 3 - 0.75 = 2.25, a quarter of the way from a to b.
    EXPECT_EQ(r.Value(60, kTarget), 2);
    EXPECT_DOUBLE_EQ(r.Value(60, kStep).get<double>(), 2.25);
    EXPECT_EQ(r.Value(60, kLayer), nlohmann::json::parse("[1.0, 0.0, 0.0]"));
    // Gliding forward onto step 3 blends the same pair: 2.75 is three quarters of the way.
    EXPECT_DOUBLE_EQ(r.Value(40, kStep).get<double>(), 2.75);
    EXPECT_EQ(r.Value(40, kLayer), nlohmann::json::parse("[3.0, 0.0, 0.0]"));
}

// Where the panel camera (at x = -2, z = -10, 60 degrees on a 1024 x 768 screen) sees a point of the
// plane z = 0, in screen pixels from the bottom-left.
platform::Vector2 Seen(float worldX, float worldY, float cameraX) {
    const float pixelsPerUnit = 384.0f / (10.0f * std::tan(30.0f * 3.14159265f / 180.0f));
    return {512 + (worldX - cameraX) * pixelsPerUnit, 384 + worldY * pixelsPerUnit};
}

bool IsRed(const platform::Color& c) { return c.r > 0.9f && c.g < 0.1f && c.b < 0.1f; }
bool IsBlack(const platform::Color& c) { return c.r < 0.1f && c.g < 0.1f && c.b < 0.1f; }

TEST(ArtworkPlacement, ScreenshotShowsTheLayerWhereTheCameraSeesIt) {
    TempDir dir;
    RunOptions run = ArtworkRun(kToStepThreeAndBack, 58);
    const std::string atTwo = (dir / "step2.png").string(), atThree = (dir / "step3.png").string();
    run.screenshots = {"39:" + atTwo, "58:" + atThree};
    const RunResult r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.Value(58, kCamera), nlohmann::json::parse("[-2.0, 0.0, -10.0]"));

    struct Shot {
        std::string file;
        float layerX;
    };
    for (const Shot& shot : {Shot{atTwo, 0}, Shot{atThree, 4}}) {
        SCOPED_TRACE(shot.file);
        auto image = platform::Texture::Load(shot.file);
        ASSERT_FALSE(image->isPlaceholder());
        ASSERT_EQ(image->width(), 1024);
        // The layer is a 2 x 2 unit red square centred on its position.
        const platform::Vector2 centre = Seen(shot.layerX, 0, -2);
        const platform::Vector2 inside = Seen(shot.layerX + 0.8f, 0.8f, -2);
        const platform::Vector2 outside = Seen(shot.layerX + 1.2f, 0, -2);
        EXPECT_TRUE(IsRed(image->GetPixel(int(centre.x), int(centre.y))));
        EXPECT_TRUE(IsRed(image->GetPixel(int(inside.x), int(inside.y))));
        EXPECT_TRUE(IsBlack(image->GetPixel(int(outside.x), int(outside.y))));
        // Where the layer was at the other step is background.
        const platform::Vector2 other = Seen(4 - shot.layerX, 0, -2);
        EXPECT_TRUE(IsBlack(image->GetPixel(int(other.x), int(other.y))));
    }
}

TEST(ArtworkPlacement, PointerAtTheScreenEdgesDriftsTheCameraAcrossTheOutputRange) {
    const RunResult r = RunFolio(ArtworkRun("10 mouse move 1024 384\n30 mouse move 0 384\n", 50));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The pointer starts at the left edge: the state's minimum, -2.
    EXPECT_EQ(r.Value(9, kCamera), nlohmann::json::parse("[-2.0, 0.0, -10.0]"));
    // Right edge: the maximum, +2, once the smoothed pointer has arrived.
    EXPECT_EQ(r.Value(29, kCamera), nlohmann::json::parse("[2.0, 0.0, -10.0]"));
    // While gliding it passes between the two.
    const double midway = r.Value(11, kCamera)[0].get<double>();
    EXPECT_GT(midway, -2.0);
    EXPECT_LT(midway, 2.0);
    EXPECT_EQ(r.Value(50, kCamera), nlohmann::json::parse("[-2.0, 0.0, -10.0]"));
}

}  // namespace

namespace {

bool AllFinite(const nlohmann::json& v) {
    if (!v.is_array() || v.empty()) return false;
    for (const auto& x : v)
        if (!x.is_number()) return false;  // a NaN or infinity is traced as null
    return true;
}

TEST(ArtworkPlacement, AwkwardContentStaysFiniteAndAsDocumented) {
    RunOptions run = ArtworkRun("4 key down right\n5 key up right\n6 mouse move 1024 0\n", 14);
    run.scene = "BadInput";
    run.watch = {kStep,
                 "Zero View:Transform.localScale",
                 "Zero View:Transform.position",
                 "No Panel No Renderer:Transform.position",
                 "No Panel No Renderer:Transform.localScale",
                 "Single:Transform.localPosition",
                 "Single:Artwork.scriptIndex",
                 "Empty Range:Transform.position"};
    const RunResult r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.frames.size(), 14u);
    for (long n = 1; n <= 14; ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        for (const std::string& spec : run.watch) {
            if (spec.find("Transform") != std::string::npos) {
                EXPECT_TRUE(AllFinite(r.Value(n, spec))) << spec;
            }
        }
        // A zero field of view, or no panel and no renderer: the kept size is left alone.
        EXPECT_EQ(r.Value(n, "Zero View:Transform.localScale"), nlohmann::json::parse("[2.0, 2.0, 2.0]"));
        EXPECT_EQ(r.Value(n, "No Panel No Renderer:Transform.localScale"), nlohmann::json::parse("[2.0, 2.0, 2.0]"));
        // One state: placed on the first frame, then no longer updated.
        EXPECT_EQ(r.Value(n, "Single:Transform.localPosition"), nlohmann::json::parse("[7.0, 0.0, 0.0]"));
        EXPECT_EQ(r.Value(n, "Single:Artwork.scriptIndex"), 0);
        // An empty input range gives the output minimum whatever the pointer does.
        EXPECT_EQ(r.Value(n, "Empty Range:Transform.position"), nlohmann::json::parse("[3.0, 0.0, -10.0]"));
    }
    // Still moving: without a panel the blend is the world position; the blind panel's home moved to
    // x = 50 because the simple panel holds x = 0.
    EXPECT_DOUBLE_EQ(r.Value(14, "No Panel No Renderer:Transform.position")[0].get<double>(),
                     r.Value(14, kStep).get<double>());
    EXPECT_NEAR(r.Value(14, "Zero View:Transform.position")[0].get<double>(), 50 + r.Value(14, kStep).get<double>(),
                1e-5);
}

}  // namespace
