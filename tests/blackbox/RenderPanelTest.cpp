// The reader's panel pass end to end: `folio run --headless --screenshot` on a small comic, pixels read
// back from the PNG.
#include <gtest/gtest.h>

#include <filesystem>

#include "FolioRun.h"
#include "platform/render/Texture.h"

namespace fs = std::filesystem;
using support_test::RunFolio;
using support_test::RunOptions;
using support_test::TempDir;
using platform::Texture;

namespace {

// Runs fixture scenes through the command and checks single pixels of the third frame against the
// panel rectangle reported for that same frame. ComicWith makes a private copy of the fixture set
// to one render path, Render runs it and returns the picture with its frameRect, and At, Is and
// Str read, compare and print pixels. The first two tests check fixed coordinates; the last
// compares two render paths pixel by pixel and has to delete its copies before the next scene.
struct Shot {
    std::shared_ptr<Texture> image;
    nlohmann::json frameRect;
};

// A copy of the render fixture with the given render path.
fs::path ComicWith(const TempDir& dir, const std::string& renderPath) {
    const fs::path root = dir / ("comic-" + renderPath);
    fs::copy(support_test::Fixture("render/panels"), root, fs::copy_options::recursive);
    std::string yaml = support_test::ReadFile(root / "comic.yaml");
    const auto at = yaml.find("renderPath: builtin");
    // 19 is the length of "renderPath: builtin", so the key and its value are replaced together.
    if (at != std::string::npos) yaml.replace(at, 19, "renderPath: " + renderPath);
    support_test::WriteFile(root / "comic.yaml", yaml);
    return root;
}

Shot Render(const fs::path& comic, const std::string& scene, const TempDir& dir) {
    RunOptions run;
    run.comic = comic;
    run.scene = scene;
    run.screen = "320x240";
    run.frames = 3;
    run.dt = 0.1;
    run.watch = {"Panel 1:Panel.frameRect"};
    const fs::path png = dir / (scene + "-" + comic.filename().string() + ".png");
    // The prefix is the frame to capture. It must stay the frame asked of result.Value below, or
    // the pixels and the rectangle would come from different moments.
    run.screenshots = {"3:" + png.string()};
    auto result = RunFolio(run);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a Shot.
    EXPECT_EQ(result.exitCode, 0) << result.err;
    Shot shot;
    shot.image = Texture::Load(png);
    shot.frameRect = result.Value(3, "Panel 1:Panel.frameRect");
    EXPECT_FALSE(shot.image->isPlaceholder()) << result.err;
    return shot;
}

// Pixel (x, y), origin bottom-left, in 0..255.
std::array<int, 3> At(const Shot& s, int x, int y) {
    const platform::Color c = s.image->GetPixel(x, y);
    // Rounds to the nearest step instead of cutting off: 0.5 gives 127.5 and so 128, where a plain
    // cast would give 127.
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

// The tolerance is inclusive and holds for each channel separately: with 4, a red of 251 still
// matches 255 and 250 does not.
bool Is(const std::array<int, 3>& p, int r, int g, int b, int tol = 4) {
    return std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - b) <= tol;
}

std::string Str(const std::array<int, 3>& p) {
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ")";
}

}  // namespace

TEST(RenderPanelTest, OpaqueRedMatteFillsExactlyThePanelWindow) {
    TempDir dir;
    const Shot s = Render(ComicWith(dir, "builtin"), "Matte", dir);
    // The rectangle is x, y, width, height: columns run from 80 to 80 + 160 - 1 = 239, rows from
    // 60 to 60 + 120 - 1 = 179.
    ASSERT_EQ(s.frameRect, nlohmann::json::parse("[80.0, 60.0, 160.0, 120.0]"));
    // Inside the window on its first and last pixels, red over the white layer; outside, the background.
    for (auto [x, y] : {std::pair{80, 60}, {239, 179}, {160, 120}})
        EXPECT_TRUE(Is(At(s, x, y), 255, 0, 0)) << x << "," << y << " " << Str(At(s, x, y));
    // One pixel beyond each of the four edges, so a window one pixel too large fails.
    for (auto [x, y] : {std::pair{79, 120}, {240, 120}, {160, 59}, {160, 180}})
        EXPECT_TRUE(Is(At(s, x, y), 0, 0, 0)) << x << "," << y << " " << Str(At(s, x, y));
}

TEST(RenderPanelTest, ThreePixelBorderIsLeftOutWhereTheComicAreaCutsTheWindow) {
    TempDir dir;
    const Shot s = Render(ComicWith(dir, "builtin"), "Border", dir);
    // From -32 the window reaches to 352 on a screen 320 wide, so both side edges lie outside the
    // picture while rows 60 to 179 are inside.
    ASSERT_EQ(s.frameRect, nlohmann::json::parse("[-32.0, 60.0, 384.0, 120.0]"));
    // Top and bottom: three blue rows inside the window, then the picture.
    for (int y : {60, 62, 177, 179}) EXPECT_TRUE(Is(At(s, 160, y), 0, 0, 255)) << y << " " << Str(At(s, 160, y));
    for (int y : {63, 176}) EXPECT_FALSE(Is(At(s, 160, y), 0, 0, 255)) << y << " " << Str(At(s, 160, y));
    // Left and right run off the screen: no border columns there.
    for (int x : {0, 2, 317, 319}) EXPECT_FALSE(Is(At(s, x, 120), 0, 0, 255)) << x << " " << Str(At(s, x, 120));
}

TEST(RenderPanelTest, BuiltinAndPipelinePathsGiveTheSamePicture) {
    TempDir dir;
    for (const char* scene : {"Matte", "Border", "Mixed"}) {
        const Shot a = Render(ComicWith(dir, "builtin"), scene, dir);
        const Shot b = Render(ComicWith(dir, "pipeline"), scene, dir);
        ASSERT_EQ(a.image->width(), b.image->width());
        int differing = 0;
        for (int y = 0; y < a.image->height(); ++y)
            for (int x = 0; x < a.image->width(); ++x) {
                const auto p = At(a, x, y), q = At(b, x, y);
                // Stricter than the default tolerance, since two renderings are compared here and
                // not a rendering with an ideal colour.
                if (!Is(p, q[0], q[1], q[2], 3)) {
                    // The count goes up for each mismatch, but only the first three of a scene are
                    // printed, so a wholly different picture does not flood the log.
                    if (differing++ < 3) ADD_FAILURE() << scene << " at " << x << "," << y << ": " << Str(p) << " vs " << Str(q);
                }
            }
        EXPECT_EQ(differing, 0) << scene;
        // The next scene copies to the same two folders, and fs::copy without an overwrite option
        // fails on files that already exist.
        fs::remove_all(dir / "comic-builtin");
        fs::remove_all(dir / "comic-pipeline");
        platform::Texture::ClearCache();
    }
}

