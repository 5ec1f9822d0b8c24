// Content read at run time: errors are logged with FILE:LINE:COL and the run goes on with defaults;
// templates, process-wide watches and validate over a whole comic.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "FolioRun.h"

namespace {

using folio::test::ComicWriter;
using folio::test::RunFolio;
using folio::test::RunFolioArgs;
using folio::test::RunOptions;
using folio::test::TempDir;
using nlohmann::json;

TEST(ContentTest, BrokenFieldsAreLoggedAndKeepTheirDefaults) {
    TempDir dir;
    ComicWriter(dir.path())
        .Comic("Start")
        .Scene("Start", "objects:\n"
                        "  - name: Cam\n"
                        "    components:\n"
                        "      - Camera: { depth: 3, fieldOfView: wide, clearFlags: Skybox }\n"
                        "      - Kamera: {}\n"
                        "  - name: After\n");
    RunOptions run;
    run.comic = dir.path();
    run.frames = 2;
    run.watch = {"Cam:Camera.depth", "Cam:Camera.fieldOfView", "Cam:Camera.clearFlags", "After:activeSelf"};
    auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string file = (dir.path() / "scenes" / "Start.yaml").string();
    EXPECT_NE(r.err.find(file + ":4:42: Camera.fieldOfView: expected a finite number, got \"wide\""), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(file + ":4:60: Camera.clearFlags: expected one of"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(file + ":5:9: Cam.components[1]: expected a known component type"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.Value(2, "Cam:Camera.depth"), 3.0);
    EXPECT_EQ(r.Value(2, "Cam:Camera.fieldOfView"), 60.0);
    EXPECT_EQ(r.Value(2, "Cam:Camera.clearFlags"), "SolidColor");
    EXPECT_EQ(r.Value(2, "After:activeSelf"), true);
}

TEST(ContentTest, UnreadableSceneRunsEmpty) {
    TempDir dir;
    ComicWriter(dir.path()).Comic("Start").Scene("Start", "objects: [ { name: A\n");
    RunOptions run;
    run.comic = dir.path();
    run.frames = 2;
    run.watch = {"A:activeSelf"};
    auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("Start.yaml:2:1: expected valid YAML"), std::string::npos) << r.err;
    EXPECT_EQ(r.frames.size(), 2u);
    EXPECT_EQ(r.Value(2, "A:activeSelf"), nullptr);
}

TEST(ContentTest, ProcessWideStateIsWatchedThroughItsTable) {
    RunOptions run;
    run.comic = folio::test::Fixture("basic");
    run.frames = 1;
    run.watch = {"FolioCore.targetStep", "FolioCore.nothing", "FolioCore.targetStep.deeper", "Nobody.targetStep"};
    auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.Value(1, "FolioCore.targetStep").is_number_integer()) << r.Frame(1).dump();
    EXPECT_EQ(r.Value(1, "FolioCore.nothing"), nullptr);
    EXPECT_EQ(r.Value(1, "FolioCore.targetStep.deeper"), nullptr);
    EXPECT_EQ(r.Value(1, "Nobody.targetStep"), nullptr);
}

TEST(ContentTest, ValidateListsEveryErrorOfTheComic) {
    TempDir dir;
    ComicWriter(dir.path())
        .Comic("Start", "renderPath: fancy\n")
        .Scene("Start", "objects:\n  - name: A\n    components: [ Camera: { depth: x } ]\n")
        .Scene("Other", "objects:\n  - name: B\n    active: perhaps\n")
        .Template("bubble", "objects:\n  - name: Bubble\n    components: [ Nope: {} ]\n");
    auto r = RunFolioArgs({"validate", dir.path().string()});
    EXPECT_EQ(r.exitCode, 1);
    const std::string root = dir.path().string();
    for (const std::string& part :
         {root + "/comic.yaml:5:13: renderPath: expected builtin or pipeline", root + "/scenes/Start.yaml:3:36: Camera.depth",
          root + "/scenes/Other.yaml:3:13: B.active", root + "/templates/bubble.yaml:3:19: Bubble.components[0]",
          std::string("4 errors")})
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
}

// Images that would fail a run: each an error at the field that names it. A run with the same comic
// goes on (the FIFO is never opened) and shows placeholders.
TEST(ContentTest, ValidateDecodesEveryImageAndTheRunRefusesTheSameOnes) {
    TempDir dir;
    const std::string sprites[] = {"art/ok.png", "art/text.png", "art/fifo.png", "art/wide.png"};
    std::string objects = "objects:\n  - name: Cam\n    transform: { position: [0, 0, -10] }\n"
                          "    components: [ Camera: {} ]\n";
    for (const std::string& sprite : sprites)
        objects += "  - name: " + sprite.substr(4, sprite.size() - 8) + "\n    components: [ SpriteRenderer: { sprite: " +
                   sprite + " } ]\n";
    ComicWriter(dir.path())
        .Comic("Start")
        .Scene("Start", objects)
        .File("art/ok.png", folio::test::BlackPng(2, 2))
        .File("art/text.png", "hello")
        .File("art/wide.png", folio::test::BlackPng(20000, 1));
    ASSERT_EQ(::mkfifo((dir.path() / "art/fifo.png").c_str(), 0600), 0);
    auto r = RunFolioArgs({"validate", dir.path().string()});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    const std::string file = (dir.path() / "scenes/Start.yaml").string();
    for (const std::string& part :
         {file + ":8:45: SpriteRenderer.sprite: expected an image, but \"art/text.png\" does not decode",
          file + ":10:45: SpriteRenderer.sprite: expected an asset file, but \"art/fifo.png\" is not a regular file",
          file + ":12:45: SpriteRenderer.sprite: expected an image, but \"art/wide.png\" is 20000 x 1 pixels",
          std::string("3 errors")})
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;

    RunOptions run;
    run.comic = dir.path();
    run.frames = 2;
    auto ran = RunFolio(run);
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_NE(ran.err.find(file + ":10:45: SpriteRenderer.sprite: expected an asset file"), std::string::npos) << ran.err;
    EXPECT_NE(ran.err.find("wide.png: it is 20000 x 1 pixels"), std::string::npos) << ran.err;
}

// Every file under fonts/ is handed to fontconfig, which would wait for ever on a FIFO there.
TEST(ContentTest, ValidateNamesEveryFileUnderFontsThatIsNotARegularOne) {
    TempDir dir;
    ComicWriter(dir.path()).Comic("Start").Scene("Start", "objects: []\n").File("fonts/deeper/Readme.txt", "fine");
    for (const char* fifo : {"fonts/pipe.ttf", "fonts/deeper/pipe"})
        ASSERT_EQ(::mkfifo((dir.path() / fifo).c_str(), 0600), 0) << fifo;
    auto r = RunFolioArgs({"validate", dir.path().string()});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    for (const char* fifo : {"fonts/pipe.ttf", "fonts/deeper/pipe"}) {
        const std::string line = (dir.path() / fifo).string() + ":0:0: expected a font file, but it is not a regular file";
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    }
    EXPECT_NE(r.out.find("2 errors"), std::string::npos) << r.out;
}

TEST(ContentTest, ValidatePassesAWellFormedComic) {
    auto r = RunFolioArgs({"validate", folio::test::Fixture("basic").string()});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "ok\n");
}

}  // namespace
