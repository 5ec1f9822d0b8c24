// The backlog's and the bookmarks' files: what they write reads back the same, and what is not theirs reads
// as nothing; the words a reader types find lines whatever their case and accents.
#include <gtest/gtest.h>

#include "app/save/BacklogFile.h"
#include "app/save/Bookmarks.h"
#include "folio/core/Backlog.h"
#include "FolioRun.h"
#include "app/save/SaveSystem.h"
#include "platform/system/Files.h"

namespace {

using Inkwell::Folio::Backlog;
using Inkwell::Folio::BacklogLine;

// Encode and Decode are checked as a pair, so this holds whatever layout the file has. The second
// line has an empty key and speaker, French quotation marks, a line break and double quotes, so
// both UTF-8 text and JSON escaping have to survive the trip.
TEST(ReaderFiles, ABacklogReadsBackAsItWasWrittenWordsAndAllInAnyLanguage) {
    const std::vector<BacklogLine> lines = {
        {"FirstScene-Test", 0, "Page 1/Harbour", "c1.evening", "Saltmere, the evening the gulls came inland.", "narrator"},
        {"SecondScene", 7, "Page 2/Keeper", "", "\u00ab Tout ce que le vent emporte \u00bb, dit-elle.\n\"Quoted\"", ""},
    };
    EXPECT_EQ(BacklogFile::Decode(BacklogFile::Encode(lines)), lines);
    // An empty backlog reads back as a list with no lines. That is a different answer from the
    // "nothing" the next test expects for damaged text.
    EXPECT_EQ(BacklogFile::Decode(BacklogFile::Encode({})), std::vector<BacklogLine>{});
}

TEST(ReaderFiles, TextThatIsNotABacklogReadsAsNone) {
    const char* cases[] = {
        "",
        "{",
        "[]",
        "{\"lines\":[]}",                                                  // no version
        "{\"version\":0,\"lines\":[]}",                                    // not a version of ours
        "{\"version\":1,\"lines\":{}}",                                    // lines not a list
        "{\"version\":1,\"lines\":[{\"scene\":\"A\",\"step\":\"2\"}]}",    // a step in words
        "{\"version\":1,\"lines\":[{\"step\":2}]}",                        // no scene
        "{\"version\":1,\"lines\":[{\"scene\":\"A\",\"step\":2,\"key\":3}]}",  // a key that is a number
        "{\"version\":1,\"lines\":[7]}",
    };
    for (const char* text : cases) EXPECT_FALSE(BacklogFile::Decode(text)) << text;
    // A later version keeps what this reader knows of it.
    EXPECT_TRUE(BacklogFile::Decode("{\"version\":2,\"lines\":[{\"scene\":\"A\",\"step\":2,\"mood\":\"calm\"}]}"));
}

TEST(ReaderFiles, BookmarksReadBackAsTheyWereWrittenAndAPictureNeverPointsElsewhere) {
    // Ids 1 and 4 leave a gap, as removals do. The next id, 5, is stored beside the list rather
    // than worked out from its length.
    const std::vector<Bookmark> list = {{1, "The lighthouse", "FirstScene-Test", 12, "2025-03-14 18:05", "bookmark-1.png"},
                                        {4, "Chez Tamsin \u2014 \u00e9t\u00e9", "SecondScene", 3, "2025-03-15 09:00", ""}};
    const auto d = Bookmarks::Decode(Bookmarks::Encode(list, 5));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->bookmarks, list);
    EXPECT_EQ(d->nextId, 5);
    // The text stops inside the thumbnail string, so a case completes it by adding a file name and
    // the closing brackets. Everything before that point is valid.
    const std::string ok = "{\"version\":1,\"nextId\":3,\"bookmarks\":[{\"id\":2,\"name\":\"a\",\"scene\":\"S\",\"step\":1,"
                           "\"created\":\"\",\"thumbnail\":\"";
    struct Case {
        const char* name;
        std::string text;
    };
    // Next id 2 beside a bookmark with id 2 would hand the same id out twice. The last case cuts
    // the text after 40 bytes, in the middle of the first bookmark's "id" key.
    const Case bad[] = {
        {"a picture in another folder", ok + "../x.png\"}]}"},
        {"a picture by absolute path", ok + "/etc/x.png\"}]}"},
        {"an id the next one would take again", "{\"version\":1,\"nextId\":2,\"bookmarks\":[{\"id\":2,\"name\":\"a\","
                                                 "\"scene\":\"S\",\"step\":1,\"created\":\"\",\"thumbnail\":\"\"}]}"},
        {"no next id", "{\"version\":1,\"bookmarks\":[]}"},
        {"a bookmark without its step", "{\"version\":1,\"nextId\":3,\"bookmarks\":[{\"id\":2,\"name\":\"a\",\"scene\":\"S\","
                                         "\"created\":\"\",\"thumbnail\":\"\"}]}"},
        {"cut short", ok.substr(0, 40)},
    };
    for (const Case& c : bad) EXPECT_FALSE(Bookmarks::Decode(c.text)) << c.name;
    // The same prefix with a plain file name is accepted, which shows that the two picture cases
    // above are refused for their paths.
    EXPECT_TRUE(Bookmarks::Decode(ok + "bookmark-2.png\"}]}"));
}

TEST(ReaderFiles, ANameKeepsItsWordsWithoutControlsOrOuterSpacesAndIsCutOnAWholeCharacter) {
    // A control character is dropped without leaving a space, so the words on either side of the
    // tab run together. The space between "red" and "kite" stays.
    EXPECT_EQ(Bookmarks::CleanName("  the\tred kite \n"), "thered kite");
    EXPECT_EQ(Bookmarks::CleanName("   "), "");
    const std::string longName(Bookmarks::kMaxNameBytes - 1, 'a');
    // The last character would straddle the limit: it goes whole.
    EXPECT_EQ(Bookmarks::CleanName(longName + "\u00e9t\u00e9"), longName);
    EXPECT_EQ(Bookmarks::CleanName(longName + "b"), longName + "b");
}

TEST(ReaderFiles, TypedWordsFindALineWhateverTheirCaseAndAccents) {
    struct Case {
        const char* query;
        bool found;
    };
    const BacklogLine line{"SecondScene", 4, "Page 2/Keeper", "", "\u00c9t\u00e9 comme hiver, le C\u0152UR du phare veille.", "tamsin"};
    // An empty query matches. "phares" and "hivers" do not, since the line holds the words without
    // their final s and a query must be found whole.
    const Case cases[] = {{"", true},       {"ete", true},  {"\u00c9T\u00c9 COMME", true}, {"coeur", true},
                          {"phare", true},  {"tamsin", true}, {"phares", false},          {"hivers", false}};
    for (const Case& c : cases) EXPECT_EQ(Backlog::Matches(line, c.query), c.found) << c.query;
}

}  // namespace

namespace {

TEST(ReaderFiles, TheBacklogFileKeepsTheLastTenThousandLinesAndTheBookmarksAThousand) {
    struct Case {
        size_t lines, kept;
    };
    for (const Case c : {Case{3, 3}, Case{BacklogFile::kMaxFileLines, BacklogFile::kMaxFileLines},
                         Case{BacklogFile::kMaxFileLines + 25, BacklogFile::kMaxFileLines}}) {
        std::vector<BacklogLine> lines;
        // The step repeats the line's index, so the steps that come back tell which lines were
        // dropped.
        for (size_t i = 0; i < c.lines; ++i) lines.push_back({"S", static_cast<int>(i), "P/C", "", "line", ""});
        const auto back = BacklogFile::Decode(BacklogFile::Encode(lines));
        ASSERT_TRUE(back);
        ASSERT_EQ(back->size(), c.kept) << c.lines;
        EXPECT_EQ(back->back().step, static_cast<int>(c.lines - 1)) << "the newest line is kept";
        // With 25 lines too many, the first step left is 25 and the last is kMaxFileLines + 24.
        EXPECT_EQ(back->front().step, static_cast<int>(c.lines - c.kept)) << "the oldest are dropped";
    }
    std::vector<Bookmark> list;
    for (int id = 1; id <= Bookmarks::kMaxBookmarks; ++id) list.push_back({id, "b", "S", 1, "", ""});
    EXPECT_TRUE(Bookmarks::Decode(Bookmarks::Encode(list, Bookmarks::kMaxBookmarks + 1)));
    // The next id is raised along with the list, so the refusal comes from the count and not from
    // an id that would be taken twice.
    list.push_back({Bookmarks::kMaxBookmarks + 1, "b", "S", 1, "", ""});
    EXPECT_FALSE(Bookmarks::Decode(Bookmarks::Encode(list, Bookmarks::kMaxBookmarks + 2)))
        << "more than this reader ever writes";
    EXPECT_FALSE(Bookmarks::Decode("{\"version\":1,\"nextId\":0,\"bookmarks\":[]}")) << "no id could follow";
}

}  // namespace

namespace {

TEST(ReaderFiles, AThousandAndFirstBookmarkIsRefusedUntilOneIsRemoved) {
    support_test::TempDir data;
    // This has to come before FilePath() is first asked for, so that the list is written and read
    // in the temporary directory.
    platform::Files::SetDataDirectory(data.path().string());
    std::vector<Bookmark> list;
    for (int id = 1; id <= Bookmarks::kMaxBookmarks; ++id) list.push_back({id, "b", "S", 1, "", ""});
    support_test::WriteFile(Bookmarks::FilePath(), Bookmarks::Encode(list, Bookmarks::kMaxBookmarks + 1));
    const std::string before = support_test::ReadFile(Bookmarks::FilePath());
    EXPECT_FALSE(Bookmarks::Add("S", 2, "one more"));
    EXPECT_EQ(support_test::ReadFile(Bookmarks::FilePath()), before) << "the file is left as it was";
    EXPECT_EQ(Bookmarks::All().size(), static_cast<size_t>(Bookmarks::kMaxBookmarks));
    ASSERT_TRUE(Bookmarks::Remove(7));
    const auto id = Bookmarks::Add("S", 2, "one more");
    ASSERT_TRUE(id);
    // Removing bookmark 7 frees a place but not its number. The refused Add used up no id either,
    // or this one would be kMaxBookmarks + 2.
    EXPECT_EQ(*id, Bookmarks::kMaxBookmarks + 1);
}

}  // namespace
