// `folio validate --flashes` reads a comic through headless and fails it for flashing beyond the seizure
// threshold, saying in which scene, on which step and how far into it; the bundled comic reads clean.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "FolioRun.h"

namespace {

using support_test::ComicWriter;
using support_test::Fixture;
using support_test::RunFolioArgs;
using support_test::TempDir;
namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The seconds written just before `unit` ("5.7 s into the chapter"), or -1.
double SecondsBefore(const std::string& line, const std::string& unit) {
    const size_t at = line.find(" s " + unit);
    if (at == std::string::npos) return -1;
    const size_t from = line.rfind(' ', at - 1);
    return std::stod(line.substr(from + 1, at - from - 1));
}

TEST(FlashesTest, AStepThatFlashesFiveTimesASecondIsFoundAtThatStepAndTheRedEndSceneAtItsTimeWhileTwoASecondPass) {
    const fs::path comic = Fixture("flashes");
    // The flashing is only seen by reading: the content itself is sound.
    const auto plain = RunFolioArgs({"validate", comic.string()});
    ASSERT_EQ(plain.exitCode, 0) << plain.out << plain.err;
    ASSERT_EQ(plain.out, "ok\n");

    const auto v = RunFolioArgs({"validate", comic.string(), "--flashes"});
    EXPECT_EQ(v.exitCode, 1) << v.out << v.err;
    const std::vector<std::string> lines = Lines(v.out);
    ASSERT_EQ(lines.size(), 3u) << v.out;
    // Steps 1 and 2 flash twice a second and pass; step 3 five times a second over the whole screen, from
    // the moment its glide begins: the fourth flash comes within a second of it.
    const std::string chapter = (comic / "scenes" / "Chapter.yaml").string() + ":0:0: 5 flashes in 1 s at step 3, ";
    EXPECT_EQ(lines[0].rfind(chapter, 0), 0u) << lines[0];
    const double into = SecondsBefore(lines[0], "into the chapter");
    EXPECT_GT(into, 4.0) << lines[0];  // past the opening (0.5 s), steps 1 and 2 (over two seconds each)
    EXPECT_LT(into, 8.0) << lines[0];
    EXPECT_NE(lines[0].find(", over 100% of the screen, for "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("expected at most 3 flashes a second over a quarter of the screen"), std::string::npos);
    // The end scene's dark red is too dim for a general flash; as a red one it fails from its eighth change.
    EXPECT_EQ(lines[1], (comic / "scenes" / "TheEnd.yaml").string() +
                            ":0:0: 5 red flashes in 1 s, 0.8 s into the scene, over 100% of the screen, for 1.5 s: "
                            "expected at most 3 red flashes a second over a quarter of the screen or more (flashing "
                            "beyond that can cause seizures); slow it to 3 a second or fewer, keep what flashes under "
                            "a quarter of the screen, or make the saturated red a less saturated colour");
    EXPECT_EQ(lines[2], "2 errors");
    EXPECT_NE(v.err.find("flashes: read Chapter, TheEnd ("), std::string::npos) << v.err;
}

TEST(FlashesTest, TheBundledComicReadsFromItsFirstChapterThroughTheEndTitlesToTheCreditsWithoutFlashing) {
    const auto v = RunFolioArgs({"validate", (fs::path(FOLIO_SOURCE_DIR) / "content").string(), "--flashes"});
    EXPECT_EQ(v.exitCode, 0) << v.out << v.err;
    EXPECT_EQ(v.out, "ok\n");
    EXPECT_NE(v.err.find("flashes: read FirstScene-Test, SecondScene, TheEnd, Credits ("), std::string::npos) << v.err;
}

TEST(FlashesTest, AComicWithoutAChapterCannotBeReadForFlashesAndFailsTheCheck) {
    TempDir dir;
    ComicWriter c(dir.path());
    c.Comic("Menu");
    c.Scene("Menu", "objects:\n  - name: Camera\n    components: [ Camera: {} ]\n");
    const auto plain = RunFolioArgs({"validate", dir.path().string()});
    ASSERT_EQ(plain.exitCode, 0) << plain.out;
    const auto v = RunFolioArgs({"validate", dir.path().string(), "--flashes"});
    EXPECT_EQ(v.exitCode, 1) << v.out;
    EXPECT_NE(v.err.find("folio validate: --flashes: the comic has no chapter (no scene with a FolioScene) to read"),
              std::string::npos)
        << v.err;
}

}  // namespace
