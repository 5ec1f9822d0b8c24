// A .folio read through the comic file layer: entries read whole and streamed (a deflated one seeks by
// reading again), and an archive root resolves and lists as a folder does.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "FolioRun.h"
#include "platform/base/ComicArchive.h"
#include "platform/base/ContentFiles.h"
#include "platform/base/InsideFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::ContentFiles;

// Bytes that depend on their offset, so a read from the wrong place shows. 251 is prime and does
// not divide 7919, so the sequence (0, 138, ...) repeats only after 251 bytes, and only a shift by
// a multiple of 251 would go unseen.
std::string Pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7919) % 251);
    return s;
}

// The member order matters: dir must exist before archive is built from it, and the contents
// before the constructor body writes them. The check there is an EXPECT because a fatal ASSERT
// cannot be used in a constructor.
struct Packed {
    support_test::TempDir dir;
    fs::path archive = dir / "c.folio";
    std::string yaml = Pattern(300000), sound = Pattern(200000);
    Packed() {
        support_test::WriteFile(dir / "in/scenes/A.yaml", yaml);
        support_test::WriteFile(dir / "in/audio/long.wav", sound);
        std::string why;
        EXPECT_TRUE(platform::WriteComicArchive(
            archive, {{"audio/long.wav", dir / "in/audio/long.wav"}, {"scenes/A.yaml", dir / "in/scenes/A.yaml"}}, why))
            << why;
    }
};

// Reads up to n bytes from an offset. Read may return less than asked for, so it is repeated until
// n bytes are there or it returns 0 or less. The result is cut to what came, which makes a read
// across the end a short string.
std::string ReadAt(platform::ContentStream& s, int64_t at, int64_t n) {
    EXPECT_EQ(s.Seek(at, SEEK_SET), at);
    std::string out(static_cast<size_t>(n), '\0');
    int64_t got = 0;
    while (got < n) {
        const int64_t r = s.Read(out.data() + got, n - got);
        if (r <= 0) break;
        got += r;
    }
    out.resize(static_cast<size_t>(got));
    return out;
}

TEST(ComicArchiveTest, EntriesReadWholeAndStreamBackAndForthAsTheFilesOnDisk) {
    Packed p;
    EXPECT_TRUE(ContentFiles::Read(p.archive / "scenes/A.yaml") == p.yaml);
    EXPECT_EQ(ContentFiles::Stat(p.archive / "audio/long.wav").bytes, p.sound.size());
    std::string why;
    // 300000 bytes against a limit of 1000: the read is refused with a reason, not cut to the
    // first 1000 bytes.
    EXPECT_FALSE(ContentFiles::Read(p.archive / "scenes/A.yaml", 1000, &why));
    EXPECT_EQ(why, ContentFiles::kOverTheLimit);
    // The scene is deflated (seeks by reading again), the sound stored (seeks in place): both the same.
    for (const auto& [entry, bytes] : {std::pair{"scenes/A.yaml", p.yaml}, std::pair{"audio/long.wav", p.sound}}) {
        SCOPED_TRACE(entry);
        auto s = ContentFiles::Open(p.archive / entry);
        ASSERT_TRUE(s);
        EXPECT_TRUE(ReadAt(*s, 150000, 1000) == bytes.substr(150000, 1000));
        EXPECT_TRUE(ReadAt(*s, 10, 500) == bytes.substr(10, 500));  // back
        // The sound has 200000 bytes, so 1000 come back for it, and substr shortens its side in
        // the same way. The scene has 300000 and gives the full 5000.
        EXPECT_TRUE(ReadAt(*s, 199000, 5000) == bytes.substr(199000, 5000));  // past the end of the shorter
        // Seek returns the new offset from the start whatever it was measured from, and -1 for a
        // place beyond the end.
        EXPECT_EQ(s->Seek(-100, SEEK_END), s->Size() - 100);
        EXPECT_EQ(s->Seek(s->Size() + 1, SEEK_SET), -1);
    }
}

TEST(ComicArchiveTest, AnArchiveRootResolvesAndListsAsAFolderDoes) {
    Packed p;
    EXPECT_TRUE(platform::ResolveInsideFolder(p.archive, "scenes/A.yaml").ok());
    EXPECT_EQ(platform::ResolveInsideFolder(p.archive, "scenes/B.yaml").kind, platform::FolderFile::Problem::Missing);
    EXPECT_EQ(platform::ResolveInsideFolder(p.archive, "scenes").kind, platform::FolderFile::Problem::NotRegular);
    // The path leads back to the archive itself, which exists, and is refused all the same because
    // it steps out of the root.
    EXPECT_EQ(platform::ResolveInsideFolder(p.archive, "../c.folio").kind, platform::FolderFile::Problem::LeavesFolder);
    EXPECT_EQ(ContentFiles::Stat(p.archive / "scenes").kind, ContentFiles::Kind::Folder);
    const auto listing = platform::ListInsideFolder(p.archive, "scenes", ".yaml", false);
    ASSERT_EQ(listing.files.size(), 1u);
    // The listed path is the archive's path with the entry name added, as if the archive were a
    // folder. The resolved path beside it is the one handed to Read.
    EXPECT_EQ(listing.files[0].listed, p.archive / "scenes/A.yaml");
    EXPECT_TRUE(ContentFiles::Read(listing.files[0].resolved) == p.yaml);
    // The folder holds long.wav only, so the extension filter leaves an empty list.
    EXPECT_TRUE(platform::ListInsideFolder(p.archive, "audio", ".yaml", true).files.empty());
}

}  // namespace

namespace {

TEST(ComicArchiveTest, AFileThatDeflatesPastTheReadersRatioIsStoredSoWhatIsPackedOpens) {
    support_test::TempDir dir;
    // Two megabytes of one line over and over deflate about a thousand times: more than the reader takes.
    std::string lines;
    while (lines.size() < (2u << 20)) lines += "- { x: 0 }\n";
    support_test::WriteFile(dir / "in/scenes/Long.yaml", lines);
    // A short ordinary entry beside the extreme one, to show that both kinds open from the same
    // archive.
    support_test::WriteFile(dir / "in/scenes/A.yaml", "objects: []\n");
    std::string why;
    ASSERT_TRUE(platform::WriteComicArchive(
        dir / "c.folio", {{"scenes/A.yaml", dir / "in/scenes/A.yaml"}, {"scenes/Long.yaml", dir / "in/scenes/Long.yaml"}},
        why))
        << why;
    const auto archive = platform::ComicArchive::Open(dir / "c.folio", why);
    ASSERT_NE(archive, nullptr) << why;
    // The limit is exactly the entry's size, so a limit counts as the largest size allowed and not
    // as the first one refused.
    EXPECT_EQ(archive->Read("scenes/Long.yaml", lines.size(), &why), lines) << why;
    EXPECT_EQ(archive->Read("scenes/A.yaml", 100, &why), "objects: []\n") << why;
}

}  // namespace
