// The backlog and the bookmarks of the bundled comic, as a reader uses them: read, look back, jump, bookmark,
// rename, come back another day; and what a damaged file of theirs leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "FolioRun.h"
#include "app/save/BacklogFile.h"
#include "app/save/Bookmarks.h"

namespace {

using support_test::ReadFile;
using support_test::RunFolio;
using support_test::RunOptions;

std::filesystem::path Bundled() { return std::filesystem::path(FOLIO_SOURCE_DIR) / "content"; }

// Presses `key` at each frame of `frames` (down, and up the frame after).
std::string Presses(const std::string& key, long first, int count, long every) {
    std::ostringstream s;
    for (int i = 0; i < count; ++i) s << first + i * every << " key down " << key << "\n" << first + i * every + 1 << " key up " << key << "\n";
    return s.str();
}

// Chapter 1 opens, moves on to step 1 by itself (by frame 53 at 0.1 s a frame), and the reader steps on every
// 12 frames from frame 60: step 1 + n after n presses. Settled: 30 frames after the last press.
std::string ReadChapterOneTo(int step) { return step <= 1 ? std::string() : Presses("right", 60, step - 1, 12); }
long SettledAfter(int step) { return 60 + 12L * std::max(0, step - 2) + 30; }
// A frame on `step` when the reader goes on past it: the one before the next press.
long OnStep(int step) { return 60 + 12L * std::max(0, step - 2) + 11; }

const std::vector<std::string> kPageTwoState = {
    "FolioCore.targetStep",       "FolioCore.interpolatedStep", "Page 1:activeSelf",         "Page 2:activeSelf",
    "Page 3:activeSelf",          "Page 2/Path:Panel.frameRect", "Page 3/Night:Panel.frameRect",
    "Page 1/Harbour:Panel.frameRect", "Page 2/Path:Caption.comp",  "Page 2/Path:Caption.stateQ"};

void ExpectSameState(const nlohmann::json& a, const nlohmann::json& b, const std::string& spec) {
    SCOPED_TRACE(spec);
    if (a.is_number() && b.is_number()) {
        EXPECT_NEAR(a.get<double>(), b.get<double>(), 1e-3);
    } else if (a.is_array() && b.is_array() && a.size() == b.size() && !a.empty() && a[0].is_number()) {
        for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i].get<double>(), b[i].get<double>(), 0.01) << i;
    } else if (a.is_object() && b.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it) ExpectSameState(it.value(), b[it.key()], spec + "." + it.key());
    } else {
        EXPECT_EQ(a, b);
    }
}

TEST(BacklogAndBookmarks, ReadingChapterOneKeepsEveryCaptionInOrderAndTheNextRunHasThemAgain) {
    support_test::TempDir data;
    RunOptions read;
    read.comic = Bundled();
    read.scene = "FirstScene-Test";
    read.frames = SettledAfter(19);
    read.dataDir = data.path();
    read.input = ReadChapterOneTo(19);
    read.watch = {"Backlog.length", "FolioCore.targetStep"};
    const auto r = RunFolio(read);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.Value(read.frames, "FolioCore.targetStep"), 19);
    // The trace counts them as they come: one line at the first beat, the second at step 11, the last at 19.
    EXPECT_EQ(r.Value(OnStep(10), "Backlog.length"), 1);
    EXPECT_EQ(r.Value(OnStep(12), "Backlog.length"), 2);
    EXPECT_EQ(r.Value(read.frames, "Backlog.length"), 3);
    const auto lines = BacklogFile::Decode(ReadFile(data / "Saves/backlog.json"));
    ASSERT_TRUE(lines) << ReadFile(data / "Saves/backlog.json");
    std::vector<std::tuple<std::string, int, std::string>> got;
    for (const auto& l : *lines) {
        EXPECT_EQ(l.scene, "FirstScene-Test");
        EXPECT_EQ(l.speaker, "narrator");
        got.emplace_back(l.key, l.step, l.caption);
    }
    const std::vector<std::tuple<std::string, int, std::string>> expected = {
        {"c1.evening", 0, "Page 1/Harbour"}, {"c1.gone", 11, "Page 2/Path"}, {"c1.end", 19, "Page 3/Night"}};
    EXPECT_EQ(got, expected);

    RunOptions again;
    again.comic = Bundled();
    again.scene = "FirstScene-Test";
    again.frames = 2;
    again.dataDir = data.path();
    again.watch = {"Backlog.length", "Backlog.lines"};
    const auto a = RunFolio(again);
    ASSERT_EQ(a.exitCode, 0) << a.err;
    EXPECT_EQ(a.Value(1, "Backlog.length"), 3);
    EXPECT_EQ(a.Value(2, "Backlog.lines")[2]["key"], "c1.end");
}

TEST(BacklogAndBookmarks, ChoosingALineInTheBacklogLandsOnItsBeatExactlyAsSteppingThereDoes) {
    RunOptions stepped;
    stepped.comic = Bundled();
    stepped.scene = "FirstScene-Test";
    stepped.frames = SettledAfter(11) + 40;
    stepped.input = ReadChapterOneTo(11);
    stepped.watch = kPageTwoState;
    const auto s = RunFolio(stepped);
    ASSERT_EQ(s.exitCode, 0) << s.err;
    ASSERT_EQ(s.Value(stepped.frames, "FolioCore.targetStep"), 11);

    // Further on, then back through the backlog: B opens it on the newest line ("c1.gone", step 11).
    RunOptions jumped;
    jumped.comic = Bundled();
    jumped.scene = "FirstScene-Test";
    const long open = SettledAfter(16);
    jumped.frames = open + 10 + 70;
    jumped.input = ReadChapterOneTo(16) + Presses("b", open, 1, 1) + Presses("enter", open + 5, 1, 1);
    jumped.watch = kPageTwoState;
    jumped.watch.push_back("Menu/Backlog/Content:activeSelf");
    const auto j = RunFolio(jumped);
    ASSERT_EQ(j.exitCode, 0) << j.err;
    EXPECT_EQ(j.Value(open + 2, "Menu/Backlog/Content:activeSelf"), true);
    EXPECT_EQ(j.Value(open + 2, "FolioCore.targetStep"), 16);
    // The frame of the choice already stands on the beat: the glide is settled, not run.
    EXPECT_EQ(j.Value(open + 5, "FolioCore.targetStep"), 11);
    EXPECT_EQ(j.Value(open + 5, "FolioCore.interpolatedStep"), 11.0);
    EXPECT_EQ(j.Value(open + 5, "Menu/Backlog/Content:activeSelf"), false);
    for (const std::string& spec : kPageTwoState)
        ExpectSameState(s.Value(stepped.frames, spec), j.Value(jumped.frames, spec), spec);
    // The beat's own state, from the frame of the jump on.
    ExpectSameState(s.Value(stepped.frames, "Page 2/Path:Panel.frameRect"),
                    j.Value(open + 6, "Page 2/Path:Panel.frameRect"), "frame after the jump");
}

TEST(BacklogAndBookmarks, ALineOfTheOtherChapterOpensThatChapterOnItsBeatWithinTwelveFrames) {
    support_test::TempDir data;
    Inkwell::Folio::BacklogLine gone{"FirstScene-Test", 11, "Page 2/Path", "c1.gone", "The sun went down.", "narrator"};
    support_test::WriteFile(data / "Saves/backlog.json", BacklogFile::Encode({gone}));
    RunOptions run;
    run.comic = Bundled();
    run.scene = "SecondScene";
    run.dt = 1.0 / 60;
    const long open = 200;
    // Typing narrows the lines to the one of chapter 1 (chapter 2's own have come in by then), in the words
    // of its key now, whatever case they are typed in.
    run.input = Presses("b", open, 1, 1) + std::to_string(open + 3) + " text did NOT come\n" + Presses("enter", open + 6, 1, 1);
    run.frames = open + 6 + 20;
    run.dataDir = data.path();
    run.watch = {"FolioCore.targetStep", "FolioCore.interpolatedStep", "Menu/Backlog:BacklogPanel.fieldText",
                 "Page 2:activeSelf", "Backlog.length"};
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_GT(r.Value(open, "Backlog.length").get<int>(), 1);
    EXPECT_EQ(r.Value(open + 4, "Menu/Backlog:BacklogPanel.fieldText"), "did NOT come");
    long landed = 0;
    for (const auto& f : r.frames)
        if (f["frame"].get<long>() > open + 6 && f["scene"] == "FirstScene-Test" && f["values"]["FolioCore.targetStep"] == 11 &&
            f["values"]["FolioCore.interpolatedStep"] == 11.0 && f["values"]["Page 2:activeSelf"] == true) {
            landed = f["frame"].get<long>();
            break;
        }
    ASSERT_NE(landed, 0) << "never on chapter 1's step 11";
    EXPECT_LE(landed - (open + 6), 12);  // 200 ms at 60 frames a second
}

// Chapter 1 to step 3, then the pause menu's Bookmarks row (three below Main menu, where it opens), a new
// bookmark, renamed "kite".
std::string BookmarkStepThree() {
    const long at = SettledAfter(3);
    return ReadChapterOneTo(3) + Presses("escape", at, 1, 1) + Presses("down", at + 4, 3, 3) +
           Presses("enter", at + 18, 1, 1) + Presses("n", at + 22, 1, 1) + Presses("r", at + 26, 1, 1) +
           Presses("backspace", at + 30, 12, 2) + std::to_string(at + 56) + " text kite\n" +
           Presses("enter", at + 60, 1, 1);
}

TEST(BacklogAndBookmarks, ABookmarkAddedAndRenamedFromThePauseMenuKeepsItsPictureAndOpensFromTheMainMenuNextTime) {
    support_test::TempDir data;
    RunOptions mark;
    mark.comic = Bundled();
    mark.scene = "FirstScene-Test";
    mark.dataDir = data.path();
    mark.input = BookmarkStepThree();
    mark.frames = SettledAfter(3) + 70;
    mark.watch = {"Bookmarks.count", "Menu/Bookmarks:BookmarksPanel.renaming", "FolioCore.targetStep"};
    const auto m = RunFolio(mark);
    ASSERT_EQ(m.exitCode, 0) << m.err;
    EXPECT_EQ(m.Value(SettledAfter(3) + 24, "Bookmarks.count"), 1);
    EXPECT_EQ(m.Value(SettledAfter(3) + 40, "Menu/Bookmarks:BookmarksPanel.renaming"), true);
    EXPECT_EQ(m.Value(mark.frames, "Menu/Bookmarks:BookmarksPanel.renaming"), false);
    const auto file = Bookmarks::Decode(ReadFile(data / "Saves/bookmarks.json"));
    ASSERT_TRUE(file) << ReadFile(data / "Saves/bookmarks.json");
    ASSERT_EQ(file->bookmarks.size(), 1u);
    const Bookmark& b = file->bookmarks[0];
    EXPECT_EQ(b.name, "kite");
    EXPECT_EQ(b.scene, "FirstScene-Test");
    EXPECT_EQ(b.step, 3);
    EXPECT_EQ(b.created.size(), 16u) << b.created;  // "YYYY-MM-DD HH:MM"
    // The picture: a PNG of 160 x 90 beside the list (its header says so).
    const std::string png = ReadFile(data / "Saves" / b.thumbnail);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 160);
    EXPECT_EQ(be32(20), 90);

    // Another day: the main menu's Bookmarks row (the sixth, below Continue), the first bookmark opened.
    RunOptions menu;
    menu.comic = Bundled();
    menu.dataDir = data.path();
    menu.input = Presses("down", 40, 5, 4) + Presses("enter", 64, 1, 1) + Presses("enter", 70, 1, 1);
    menu.frames = 110;
    menu.watch = {"Bookmarks.count", "Canvas/Bookmarks/Content:activeSelf", "FolioCore.targetStep",
                  "FolioCore.interpolatedStep"};
    const auto h = RunFolio(menu);
    ASSERT_EQ(h.exitCode, 0) << h.err;
    EXPECT_EQ(h.Value(1, "Bookmarks.count"), 1);
    EXPECT_EQ(h.Value(67, "Canvas/Bookmarks/Content:activeSelf"), true);
    EXPECT_EQ(h.frames.back()["scene"], "FirstScene-Test");
    EXPECT_EQ(h.Value(menu.frames, "FolioCore.targetStep"), 3);
    EXPECT_EQ(h.Value(menu.frames, "FolioCore.interpolatedStep"), 3.0);
}

TEST(BacklogAndBookmarks, ADamagedFileOfEitherKindReadsAsEmptyWithOneLogLine) {
    struct Case {
        const char* name;
        const char* file;
        const char* text;
        const char* logged;
        const char* watch;
    };
    const Case cases[] = {
        {"backlog cut short", "Saves/backlog.json", "{\"version\":1,\"lines\":[{\"scene\"", "not a backlog", "Backlog.length"},
        {"backlog of the wrong shape", "Saves/backlog.json", "{\"version\":1,\"lines\":{}}", "not a backlog", "Backlog.length"},
        {"bookmarks cut short", "Saves/bookmarks.json", "{\"version\":1,\"nextId\":2,\"bookm", "not a list of bookmarks",
         "Bookmarks.count"},
        {"bookmark picture outside", "Saves/bookmarks.json",
         "{\"version\":1,\"nextId\":2,\"bookmarks\":[{\"id\":1,\"name\":\"a\",\"scene\":\"FirstScene-Test\",\"step\":2,"
         "\"created\":\"\",\"thumbnail\":\"../../x.png\"}]}",
         "not a list of bookmarks", "Bookmarks.count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        support_test::TempDir data;
        support_test::WriteFile(data / c.file, c.text);
        RunOptions run;
        run.comic = Bundled();
        run.scene = "FirstScene-Test";
        run.frames = 3;
        run.dataDir = data.path();
        run.watch = {c.watch};
        const auto r = RunFolio(run);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.Value(1, c.watch), c.watch == std::string("Backlog.length") ? 1 : 0);  // the first beat's line
        size_t count = 0;
        for (size_t at = r.err.find(c.logged); at != std::string::npos; at = r.err.find(c.logged, at + 1)) ++count;
        EXPECT_EQ(count, 1u) << r.err;
    }
}

}  // namespace
