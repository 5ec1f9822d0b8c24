// One-file comics: `folio pack` writes a comic folder as a .folio that reads exactly as the folder does, the
// same folder gives the same bytes, and an archive built to harm (leaving the comic, links, bombs, damage)
// is refused with its reason before anything of it is used.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FolioRun.h"

namespace {

namespace fs = std::filesystem;
using support_test::ComicWriter;
using support_test::ReadFile;
using support_test::RunFolioArgs;
using support_test::RunOptions;
using support_test::TempDir;

// Built from a compile-time macro, not the working directory. The tests only read this folder and
// put what they pack or render in a TempDir.
const fs::path kBundled = fs::path(FOLIO_SOURCE_DIR) / "content";

// A zip written byte by byte, so that a test can say what a packer never would.
class ZipBytes {
public:
    // The hostile cases fill this aggregate by position, as in {"art/link.png", "/etc/passwd",
    // false, 0120777}, so the order of the fields must stay as it is.
    struct Entry {
        std::string name;
        std::string data;          // as it inflates
        bool deflate = false;
        // Octal, file type and permissions together: 0100644 is a regular file, 0120777 a symbolic
        // link whose data is its target.
        uint32_t unixMode = 0100644;
        // Signed and 64 bits wide so that -1 can mean "unset"; it is cut to 32 bits when written,
        // which 3 << 30 still fits.
        int64_t declaredSize = -1;  // what the headers claim (-1: the real size)
    };
    // Names are neither checked nor made unique, which the traversal and duplicate cases rely on.
    // Returning the builder lets calls chain, even on the temporary that SmallComic() returns.
    ZipBytes& Add(Entry e) {
        entries_.push_back(std::move(e));
        return *this;
    }
    ZipBytes& File(const std::string& name, const std::string& data) { return Add({name, data}); }

    // Each pass appends an entry's local header and body to `out` and its directory record to
    // `central`. The directory and the end record then follow the last body, as a zip reader
    // expects to find them.
    std::string Bytes() const {
        std::string out, central;
        for (const Entry& e : entries_) {
            const std::string body = e.deflate ? Deflate(e.data) : e.data;
            // Taken over the real data before compression, even when the declared size is false,
            // so a lying entry is wrong in its size alone.
            const uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(e.data.data()),
                                                             static_cast<uInt>(e.data.size())));
            // Only the uncompressed size can be made to lie: the headers below always carry the
            // true length of the body.
            const uint32_t size = static_cast<uint32_t>(e.declaredSize >= 0 ? e.declaredSize : e.data.size());
            // Must be read before this entry's header is appended, since the directory record
            // points back to where that header starts.
            const uint32_t offset = static_cast<uint32_t>(out.size());
            const uint16_t method = e.deflate ? 8 : 0;
            // The time and date fields are constants, so the same entries give the same bytes
            // whenever the test runs.
            Put32(out, 0x04034b50), Put16(out, 20), Put16(out, 0), Put16(out, method), Put16(out, 0), Put16(out, 0x21);
            Put32(out, crc), Put32(out, static_cast<uint32_t>(body.size())), Put32(out, size);
            Put16(out, static_cast<uint16_t>(e.name.size())), Put16(out, 0);
            out += e.name + body;
            // The high byte 3 marks the entry as made on Unix, which tells a reader that the upper
            // half of the external attributes holds a Unix mode. Without it the symbolic link case
            // would not be a link by the format.
            Put32(central, 0x02014b50), Put16(central, 3 << 8 | 20), Put16(central, 20), Put16(central, 0);
            Put16(central, method), Put16(central, 0), Put16(central, 0x21), Put32(central, crc);
            Put32(central, static_cast<uint32_t>(body.size())), Put32(central, size);
            Put16(central, static_cast<uint16_t>(e.name.size())), Put16(central, 0), Put16(central, 0);
            // The mode goes in the upper 16 bits: 0120777 is 0xA1FF, so a link is written as
            // 0xA1FF0000.
            Put16(central, 0), Put16(central, 0), Put32(central, e.unixMode << 16), Put32(central, offset);
            central += e.name;
        }
        // Where the directory begins, taken before it is appended; the end record needs this
        // offset to lead a reader to it.
        const uint32_t at = static_cast<uint32_t>(out.size());
        out += central;
        Put32(out, 0x06054b50), Put16(out, 0), Put16(out, 0);
        // The count is written twice, for this disk and for the whole archive, which are the same
        // in a single-file zip.
        Put16(out, static_cast<uint16_t>(entries_.size())), Put16(out, static_cast<uint16_t>(entries_.size()));
        Put32(out, static_cast<uint32_t>(central.size())), Put32(out, at), Put16(out, 0);
        return out;
    }

private:
    // Low byte first, as zip wants: 0x0021 becomes 21 00. Put32 builds on this by writing its low
    // half first, so 0x04034b50 comes out as 50 4b 03 04, the "PK" that opens a zip.
    static void Put16(std::string& s, uint16_t v) { s += char(v & 0xFF), s += char(v >> 8); }
    static void Put32(std::string& s, uint32_t v) { Put16(s, static_cast<uint16_t>(v)), Put16(s, static_cast<uint16_t>(v >> 16)); }
    // The negative window size asks zlib for a raw deflate stream, without its own header and
    // checksum, which is the form a zip entry holds.
    static std::string Deflate(const std::string& data) {
        z_stream z{};
        deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
        // The bound depends on the stream's settings, so it is asked for after deflateInit2. A
        // buffer of that size lets the single Z_FINISH call below take the whole input.
        std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        z.avail_in = static_cast<uInt>(data.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, Z_FINISH);
        // The bound is a worst case; this drops the unused tail, which would otherwise count as
        // part of the compressed body.
        out.resize(z.total_out);
        deflateEnd(&z);
        return out;
    }
    // Kept in the order added, which is also the order of the bodies and of the directory.
    std::vector<Entry> entries_;
};

// The first scene is A, so an archive with this file also needs scenes/A.yaml to be a whole comic.
const std::string kComicYaml = "firstScene: A\norganization: Tests\napplication: Archive\n";
const std::string kScene = "objects:\n  - name: Thing\n";

// A small good comic as an archive, with `more` entries after its own.
ZipBytes SmallComic() { return std::move(ZipBytes().File("comic.yaml", kComicYaml).File("scenes/A.yaml", kScene)); }

// The name also becomes the archive's file name, so it must be valid as one. The message is
// matched as a substring and may be just a part of the refusal.
struct HostileCase {
    const char* name;
    std::string bytes;
    const char* message;  // what the refusal says
};

// Apart from the truncated archive and the one that is no zip, each case is a readable zip with
// one thing wrong, so the message shows which check caught it. The lying bomb declares the 55
// bytes of kComicYaml but inflates to over a megabyte; the truncated one loses its end record with
// its second half.
std::vector<HostileCase> HostileCases() {
    const std::string good = SmallComic().Bytes();
    // 64 MB is well below the 1024 MB an entry may hold, while zeros deflate by far more than 200
    // to one, so only the ratio can be what refuses it.
    const std::string zeros(64 << 20, '\0');
    return {
        {"path traversal", SmallComic().File("../escape.yaml", kScene).Bytes(), "entry \"../escape.yaml\" leaves the comic"},
        {"deeper traversal", SmallComic().File("scenes/../../up.yaml", kScene).Bytes(), "leaves the comic"},
        {"absolute path", SmallComic().File("/etc/comic.yaml", kScene).Bytes(), "entry \"/etc/comic.yaml\" is an absolute path"},
        {"backslash", SmallComic().File("scenes\\B.yaml", kScene).Bytes(), "has a backslash in its name"},
        {"symlink entry", SmallComic().Add({"art/link.png", "/etc/passwd", false, 0120777}).Bytes(),
         "entry \"art/link.png\" is a symbolic link"},
        {"bomb by ratio", SmallComic().Add({"art/zeros.png", zeros, true}).Bytes(), "more than 200 times"},
        {"bomb by declared size", SmallComic().Add({"art/huge.png", "x", false, 0100644, int64_t{3} << 30}).Bytes(),
         "entry \"art/huge.png\" declares 3072 MB, more than an entry may hold (1024 MB)"},
        {"bomb lying about its size",
         ZipBytes().Add({"comic.yaml", kComicYaml + "# " + std::string(1 << 20, 'z') + "\n", true, 0100644,
                         static_cast<int64_t>(kComicYaml.size())}).File("scenes/A.yaml", kScene).Bytes(),
         "inflates to more than the"},
        {"truncated", good.substr(0, good.size() / 2), "is cut short or damaged"},
        {"duplicate entries", SmallComic().File("scenes/A.yaml", kScene).Bytes(), "holds an entry twice"},
        {"not a zip", "firstScene: A\n", "is not a comic archive"},
    };
}

TEST(OneFileComicTest, EveryHostileArchiveIsRefusedWithItsReasonByRunAndByValidate) {
    TempDir dir;
    for (const HostileCase& c : HostileCases()) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / (std::string(c.name) + ".folio");
        support_test::WriteFile(file, c.bytes);
        // Should an archive be accepted by mistake, the run still ends by itself after two frames
        // and keeps its data inside the TempDir.
        const auto run = RunFolioArgs({"run", file.string(), "--headless", "--frames", "2", "--dt", "0.1",
                                       "--data-dir", (dir / "data").string()});
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(file.string()), std::string::npos) << run.err;
        // The reason is looked for on standard output here, whereas `run` gives it on standard
        // error.
        const auto validate = RunFolioArgs({"validate", file.string()});
        EXPECT_EQ(validate.exitCode, 1) << validate.out;
        EXPECT_NE(validate.out.find(c.message), std::string::npos) << validate.out;
    }
    // The same comic, whole, is read: what was refused was the harm, not the format.
    support_test::WriteFile(dir / "good.folio", SmallComic().Bytes());
    const auto good = RunFolioArgs({"validate", (dir / "good.folio").string()});
    EXPECT_EQ(good.exitCode, 0) << good.out;
    // rfind with position 0 can match only at the start, so this asks whether the output begins
    // with "ok".
    EXPECT_EQ(good.out.rfind("ok", 0), 0u) << good.out;
}

// The chapter read forward, with its sound rendered: the trace and the sound of the folder and of its
// archive, which streams its long sounds from inside the archive.
support_test::RunResult ReadChapter(const fs::path& comic, const fs::path& wav) {
    RunOptions run;
    run.comic = comic;
    run.scene = "FirstScene-Test";
    run.frames = 160;
    run.screen = "640x360";
    run.watch = {"FolioCore.targetStep", "FolioCore.interpolatedStep", "Page 1/Harbour:Panel.frameRect"};
    // Eight presses, at frames 64, 76 and so on to 148, each released one frame later; the last
    // release, at 149, falls within the 160 frames.
    for (long f = 64; f < 150; f += 12) run.input += std::to_string(f) + " key down space\n" + std::to_string(f + 1) + " key up space\n";
    run.extraArgs = {"--audio-out", wav.string()};
    return support_test::RunFolio(run);
}

TEST(OneFileComicTest, TheBundledComicPackedTwiceGivesTheSameBytesAndReadsAsTheFolderDoes) {
    TempDir dir;
    const fs::path first = dir / "kite.folio", second = dir / "again.folio";
    const auto pack = RunFolioArgs({"pack", kBundled.string(), first.string()});
    ASSERT_EQ(pack.exitCode, 0) << pack.out << pack.err;
    // Packed under another time zone, so that a local time finding its way into the archive would
    // show as a difference in the bytes.
    ASSERT_EQ(RunFolioArgs({"pack", kBundled.string(), second.string()}, {"TZ=Pacific/Kiritimati"}).exitCode, 0);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both binary files on failure.
    EXPECT_TRUE(ReadFile(first) == ReadFile(second)) << "two packs of one folder differ";

    const auto fromFolder = ReadChapter(kBundled, dir / "folder.wav");
    const auto fromArchive = ReadChapter(first, dir / "archive.wav");
    ASSERT_EQ(fromFolder.exitCode, 0) << fromFolder.err;
    ASSERT_EQ(fromArchive.exitCode, 0) << fromArchive.err;
    ASSERT_EQ(fromArchive.frames.size(), 160u);
    // Shows that the presses moved the comic on; two runs stuck on the first step would also have
    // equal traces.
    EXPECT_GE(fromArchive.Value(160, "FolioCore.targetStep").get<int>(), 5);
    for (size_t i = 0; i < fromFolder.frames.size(); ++i)
        ASSERT_EQ(fromFolder.frames[i], fromArchive.frames[i]) << "frame " << i + 1;
    const std::string folderSound = ReadFile(dir / "folder.wav");
    // Rules out two empty or nearly empty recordings, which would pass the comparison below
    // without proving anything.
    EXPECT_GT(folderSound.size(), 100000u);
    EXPECT_TRUE(folderSound == ReadFile(dir / "archive.wav")) << "the sound differs";

    const auto validate = RunFolioArgs({"validate", "--strict", first.string()},
                                       {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(validate.exitCode, 0) << validate.out;
    // Stricter than a plain "ok" prefix: the line break must follow at once, so the first line
    // holds nothing else.
    EXPECT_EQ(validate.out.rfind("ok\n", 0), 0u) << validate.out;
}

TEST(OneFileComicTest, FontsInsideAnArchiveAreReadFromItAndJudgedAsInAFolder) {
    TempDir dir;
    ComicWriter w(dir / "comic");
    w.Comic("A");
    const std::string font = ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    w.File("fonts/Whole.ttf", font);
    // Half of a real font: it starts like a good one, so its name and first bytes do not give the
    // damage away.
    w.File("fonts/Cut.ttf", font.substr(0, font.size() / 2));
    w.Scene("A", "objects:\n"
                 "  - name: Canvas\n"
                 "    components: [ Canvas: {} ]\n"
                 "    children:\n"
                 "      - name: Whole\n"
                 "        components: [ Text: { text: Hello, font: fonts/Whole.ttf } ]\n"
                 "      - name: Cut\n"
                 "        components: [ Text: { text: Hello, font: fonts/Cut.ttf } ]\n");
    // Packing refuses the cut font (an error); validate of a folder and of its archive must agree on it.
    const auto folder = RunFolioArgs({"validate", w.root().string()});
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_EQ(RunFolioArgs({"pack", w.root().string(), (dir / "refused.folio").string()}).exitCode, 1);
    // A refused pack must not leave a partial archive behind.
    EXPECT_FALSE(fs::exists(dir / "refused.folio"));

    // Zipped by hand, because `pack` has just refused this comic and validate still has to be
    // shown an archive with the cut font in it.
    ZipBytes zip;
    for (const char* name : {"comic.yaml", "scenes/A.yaml", "fonts/Whole.ttf", "fonts/Cut.ttf"})
        zip.File(name, ReadFile(w.root() / name));
    support_test::WriteFile(dir / "fonts.folio", zip.Bytes());
    const auto archive = RunFolioArgs({"validate", (dir / "fonts.folio").string()});
    EXPECT_EQ(archive.exitCode, 1);
    // The two reports should differ only in the path of the comic, so the folder's path is
    // replaced by the archive's before comparing. The loop ends because the archive's path does
    // not contain the folder's.
    std::string expected = folder.out;
    for (size_t at; (at = expected.find(w.root().string())) != std::string::npos;)
        expected.replace(at, w.root().string().size(), (dir / "fonts.folio").string());
    EXPECT_EQ(archive.out, expected);
    EXPECT_NE(archive.out.find("fonts/Cut.ttf"), std::string::npos) << archive.out;
    EXPECT_EQ(archive.out.find("fonts/Whole.ttf"), std::string::npos) << archive.out;

    // A font only the archive holds is drawn from it: the same picture as from the folder, not the fallback's.
    const std::string comic = ReadFile("/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf");
    // Both comics below use this same text, so the font file is the only thing that can change the
    // picture. The large letters make a different typeface plain to see.
    const std::string scene = "objects:\n"
                              "  - name: Canvas\n"
                              "    components: [ Canvas: {} ]\n"
                              "    children:\n"
                              "      - name: Big\n"
                              "        rect: { sizeDelta: [600, 200] }\n"
                              "        components: [ Text: { text: HELLO, font: fonts/Drawn.otf, fontSize: 120 } ]\n";
    ComicWriter drawn(dir / "drawn");
    drawn.Comic("A").File("fonts/Drawn.otf", comic).Scene("A", scene);
    // The control: its scene names fonts/Drawn.otf but the file is absent, so it shows what the
    // text looks like without that font.
    ComicWriter fallback(dir / "fallback");
    fallback.Comic("A").Scene("A", scene);
    ZipBytes packed;
    packed.File("comic.yaml", ReadFile(drawn.root() / "comic.yaml")).File("fonts/Drawn.otf", comic);
    packed.File("scenes/A.yaml", scene);
    support_test::WriteFile(dir / "drawn.folio", packed.Bytes());
    auto screen = [&](const fs::path& c, const std::string& name) {
        const fs::path shot = dir / (name + ".png");
        // Each run gets its own data directory, so nothing one run stores can affect the next
        // one's picture. The screenshot is of frame 2, the last.
        const auto run = RunFolioArgs({"run", c.string(), "--headless", "--frames", "2", "--dt", "0.1", "--screen",
                                       "640x360", "--data-dir", (dir / ("data-" + name)).string(), "--screenshot",
                                       "2:" + shot.string()});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return ReadFile(shot);
    };
    const std::string fromArchive = screen(dir / "drawn.folio", "archive");
    EXPECT_TRUE(fromArchive == screen(drawn.root(), "folder"));
    // Needed beside the equality above, which would also hold if the folder and the archive both
    // fell back to another font.
    EXPECT_FALSE(fromArchive == screen(fallback.root(), "fallback")) << "the archive's font was not used";
}

TEST(OneFileComicTest, AFontFamilyOnlyTheArchiveHoldsIsFoundByNameAsInTheFolder) {
    TempDir dir;
    // No installed fonts at all: the family can only come from the comic's own fonts/.
    support_test::WriteFile(dir / "fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" +
                                                    (dir / "cache").string() + "</cachedir></fontconfig>\n");
    // The font is asked for by family name, not by path, so it has to be found among the fonts the
    // comic brings.
    const std::string scene = "objects:\n"
                              "  - name: Canvas\n"
                              "    components: [ Canvas: {} ]\n"
                              "    children:\n"
                              "      - name: Big\n"
                              "        rect: { sizeDelta: [600, 200] }\n"
                              "        components: [ Text: { text: HELLO, font: Comic Neue, fontSize: 120 } ]\n";
    const std::string font = ReadFile("/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf");
    ComicWriter folder(dir / "folder");
    folder.Comic("A").File("fonts/ComicNeue-Bold.otf", font).Scene("A", scene);
    // The same scene without the font file, as the control for the last check.
    ComicWriter bare(dir / "bare");
    bare.Comic("A").Scene("A", scene);
    // Made with `pack` this time, so the test also covers that the packer takes the fonts folder
    // along.
    ASSERT_EQ(RunFolioArgs({"pack", folder.root().string(), (dir / "c.folio").string()}).exitCode, 0);
    auto screen = [&](const fs::path& c, const std::string& name) {
        const fs::path shot = dir / (name + ".png");
        // The empty font configuration is passed to all three runs; with the machine's own fonts
        // visible, an installed Comic Neue could hide a failure to read the archive's.
        const auto run = RunFolioArgs({"run", c.string(), "--headless", "--frames", "2", "--dt", "0.1", "--screen",
                                       "640x360", "--data-dir", (dir / ("data-" + name)).string(), "--screenshot",
                                       "2:" + shot.string()},
                                      {"FONTCONFIG_FILE=" + (dir / "fonts.conf").string()});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return ReadFile(shot);
    };
    const std::string fromArchive = screen(dir / "c.folio", "archive");
    EXPECT_TRUE(fromArchive == screen(folder.root(), "folder"));
    EXPECT_FALSE(fromArchive == screen(bare.root(), "bare")) << "the family was not found in the archive";
}

TEST(OneFileComicTest, PackRefusesAComicWithErrorsAndNamesThatCannotHoldIt) {
    TempDir dir;
    ComicWriter w(dir / "comic");
    w.Comic("A").Scene("A", "objects:\n  - name: Thing\n    components: [ NoSuchComponent: {} ]\n");
    const auto errors = RunFolioArgs({"pack", w.root().string(), (dir / "x.folio").string()});
    EXPECT_EQ(errors.exitCode, 1);
    EXPECT_NE(errors.err.find("has content errors"), std::string::npos) << errors.err;
    EXPECT_FALSE(fs::exists(dir / "x.folio"));
    // Replaces the broken scene with a good one, so the refusals that follow can come only from
    // the paths given.
    w.Scene("A", kScene);
    // A wrong output name exits with 2: here the extension is not .folio, and in the next line the
    // archive would lie inside the folder being packed. A comic folder that does not exist exits
    // with 1, like content errors.
    EXPECT_EQ(RunFolioArgs({"pack", w.root().string(), (dir / "x.zip").string()}).exitCode, 2);
    EXPECT_EQ(RunFolioArgs({"pack", w.root().string(), (w.root() / "self.folio").string()}).exitCode, 2);
    EXPECT_EQ(RunFolioArgs({"pack", (dir / "none").string(), (dir / "x.folio").string()}).exitCode, 1);
    // Hidden files stay out; the comic's own are all there and it validates.
    w.File(".git/config", "[core]\n");
    ASSERT_EQ(RunFolioArgs({"pack", w.root().string(), (dir / "x.folio").string()}).exitCode, 0);
    // Entry names stand uncompressed in a zip's headers, so searching the raw bytes is enough to
    // show that no .git entry went in.
    EXPECT_EQ(ReadFile(dir / "x.folio").find(".git"), std::string::npos);
    EXPECT_EQ(RunFolioArgs({"validate", (dir / "x.folio").string()}).exitCode, 0);
    // Thumbnails read an archive but never write into it.
    EXPECT_EQ(RunFolioArgs({"thumbnails", (dir / "x.folio").string()}).exitCode, 2);
}

}  // namespace
