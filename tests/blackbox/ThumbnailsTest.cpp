// `folio thumbnails`: one small picture per step of a chapter, drawn headless.
#include <gtest/gtest.h>

#include <filesystem>

#include "FolioRun.h"
#include "platform/render/Texture.h"

namespace fs = std::filesystem;
using folio::test::Fixture;
using folio::test::RunFolioArgs;
using folio::test::TempDir;
using platform::Texture;

namespace {

// How many pixels of two same-sized pictures differ by more than a little.
int DifferingPixels(const Texture& a, const Texture& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const platform::Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.05f;
        }
    return n;
}

}  // namespace

// A red-matted window that moves left, centre, right, centre; its next scene would load at the last step
// were the chapter not held still while it is drawn.
const char* kSteps = R"(objects:
  - name: Folio
    components:
      - FolioCore: {}
      - FolioEventManager: {}
      - FolioScene: { stepCount: 4, nextSceneName: Matte }
      - FolioRenderer: { referenceScreenSize: [320, 240] }
    children:
      - name: Background Camera
        components: [ Camera: { depth: -10, backgroundColor: "#000000", cullingMask: 0 } ]
  - name: Panel 1
    components:
      - Camera: {}
      - Panel:
          frameStates:
            - { id: left, widthVal: 30, heightVal: 50, hPositionType: Edge, hEdge: Left, matteColor: [1, 0, 0, 1] }
            - { id: mid, widthVal: 30, heightVal: 50, matteColor: [1, 0, 0, 1] }
            - { id: right, widthVal: 30, heightVal: 50, hPositionType: Edge, hEdge: Right, matteColor: [1, 0, 0, 1] }
          frameStateScript: [left, mid, right, mid]
  - name: Layer
    transform: { position: [0, 0, 5] }
    components:
      - SpriteRenderer: { sprite: art/white.svg }
)";

TEST(ThumbnailsTest, EveryStepOfTheChapterGetsItsOwnPictureOfTheAskedSize) {
    TempDir dir;
    const fs::path comic = dir / "comic";
    fs::copy(Fixture("render/panels"), comic, fs::copy_options::recursive);
    folio::test::WriteFile(comic / "scenes" / "Steps.yaml", kSteps);
    const fs::path out = dir / "thumbs";
    auto r = RunFolioArgs({"thumbnails", comic.string(), "--scene", "Steps", "--out", out.string(), "--size",
                           "80x60", "--screen", "320x240"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::shared_ptr<Texture>> shots;
    for (int step = 0; step < 4; ++step) {
        const fs::path file = out / ("step-0" + std::to_string(step) + ".png");
        EXPECT_NE(r.out.find(file.string()), std::string::npos) << "each file is named on its own line";
        shots.push_back(Texture::Load(file));
        ASSERT_FALSE(shots.back()->isPlaceholder()) << file;
        EXPECT_EQ(shots.back()->width(), 80);
        EXPECT_EQ(shots.back()->height(), 60);
    }
    EXPECT_FALSE(fs::exists(out / "step-04.png")) << "four steps, four pictures";
    // The window moves at every step: each picture differs from the one before; 1 and 3 stand alike.
    for (int step = 1; step < 4; ++step)
        EXPECT_GT(DifferingPixels(*shots[step - 1], *shots[step]), 80 * 60 / 10) << "step " << step;
    EXPECT_EQ(DifferingPixels(*shots[1], *shots[3]), 0);
    // Step 0 shows the window on the left: red there, the black background on the right.
    const platform::Color left = shots[0]->GetPixel(8, 30), right = shots[0]->GetPixel(72, 30);
    EXPECT_GT(left.r, 0.9f);
    EXPECT_LT(left.g, 0.1f);
    EXPECT_LT(right.r, 0.1f);
    Texture::ClearCache();
}

TEST(ThumbnailsTest, WhatCannotBeDrawnIsRefusedWithAReason) {
    TempDir dir;
    folio::test::ComicWriter comic(dir / "comic");
    comic.Comic("Chapter").Scene("Chapter", "objects:\n  - name: Folio\n    components:\n      - FolioCore: {}\n")
        .Scene("Title", "objects:\n  - name: Words\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        const char* says;
    };
    const std::string root = comic.root().string();
    const Case cases[] = {
        {"no such scene", {"thumbnails", root, "--scene", "Nowhere"}, 1, "no such scene"},
        {"a scene that leaves the comic", {"thumbnails", root, "--scene", "../Chapter"}, 1, "no such scene"},
        {"a scene that is no chapter", {"thumbnails", root, "--scene", "Title"}, 1, "no chapter"},
        {"no scene named", {"thumbnails", root}, 2, "--scene"},
        {"a size that is no size", {"thumbnails", root, "--scene", "Chapter", "--size", "big"}, 2, "--size"},
        {"a size of nothing", {"thumbnails", root, "--scene", "Chapter", "--size", "0x90"}, 2, "--size"},
    };
    for (const Case& c : cases) {
        auto r = RunFolioArgs(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << "\n" << r.err;
    }
}
