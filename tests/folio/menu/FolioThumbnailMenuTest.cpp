// The thumbnail menu built in a code scene: its buttons and their sizes, the toggle and the slide, the jumps,
// and which screen points are the menu's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../platform/ui/UiTestKit.h"
#include "FolioRun.h"
#include "folio/core/FolioCore.h"
#include "folio/core/FolioEventManager.h"
#include "folio/core/FolioScene.h"
#include "folio/menu/FolioThumbnailMenu.h"
#include "folio/render/FolioRenderer.h"
#include "platform/content/Templates.h"
#include "platform/render/Texture.h"
#include "platform/system/Display.h"
#include "platform/base/Log.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/layout/LayoutGroup.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/Image.h"
#include "platform/ui/widgets/RawImage.h"

using namespace Inkwell::Folio;
using platform::Object;
using platform::Vector2;

namespace {

struct Picture {
    int width, height;
};

// Fixture for a menu built in code. SetUp registers the two templates before a test builds its
// scene, because the menu takes its thumbnail button, and an event system if the scene has none,
// from them. Build then makes the scene, and the small readers below look results up by object
// path, so renaming an object in Build breaks them.
class ThumbnailMenu : public ui_test::UiTest {
protected:
    void SetUp() override {
        useGl = false;
        screenW = 1280;
        screenH = 720;
        UiTest::SetUp();
        support_test::WriteFile(dir / "templates" / "thumbnail_button.yaml",
                               "objects:\n  - name: Thumbnail\n    rect: { sizeDelta: [10, 10] }\n    components:\n"
                               "      - Image: {}\n      - Button: {}\n    children:\n      - name: Picture\n"
                               "        rect: { anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0] }\n"
                               "        components: [ RawImage: {} ]\n");
        platform::Templates::LoadFile(dir / "templates" / "thumbnail_button.yaml", dir.path());
        support_test::WriteFile(dir / "templates" / "event_system.yaml",
                               "objects:\n  - name: EventSystem\n    components: [ EventSystem: {} ]\n");
        platform::Templates::LoadFile(dir / "templates" / "event_system.yaml", dir.path());
        // The observer holds this fixture and appends to its log, so it must not outlive it.
        // TearDown takes it off first, otherwise a line logged later would write into a destroyed
        // vector.
        platform::Log::SetObserver([this](platform::Log::Level, const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        platform::Log::SetObserver(nullptr);
        UiTest::TearDown();
    }

    // An SVG picture of the given size, as a thumbnail asset.
    platform::Asset PictureFile(Picture p) {
        // The size is part of the name, so two pictures of one size share a file and merely
        // rewrite the same content. It also lets a test recognise a texture by its source width.
        const std::string name = "p" + std::to_string(p.width) + "x" + std::to_string(p.height) + ".svg";
        support_test::WriteFile(dir / name, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(p.width) +
                                               "\" height=\"" + std::to_string(p.height) + "\"><rect width=\"100%\" height=\"100%\" fill=\"red\"/></svg>");
        return {name, dir / name};
    }

    // A chapter of 10 steps with the canvas the menu expects; one thumbnail per picture, step i*2.
    void Build(std::vector<Picture> pictures, bool use = true, int authoredButtons = 0, bool eventSystem = false) {
        // Items are made before the scene so that the picture files are on disk when the menu
        // loads them. The scene lambda then captures its own copy.
        std::vector<ThumbnailMenuItem> items;
        for (size_t i = 0; i < pictures.size(); ++i)
            items.push_back({PictureFile(pictures[i]), static_cast<int>(i) * 2, i == 1});
        Run([=, this](platform::Scene& s) {
            Object* holder = s.CreateObject("Comic");
            Object* canvas = ui_test::RectChild(s, holder, "Canvas", {0, 0}, {1, 1}, {0, 0}, {0, 0});
            canvas->AddComponent<platform::Canvas>();
            s.CreateObject("Foreground Camera", holder)->AddComponent<platform::Camera>();
            Object* menu = ui_test::RectChild(s, canvas, "Menu", {0, 0}, {1, 1}, {0, 0}, {0, 0});
            // The strip spans the bottom edge, 100 high with its pivot at its foot. An anchored y
            // of 0 therefore shows it whole and -100 puts its top edge exactly on the bottom of
            // the screen.
            Object* strip = ui_test::RectChild(s, menu, "ThumbnailMenu", {0, 0}, {1, 0}, {0, 0}, {0, 100}, {0.5f, 0});
            Object* viewport = ui_test::RectChild(s, strip, "Viewport", {0, 0}, {1, 1}, {0, 0}, {0, 0});
            Object* content = ui_test::RectChild(s, viewport, "Content", {0, 0}, {0, 1}, {0, 0}, {2000, 0}, {0, 0.5f});
            content->AddComponent<platform::HorizontalLayoutGroup>();
            // These stand in for buttons left in an authored scene. They are 5 x 5, a size no
            // thumbnail gets here, and the menu has to remove them before adding its own.
            for (int i = 0; i < authoredButtons; ++i)
                ui_test::RectChild(s, content, "Left over", {0, 0}, {0, 0}, {0, 0}, {5, 5})->AddComponent<platform::Button>();
            Object* toggle = ui_test::RectChild(s, menu, "MenuButton", {0, 0}, {0, 0}, {10, 10}, {50, 50}, {0, 0});
            toggle->AddComponent<platform::Image>();
            toggle->AddComponent<platform::Button>();
            // Captions come after the menu in the canvas: the menu must end up above them.
            ui_test::RectChild(s, canvas, "Mask", {0, 0}, {1, 1}, {0, 0}, {0, 0});

            if (eventSystem) s.CreateObject("EventSystem")->AddComponent<platform::EventSystem>();
            Object* folio = s.CreateObject("Folio");
            folio->AddComponent<FolioCore>();
            folio->AddComponent<FolioEventManager>();
            auto* scene = folio->AddComponent<FolioScene>();
            scene->stepCount = 10;
            scene->advanceOnStart = false;
            auto* renderer = folio->AddComponent<FolioRenderer>();
            renderer->referenceScreenSize = {1280, 720};  // the test's screen: one screen pixel a reference pixel
            renderer->targetCanvas.reset(canvas);
            auto* m = folio->AddComponent<FolioThumbnailMenu>();
            m->useThumbnailMenu = use;
            m->thumbnails = items;
            // The icons are 11 and 12 pixels wide so that ToggleIconWidth can tell which of them
            // is showing.
            m->openMenuIcon = PictureFile({11, 11});
            m->closeMenuIcon = PictureFile({12, 12});
        }, 3);
    }
    // Goes through the menu pointer that FolioCore holds, so the tests also depend on the
    // component having registered itself there.
    FolioThumbnailMenu* Menu() const { return FolioCore::menu.get(); }
    Object* Find(const std::string& path) const { return platform::SceneManager::Find(path); }
    Object* Content() const { return Find("Comic/Canvas/Menu/ThumbnailMenu/Viewport/Content"); }
    float StripY() const { return Find("Comic/Canvas/Menu/ThumbnailMenu")->rect->anchoredPosition.y; }
    // Returns 0 when the toggle has no sprite yet, so a missing icon shows up as a wrong width and
    // not as a crash.
    int ToggleIconWidth() const {
        const auto& t = Find("Comic/Canvas/Menu/MenuButton")->GetComponent<platform::Image>()->sprite();
        return t ? t->sourceWidth() : 0;
    }

    support_test::TempDir dir;
    std::vector<std::string> log;
};

// The padding comes off twice, at top and bottom: 100 - 2 * 10 = 80 high, and 80 * 160 / 90 =
// 142.2222 wide. The lower strip gives 60 - 2 * 5 = 50 and 50 * 160 / 90 = 88.8889. A height of 0
// would divide by zero, so that picture takes a ratio of 1.
TEST_F(ThumbnailMenu, AButtonIsAsHighAsTheStripLessItsPaddingAndAsWideAsItsPicturesAspect) {
    struct Case {
        const char* name;
        float height;
        int padding;
        Picture picture;
        Vector2 size;
    };
    const Case cases[] = {
        {"the usual strip and a wide picture", 100, 10, {160, 90}, {142.2222f, 80}},
        {"a tall picture", 100, 10, {90, 160}, {45, 80}},
        {"a square picture", 100, 10, {64, 64}, {80, 80}},
        {"a lower strip", 60, 5, {160, 90}, {88.8889f, 50}},
        {"no padding", 100, 0, {200, 100}, {200, 100}},
        {"a picture with no height is drawn square", 100, 10, {160, 0}, {80, 80}},
    };
    // No scene is needed here: the size follows from the two fields and the arguments alone.
    FolioThumbnailMenu menu;
    for (const Case& c : cases) {
        menu.menuHeight = c.height;
        menu.menuPadding = c.padding;
        const Vector2 size = menu.ButtonSize(static_cast<float>(c.picture.width), static_cast<float>(c.picture.height));
        EXPECT_NEAR(size.x, c.size.x, 1e-3f) << c.name;
        EXPECT_NEAR(size.y, c.size.y, 1e-3f) << c.name;
    }
}

TEST_F(ThumbnailMenu, BuildingMakesOneSizedButtonPerThumbnailInOrderAndClearsWhatAuthoringLeft) {
    Build({{160, 90}, {90, 160}, {64, 64}}, true, 2);
    Object* content = Content();
    ASSERT_EQ(content->childCount(), 3u) << "the two authored buttons went";
    const Vector2 sizes[] = {{142.2222f, 80}, {45, 80}, {80, 80}};
    for (size_t i = 0; i < 3; ++i) {
        Object* b = content->child(i);
        EXPECT_NEAR(b->rect->sizeDelta.x, sizes[i].x, 1e-3f) << i;
        EXPECT_NEAR(b->rect->sizeDelta.y, sizes[i].y, 1e-3f) << i;
        const auto* picture = b->GetComponentInChildren<platform::RawImage>(true);
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->textureInUse(), nullptr) << i;
        // The three source widths differ, so this also proves that the buttons stand in the order
        // of the thumbnails.
        EXPECT_EQ(picture->textureInUse()->sourceWidth(), (std::vector<int>{160, 90, 64})[i]);
    }
    const auto& padding = content->GetComponent<platform::HorizontalLayoutGroup>()->padding;
    EXPECT_EQ(padding, (platform::RectOffset{10, 10, 10, 10}));
    EXPECT_FLOAT_EQ(StripY(), -100.0f) << "closed: hidden below its anchor";
    EXPECT_FALSE(Menu()->isOpen);
    EXPECT_EQ(ToggleIconWidth(), 11) << "the open icon while closed";
    Object* canvas = Find("Comic/Canvas");
    // Build adds the mask after the menu, so the menu is last among its siblings only if it has
    // moved itself there. Later siblings are drawn over earlier ones.
    EXPECT_EQ(Find("Comic/Canvas/Menu")->siblingIndex() + 1, static_cast<int>(canvas->childCount())) << "drawn last";
}

TEST_F(ThumbnailMenu, AMissingPictureStillGetsItsButtonWithThePlaceholderDrawnSquare) {
    Build({{160, 90}, {160, 90}});
    // The path leads to no file, so loading has to fall back to the placeholder. The item keeps
    // its step, 2.
    Menu()->thumbnails[1].thumbnail = {"art/gone.png", dir / "art" / "gone.png"};
    Find("Comic/Canvas/Menu")->SetActive(false);
    // With the root forgotten, the next frames set the menu up once more. The count of two below
    // shows that the buttons of the first build were cleared and not doubled.
    Menu()->_menuRoot.reset();  // built again with the missing picture
    Frames(2);
    ASSERT_EQ(Content()->childCount(), 2u);
    Object* b = Content()->child(1);
    EXPECT_FLOAT_EQ(b->rect->sizeDelta.x, b->rect->sizeDelta.y);
    const auto* picture = b->GetComponentInChildren<platform::RawImage>(true);
    ASSERT_NE(picture->textureInUse(), nullptr);
    EXPECT_TRUE(picture->textureInUse()->isPlaceholder());
    // Moves the target away from 2 first, so that finding 2 afterwards can come from the press
    // alone.
    FolioCore::SetTargetStep(7);
    b->GetComponent<platform::Button>()->Press();
    EXPECT_EQ(FolioCore::targetStep, 2) << "and still jumps";
}

TEST_F(ThumbnailMenu, ASceneWithoutAnEventSystemGetsTheTemplatesCopyAndOnlyThen) {
    for (bool has : {false, true}) {
        // A fresh start for each round, since an event system left from the first would make the
        // second count wrong.
        Restart();
        Build({{160, 90}}, true, 0, has);
        std::vector<platform::EventSystem*> all = platform::SceneManager::FindObjectsOfType<platform::EventSystem>(true);
        // One is the right answer in both rounds for different reasons: without a copy the first
        // would find 0, and with a needless copy the second would find 2.
        EXPECT_EQ(all.size(), 1u) << (has ? "the scene's own, no copy" : "the copy");
    }
}

TEST_F(ThumbnailMenu, ToggledTwiceTheStripSlidesUpAndBackWithItsIcons) {
    Build({{160, 90}});
    Menu()->ToggleMenu();
    // Read before a frame has run: the icon changes within ToggleMenu itself, while the strip
    // moves over the following frames.
    EXPECT_EQ(ToggleIconWidth(), 12) << "the close icon while open";
    Frames(1);
    const float first = StripY();
    EXPECT_GT(first, -100.0f);
    EXPECT_LT(first, 0.0f) << "it slides, it does not jump";
    // One frame covers 8/60 of the 100 units, so the strip stands near -86.67.
    EXPECT_NEAR(first, -100.0f + 100.0f * 8.0f / 60.0f, 0.01f) << "an eighth of a second's share of the way";
    Frames(120);
    // Near zero EXPECT_FLOAT_EQ allows practically no error, so the slide has to land on 0 itself.
    // A strip that only crept closer would fail here.
    EXPECT_FLOAT_EQ(StripY(), 0.0f);
    Menu()->ToggleMenu();
    EXPECT_EQ(ToggleIconWidth(), 11);
    Frames(120);
    EXPECT_FLOAT_EQ(StripY(), -100.0f);
}

TEST_F(ThumbnailMenu, SwitchedOffTheWholeMenuStaysOffToggleAndAll) {
    Build({{160, 90}}, false);
    EXPECT_FALSE(Find("Comic/Canvas/Menu")->activeSelf());
    // The toggle is off through its parent, which is why this asks for activeInHierarchy and the
    // last check of the test for activeSelf.
    EXPECT_FALSE(Find("Comic/Canvas/Menu/MenuButton")->activeInHierarchy());
    // The point lies within the toggle's rectangle, 10 to 60 on both axes, so it would count as
    // the menu's if the toggle were active.
    EXPECT_FALSE(Menu()->ScreenPointIsInsideMenu({30, 30})) << "nothing of it is under the pointer";
    // Both flags are read again while the menu runs, so a change takes effect by the next frame
    // without a new build.
    Menu()->useThumbnailMenu = true;
    Frames(1);
    EXPECT_TRUE(Find("Comic/Canvas/Menu")->activeSelf());
    Menu()->useMenuToggleButton = false;
    Frames(1);
    EXPECT_FALSE(Find("Comic/Canvas/Menu/MenuButton")->activeSelf());
}

TEST_F(ThumbnailMenu, JumpsSetTheTargetAndAnInstantOneTheGlideTooInTheSameFrame) {
    struct Case {
        const char* name;
        int item;
        int target;
        bool instant;
    };
    const Case cases[] = {
        {"an eased jump", 0, 0, false},
        {"an instant jump", 1, 2, true},
        {"a step beyond the chapter lands on its last", 5, 9, false},
    };
    for (const Case& c : cases) {
        Restart();
        // Six pictures are needed for item 5. Its step of 5 * 2 = 10 is already past the chapter's
        // last, 9, even before the test raises it to 42.
        Build({{160, 90}, {160, 90}, {160, 90}, {160, 90}, {160, 90}, {160, 90}});
        if (c.item == 5) {
            Menu()->thumbnails[5].step = 42;
            // The first build may have warned about step 10. Emptying the log here leaves just the
            // warnings of the second build to count.
            log.clear();
            Find("Comic/Canvas/Menu")->SetActive(false);
            Menu()->_menuRoot.reset();  // built again, and warned about
            Frames(1);
            int warned = 0;
            for (auto& l : log) warned += l.find("beyond the chapter") != std::string::npos;
            EXPECT_EQ(warned, 1) << c.name;
        }
        // Both steps start at 5, which is none of the expected targets 0, 2 and 9, so a press that
        // does nothing cannot pass.
        FolioCore::SetTargetStep(5);
        FolioCore::SetInterpolatedStep(5.0f);
        Find("Comic/Canvas/Menu/ThumbnailMenu/Viewport/Content")->child(static_cast<size_t>(c.item))
            ->GetComponent<platform::Button>()->Press();
        EXPECT_EQ(FolioCore::targetStep, c.target) << c.name;
        // No frame runs between the press and this check. An eased jump must leave the glide at 5
        // for later frames to move, while the instant one must have set it to 2 already.
        EXPECT_FLOAT_EQ(FolioCore::interpolatedStep, c.instant ? static_cast<float>(c.target) : 5.0f) << c.name;
    }
}

TEST_F(ThumbnailMenu, NoJumpWhileTheChapterAsksOrLeaves) {
    Build({{160, 90}, {160, 90}});
    FolioCore::SetTargetStep(5);
    for (bool asking : {true, false}) {
        // Exactly one of the two flags is set in each round, so each has to stop the jump by
        // itself. Thumbnail 1 would otherwise move the target from 5 to 2.
        FolioCore::scene->nextSceneCalled = asking;
        FolioCore::scene->leavingScene = !asking;
        Menu()->JumpTo(1);
        EXPECT_EQ(FolioCore::targetStep, 5) << (asking ? "asking" : "leaving");
    }
}

TEST_F(ThumbnailMenu, ThePointsOfTheMenuAreTheOpenStripAndTheToggle) {
    Build({{160, 90}});
    struct Case {
        const char* name;
        Vector2 point;
        bool open, inside;
    };
    // Screen y runs upward from the bottom. The open strip covers 0 to 100 with its top edge
    // included, so 100 is inside and 101 is not. Closed, it covers -100 to 0, and that same edge
    // would claim the screen's bottom row, which the row case at y = 0 forbids.
    const Case cases[] = {
        {"on the toggle", {30, 30}, false, true},
        {"on the toggle, strip open", {30, 30}, true, true},
        {"on the open strip", {640, 50}, true, true},
        {"on the open strip's top row", {640, 100}, true, true},
        {"above the open strip", {640, 101}, true, false},
        {"where the closed strip would be", {640, 50}, false, false},
        {"the bottom row under the closed strip", {640, 0}, false, false},
        {"the comic", {640, 400}, true, false},
    };
    for (const Case& c : cases) {
        Menu()->SetMenuOpen(c.open);
        // Long enough for the slide to finish, since the answer is wanted for a strip at rest.
        Frames(120);
        EXPECT_EQ(Menu()->ScreenPointIsInsideMenu(c.point), c.inside) << c.name;
    }
}

TEST_F(ThumbnailMenu, TheToggleAndTheStripGrowAndShrinkWithTheScreenLikeTheMenuButton) {
    Build({{160, 90}});
    // The authored toggle is 50 x 50 at (10, 10) and the strip 100 high, on a 1280 x 720 reference screen.
    struct Case {
        const char* name;
        int width, height;
        float scale;
    };
    // The last case takes the mean of the two ratios: 1024 / 1280 = 0.8 and 768 / 720 = 1.0667
    // give 0.9333, so the toggle is about 46.67 pixels wide. In the other cases both ratios agree
    // and the mean changes nothing.
    const Case cases[] = {
        {"a small phone", 640, 360, 0.5f},
        {"the reference screen", 1280, 720, 1.0f},
        {"full HD", 1920, 1080, 1.5f},
        {"4K", 3840, 2160, 3.0f},
        {"a 4:3 screen, between its width and height ratios", 1024, 768, 0.5f * (1024 / 1280.0f + 768 / 720.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same menu goes through the sizes one after another without being built again, so
        // scaling has to start from the authored sizes. Scaling what the previous case left would
        // pile up the factors.
        platform::Display::ReportScreenSize(c.width, c.height);
        Menu()->SetMenuOpen(true);
        Frames(120);
        EXPECT_NEAR(Menu()->ScreenScale(), c.scale, 1e-4);
        const platform::Rect toggle = Find("Comic/Canvas/Menu/MenuButton")->rect->screenRect;
        EXPECT_NEAR(toggle.x, 10 * c.scale, 0.05);
        EXPECT_NEAR(toggle.y, 10 * c.scale, 0.05);
        EXPECT_NEAR(toggle.width, 50 * c.scale, 0.05);
        EXPECT_NEAR(toggle.height, 50 * c.scale, 0.05);
        const platform::Rect strip = Find("Comic/Canvas/Menu/ThumbnailMenu")->rect->screenRect;
        EXPECT_NEAR(strip.x, 0, 0.05) << "the strip still spans the screen";
        EXPECT_NEAR(strip.width, c.width, 0.05);
        EXPECT_NEAR(strip.yMax(), 100 * c.scale, 0.05);
        EXPECT_TRUE(Menu()->ScreenPointIsInsideMenu({c.width / 2.0f, 99 * c.scale}));
        // The extra pixel keeps the point clear of the top edge at small scales: at 0.5 the strip
        // ends at 50 and this asks at 51.5.
        EXPECT_FALSE(Menu()->ScreenPointIsInsideMenu({c.width / 2.0f, 101 * c.scale + 1}));
        const platform::Rect button = Content()->child(0)->rect->screenRect;
        // The authored strip of 100 leaves 80 for a button after padding, and the scale applies to
        // that result.
        EXPECT_NEAR(button.height, 80 * c.scale, 0.05) << "the thumbnails with it";
        Menu()->SetMenuOpen(false);
        Frames(120);
        EXPECT_FALSE(Menu()->ScreenPointIsInsideMenu({c.width / 2.0f, 50 * c.scale})) << "closed, slid out of sight";
    }
}

}  // namespace
