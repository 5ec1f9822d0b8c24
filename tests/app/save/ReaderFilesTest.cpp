// The backlog's and the bookmarks' files: what they write reads back the same, and what is not theirs reads
// as nothing; the words a reader types find lines whatever their case and accents.
#include <gtest/gtest.h>

#include "app/save/BacklogFile.h"
#include "app/save/Bookmarks.h"
#include "folio/core/Backlog.h"

namespace {

using Inkwell::Folio::Backlog;
using Inkwell::Folio::BacklogLine;

TEST(ReaderFiles, ABacklogReadsBackAsItWasWrittenWordsAndAllInAnyLanguage) {
    const std::vector<BacklogLine> lines = {
        {"FirstScene-Test", 0, "Page 1/Harbour", "c1.evening", "Saltmere, the evening the gulls came inland.", "narrator"},
        {"SecondScene", 7, "Page 2/Keeper", "", "\u00ab Tout ce que le vent emporte \u00bb, dit-elle.\n\"Quoted\"", ""},
    };
    EXPECT_EQ(BacklogFile::Decode(BacklogFile::Encode(lines)), lines);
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
    const std::vector<Bookmark> list = {{1, "The lighthouse", "FirstScene-Test", 12, "2025-03-14 18:05", "bookmark-1.png"},
                                        {4, "Chez Tamsin \u2014 \u00e9t\u00e9", "SecondScene", 3, "2025-03-15 09:00", ""}};
    const auto d = Bookmarks::Decode(Bookmarks::Encode(list, 5));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->bookmarks, list);
    EXPECT_EQ(d->nextId, 5);
    const std::string ok = "{\"version\":1,\"nextId\":3,\"bookmarks\":[{\"id\":2,\"name\":\"a\",\"scene\":\"S\",\"step\":1,"
                           "\"created\":\"\",\"thumbnail\":\"";
    struct Case {
        const char* name;
        std::string text;
    };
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
    EXPECT_TRUE(Bookmarks::Decode(ok + "bookmark-2.png\"}]}"));
}

TEST(ReaderFiles, ANameKeepsItsWordsWithoutControlsOrOuterSpacesAndIsCutOnAWholeCharacter) {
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
    const Case cases[] = {{"", true},       {"ete", true},  {"\u00c9T\u00c9 COMME", true}, {"coeur", true},
                          {"phare", true},  {"tamsin", true}, {"phares", false},          {"hivers", false}};
    for (const Case& c : cases) EXPECT_EQ(Backlog::Matches(line, c.query), c.found) << c.query;
}

}  // namespace
