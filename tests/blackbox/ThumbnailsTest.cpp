// `folio thumbnails`: one small picture per step of a chapter, drawn headless.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "FolioRun.h"
#include "platform/render/Texture.h"

namespace fs = std::filesystem;
using support_test::Fixture;
using support_test::RunFolioArgs;
using support_test::TempDir;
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
        std::vector<std::string> argStore = {FOLIO_EXE, "thumbnails", comic.string(), "--scene", "Long", "--out",
                                             out.string(), "--size", "32x24", "--screen", "160x120"};
        std::vector<std::string> envStore = {"TMPDIR=" + tmp.string(), "SDL_VIDEODRIVER=offscreen",
                                             "SDL_AUDIODRIVER=dummy"};
        if (const char* home = getenv("HOME")) envStore.push_back(std::string("HOME=") + home);
        std::vector<char*> argv, envp;
        for (auto& a : argStore) argv.push_back(a.data());
        for (auto& e : envStore) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, FOLIO_EXE, &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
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
