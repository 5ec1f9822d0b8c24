// docs/authoring.md's minimal comic, built from the page itself: each code block after a
// "<!-- file: PATH -->" line is written to PATH, and the comic must validate cleanly and read as the
// page says (the panel shrinks into its inset frame at step 1).
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>

#include "FolioRun.h"
#include "platform/render/Texture.h"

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

// The gutters around the inset window show the background colour only, also once the art lies deeper
// than the page's moon (in front of the background camera, which stands at the origin).
TEST(AuthoringGuideTest, TheMinimalComicsGuttersShowOnlyTheBackgroundWhereverTheArtLies) {
    const auto files = MarkedFiles(support_test::ReadFile(std::string(FOLIO_SOURCE_DIR) + "/docs/authoring.md"));
    ASSERT_TRUE(files.count("scenes/Chapter.yaml"));
    for (const char* depth : {"0", "4"}) {
        SCOPED_TRACE(std::string("the moon at z = ") + depth);
        TempDir dir;
        for (auto& [path, text] : files) {
            std::string body = text;
            if (path == "scenes/Chapter.yaml")
                for (const char* from : {"position: [-2, -1, 0]", "position: [2, 1.5, 0]"}) {
                    const size_t at = body.find(from);
                    ASSERT_NE(at, std::string::npos) << from;
                    body.replace(at + std::strlen(from) - 2, 1, depth);
                }
            support_test::WriteFile(dir.path() / path, body);
        }
        RunOptions run;
        run.comic = dir.path();
        run.screen = "1280x720";
        run.frames = 60;
        run.dt = 0.05;
        run.input = "10 key down space\n11 key up space\n";
        run.screenshots = {"60:" + (dir.path() / "inset.png").string()};
        auto r = RunFolio(run);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto shot = platform::Texture::Load(dir.path() / "inset.png");
        ASSERT_FALSE(shot->isPlaceholder());
        // #1E1B2E in the 40-pixel gutters on every side.
        const platform::Color background{0x1E / 255.0f, 0x1B / 255.0f, 0x2E / 255.0f, 1};
        int other = 0;
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 1280; ++x) {
                if (x >= 36 && x < 1244 && y >= 36 && y < 684) continue;
                const platform::Color c = shot->GetPixel(x, y);
                other += std::abs(c.r - background.r) + std::abs(c.g - background.g) + std::abs(c.b - background.b) > 0.02f;
            }
        EXPECT_EQ(other, 0);
        platform::Texture::ClearCache();
    }
}

}  // namespace
