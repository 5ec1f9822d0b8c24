// A comic folder is untrusted: a link inside it that leads out of it is never followed, whichever
// reader meets it, and validate names each one.
#include <gtest/gtest.h>

#include <filesystem>

#include "FolioRun.h"

namespace {

namespace fs = std::filesystem;
using support_test::ComicWriter;
using support_test::RunFolioArgs;
using support_test::RunOptions;
using support_test::TempDir;

// One row plants one symlink in an otherwise sound comic. SetUp() puts `link` in place of whatever
// the comic has there, and the test joins `link` and `error` into the line it looks for. `what`
// becomes the suffix of the test's name, so it must be unique and hold only letters and digits.
struct LinkCase {
    const char* what;
    const char* link;    // inside the comic
    const char* target;  // inside the outside folder
    const char* error;   // what validate says after "<comic>/<link>:0:0: "
};

class OutsideLinks : public ::testing::TestWithParam<LinkCase> {
protected:
    void SetUp() override {
        // The targets really exist, so a link that resolves to nothing can't be what validate
        // complains about.
        const std::string scene = "objects:\n  - name: Outside\n";
        support_test::WriteFile(outside.path() / "Scene.yaml", scene);
        support_test::WriteFile(outside.path() / "texts" / "English.yaml", "hello: text from outside\n");
        support_test::WriteFile(outside.path() / "styles.yaml", "label: outside\nstyles: []\n");
        support_test::WriteFile(outside.path() / "comic.yaml", "title: Outside\nfirstScene: Start\n");
        support_test::WriteFile(outside.path() / "Font.ttf", "not read");
        ComicWriter(comic.path())
            .Comic("Start")
            .Scene("Start", "objects:\n  - name: Inside\n")
            .File("locale/French.yaml", "hello: Bonjour\n");
        const LinkCase& c = GetParam();
        // remove_all and not remove: in the LocaleFolder row the link replaces `locale`, which
        // already holds French.yaml, and remove throws on a folder that isn't empty. Where nothing
        // stands at the path, as for templates/balloon.yaml, it does nothing. create_symlink
        // throws if the path is still taken.
        fs::remove_all(comic.path() / c.link);
        // Makes folders such as `fonts` for rows that need them. For comic.yaml the parent is the
        // comic folder itself, which is already there and is left as it is.
        fs::create_directories((comic.path() / c.link).parent_path());
        fs::create_symlink(outside.path() / c.target, comic.path() / c.link);
    }
    TempDir outside, comic;
};

TEST_P(OutsideLinks, ValidateNamesTheLinkAndExitsWithAnError) {
    const LinkCase& c = GetParam();
    const auto r = RunFolioArgs({"validate", comic.path().string()});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    // For LocaleFolder this gives "<comic>/locale:0:0: expected a locale file, ...": the finding
    // carries the path of the linked folder, not of a file behind it.
    const std::string line = (comic.path() / c.link).string() + ":0:0: " + c.error;
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    EXPECT_EQ(r.out.find("ok\n"), std::string::npos) << r.out;
}

// Two rows share Scene.yaml: one replaces the scene that comic.yaml names as its first, the other
// adds a scene that nothing names. So a link must be reported even where the comic doesn't refer
// to it.
INSTANTIATE_TEST_SUITE_P(
    EveryReader, OutsideLinks,
    ::testing::Values(
        LinkCase{"FirstScene", "scenes/Start.yaml", "Scene.yaml", "expected a scene file, but it leads outside the comic folder"},
        LinkCase{"OtherScene", "scenes/Other.yaml", "Scene.yaml", "expected a scene file, but it leads outside the comic folder"},
        LinkCase{"Template", "templates/balloon.yaml", "Scene.yaml",
                 "expected a template file, but it leads outside the comic folder"},
        LinkCase{"LocaleFile", "locale/English.yaml", "texts/English.yaml",
                 "expected a locale file, but it leads outside the comic folder"},
        LinkCase{"LocaleFolder", "locale", "texts", "expected a locale file, but it leads outside the comic folder"},
        LinkCase{"StyleSet", "styles/captions.yaml", "styles.yaml",
                 "expected a text style set file, but it leads outside the comic folder"},
        LinkCase{"Font", "fonts/Kite.ttf", "Font.ttf", "expected a font file, but it leads outside the comic folder"},
        LinkCase{"Pipeline", "pipeline.yaml", "styles.yaml", "expected a file inside the comic folder, but it leads outside it"},
        LinkCase{"ComicFile", "comic.yaml", "comic.yaml", "expected a file inside the comic folder, but it leads outside it"}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.what); });

// The files a run starts from: linked in from outside, the run refuses to start and says why, and
// nothing of the outside scene runs.
TEST(OutsideLinksRun, ARunDoesNotStartFromAFileLinkedInFromOutside) {
    struct Case {
        const char* link;
        const char* target;
        const char* scene;  // --scene, or "" for the comic's first
        const char* says;
    };
    const Case cases[] = {
        {"scenes/Start.yaml", "Scene.yaml", "", "scenes/Start.yaml: leads outside the comic folder"},
        {"scenes/Other.yaml", "Scene.yaml", "Other",
         "scenes/Other.yaml: leads outside the comic folder (the only scene is Start)"},
        {"comic.yaml", "comic.yaml", "", "comic.yaml:0:0: expected a file inside the comic folder"},
    };
    for (const Case& c : cases) {
        // New folders for each case, so that a link planted by one can't make the next one fail.
        TempDir outside, comic;
        support_test::WriteFile(outside.path() / "Scene.yaml", "objects:\n  - name: Outside\n");
        support_test::WriteFile(outside.path() / "comic.yaml", "firstScene: Start\n");
        ComicWriter(comic.path()).Comic("Start").Scene("Start", "objects:\n  - name: Inside\n");
        // Returns false without an error for scenes/Other.yaml, which the comic doesn't have.
        fs::remove(comic.path() / c.link);
        fs::create_symlink(outside.path() / c.target, comic.path() / c.link);
        RunOptions run;
        run.comic = comic.path();
        run.scene = c.scene;
        // Only the outside scene has an object of this name.
        run.watch = {"Outside:activeSelf"};
        const auto r = support_test::RunFolio(run);
        EXPECT_EQ(r.exitCode, 1) << c.link << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.link << "\n" << r.err;
        // A refusal after the first frame would still exit with 1, so the trace must be empty too.
        EXPECT_TRUE(r.frames.empty()) << c.link;
    }
}

}  // namespace
