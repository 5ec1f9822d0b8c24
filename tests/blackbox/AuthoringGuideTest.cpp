// docs/authoring.md's minimal comic, built from the page itself: each code block after a
// "<!-- file: PATH -->" line is written to PATH, and the comic must validate cleanly and read as the
// page says (the panel shrinks into its inset frame at step 1).
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "FolioRun.h"

namespace {

using support_test::RunFolio;
using support_test::RunFolioArgs;
using support_test::RunOptions;
using support_test::TempDir;

// PATH -> contents of every marked block.
std::map<std::string, std::string> MarkedFiles(const std::string& page) {
    std::map<std::string, std::string> files;
    std::istringstream in(page);
    std::string line, path;
    bool inBlock = false;
    std::string body;
    const std::string marker = "<!-- file: ";
    while (std::getline(in, line)) {
        if (inBlock) {
            if (line.rfind("```", 0) == 0) {
                files[path] = body;
                inBlock = false;
                path.clear();
            } else {
                body += line + "\n";
            }
        } else if (line.rfind(marker, 0) == 0) {
            path = line.substr(marker.size(), line.find(" -->") - marker.size());
        } else if (!path.empty() && line.rfind("```", 0) == 0) {
            inBlock = true;
            body.clear();
        }
    }
    return files;
}

TEST(AuthoringGuideTest, TheMinimalComicValidatesAndReadsAsDescribed) {
    const auto files = MarkedFiles(support_test::ReadFile(std::string(FOLIO_SOURCE_DIR) + "/docs/authoring.md"));
    ASSERT_EQ(files.size(), 3u);
    ASSERT_TRUE(files.count("comic.yaml") && files.count("scenes/Chapter.yaml") && files.count("art/moon.svg"));
    TempDir dir;
    for (auto& [path, text] : files) support_test::WriteFile(dir.path() / path, text);

    auto v = RunFolioArgs({"validate", dir.path().string()});
    EXPECT_EQ(v.exitCode, 0) << v.out << v.err;
    EXPECT_EQ(v.out, "ok\n");  // no error and no warning

    RunOptions run;
    run.comic = dir.path();
    run.screen = "1280x720";
    run.frames = 60;
    run.dt = 0.05;
    run.input = "10 key down space\n11 key up space\n";
    run.watch = {"FolioCore.targetStep", "Panel 1:Panel.frameRect", "Panel 1:Panel.borderSize"};
    auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("warning:"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("error:"), std::string::npos) << r.err;
    EXPECT_EQ(r.Value(5, "FolioCore.targetStep"), 0);
    EXPECT_EQ(r.Value(5, "Panel 1:Panel.frameRect"), nlohmann::json({0.0, 0.0, 1280.0, 720.0}));
    EXPECT_EQ(r.Value(60, "FolioCore.targetStep"), 1);
    // 40 reference pixels of margin on each side at the reference size, and the 6-pixel border.
    EXPECT_EQ(r.Value(60, "Panel 1:Panel.frameRect"), nlohmann::json({40.0, 40.0, 1200.0, 640.0}));
    EXPECT_NEAR(r.Value(60, "Panel 1:Panel.borderSize").get<double>(), 6.0, 0.01);  // still gliding in
}

}  // namespace
