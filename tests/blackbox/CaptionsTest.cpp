// Captions end to end: `folio run --headless` on the captions fixture, read through its steps with the
// trace and screenshots.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "FolioRun.h"
#include "platform/render/Texture.h"

namespace fs = std::filesystem;
using support_test::RunFolio;
using support_test::RunOptions;
using support_test::TempDir;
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
    run.comic = support_test::Fixture("captions");
    run.frames = frames;
    run.dt = 1.0 / 60.0;
    run.watch = {kComp, kBalloon, kNarrationBox, kSpeechBox, kSpeechPanel, kPooled};
    run.input = "10 key down right\n11 key up right\n110 key down right\n111 key up right\n"
                "210 key down right\n211 key up right\n330 key down right\n331 key up right\n";
    return run;
}

float Alpha(const support_test::RunResult& r, long frame) { return r.Value(frame, kComp)["color"][3].get<float>(); }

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
        if (a > 0) {
            EXPECT_EQ(r.Value(f, kBalloon), "Canvas/Mask/Panel 1Caption") << f;
        }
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
    const auto r = support_test::RunFolioArgs({"run", support_test::Fixture("captions").string(), "--headless",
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

namespace {

// The captions fixture with broken content: a balloon template with too few segments, a pool of ten
// thousand, a French file that is not YAML and an English text that is a list, and captions without a
// panel, without a state, without text, in a script the font lacks, and with tails of width 0 and 10,000.
fs::path BrokenCopy(const TempDir& dir) {
    const fs::path root = dir / "comic";
    fs::copy(support_test::Fixture("captions"), root, fs::copy_options::recursive);
    auto replace = [&](const std::string& file, const std::string& from, const std::string& to) {
        std::string text = support_test::ReadFile(root / file);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << file << ": " << from;
        text.replace(at, from.size(), to);
        support_test::WriteFile(root / file, text);
    };
    replace("templates/balloon.yaml", "m_segments: 360", "m_segments: 3");
    replace("poolers/captions.yaml", "quantityToPool: 2", "quantityToPool: 10000");
    support_test::WriteFile(root / "locale/French.yaml", "narration.storm: \"La tempête\nwren.ahoy: [\n");
    support_test::WriteFile(root / "locale/English.yaml",
                           "narration.storm: [not, a, text]\nnarration.lighthouse: \"Only the lighthouse kept watch.\"\n"
                           "wren.ahoy: \"Ahoy, lighthouse!\"\n");
    std::string scene = support_test::ReadFile(root / "scenes/Captions.yaml");
    scene += R"(  - name: Lonely
    components:
      - Caption:
          states: [ { id: a, text: "No panel", drawTail: true } ]
          stateScript: [a, Hold, Hold, Hold, Hold, Hold]
  - name: Panel 3
    components:
      - Camera: {}
      - Panel:
          frameStates: [ { id: f, widthVal: 30, heightVal: 30 } ]
          frameStateScript: [f, Hold, Hold, Hold, Hold, Hold]
      - Caption:
          states: [ { id: a, text: "" }, { id: b, text: "こんにちは 🦜", drawTail: true, tailWidth: 0, layout: [0.5, 0.5, 100, 40] } ]
          stateScript: [nothing, a, b, Hold, Hold, Hold]
  - name: Panel 4
    components:
      - Camera: {}
      - Panel:
          frameStates: [ { id: f, widthVal: 20, heightVal: 20 } ]
          frameStateScript: [f, Hold, Hold, Hold, Hold, Hold]
      - Caption:
          states: [ { id: a, text: "Wide", drawTail: true, tailWidth: 10000, tailRotation: 123, layout: [0.2, 0.9, 100, 40] } ]
          stateScript: [a, Hold, Hold, Hold, Hold, Hold]
)";
    support_test::WriteFile(root / "scenes/Captions.yaml", scene);
    return root;
}

// A number or a list of numbers, all finite (the trace writes a number that is not finite as null).
bool FiniteNumbers(const json& v) {
    if (v.is_number()) return std::isfinite(v.get<double>());
    if (!v.is_array() || v.empty()) return false;
    for (const auto& e : v)
        if (!FiniteNumbers(e)) return false;
    return true;
}

}  // namespace

TEST(CaptionsTest, BrokenCaptionContentIsReportedWithFileLineAndFieldAndNothingBreaks) {
    TempDir dir;
    const fs::path comic = BrokenCopy(dir);

    const auto check = support_test::RunFolioArgs({"validate", comic.string()});
    EXPECT_EQ(check.exitCode, 1) << check.out;
    for (const char* expected :
         {"templates/balloon.yaml:", "UIText.m_segments: expected a whole number from 4 to 100000, got 3",
          "poolers/captions.yaml:2:17: CaptionPooler.quantityToPool: expected a whole number from 0 to 1000",
          "locale/French.yaml:", "locale/English.yaml:1:18: narration.storm: expected a text",
          "Caption.stateScript[0]: expected \"Hold\" or the id of a state in states (a, b), got \"nothing\""})
        EXPECT_NE(check.out.find(expected), std::string::npos) << expected << "\n" << check.out;

    RunOptions run = ReadThrough(240);
    run.comic = comic;
    run.watch = {kComp,
                 "Panel 3:Caption.comp",
                 "Panel 4:Caption.comp",
                 "Lonely:Caption.comp",
                 "Canvas/Mask/Panel 3Caption:UIText._rectCenter",
                 "Canvas/Mask/Panel 4Caption:UIText._rectCenter",
                 "Canvas/Mask/Panel 2Caption:UIText._rectCenter",
                 kPooled};
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The reader went on with the defaults: 360 segments, 8 pooled balloons.
    EXPECT_GE(r.Value(240, kPooled)["pooled"].get<int>(), 8);
    EXPECT_NE(r.err.find("m_segments"), std::string::npos) << r.err;
    // The English text that is a list is missing in both languages: the caption says so and shows none.
    EXPECT_NE(r.err.find("ALERT: Could not find localized text for the caption on Panel 1"), std::string::npos);
    EXPECT_EQ(r.Value(100, kComp)["text"], nullptr);
    // Step 2: Panel 3 speaks in a script the font lacks, with a tail of no width; Panel 4's tail is wider
    // than the balloon. Every traced number stays finite.
    for (long f : {60L, 150L, 240L}) {
        for (const char* spec :
             {"Canvas/Mask/Panel 2Caption:UIText._rectCenter", "Canvas/Mask/Panel 4Caption:UIText._rectCenter"})
            EXPECT_TRUE(FiniteNumbers(r.Value(f, spec))) << f << " " << spec << ": " << r.Value(f, spec);
        const json comp = r.Value(f, "Panel 4:Caption.comp");
        for (const char* field : {"layout", "tailHeight", "tailWidth", "color"})
            EXPECT_TRUE(FiniteNumbers(comp[field])) << f << " " << field << ": " << comp;
    }
    EXPECT_TRUE(FiniteNumbers(r.Value(240, "Canvas/Mask/Panel 3Caption:UIText._rectCenter")))
        << r.Value(240, "Canvas/Mask/Panel 3Caption:UIText._rectCenter");
    EXPECT_EQ(r.Value(240, "Panel 3:Caption.comp")["text"], "こんにちは 🦜");
}
