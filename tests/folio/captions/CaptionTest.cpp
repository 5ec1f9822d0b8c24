/*
 * Tests how a caption turns its script, its states and its panel's frame into one working state,
 * and how it borrows a balloon to show it. Calculate picks the states around the current step,
 * writes the blended result into comp, and fetches or returns the balloon; UpdateLayout does this
 * too and passes the result on to the balloon. The fixture builds the scene by hand and no frames
 * run, so tests set the step through At and call these methods themselves. FolioCore's fields are
 * static and shared by everything here.
 */
#include "folio/captions/Caption.h"

#include <gtest/gtest.h>

#include "FolioRun.h"
#include "folio/captions/CaptionPool.h"
#include "folio/captions/Localizer.h"
#include "folio/captions/UIText.h"
#include "folio/core/FolioCore.h"
#include "folio/core/FolioScene.h"
#include "folio/panels/Panel.h"
#include "folio/render/FolioRenderer.h"
#include "platform/content/Templates.h"
#include "platform/core/Scene.h"
#include "platform/base/Time.h"
#include "platform/system/Display.h"
#include "platform/base/Log.h"
#include "platform/ui/widgets/Canvas.h"

using namespace Inkwell::Folio;
using platform::Color;
using platform::Rect;

namespace {

// Without a text the id doubles as the text, so a test can read from the result which state
// supplied it.
CaptionState State(const std::string& id, Color color = {1, 1, 1, 1}, const std::string& text = "") {
    CaptionState s(id);
    s.color = color;
    s.text = text.empty() ? id : text;
    return s;
}

// A comic scene in code: a driver of 10 steps, a renderer with a pool of balloons under a canvas mask,
// and one panel with a caption.
class CaptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Display::Reset(1280, 720);
        support_test::WriteFile(dir / "templates/balloon.yaml", R"(objects:
  - name: Balloon
    rect: { anchorMin: [0, 0], anchorMax: [0, 0], pivot: [0, 0] }
    components: [ UIText: {}, Shadow: {} ]
    children:
      - name: Box
        rect: { anchorMin: [0, 0], anchorMax: [0, 0] }
        components: [ HorizontalLayoutGroup: { childControlHeight: true, childForceExpandWidth: false },
                      ContentSizeFitter: { horizontalFit: PreferredSize, verticalFit: PreferredSize } ]
        children:
          - name: Text
            rect: {}
            components: [ Text: { text: "" } ]
)");
        platform::Templates::LoadFile(dir / "templates/balloon.yaml", dir.path());

        folio = scene.CreateObject("Folio");
        driver = folio->AddComponent<FolioScene>();
        driver->stepCount = 10;
        // With no frames running, nothing else would point the core at this driver and renderer.
        FolioCore::scene.reset(driver);
        renderer = folio->AddComponent<FolioRenderer>();
        FolioCore::folioRenderer.reset(renderer);
        renderer->pooler = std::make_shared<CaptionPooler>();
        // A single pooled balloon makes reuse and growth easy to tell apart: a second element in
        // the list means that a fetch found none idle.
        renderer->pooler->quantityToPool = 1;
        renderer->pooler->prefabToPool.path = "templates/balloon.yaml";
        // Comes after the template is loaded and its path set, because the first balloon is made
        // here.
        renderer->pooler->InitPoolForScene(scene);
        canvas = scene.CreateObject("Canvas");
        canvas->rect.emplace();
        canvas->AddComponent<platform::Canvas>();
        mask = scene.CreateObject("Mask", canvas);
        mask->rect.emplace();
        // Nothing here hands the mask to the renderer, which has to find it in the scene, so
        // canvas and mask are created first.
        renderer->Start();
        renderer->CalculateScreenRect();

        platform::Object* p = scene.CreateObject("Panel 1");
        panel = p->AddComponent<Panel>();
        // This rectangle is measured from the bottom left of the screen, whereas the layouts that
        // captions compute are measured from the top left.
        panel->frameRect = {100, 50, 800, 400};
        caption = p->AddComponent<Caption>();
        // The working state and the panel reference are filled in by hand, as no frame runs to do
        // it.
        caption->comp = CaptionState();
        caption->panel.reset(panel);
        // Authored sizes are multiplied by twice this scale, so at 0.5 they come out unchanged:
        // 200 wide stays 200. That lets the expected boxes be read straight from the authored
        // ones.
        FolioCore::resolutionScale = 0.5f;
    }
    void TearDown() override {
        renderer->pooler->UnloadPool();
    }
    // The first value is where the reader is between steps, the second the step being headed for.
    // Together they give the direction: 4.5 with target 5 is forward, 4.5 with target 4 is back.
    static void At(float interpolated, int target) {
        FolioCore::interpolatedStep = interpolated;
        FolioCore::targetStep = target;
    }

    support_test::TempDir dir;
    platform::Scene scene{"Test"};
    platform::Object* folio = nullptr;
    platform::Object* canvas = nullptr;
    platform::Object* mask = nullptr;
    FolioScene* driver = nullptr;
    FolioRenderer* renderer = nullptr;
    Panel* panel = nullptr;
    Caption* caption = nullptr;
};

TEST(CaptionStateDefaults, AreThoseOfANewState) {
    // Both constructors are compared with one list; the id passed to the second equals the default
    // id, so no field may differ.
    for (const CaptionState& s : {CaptionState(), CaptionState("New state")}) {
        EXPECT_EQ(s.id, "New state");
        EXPECT_EQ(s.text, "Hello world.");
        EXPECT_EQ(s.layout, Rect(10, 10, 200, 70));
        EXPECT_EQ(s.color, Color(1, 1, 1, 1));
        EXPECT_EQ(s.dropShadowColor, Color(0, 0, 0, 1));
        EXPECT_EQ(s.dropShadow, platform::Vector2(0, 0));
        EXPECT_EQ(s.tailWidth, 40);
        EXPECT_EQ(s.tailHeight, 200);
        EXPECT_FLOAT_EQ(s.cornerRounding, 0.11f);
        EXPECT_FALSE(s.drawTail);
        EXPECT_EQ(s.vertAlign, CaptionVertAlign::Top);
        EXPECT_EQ(s.horzAlign, CaptionHorzAlign::Left);
        EXPECT_EQ(s.offsetUnitsX, PositionUnits::Pixels);
        EXPECT_FALSE(s.skin);
    }
    EXPECT_EQ(CaptionState("x").id, "x");
}

// Ids are renumbered by position, from 1. A script entry that equals an old id follows its state:
// "a" was second and becomes "State 2". "Hold" and "1) a" equal no id and stay as they are.
TEST_F(CaptionTest, RenameStatesRenumbersIdsAndFollowsPlainScriptEntries) {
    caption->states = {CaptionState("b"), CaptionState("a")};
    caption->stateScript = {"a", "Hold", "b", "1) a"};
    caption->RenameStates();
    EXPECT_EQ(caption->states[0].id, "State 1");
    EXPECT_EQ(caption->states[1].id, "State 2");
    EXPECT_EQ(caption->stateScript, (std::vector<std::string>{"State 2", "Hold", "State 1", "1) a"}));
}

// For a position t, a and b are the states of the step below and the step after it, q is the
// nearer one that supplies the text, and progress is the way from a to b.
struct QCase {
    float t;
    int target;
    const char* a;
    const char* b;
    const char* q;
    float progress;
};

TEST_F(CaptionTest, TheNearerStateSwitchesOverAtHalfWayExactly) {
    caption->states = {State("s3"), State("s4"), State("s5"), State("s6")};
    // Entry n names state sn, so the ids in the table can be read as step numbers.
    caption->stateScript = {"s0", "s1", "s2", "s3", "s4", "s5", "s6"};
    // Puts the first three in front, which leaves the list in order from s0 to s6.
    caption->states.insert(caption->states.begin(), {State("s0"), State("s1"), State("s2")});
    const QCase cases[] = {
        {4.5f, 5, "s4", "s5", "s4", 0.5f},   // forward, crossfade -0.5: still the previous state
        {4.51f, 5, "s4", "s5", "s5", 0.51f},
        {4.5f, 4, "s4", "s5", "s4", 0.5f},   // back, crossfade 0.5
        {4.49f, 4, "s4", "s5", "s4", 0.49f},
        {4.6f, 4, "s4", "s5", "s5", 0.6f},
        {5.0f, 5, "s5", "s6", "s5", 0.0f},   // at rest
    };
    for (const QCase& c : cases) {
        At(c.t, c.target);
        caption->Calculate();
        // Stops the test here if a state is missing, since the lines below read through all three.
        ASSERT_TRUE(caption->stateA && caption->stateB && caption->stateQ) << c.t;
        EXPECT_EQ(caption->stateA->id, c.a) << c.t << " -> " << c.target;
        EXPECT_EQ(caption->stateB->id, c.b) << c.t << " -> " << c.target;
        EXPECT_EQ(caption->stateQ->id, c.q) << c.t << " -> " << c.target;
        // Compared with a tolerance because a value such as 4.51 has no exact float form.
        EXPECT_NEAR(caption->progress, c.progress, 1e-4f) << c.t;
        EXPECT_EQ(caption->comp->text, c.q) << "the text comes from the nearer state";
    }
}

TEST_F(CaptionTest, TheBalloonGoesBackInTheFrameTheAlphaReachesZero) {
    caption->states = {State("shown"), State("gone", {1, 1, 1, 0})};
    // Even at rest the second state comes from the following step, so the third entry gives step 1
    // a successor when t reaches 1.
    caption->stateScript = {"shown", "gone", "gone"};
    struct Case {
        float t;
        // The alpha runs from 1 down to 0. At 0.99 a little is left and the balloon is kept; at 1
        // it is returned; going back to 0.99 must fetch one again.
        bool held;
    } cases[] = {{0, true}, {0.5f, true}, {0.99f, true}, {1.0f, false}, {0.99f, true}};
    for (const Case& c : cases) {
        At(c.t, 1);
        caption->Calculate();
        EXPECT_EQ(static_cast<bool>(caption->_uiText), c.held) << c.t;
        // The balloon and the pool element it came from have to be set and cleared together, or
        // the element could not be handed back.
        EXPECT_EQ(static_cast<bool>(caption->fetchedPoolElement), c.held) << c.t;
        if (c.held) {
            EXPECT_EQ(caption->_uiText->object().parent(), mask) << c.t;
        }
    }
    // One balloon served every visible frame: nothing was fetched twice.
    EXPECT_EQ(renderer->pooler->pool->poolElements.size(), 1u);
    // The last case is a visible one, so the test ends with the balloon on loan.
    EXPECT_TRUE(renderer->pooler->pool->poolElements[0]->IsElementAvailable() == false);
}

// One placement: the authored layout, the panel's frame measured from the bottom left, and the box
// expected in pixels from the top left.
struct BoxCase {
    const char* name;
    CaptionHorzAlign h;
    CaptionVertAlign v;
    PositionUnits units;
    bool tail;
    Rect layout;   // authored (reference pixels)
    Rect frame;
    Rect expected;
};

// Across, with the frame from 100 to 900: Left is 100 + 20 = 120, Right is 900 - 200 - 20 = 680,
// and Center is 100 + (800 - 200) / 2 + 20 = 420. Down, from the frame's top at 270: Top is 270 +
// 10 = 280, Center is 270 + (400 - 70) / 2 + 10 = 445, and Bottom is 270 + 400 - 70 - 10 = 590.
TEST_F(CaptionTest, BoxesAnchorToTheirPanelFrame) {
    using H = CaptionHorzAlign;
    using V = CaptionVertAlign;
    using U = PositionUnits;
    // Percent offsets use its size: 25% of 800 is 200, so x is 300, and 10% of 400 is 40, so y is
    // 310. In the rounding case 100.5 goes to 100 and 271.5 to 272, each to the even neighbour.
    const Rect frame{100, 50, 800, 400};
    // Screen height 720: the frame's top edge is 720 - 50 - 400 = 270 from the top of the screen.
    const BoxCase cases[] = {
        {"Right, 200 wide at scale 0.5, offset 20", H::Right, V::Top, U::Pixels, false, {20, 10, 200, 70}, frame,
         {680, 280, 200, 70}},
        {"Left", H::Left, V::Top, U::Pixels, false, {20, 10, 200, 70}, frame, {120, 280, 200, 70}},
        {"Center adds the offsets to the centred box", H::Center, V::Center, U::Pixels, false, {20, 10, 200, 70},
         frame, {420, 445, 200, 70}},
        {"Bottom: a positive y moves the box up", H::Left, V::Bottom, U::Pixels, false, {0, 10, 200, 70}, frame,
         {100, 590, 200, 70}},
        {"percent offsets are of the frame", H::Left, V::Top, U::Percent, false, {25, 10, 200, 70}, frame,
         {300, 310, 200, 70}},
        {"with a tail x and y stay fractions of the frame", H::Left, V::Top, U::Percent, true, {25, 10, 200, 70},
         frame, {25, 10, 200, 70}},
        {"halves round to even", H::Left, V::Top, U::Pixels, false, {0.5f, 1.5f, 201, 71}, frame,
         {100, 272, 201, 71}},
    };
    for (const BoxCase& c : cases) {
        CaptionState s = State("a");
        s.horzAlign = c.h;
        s.vertAlign = c.v;
        s.offsetUnitsX = s.offsetUnitsY = c.units;
        s.drawTail = c.tail;
        s.layout = c.layout;
        caption->states = {s};
        caption->stateScript = {"a", "a"};
        panel->frameRect = c.frame;
        // At rest on step 0, so the box is the state's own and not a blend of two.
        At(0, 0);
        caption->Calculate();
        EXPECT_EQ(caption->comp->layout, c.expected)
            << c.name << ": got " << caption->comp->layout.x << ", " << caption->comp->layout.y << ", "
            << caption->comp->layout.width << ", " << caption->comp->layout.height;
    }
}

TEST_F(CaptionTest, AFrameOfTenPixelsOrLessHidesTheCaption) {
    CaptionState s = State("a");
    s.drawTail = true;
    caption->states = {s};
    caption->stateScript = {"a", "a"};
    // The limit is inclusive: 10 hides and 10.5 shows. A visible width follows each hidden one, so
    // a hidden frame must leave nothing behind that keeps the caption hidden.
    struct Case {
        float width;
        bool shown;
    } cases[] = {{10, false}, {10.5f, true}, {4, false}, {800, true}};
    for (const Case& c : cases) {
        panel->frameRect = {0, 0, c.width, 400};
        caption->Calculate();
        EXPECT_EQ(caption->comp->color.a > 0, c.shown) << c.width;
        EXPECT_EQ(caption->comp->tailWidth > 0, c.shown) << c.width;
        EXPECT_TRUE(caption->comp->drawTail) << "the tail flag is this frame's";
        // Differs from a state faded to alpha 0, which does give its balloon back.
        EXPECT_TRUE(caption->_uiText) << "a hidden frame keeps the balloon, drawn transparent";
    }
    // The height alone is enough to hide the caption, even with a width of 400.
    panel->frameRect = {0, 0, 400, 10};
    caption->Calculate();
    EXPECT_EQ(caption->comp->color.a, 0);
}

// Sizes grow by twice the scale, here 2 * 0.75 = 1.5: the tail goes from 150 to 225 and the
// default layout width from 200 to 300.
TEST_F(CaptionTest, TheTailLengthScalesWithTheScreen) {
    CaptionState s = State("a");
    s.drawTail = true;
    s.tailHeight = 150;
    caption->states = {s};
    caption->stateScript = {"a", "a"};
    FolioCore::resolutionScale = 0.75f;
    caption->Calculate();
    EXPECT_FLOAT_EQ(caption->comp->tailHeight, 225);
    EXPECT_FLOAT_EQ(caption->comp->layout.width, 300);
}

// The fraction is dropped, not rounded: 36 * 0.26 * 2 = 18.72 gives 18, where rounding would give
// 19. Likewise 25 * 0.33 * 2 = 16.5 gives 16.
TEST(CaptionFontSize, IsTwiceTheScaledBaseTruncated) {
    struct Case {
        int base;  // 0: no style set, so 36
        float s;
        int expected;
    } cases[] = {{0, 0.5f, 36}, {0, 0.26f, 18}, {0, 1.0f, 72}, {20, 0.5f, 20}, {25, 0.33f, 16}, {0, 0, 0}};
    for (const Case& c : cases) {
        CaptionState q;
        // A base of 0 leaves the skin without a style set, which is how the fallback size of 36 is
        // reached.
        if (c.base) {
            auto set = std::make_shared<platform::TextStyleSet>();
            set->label.fontSize = c.base;
            q.skin.set = set;
        }
        EXPECT_EQ(Caption::FontSizeFor(&q, c.s), c.expected) << c.base << " at " << c.s;
    }
    // A null state is accepted and also falls back to 36.
    EXPECT_EQ(Caption::FontSizeFor(nullptr, 0.5f), 36);
}

// Two things are needed before a text is looked up: the caption must have a localizer, and the
// driver must have useLocalization on. The steps below add them one at a time.
TEST_F(CaptionTest, TextComesFromTheLocalizerOnlyWhenTheSceneAsksForIt) {
    caption->states = {State("a", {1, 1, 1, 1}, "greeting")};
    caption->stateScript = {"a", "a"};
    auto* identity = folio->AddComponent<AbstractLocalizer>();
    std::vector<std::string> log;
    platform::Log::SetObserver([&](platform::Log::Level, const std::string& line) { log.push_back(line); });

    caption->Calculate();
    EXPECT_EQ(caption->comp->text, "greeting") << "no localizer";

    caption->localizer.reset(identity);
    driver->useLocalization = false;
    caption->Calculate();
    EXPECT_EQ(caption->comp->text, "greeting") << "localization switched off";

    driver->useLocalization = true;
    caption->Calculate();
    EXPECT_EQ(caption->comp->text, "greeting") << "the identity localizer gives the key back";
    // None of the three calculations so far may have raised an alert, as the text was found or no
    // lookup was wanted.
    EXPECT_TRUE(log.empty());

    auto* real = folio->AddComponent<Localizer>();  // no comic open: knows no texts
    caption->localizer.reset(real);
    caption->Calculate();
    // A failed lookup leaves no text at all; the key itself is not shown in its place.
    EXPECT_EQ(caption->comp->text, std::nullopt);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "ALERT: Could not find localized text for the caption on Panel 1");
    // The observer holds a reference to the local log, so it has to be removed before the test
    // returns.
    platform::Log::SetObserver(nullptr);
}

TEST_F(CaptionTest, AMissingTextIsLoggedOncePerCaptionAndKeyNotEveryFrame) {
    caption->states = {State("a", {1, 1, 1, 1}, "intro.title")};
    caption->stateScript = {"a", "a"};
    caption->localizer.reset(folio->AddComponent<Localizer>());  // no comic open: knows no texts
    driver->useLocalization = true;
    std::vector<std::string> log;
    platform::Log::SetObserver([&](platform::Log::Level, const std::string& line) {
        // Keeps only alerts, so that other log lines cannot upset the exact comparison below.
        if (line.starts_with("ALERT")) log.push_back(line);
    });
    for (int frame = 0; frame < 200; ++frame) caption->Calculate();
    EXPECT_EQ(caption->comp->text, std::nullopt);
    EXPECT_EQ(log, (std::vector<std::string>{"ALERT: Could not find localized text for the caption on Panel 1"}));
    // Another missing key of the same caption is news.
    caption->states[0].text = "intro.subtitle";
    for (int frame = 0; frame < 200; ++frame) caption->Calculate();
    // The alert names the panel and not the key, so both lines read alike and only their number
    // shows that the second key was reported.
    EXPECT_EQ(log.size(), 2u);
    platform::Log::SetObserver(nullptr);
}

TEST_F(CaptionTest, MissingStatesKeepTheLastWorkingStateAndBalloon) {
    caption->states = {State("a")};
    caption->stateScript = {"a", "a", "nothing"};
    At(0, 0);
    caption->Calculate();
    ASSERT_TRUE(caption->_uiText);
    // Copied before the step changes, because Calculate writes into the same comp.
    const Rect before = caption->comp->layout;
    At(2, 2);  // "nothing" names no state
    caption->Calculate();
    // The first state is cleared when its script entry matches no id, yet comp and the balloon are
    // left as the last good calculation made them.
    EXPECT_FALSE(caption->stateA);
    EXPECT_TRUE(caption->_uiText);
    EXPECT_EQ(caption->comp->layout, before);
}

TEST_F(CaptionTest, SwitchedOffItHidesAndReturnsItsBalloonInTheSameFrame) {
    caption->states = {State("a")};
    caption->stateScript = {"a", "a"};
    renderer->AddToActiveCaptions(caption);
    renderer->AddToActiveCaptions(caption);
    EXPECT_EQ(renderer->activeCaptions.size(), 1u) << "held once";
    // Used instead of Calculate because the name and colour checked below are set on the balloon
    // itself.
    caption->UpdateLayout();
    // The raw pointer stays valid after the return: the pool keeps the object, and only the
    // caption's reference is cleared.
    UIText* balloon = caption->_uiText.get();
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->object().name, "Panel 1Caption");
    EXPECT_GT(balloon->color.a, 0);

    // Called directly, with no update afterwards, so the alpha must drop to 0 inside this call for
    // the balloon to vanish at once.
    caption->OnDisable();
    EXPECT_EQ(balloon->color.a, 0);
    EXPECT_FALSE(caption->_uiText);
    EXPECT_EQ(balloon->object().name, PoolElement::kIdleName);
    EXPECT_FALSE(balloon->object().activeSelf());
    EXPECT_TRUE(renderer->activeCaptions.empty());

    caption->OnEnable();
    EXPECT_EQ(renderer->activeCaptions.size(), 1u);
    caption->UpdateLayout();
    EXPECT_EQ(caption->_uiText.get(), balloon) << "the same idle balloon is lent again";
    EXPECT_GT(balloon->color.a, 0);
}

// Unloading destroys the balloon while the caption still holds it. The reference must then read as
// empty, so that the next Calculate fetches from the refilled pool and does not draw on a dead
// object.
TEST_F(CaptionTest, ACaptionWhoseBalloonWasDestroyedFetchesANewOne) {
    caption->states = {State("a")};
    caption->stateScript = {"a", "a"};
    caption->Calculate();
    ASSERT_TRUE(caption->_uiText);
    renderer->pooler->UnloadPool();
    EXPECT_FALSE(caption->_uiText);
    renderer->pooler->InitPoolForScene(scene);
    caption->Calculate();
    EXPECT_TRUE(caption->_uiText);
}

TEST_F(CaptionTest, MoreVisibleCaptionsThanPooledGrowThePoolByOneEach) {
    std::vector<Caption*> all{caption};
    // Adds three captions to the fixture's one. They need four balloons at once, so the pool of 1
    // has to grow by 3.
    for (int i = 2; i <= 4; ++i) {
        platform::Object* p = scene.CreateObject("Panel " + std::to_string(i));
        auto* pn = p->AddComponent<Panel>();
        pn->frameRect = {0, 0, 400, 300};
        auto* c = p->AddComponent<Caption>();
        c->comp = CaptionState();
        c->panel.reset(pn);
        all.push_back(c);
    }
    for (Caption* c : all) {
        c->states = {State("a")};
        c->stateScript = {"a", "a"};
        c->Calculate();
    }
    EXPECT_EQ(renderer->pooler->pool->poolElements.size(), 4u);
    // Later balloons are drawn on top: the last one fetched is the mask's last child.
    EXPECT_EQ(mask->child(mask->childCount() - 1), &all.back()->_uiText->object());
    for (Caption* c : all) c->DestroyUICaption();
    for (auto& e : renderer->pooler->pool->poolElements) EXPECT_TRUE(e->IsElementAvailable());
    // This caption held the last element before. Now it gets element 0, the first idle one: a
    // caption has no claim to the balloon it had earlier.
    all[3]->Calculate();
    EXPECT_EQ(all[3]->fetchedPoolElement.get(), renderer->pooler->pool->poolElements[0].get());
}

}  // namespace

namespace {

// The text is too long for its 20 pixel layout, so the fitted box outgrows it. Top must hold the
// upper edge, Bottom the lower edge and Center the middle, while the extra height goes the other
// way or to both sides.
TEST_F(CaptionTest, ABoxTallerThanItsLayoutKeepsTheEdgeItIsAlignedTo) {
    struct Case {
        CaptionVertAlign v;
        const char* keeps;
    } cases[] = {{CaptionVertAlign::Top, "top"}, {CaptionVertAlign::Center, "centre"}, {CaptionVertAlign::Bottom, "bottom"}};
    for (const Case& c : cases) {
        CaptionState s = State("a");
        s.text = "A long narration that wraps onto several lines inside a box only twenty pixels high.";
        s.layout = {20, 30, 200, 20};
        s.vertAlign = c.v;
        caption->states = {s};
        caption->stateScript = {"a", "a"};
        caption->UpdateLayout();
        UIText* balloon = caption->_uiText.get();
        ASSERT_NE(balloon, nullptr);
        platform::Object* box = balloon->object().FindChild("Box");
        ASSERT_TRUE(box && box->rect);
        const float h = box->rect->sizeDelta.y;
        const Rect& layout = caption->comp->layout;  // top-left origin
        // Guards the test itself: with a box just as high as its layout, all three alignments
        // would give the same centre and prove nothing.
        EXPECT_GT(h, layout.height + 10) << c.keeps << ": the text makes the box taller";
        // The layout counts down from the top of the screen, the balloon's centre up from the
        // bottom. For Top, layout.y is 270 + 30 = 300, so the edge lies at 720 - 300 = 420.
        const float top = 720 - layout.y, centreY = balloon->_rectCenter.y;
        switch (c.v) {
            // With a box 100 high, for example, the centre would lie at 370, and the box would
            // reach from 420 down to 320.
            case CaptionVertAlign::Top: EXPECT_NEAR(centreY + h * 0.5f, top, 0.5f); break;
            case CaptionVertAlign::Center: EXPECT_NEAR(centreY, top - layout.height * 0.5f, 0.5f); break;
            case CaptionVertAlign::Bottom: EXPECT_NEAR(centreY - h * 0.5f, top - layout.height, 0.5f); break;
        }
        // Across, the left edge stays at layout.x whichever vertical alignment is used.
        EXPECT_NEAR(balloon->_rectCenter.x, layout.x + box->rect->sizeDelta.x * 0.5f, 0.5f);
    }
}

}  // namespace

namespace {

// The pool can make this object, but without a UIText the caption cannot use it and must hand the
// element back.
TEST_F(CaptionTest, ATemplateWithoutTheBalloonGraphicLendsNothingAndThePoolStaysItsSize) {
    support_test::WriteFile(dir / "templates/plain.yaml", "objects:\n  - name: Plain\n    rect: {}\n");
    platform::Templates::LoadFile(dir / "templates/plain.yaml", dir.path());
    // The old balloons are unloaded before the path changes, and the new fill follows it, so the
    // pool holds only plain objects.
    renderer->pooler->UnloadPool();
    renderer->pooler->prefabToPool.path = "templates/plain.yaml";
    renderer->pooler->InitPoolForScene(scene);
    caption->states = {State("a")};
    caption->stateScript = {"a", "a"};
    for (int i = 0; i < 5; ++i) caption->UpdateLayout();
    EXPECT_FALSE(caption->_uiText);
    EXPECT_FALSE(caption->fetchedPoolElement);
    // If the unusable element stayed on loan, the second to fifth updates would each add another,
    // ending at 5.
    EXPECT_EQ(renderer->pooler->pool->poolElements.size(), 1u);
    EXPECT_TRUE(renderer->pooler->pool->poolElements[0]->IsElementAvailable());
}

}  // namespace
