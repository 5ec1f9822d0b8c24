/*
 * Writes small comics into a temporary folder, opens them and checks what the engine then holds.
 * Comic::Open reads comic.yaml and the templates; it returns false when the settings file is
 * missing, while a bad setting or a broken template is put on an error list and the comic still
 * opens. Scenes come later, through the SceneManager, and are looked up after the engine has run a
 * frame. The open comic and the loaded scenes are static state shared by the tests, so the fixture
 * closes the comic before and after each one.
 */
#include "platform/content/Comic.h"

#include <gtest/gtest.h>

#include "FolioRun.h"
#include "ProbeComponents.h"
#include "platform/content/Templates.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/base/Time.h"
#include "platform/reflect/Instantiate.h"

namespace {

// SetUp closes as well, so that a comic left open by other tests in the same process does not
// matter. TearDown unloads the scenes before closing the comic they were loaded from.
class ComicTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Comic::Close();
    }
    void TearDown() override {
        platform::SceneManager::UnloadAll();
        platform::Comic::Close();
    }
    support_test::TempDir dir;
    // Declared after dir because it is built from dir's path.
    support_test::ComicWriter comic{dir.path()};
};

TEST_F(ComicTest, ReadsTheSettings) {
    comic.File("comic.yaml", "title: Night Walk\nfirstScene: MainMenu\nrenderPath: pipeline\n"
                             "storeUrl: https://example.com/store\nstudioUrl: https://example.com\n"
                             "organization: Inkwell\napplication: NightWalk\n");
    std::string error;
    ASSERT_TRUE(platform::Comic::Open(dir.path(), error)) << error;
    const platform::ComicInfo& info = platform::Comic::current();
    EXPECT_EQ(info.title, "Night Walk");
    EXPECT_EQ(info.firstScene, "MainMenu");
    EXPECT_EQ(info.renderPath, "pipeline");
    EXPECT_EQ(info.storeUrl, "https://example.com/store");
    EXPECT_EQ(info.studioUrl, "https://example.com");
    EXPECT_EQ(info.organization, "Inkwell");
    EXPECT_EQ(info.application, "NightWalk");
    EXPECT_TRUE(info.root.is_absolute());
    // The root is the given folder made absolute and tidied by its text alone; lexically_normal
    // does not follow links.
    EXPECT_EQ(info.root, std::filesystem::absolute(dir.path()).lexically_normal());
    EXPECT_TRUE(platform::Comic::errors().empty());
}

TEST_F(ComicTest, MissingComicFileNamesIt) {
    std::string error;
    // The folder is empty here. The message has to hold the full path that was looked for, and no
    // comic may count as open afterwards.
    EXPECT_FALSE(platform::Comic::Open(dir.path(), error));
    EXPECT_NE(error.find((dir.path() / "comic.yaml").string()), std::string::npos) << error;
    EXPECT_FALSE(platform::Comic::isOpen());
}

TEST_F(ComicTest, BadSettingsAreErrorsAndKeepDefaults) {
    comic.File("comic.yaml", "firstScene: A\nrenderPath: fancy\ncolour: red\n");
    std::string error;
    ASSERT_TRUE(platform::Comic::Open(dir.path(), error));
    EXPECT_EQ(platform::Comic::current().renderPath, "builtin");
    ASSERT_EQ(platform::Comic::errors().size(), 2u);
    // rfind with position 0 can match at the start only, so this tests for a prefix: the message
    // begins with the file's path.
    EXPECT_EQ(platform::Comic::errors()[0].ToString().rfind(dir.path().string() + "/comic.yaml:3:1: colour:", 0), 0u)
        << platform::Comic::errors()[0].ToString();
    EXPECT_NE(platform::Comic::errors()[1].ToString().find(":2:13: renderPath: expected builtin or pipeline"),
              std::string::npos)
        << platform::Comic::errors()[1].ToString();
}

TEST_F(ComicTest, TheDataFolderNamesArePlainNames) {
    struct Case {
        const char* yaml;
        const char* organization;
        // "Night/Walk" marks the rows that expect the temporary folder's name, which is not known
        // until the test runs.
        const char* application;
        const char* error;  // a part of the one error expected, or "" for none
    };
    const Case cases[] = {
        {"organization: Ink Well\napplication: Night Walk 2\n", "Ink Well", "Night Walk 2", ""},
        {"organization: ..\napplication: NightWalk\n", "Inkwell", "NightWalk", ":2:15: organization: expected a plain name"},
        {"application: ../../x\n", "Inkwell", "Night/Walk", ":2:14: application: expected a plain name"},
        {"application: .\n", "Inkwell", "Night/Walk", "application: expected a plain name"},
        {"organization: a/b\n", "Inkwell", "Night/Walk", "organization: expected a plain name"},
        {"application: \"tab\\there\"\n", "Inkwell", "Night/Walk", "application: expected a plain name"},
    };
    for (const Case& c : cases) {
        // A title that is no plain name does not become the application either: the folder's name does.
        comic.File("comic.yaml", std::string("firstScene: A\n") + c.yaml + "title: Night/Walk\n");
        std::string error;
        // Opened again for each case without a Close in between, so the settings and errors of one
        // case must be replaced by those of the next.
        ASSERT_TRUE(platform::Comic::Open(dir.path(), error)) << error;
        const auto& info = platform::Comic::current();
        const std::string folder = dir.path().filename().string();
        EXPECT_EQ(info.organization, c.organization) << c.yaml;
        // The title is Night/Walk in each case and causes no error of its own: the first row
        // expects none, and the others only the one for their own setting.
        EXPECT_EQ(info.application, std::string(c.application) == "Night/Walk" ? folder : c.application) << c.yaml;
        const auto& errors = platform::Comic::errors();
        if (*c.error) {
            ASSERT_EQ(errors.size(), 1u) << c.yaml;
            EXPECT_NE(errors[0].ToString().find(c.error), std::string::npos) << errors[0].ToString();
        } else {
            EXPECT_TRUE(errors.empty()) << c.yaml;
        }
    }
}

TEST_F(ComicTest, ScenesLoadThroughTheSceneManager) {
    comic.Comic("First")
        .Scene("First", "objects:\n  - name: A\n    components: [ Probe: { i: 1 } ]\n")
        .Scene("Second", "objects:\n  - name: B\n    components: [ Probe: { i: 2, obj: B } ]\n");
    std::string error;
    ASSERT_TRUE(platform::Comic::Open(dir.path(), error)) << error;
    EXPECT_TRUE(platform::SceneManager::source()->HasScene("Second"));
    EXPECT_FALSE(platform::SceneManager::source()->HasScene("Third"));
    // A scene is asked for by name and not by path, so a detour that ends at First again is not
    // accepted.
    EXPECT_FALSE(platform::SceneManager::source()->HasScene("../scenes/First"));
    platform::Engine engine(0.1);
    ASSERT_TRUE(platform::SceneManager::LoadSceneAsync("First"));
    // The load is only asked for above; the scene is looked for once a frame has run.
    engine.RunFrame();
    EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "First");
    ASSERT_TRUE(platform::SceneManager::Find("A"));
    EXPECT_EQ(platform::SceneManager::Find("A")->GetComponent<probe_test::Probe>()->i, 1);
    ASSERT_TRUE(platform::SceneManager::LoadSceneAsync("Second"));
    engine.RunFrame();
    platform::Object* b = platform::SceneManager::Find("B");
    ASSERT_TRUE(b);
    // The reference written as a name, B, has become a pointer to the object itself, which here
    // also holds the component.
    EXPECT_EQ(b->GetComponent<probe_test::Probe>()->obj.get(), b);
    // Loading Second replaced First, so A went with its scene.
    EXPECT_FALSE(platform::SceneManager::Find("A"));
}

TEST_F(ComicTest, TemplatesAreCopiedIntoTheRunningScene) {
    comic.Comic("First")
        .Scene("First", "objects:\n  - name: Holder\n")
        .Template("balloon", "objects:\n  - name: Balloon\n    components: [ Probe: { i: 9, obj: Balloon/Tail } ]\n"
                             "    children: [ { name: Tail } ]\n")
        .Template("broken", "objects:\n  - name: Broken\n    components: [ Nope: {} ]\n");
    std::string error;
    ASSERT_TRUE(platform::Comic::Open(dir.path(), error)) << error;
    // Only broken is reported, and balloon stays usable. The place 3:19 is the unknown component's
    // name inside the brackets.
    ASSERT_EQ(platform::Templates::errors().size(), 1u);
    EXPECT_NE(platform::Templates::errors()[0].ToString().find("templates/broken.yaml:3:19"), std::string::npos)
        << platform::Templates::errors()[0].ToString();
    const platform::Object* balloon = platform::Templates::Find("balloon");
    ASSERT_TRUE(balloon);
    EXPECT_EQ(platform::Templates::Find("Balloon"), balloon);
    // The template is kept in a scene that does not run. It serves as the model, and Instantiate
    // puts the copy into the running one.
    EXPECT_FALSE(balloon->scene()->live());
    EXPECT_EQ(platform::Templates::Find("nothing"), nullptr);

    platform::Engine engine(0.1);
    platform::SceneManager::LoadSceneAsync("First");
    engine.RunFrame();
    // Given Holder as the parent, the copy gets the path Holder/Balloon, and its component values
    // and children come along.
    platform::Object* copy = platform::Instantiate(*balloon, platform::SceneManager::Find("Holder"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->path(), "Holder/Balloon");
    ASSERT_TRUE(copy->GetComponent<probe_test::Probe>());
    EXPECT_EQ(copy->GetComponent<probe_test::Probe>()->i, 9);
    EXPECT_TRUE(copy->FindChild("Tail"));
}

}  // namespace
