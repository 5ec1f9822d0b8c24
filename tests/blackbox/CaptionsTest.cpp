// Captions end to end: `folio run --headless` on the captions fixture, read through its steps with the
// trace and screenshots.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "FolioRun.h"
#include "platform/render/Texture.h"

namespace fs = std::filesystem;
using folio::test::RunFolio;
using folio::test::RunOptions;
using folio::test::TempDir;
using nlohmann::json;

namespace {

constexpr const char* kComp = "Panel 1:Caption.comp";
constexpr const char* kBalloon = "Panel 1:Caption._uiText";
constexpr const char* kNarrationBox = "Canvas/Mask/Panel 1Caption/Box:RectTransform.screenRect";
constexpr const char* kSpeechBox = "Canvas/Mask/Panel 2Caption/Box:RectTransform.screenRect";
constexpr const char* kSpeechPanel = "Panel 2:Panel.frameRect";
constexpr const char* kPooled = "Folio:FolioRenderer.pooler";

// Steps forward at frames 10, 110, 210 and 330 (each glide settles within 100 frames).
RunOptions ReadThrough(long frames) {
    RunOptions run;
    run.comic = folio::test::Fixture("captions");
    run.frames = frames;
    run.dt = 1.0 / 60.0;
    run.watch = {kComp, kBalloon, kNarrationBox, kSpeechBox, kSpeechPanel, kPooled};
    run.input = "10 key down right\n11 key up right\n110 key down right\n111 key up right\n"
                "210 key down right\n211 key up right\n330 key down right\n331 key up right\n";
    return run;
}

float Alpha(const folio::test::RunResult& r, long frame) { return r.Value(frame, kComp)["color"][3].get<float>(); }

TEST(CaptionsTest, ANarrationBoxFadesInChangesItsTextAndLeavesWhileABalloonStays) {
    const auto r = RunFolio(ReadThrough(340));
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // Step 0: the box is transparent and holds no balloon.
    EXPECT_EQ(r.Value(5, kBalloon), nullptr);
    EXPECT_EQ(r.Value(5, kNarrationBox), nullptr);

    // Gliding to step 1 it fades in without a jump back, and borrows its balloon as soon as it shows.
    float last = 0;
    bool halfWay = false;
    for (long f = 11; f <= 100; ++f) {
        const float a = Alpha(r, f);
        EXPECT_GE(a, last - 1e-6f) << f;
        if (a > 0) EXPECT_EQ(r.Value(f, kBalloon), "Canvas/Mask/Panel 1Caption") << f;
        halfWay |= a > 0.2f && a < 0.8f;
        last = a;
    }
    EXPECT_TRUE(halfWay) << "the fade passes through partial alphas";
    EXPECT_NEAR(Alpha(r, 100), 1.0f, 0.01f);
    EXPECT_EQ(r.Value(100, kComp)["text"], "The storm came in at dusk.");

    // Step 2: the same box, new text.
    EXPECT_EQ(r.Value(200, kComp)["text"], "Only the lighthouse kept watch.");
    EXPECT_EQ(r.Value(200, kBalloon), "Canvas/Mask/Panel 1Caption");
    // Top-left anchored box 20 px in from the panel's top-left corner (screen 1280x720, y up).
    const json box = r.Value(200, kNarrationBox);
    ASSERT_TRUE(box.is_array());
    EXPECT_NEAR(box[0].get<float>(), 20, 0.5f);
    EXPECT_NEAR(box[1].get<float>() + box[3].get<float>(), 700, 0.5f);

    // Gliding onto step 3 it fades out. The glide only ever nears its step, so the box keeps its
    // (invisible) balloon until the reader moves on; from then on both states are transparent and the
    // balloon goes back to the pool, which never grew.
    EXPECT_LT(Alpha(r, 320), 0.01f);
    EXPECT_EQ(r.Value(340, kBalloon), nullptr);
    EXPECT_EQ(r.Value(340, kNarrationBox), nullptr);
    EXPECT_EQ(r.Value(340, kPooled)["pooled"], 2);

    // The speech balloon's tail points straight down at the middle of its panel, a quarter up.
    const json panel = r.Value(340, kSpeechPanel);
    const json speech = r.Value(340, kSpeechBox);
    ASSERT_TRUE(speech.is_array());
    const float tipX = panel[0].get<float>() + panel[2].get<float>() * 0.5f;
    const float tipY = panel[1].get<float>() + panel[3].get<float>() * 0.25f;
    EXPECT_NEAR(speech[0].get<float>() + speech[2].get<float>() * 0.5f, tipX, 0.5f);
    EXPECT_GT(speech[1].get<float>(), tipY) << "the box sits above the tip";
}

TEST(CaptionsTest, LangPicksTheTextsAndFallsBackToTheDefaultLanguagePerKey) {
    RunOptions run = ReadThrough(200);
    run.extraArgs = {"--lang", "French"};
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(100, kComp)["text"], "La tempête arriva au crépuscule.");
    // French has no text for this key: the English one stands in, and nothing is reported missing.
    EXPECT_EQ(r.Value(200, kComp)["text"], "Only the lighthouse kept watch.");
    EXPECT_EQ(r.err.find("ALERT"), std::string::npos) << r.err;
}

TEST(CaptionsTest, LangRefusesANameThatIsAPath) {
    const auto r = folio::test::RunFolioArgs({"run", folio::test::Fixture("captions").string(), "--headless",
                                              "--frames", "1", "--lang", "../../etc/passwd"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--lang"), std::string::npos) << r.err;
}

// Pixel (x, y), origin bottom-left, in 0..255.
struct Shot {
    std::shared_ptr<platform::Texture> image;
    int Luma(int x, int y) const {
        const platform::Color c = image->GetPixel(x, y);
        return static_cast<int>(std::lround((0.299f * c.r + 0.587f * c.g + 0.114f * c.b) * 255));
    }
    bool White(int x, int y) const {
        const platform::Color c = image->GetPixel(x, y);
        return c.r > 0.97f && c.g > 0.97f && c.b > 0.97f;
    }
};

TEST(CaptionsTest, TheTailReachesItsTipAndTheNarrationIsReadableInsideItsBox) {
    TempDir dir;
    RunOptions run = ReadThrough(100);
    run.screenshots = {"100:" + (dir / "shot.png").string()};
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Shot s{platform::Texture::Load(dir / "shot.png")};
    ASSERT_FALSE(s.image->isPlaceholder()) << r.err;

    // The tip: panel 2 spans x 640..1280, so it lies at (960, 180). Just above it the tail is balloon
    // white; beside it, to the left (the shadow falls right and down), the panel shows.
    EXPECT_TRUE(s.White(960, 195));
    EXPECT_TRUE(s.White(960, 210));
    EXPECT_FALSE(s.White(960, 176)) << "nothing below the tip";
    EXPECT_FALSE(s.White(948, 195));
    EXPECT_FALSE(s.White(972, 210));

    // The narration: dark glyph pixels inside its box, none around it in the panel.
    const json box = r.Value(100, kNarrationBox);
    ASSERT_TRUE(box.is_array());
    const int x0 = static_cast<int>(box[0].get<float>()), y0 = static_cast<int>(box[1].get<float>());
    const int x1 = x0 + static_cast<int>(box[2].get<float>()), y1 = y0 + static_cast<int>(box[3].get<float>());
    int inside = 0, outside = 0;
    for (int y = 360; y < 720; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool dark = s.Luma(x, y) < 80;
            const bool inBox = x >= x0 + 2 && x < x1 - 2 && y >= y0 + 2 && y < y1 - 2;
            const bool nearEdge = x >= x0 - 3 && x < x1 + 3 && y >= y0 - 3 && y < y1 + 3 && !inBox;
            if (dark && inBox) ++inside;
            if (dark && !inBox && !nearEdge) ++outside;
        }
    EXPECT_GT(inside, 200) << "the text is drawn in the box";
    EXPECT_EQ(outside, 0) << "no text spills out of the box";
}

}  // namespace
