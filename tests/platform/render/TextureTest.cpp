// Texture memory and SVG resolution: file images keep no CPU copy once on the device, one file loads
// once, and an SVG shared by several cameras settles on the largest size any of them needs.
#include <filesystem>

#include "FolioRun.h"
#include "RenderTestKit.h"
#include "platform/base/Log.h"
#include "platform/content/ImagePrefetch.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/null/NullDevice.h"
#include "platform/window/Window.h"

using namespace platform;
using namespace render_test;

namespace {
const char* kGreenSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
    "<rect width='20' height='10' fill='#00ff00'/></svg>";

Camera* AddCamera(Scene& s, const std::string& name, Vector3 pos, Rect rect) {
    Object* o = s.CreateObject(name);
    o->transform.localPosition = pos;
    auto* c = o->AddComponent<Camera>();
    c->rect = rect;
    return c;
}

SpriteRenderer* AddSprite(Scene& s, const std::string& name, const std::filesystem::path& file, Vector3 pos) {
    Object* o = s.CreateObject(name);
    o->transform.localPosition = pos;
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite.path = file.string();
    return r;
}
}  // namespace

TEST(TextureRasterSize, GrowsWithHeadroomShrinksUnderHalfAndOtherwiseHolds) {
    const TextureSize doc{200, 100};
    struct Case {
        TextureSize held, wanted, expected;
        const char* why;
    };
    const Case cases[] = {
        {{200, 100}, {200, 100}, {200, 100}, "exactly what is held"},
        {{200, 100}, {150, 60}, {200, 100}, "a little less stays"},
        {{200, 100}, {101, 40}, {200, 100}, "just over half stays"},
        {{200, 100}, {201, 90}, {251, 126}, "one pixel more grows, with a quarter to spare"},
        {{200, 100}, {160, 120}, {300, 150}, "the taller need decides"},
        {{400, 200}, {160, 80}, {200, 100}, "under half on both sides shrinks"},
        {{400, 200}, {160, 101}, {400, 200}, "one side still needs over half"},
        {{200, 100}, {9000, 100}, {4096, 2048}, "the longer side stops at the cap"},
        {{4096, 2048}, {5000, 2500}, {4096, 2048}, "at the cap, more changes nothing"},
        {{200, 100}, {0, 0}, {200, 100}, "no request"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texture::VectorRasterSize(doc, c.held, c.wanted), c.expected)
            << c.why << ": got " << Texture::VectorRasterSize(doc, c.held, c.wanted).width;
    // Once grown, the same need is met by what is held: no second raster.
    const TextureSize grown = Texture::VectorRasterSize(doc, {200, 100}, {333, 167});
    EXPECT_EQ(Texture::VectorRasterSize(doc, grown, {333, 167}), grown);
}

class TextureTest : public RenderTest {
protected:
    support_test::TempDir dir;

    // A 4 x 2 PNG, red on the left half and blue on the right, written through a screenshot.
    std::filesystem::path WritePng() {
        screenW = 4;
        Display::SetResolution(4, 2, false);
        Run([&](Scene& s) {
            AddCamera(s, "Left", {0, 0, 0}, {0, 0, 0.5f, 1})->backgroundColor = {1, 0, 0, 1};
            AddCamera(s, "Right", {0, 0, 0}, {0.5f, 0, 0.5f, 1})->backgroundColor = {0, 0, 1, 1};
        });
        const auto file = dir.path() / "art.png";
        EXPECT_TRUE(Graphics::SaveScreenshot(file.string()));
        SceneManager::UnloadAll();
        Display::SetResolution(200, 100, false);
        return file;
    }
};

TEST_F(TextureTest, FileImagesDropTheirCpuPixelsOnceUploadedAndStillReadAndDraw) {
    const auto png = WritePng();
    support_test::WriteFile(dir.path() / "art.svg", kGreenSvg);
    for (const auto& file : {png, dir.path() / "art.svg"}) {
        SCOPED_TRACE(file.filename().string());
        SpriteRenderer* sprite = nullptr;
        Run([&](Scene& s) {
            AddCamera(s, "Cam", {0, 0, -1}, {0, 0, 1, 1});
            sprite = AddSprite(s, "Layer", file, {0, 0, 0});
        });
        auto t = sprite->texture();
        const float k = 4.0f / sprite->size().x;  // 4 x 2 units: wider and taller than the view
        sprite->transform().localScale = {k, k, 1};
        Frames(1);
        EXPECT_FALSE(t->hasCpuPixels()) << "the device holds the picture; the CPU copy should be gone";
        const Pixel left = At(20, 50), right = At(180, 50);
        // Reading a pixel reads the file again; the image is unchanged.
        const Color c = t->GetPixel(t->width() / 4, t->height() / 2);
        if (t->isVector()) {
            EXPECT_TRUE(Near(left, 0, 255, 0)) << left;
            EXPECT_TRUE(SameColor(c, {0, 1, 0, 1}));
        } else {
            EXPECT_TRUE(Near(left, 255, 0, 0)) << left;
            EXPECT_TRUE(Near(right, 0, 0, 255)) << right;
            EXPECT_TRUE(SameColor(c, {1, 0, 0, 1})) << c.r << " " << c.g << " " << c.b << " " << c.a;
        }
        // A new device (the window was recreated) gets the picture again from the file.
        Window::Close();
        GraphicsConfig cfg;
        cfg.headless = true;
        cfg.screenWidth = 200;
        cfg.screenHeight = 100;
        ASSERT_TRUE(Window::Open(cfg));
        Frames(1);
        EXPECT_FALSE(t->hasCpuPixels());
        EXPECT_TRUE(Near(At(20, 50), left.r, left.g, left.b)) << At(20, 50);
        SceneManager::UnloadAll();
        Texture::ClearCache();
    }
}

TEST_F(TextureTest, ImagesMadeInCodeKeepTheirPixelsAndWritingMakesAFileImageOwnIt) {
    Run([&](Scene& s) { AddCamera(s, "Cam", {0, 0, -1}, {0, 0, 1, 1}); });
    auto made = Solid(2, 2, {1, 1, 0, 1});
    ASSERT_NE(made->gpu(), nullptr);
    EXPECT_TRUE(made->hasCpuPixels());

    support_test::WriteFile(dir.path() / "art.svg", kGreenSvg);
    auto loaded = Texture::Load(dir.path() / "art.svg");
    ASSERT_NE(loaded->gpu(), nullptr);
    EXPECT_FALSE(loaded->hasCpuPixels());
    loaded->SetPixel(0, 0, {1, 0, 0, 1});
    ASSERT_NE(loaded->gpu(), nullptr);
    EXPECT_TRUE(loaded->hasCpuPixels()) << "an edited image cannot be read again from its file";
    EXPECT_TRUE(SameColor(loaded->GetPixel(0, 0), {1, 0, 0, 1}));
    EXPECT_TRUE(SameColor(loaded->GetPixel(1, 0), {0, 1, 0, 1}));
}

TEST_F(TextureTest, OneFileLoadsOnceHoweverItsPathIsSpelled) {
    support_test::WriteFile(dir.path() / "art" / "a.svg", kGreenSvg);
    auto a = Texture::Load(dir.path() / "art" / "a.svg");
    auto b = Texture::Load(dir.path() / "art" / "." / ".." / "art" / "a.svg");
    EXPECT_FALSE(a->isPlaceholder());
    EXPECT_EQ(a.get(), b.get());
}

TEST_F(TextureTest, DroppingUnusedImagesForgetsOnlyThoseNothingHolds) {
    // After a scene change: an image the new scene holds stays the same shared one; an image only the old
    // scene held is forgotten (a later load reads the file again, a fresh image).
    support_test::WriteFile(dir.path() / "kept.svg", kGreenSvg);
    support_test::WriteFile(dir.path() / "gone.svg", kGreenSvg);
    auto kept = Texture::Load(dir.path() / "kept.svg");
    std::weak_ptr<Texture> gone = Texture::Load(dir.path() / "gone.svg");
    ASSERT_FALSE(gone.expired());  // the cache alone holds it

    EXPECT_EQ(Texture::DropUnused(), 1u);
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(Texture::Load(dir.path() / "kept.svg").get(), kept.get());
    auto again = Texture::Load(dir.path() / "gone.svg");
    EXPECT_FALSE(again->isPlaceholder());
    EXPECT_NE(again.get(), kept.get());
    EXPECT_EQ(Texture::DropUnused(), 0u);  // both held now
}

TEST_F(TextureTest, SharedSvgTakesTheLargestSizeOfTheCamerasThatSeeItAndHoldsItWhileStill) {
    support_test::WriteFile(dir.path() / "art.svg", kGreenSvg);
    SpriteRenderer *near = nullptr, *far = nullptr;
    Run([&](Scene& s) {
        // Left half sees a close sprite, right half the same art far away; a third camera sits right in
        // front of a sprite at x = 50 but faces past it, so it must not ask for anything.
        AddCamera(s, "Near", {0, 0, -1}, {0, 0, 0.5f, 1});
        AddCamera(s, "Far", {10, 0, -20}, {0.5f, 0, 0.5f, 1});
        AddCamera(s, "Past", {50.35f, 0, -1}, {0, 0, 0.1f, 1})->fieldOfView = 10;
        near = AddSprite(s, "Near Layer", dir.path() / "art.svg", {0, 0, 0});
        far = AddSprite(s, "Far Layer", dir.path() / "art.svg", {10, 0, 0});
        AddSprite(s, "Past Layer", dir.path() / "art.svg", {50, 0, 0});
    });
    auto t = near->texture();
    ASSERT_EQ(t.get(), far->texture().get());
    near->transform().localScale = {4, 4, 1};
    Frames(1);
    // The near camera: a 100-pixel-high 60-degree view, 1 unit away, a 0.4-unit-high layer: about 35 pixels.
    const int nearNeed = 35;
    EXPECT_GE(t->height(), nearNeed);
    EXPECT_LE(t->height(), nearNeed * 5 / 4 + 2) << "the far camera or the one facing past asked for more";

    // A slow zoom re-rasterises a few times, never every frame, and never leaves the layer short of pixels.
    const long before = Texture::rasterisations();
    for (int i = 0; i < 40; ++i) {
        near->transform().localScale *= 1.02f;
        Frames(1);
        EXPECT_GE(t->height(), static_cast<int>(0.1f * near->transform().localScale.y * 100 / 1.1547f));
    }
    const long rasters = Texture::rasterisations() - before;
    EXPECT_GE(rasters, 1);
    EXPECT_LE(rasters, 5);
    // Standing still, nothing is rasterised.
    const long still = Texture::rasterisations();
    Frames(5);
    EXPECT_EQ(Texture::rasterisations(), still);
}

TEST_F(TextureTest, CamerasSkipSpritesOutsideTheirView) {
    support_test::WriteFile(dir.path() / "art.svg", kGreenSvg);
    Run([&](Scene& s) {
        AddCamera(s, "A", {0, 0, -10}, {0, 0, 0.5f, 1});
        AddCamera(s, "B", {100, 0, -10}, {0.5f, 0, 0.5f, 1});
        AddSprite(s, "A Layer", dir.path() / "art.svg", {0, 0, 0});
        AddSprite(s, "B Layer", dir.path() / "art.svg", {100, 0, 0});
        AddSprite(s, "Nobody's", dir.path() / "art.svg", {50, 0, 0});
    });
    const long draws = Graphics::device()->stats.draws;
    Frames(1);
    EXPECT_EQ(Graphics::device()->stats.draws - draws, 2) << "each camera draws only the layer in its view";
}

TEST_F(TextureTest, APictureNoCameraShowsIsMeasuredFromItsFileAndDecodedOnlyWhenShown) {
    support_test::WriteFile(dir.path() / "far.svg", kGreenSvg);
    SpriteRenderer* far = nullptr;
    const long before = Texture::rasterisations();
    Run([&](Scene& s) {
        AddCamera(s, "Cam", {0, 0, -10}, {0, 0, 1, 1});
        far = AddSprite(s, "Far", dir.path() / "far.svg", {100, 0, 0});
    });
    Frames(2);
    EXPECT_EQ(Texture::rasterisations(), before) << "culled by the size its file declares, never rasterised";
    EXPECT_NEAR(far->size().x, 0.2f, 1e-6f);
    EXPECT_NEAR(far->size().y, 0.1f, 1e-6f);
    const long draws = Graphics::device()->stats.draws;
    far->transform().localPosition = {0, 0, 0};
    Frames(1);
    EXPECT_GT(Texture::rasterisations(), before);
    EXPECT_EQ(Graphics::device()->stats.draws - draws, 1) << "drawn once in view";
}

// The worker decodes at the engine's limit, with no device to ask; Load holds each image to the device's
// own. A file refused either way is the placeholder, logged with the reason Check gives.
TEST(TextureLoad, AnImagePastTheDevicesLimitIsRefusedWhetherOrNotItWasReadAhead) {
    support_test::TempDir dir;
    ASSERT_TRUE(Graphics::OpenNull(64, 64));
    static_cast<NullDevice*>(Graphics::device())->maxTextureSide = 32;
    EXPECT_EQ(Texture::maxImageSide(), 32);
    std::vector<std::string> errors;
    Log::SetObserver([&](Log::Level level, const std::string& line) {
        if (level == Log::Level::Error) errors.push_back(line);
    });
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;  // "" when it loads
        TextureSize size = {};
    };
    const Case cases[] = {
        {"small.png", support_test::BlackPng(8, 4), "", {8, 4}},
        {"at-the-limit.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='2'/>", "", {32, 2}},
        {"wide.png", support_test::BlackPng(40, 10), "is 40 x 10 pixels, more than 32 on a side"},
        {"tall.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='2' height='33'/>",
         "is 2 x 33 pixels, more than 32 on a side"},
        {"text.png", "not an image at all", "does not decode as PNG, JPEG or SVG"},
    };
    for (bool readAhead : {true, false}) {
        std::vector<std::filesystem::path> files;
        for (const Case& c : cases) {
            files.push_back(dir.path() / (std::string(readAhead ? "ahead-" : "") + c.name));
            support_test::WriteFile(files.back(), c.bytes);
        }
        if (readAhead) {
            ImagePrefetch::Start([files] { return files; });
            ImagePrefetch::WaitUntilRead();
        }
        for (size_t i = 0; i < files.size(); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(files[i].filename().string());
            errors.clear();
            const auto loaded = Texture::Load(files[i]);
            const auto problem = Texture::Check(files[i]);
            if (!*c.problem) {
                EXPECT_EQ(problem, std::nullopt) << problem.value_or("");
                EXPECT_FALSE(loaded->isPlaceholder());
                EXPECT_EQ((TextureSize{loaded->width(), loaded->height()}), c.size);
                EXPECT_TRUE(errors.empty());
                continue;
            }
            ASSERT_TRUE(problem);
            EXPECT_EQ(problem->rfind(c.problem, 0), 0u) << *problem;
            EXPECT_TRUE(loaded->isPlaceholder());
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0], "cannot read image " + files[i].string() + ": it " + *problem);
        }
        ImagePrefetch::Stop();
        Texture::ClearCache();
    }
    Log::SetObserver(nullptr);
    Window::Close();
}

// What a sprite draws of its texture, measured once the texture is on the device: every texel with any
// alpha, and one texel around it for filtering (two past the last, as a bilinear sample reaches half a
// texel beyond its own). A block is one band.
TEST(TextureCoverage, CoversEveryVisibleTexelAndWhatFilteringReachesFromIt) {
    struct Case {
        const char* name;
        int x0, y0, x1, y1;  // the texels with alpha, inclusive; x0 < 0: none
        std::vector<CoverageBand> expected;  // in texels of a 10 x 8 image
    };
    const Case cases[] = {
        {"a block inside", 3, 2, 5, 4, {{2, 1, 7, 6}}},
        {"one texel", 4, 4, 4, 4, {{3, 3, 6, 6}}},
        {"touching the corners", 0, 0, 9, 7, {{0, 0, 10, 8}}},
        {"a column at the left edge", 0, 0, 0, 7, {{0, 0, 2, 8}}},
        {"nothing visible", -1, 0, 0, 0, {}},
    };
    Graphics::OpenNull(64, 64);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int w = 10, h = 8;
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                p[0] = 200;  // colour under alpha 0 must not count
                if (c.x0 >= 0 && x >= c.x0 && x <= c.x1 && y >= c.y0 && y <= c.y1) p[3] = 1;
            }
        Texture t(1, 1);
        t.SetPixels(w, h, std::move(px));
        EXPECT_TRUE(t.coverageBands().empty()) << "not measured until it is on the device";
        ASSERT_NE(t.gpu(), nullptr);
        EXPECT_EQ(t.coverageBands(), c.expected);
    }
    Window::Close();
}
