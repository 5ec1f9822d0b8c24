// `folio thumbnails`: one small picture per step of a chapter, drawn headless.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <thread>

#include "FolioRun.h"
#include "platform/render/Texture.h"

namespace fs = std::filesystem;
using support_test::Fixture;
using support_test::RunFolioArgs;
using support_test::TempDir;
using platform::Texture;

std::string ThumbnailFileName(int step) {
    char name[32];
    std::snprintf(name, sizeof name, "step-%02d.png", step);
    return name;
}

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
    support_test::WriteFile(comic / "scenes" / "Steps.yaml", kSteps);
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
    support_test::ComicWriter comic(dir / "comic");
    comic.Comic("Chapter").Scene("Chapter", "objects:\n  - name: Folio\n    components:\n      - FolioCore: {}\n")
        .Scene("Title", "objects:\n  - name: Words\n")
        .Scene("Endless", "objects:\n  - name: Folio\n    components:\n      - FolioCore: {}\n"
                          "      - FolioScene: { stepCount: 2147483647 }\n");
    support_test::ComicWriter(dir / "titles").Comic("Title").Scene("Title", "objects:\n  - name: Words\n");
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
        {"no scene named in a comic without chapters", {"thumbnails", (dir / "titles").string()}, 1,
         "has no chapter (no scene with a FolioScene)"},
        {"a size that is no size", {"thumbnails", root, "--scene", "Chapter", "--size", "big"}, 2, "--size"},
        {"a size of nothing", {"thumbnails", root, "--scene", "Chapter", "--size", "0x90"}, 2, "--size"},
        {"a size without a height", {"thumbnails", root, "--scene", "Chapter", "--size", "64x"}, 2, "--size"},
        {"a size without a width", {"thumbnails", root, "--scene", "Chapter", "--size", "x36"}, 2, "--size"},
        {"a negative size", {"thumbnails", root, "--scene", "Chapter", "--size", "-64x36"}, 2, "--size"},
        {"a size of three numbers", {"thumbnails", root, "--scene", "Chapter", "--size", "64x36x2"}, 2, "--size"},
        {"a size in decimals", {"thumbnails", root, "--scene", "Chapter", "--size", "64.5x36"}, 2, "--size"},
        {"a size beyond any texture", {"thumbnails", root, "--scene", "Chapter", "--size", "16385x36"}, 2, "--size"},
        {"a screen of nothing", {"thumbnails", root, "--scene", "Chapter", "--screen", "1280x0"}, 2, "--screen"},
        {"an empty scene name", {"thumbnails", root, "--scene", ""}, 2, "--scene"},
        {"a contact sheet a picture would overwrite",
         {"thumbnails", root, "--scene", "Chapter", "--out", (dir / "o").string(), "--contact-sheet",
          (dir / "o" / "step-00.png").string()},
         2, "would be overwritten by a step's picture"},
        {"more steps than a strip can hold", {"thumbnails", root, "--scene", "Endless"}, 1,
         "the chapter has 2147483647 steps; thumbnails are drawn for 1000 at most"},
    };
    for (const Case& c : cases) {
        auto r = RunFolioArgs(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << "\n" << r.err;
    }
    EXPECT_FALSE(fs::exists(comic.root() / "art/thumbnails/Endless/step-00.png")) << "refused before any picture";
}

TEST(ThumbnailsTest, APictureTheDiskRefusesFailsTheCommandNamingItsFile) {
    TempDir dir;
    const fs::path comic = dir / "comic";
    fs::copy(Fixture("render/panels"), comic, fs::copy_options::recursive);
    support_test::WriteFile(comic / "scenes" / "Steps.yaml", kSteps);
    const fs::path out = dir / "thumbs";
    fs::create_directories(out);
    fs::create_symlink("/dev/full", out / "step-01.png");
    auto r = RunFolioArgs({"thumbnails", comic.string(), "--scene", "Steps", "--out", out.string(), "--size", "80x60",
                           "--screen", "320x240"});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find((out / "step-01.png").string() + ": No space left on device"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(out / "step-00.png")) << "the step before was written";
    EXPECT_FALSE(fs::exists(out / "step-02.png")) << "the walk stops at the first picture that is lost";
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// The walk is ended from outside while it draws (a long chapter, so it is still drawing): the temporary
// data folder goes, and the command dies of the signal as a program interrupted there does.
TEST(ThumbnailsTest, ASignalEndsTheWalkAndLeavesNoTemporaryFolder) {
    TempDir dir;
    const fs::path comic = dir / "comic";
    fs::copy(Fixture("render/panels"), comic, fs::copy_options::recursive);
    std::string steps = kSteps;
    steps.replace(steps.find("stepCount: 4"), 12, "stepCount: 1000");
    support_test::WriteFile(comic / "scenes" / "Long.yaml", steps);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        const fs::path tmp = dir / ("tmp-" + std::to_string(sig)), out = dir / ("out-" + std::to_string(sig));
        fs::create_directories(tmp);
        const pid_t pid = support_test::StartFolio({"thumbnails", comic.string(), "--scene", "Long", "--out", out.string(),
                                                    "--size", "32x24", "--screen", "160x120"},
                                                   tmp);
        ASSERT_GT(pid, 0);
        // Its temporary folder exists once pictures are being drawn.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!fs::exists(out / "step-01.png") && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const bool drawing = fs::exists(out / "step-01.png");
        EXPECT_FALSE(fs::is_empty(tmp)) << "the walk keeps its data in a temporary folder";
        kill(pid, drawing ? sig : SIGKILL);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        ASSERT_TRUE(drawing) << "no picture within two minutes";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig)
            << (WIFEXITED(status) ? "exited " + std::to_string(WEXITSTATUS(status)) : "another signal");
        EXPECT_TRUE(fs::is_empty(tmp)) << "the temporary folder is removed";
        EXPECT_FALSE(fs::exists(out / "step-999.png")) << "it ended early";
    }
}

namespace {

// Two chapters and a title card between them: "Zeta" (the four steps above) leads to "Alpha" (three
// steps), so reading order and the order of names differ.
fs::path TwoChapterComic(const fs::path& dir) {
    const fs::path comic = dir / "comic";
    fs::create_directories(comic);
    fs::copy(Fixture("render/panels/art"), comic / "art", fs::copy_options::recursive);
    support_test::ComicWriter writer(comic);
    std::string zeta = kSteps, alpha = kSteps;
    zeta.replace(zeta.find("nextSceneName: Matte"), 20, "nextSceneName: Alpha");
    alpha.replace(alpha.find("stepCount: 4, nextSceneName: Matte"), 34, "stepCount: 3, previousSceneName: Zeta");
    alpha.replace(alpha.find("[left, mid, right, mid]"), 23, "[right, left, mid]");
    writer.Comic("Title").Scene("Title", "objects:\n  - name: Words\n").Scene("Zeta", zeta).Scene("Alpha", alpha);
    return comic;
}

}  // namespace

TEST(ThumbnailsTest, WithoutASceneEveryChapterIsWalkedIntoAFolderOfItsOwnInReadingOrder) {
    TempDir dir;
    const fs::path comic = TwoChapterComic(dir.path());
    const fs::path out = dir / "thumbs";
    auto r = RunFolioArgs({"thumbnails", comic.string(), "--out", out.string(), "--size", "40x30", "--screen",
                           "320x240"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> expected;
    for (int step = 0; step < 4; ++step) expected.push_back((out / "Zeta" / ThumbnailFileName(step)).string());
    for (int step = 0; step < 3; ++step) expected.push_back((out / "Alpha" / ThumbnailFileName(step)).string());
    std::vector<std::string> printed;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) printed.push_back(line);
    EXPECT_EQ(printed, expected) << "Zeta leads to Alpha: its pictures come first";
    for (const std::string& file : expected) {
        auto shot = Texture::Load(file);
        EXPECT_FALSE(shot->isPlaceholder()) << file;
        EXPECT_EQ(shot->width(), 40) << file;
    }
    EXPECT_FALSE(fs::exists(out / "Zeta" / ThumbnailFileName(4)));
    EXPECT_FALSE(fs::exists(out / "Alpha" / ThumbnailFileName(3)));
    EXPECT_FALSE(fs::exists(out / "Title")) << "a title card is no chapter";
    // Alpha's first step shows its window on the right: it was drawn from its own start, not Zeta's.
    auto alpha0 = Texture::Load(out / "Alpha" / ThumbnailFileName(0));
    EXPECT_GT(alpha0->GetPixel(36, 15).r, 0.9f);
    EXPECT_LT(alpha0->GetPixel(4, 15).r, 0.1f);

    // Without --out each chapter goes where --scene would put it.
    auto d = RunFolioArgs({"thumbnails", comic.string(), "--size", "16x12", "--screen", "160x120"});
    ASSERT_EQ(d.exitCode, 0) << d.err;
    EXPECT_TRUE(fs::exists(comic / "art/thumbnails/Zeta/step-03.png"));
    EXPECT_TRUE(fs::exists(comic / "art/thumbnails/Alpha/step-02.png"));
    Texture::ClearCache();
}

// Eight cells to a row at most, each chapter from a row of its own; a cell is the picture (at least 160
// pixels wide with its label) over a 20-pixel label, with 8 pixels around and between the cells.
TEST(ThumbnailsTest, TheContactSheetShowsEveryStepsPictureInReadingOrderEachOverItsOwnLabel) {
    TempDir dir;
    const fs::path comic = TwoChapterComic(dir.path());
    const fs::path out = dir / "thumbs", sheetFile = dir / "sheet.png";
    auto r = RunFolioArgs({"thumbnails", comic.string(), "--out", out.string(), "--size", "80x60", "--screen",
                           "320x240", "--contact-sheet", sheetFile.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(sheetFile.string()), std::string::npos) << "the sheet is named like the pictures";
    auto sheet = Texture::Load(sheetFile);
    ASSERT_FALSE(sheet->isPlaceholder());
    // Four columns (the longest chapter), two rows (one per chapter).
    const int cellW = 160, cellH = 60 + 20, gutter = 8;
    ASSERT_EQ(sheet->width(), gutter + 4 * (cellW + gutter));
    ASSERT_EQ(sheet->height(), gutter + 2 * (cellH + gutter));

    struct Cell {
        std::string chapter;
        int step, column, row;
    };
    const Cell cells[] = {{"Zeta", 0, 0, 0}, {"Zeta", 1, 1, 0}, {"Zeta", 2, 2, 0}, {"Zeta", 3, 3, 0},
                          {"Alpha", 0, 0, 1}, {"Alpha", 1, 1, 1}, {"Alpha", 2, 2, 1}};
    // Texture pixels count from the bottom-left; the sheet's rows are laid out from its top.
    auto at = [&](int x, int yFromTop) { return sheet->GetPixel(x, sheet->height() - 1 - yFromTop); };
    std::vector<std::vector<float>> labels;
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.chapter + " step " + std::to_string(c.step));
        const int left = gutter + c.column * (cellW + gutter), top = gutter + c.row * (cellH + gutter);
        // The step's own picture, centred in its cell, pixel for pixel.
        auto picture = Texture::Load(out / c.chapter / ThumbnailFileName(c.step));
        int differing = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) {
                const platform::Color p = at(left + 40 + x, top + y), q = picture->GetPixel(x, 59 - y);
                differing += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.02f;
            }
        EXPECT_EQ(differing, 0);
        // The label: light text on the dark sheet, in the strip under the picture.
        std::vector<float> strip;
        int lit = 0;
        for (int y = top + 60; y < top + cellH; ++y)
            for (int x = left; x < left + cellW; ++x) {
                strip.push_back(at(x, y).g);
                lit += at(x, y).g > 0.6f;
            }
        EXPECT_GT(lit, 60) << "a label is drawn";
        labels.push_back(std::move(strip));
    }
    // Every label differs from the one before (the step or the chapter changes); neighbouring pictures
    // differ where the window moved.
    for (size_t i = 1; i < labels.size(); ++i) EXPECT_NE(labels[i], labels[i - 1]) << "label " << i;
    const platform::Color zeta0 = at(gutter + 40 + 8, gutter + 30), alpha0 = at(gutter + 40 + 8, gutter + cellH + gutter + 30);
    EXPECT_GT(zeta0.r, 0.9f) << "Zeta starts with its window on the left";
    EXPECT_LT(alpha0.r, 0.1f) << "Alpha starts with its window on the right";
    // Between the cells the sheet is its own dark grey.
    const platform::Color between = at(gutter + cellW + gutter / 2, gutter + 30);
    EXPECT_LT(between.r, 0.2f);
    Texture::ClearCache();
}

// Pictures of any size: larger than the default screen, small, odd, one pixel; one pixel of a large
// screen keeps its colour, opaque.
TEST(ThumbnailsTest, PicturesOfAnySizeComeOutAtThatSizeAndKeepTheScreensColour) {
    TempDir dir;
    const fs::path comic = dir / "comic";
    fs::copy(Fixture("render/panels"), comic, fs::copy_options::recursive);
    support_test::WriteFile(comic / "scenes" / "Steps.yaml", kSteps);
    struct Case {
        const char* size;
        const char* screen;  // nullptr: the default
        int width, height;
    };
    const Case cases[] = {{"1920x1080", nullptr, 1920, 1080}, {"64x36", nullptr, 64, 36}, {"33x17", "321x241", 33, 17},
                          {"1x1", "4200x4200", 1, 1}, {"2x2", "4200x4200", 2, 2}};
    std::vector<platform::Color> firstPixel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const fs::path out = dir / c.size;
        std::vector<std::string> args = {"thumbnails", comic.string(), "--scene", "Steps", "--out", out.string(),
                                         "--size", c.size, "--contact-sheet", (dir / (std::string(c.size) + ".png")).string()};
        if (c.screen) args.insert(args.end(), {"--screen", c.screen});
        auto r = RunFolioArgs(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto shot = Texture::Load(out / "step-00.png");
        ASSERT_FALSE(shot->isPlaceholder());
        EXPECT_EQ(shot->width(), c.width);
        EXPECT_EQ(shot->height(), c.height);
        firstPixel.push_back(shot->GetPixel(0, 0));
        EXPECT_FALSE(Texture::Load(dir / (std::string(c.size) + ".png"))->isPlaceholder()) << "and its sheet";
        Texture::ClearCache();
    }
    // The one pixel is the average of the two columns of the 2 x 2 picture: the red window on the left
    // third, black beside it.
    const platform::Color one = firstPixel[3], left = firstPixel[4];
    EXPECT_FLOAT_EQ(one.a, 1.0f) << "an opaque screen gives an opaque picture";
    EXPECT_GT(one.r, 0.1f);
    EXPECT_LT(one.r, left.r);
    Texture::ClearCache();
}
