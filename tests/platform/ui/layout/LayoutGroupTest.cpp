// Layout groups and the content-size fitter: where a row or column puts and how it sizes its children.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/ui/layout/LayoutGroup.h"
#include "platform/ui/layout/LayoutPass.h"
#include "platform/ui/layout/RectLayout.h"
#include "platform/ui/text/Text.h"

using namespace platform;

namespace {

// The size a child asks for. Depending on the Group it goes into, it becomes the wish of a
// LayoutElement or the child's own fixed size.
struct Child {
    float preferredWidth, preferredHeight;
};

// A canvas with one 200 x 200 layout group and its children, ready for a test to adjust and lay
// out. The member order matters: scene comes first because canvas and group are created from it in
// their initialisers.
struct Group {
    Scene scene{"Test"};
    Object* canvas = scene.CreateObject("Canvas");
    Object* group = scene.CreateObject("Group", canvas);
    std::vector<Object*> children;

    Group(bool vertical, std::vector<Child> kids, bool sizedByElements = true) {
        group->rect.emplace();
        group->rect->sizeDelta = {200, 200};
        LayoutGroup* g = vertical ? static_cast<LayoutGroup*>(group->AddComponent<VerticalLayoutGroup>())
                                  : static_cast<LayoutGroup*>(group->AddComponent<HorizontalLayoutGroup>());
        // The padding is left, right, top and bottom. Measured from the group's centre, it leaves
        // x from -90 to 90 and y from -95 to 95 for the children, and the expected numbers in the
        // tests start from these edges.
        g->padding = {10, 10, 5, 5};
        g->spacing = 4;
        for (size_t i = 0; i < kids.size(); ++i) {
            Object* c = scene.CreateObject("Child" + std::to_string(i), group);
            c->rect.emplace();
            c->rect->sizeDelta = {kids[i].preferredWidth, kids[i].preferredHeight};
            // Without elements the children have only their sizeDelta, which suits a group that
            // moves its children but does not size them.
            if (sizedByElements) {
                auto* e = c->AddComponent<LayoutElement>();
                e->preferredWidth = kids[i].preferredWidth;
                e->preferredHeight = kids[i].preferredHeight;
                c->rect->sizeDelta = {1, 1};  // the group must set the size from the element
            }
            children.push_back(c);
        }
    }
    LayoutGroup& layout() { return *group->GetComponent<LayoutGroup>(); }
    void Lay() {
        // Controllers work from rects that have already been resolved, so the canvas is updated
        // first. When they report true, a second update carries the new values into the rects that
        // the tests read.
        UpdateCanvasRects(*canvas, {0, 0, 400, 400}, 1);
        if (RunLayoutControllers(*canvas)) UpdateCanvasRects(*canvas, {0, 0, 400, 400}, 1);
    }
    // Child i in the group's space (origin at the group's centre).
    Rect ChildRect(size_t i) const { return LayoutRect(*children[i]->rect, group->rect->rect); }
};

// Compares as many children as there are expected rects, in the order they were created. `what`
// names the table row, so a failure can be traced to its case.
void ExpectRects(Group& g, const std::vector<Rect>& want, const std::string& what) {
    for (size_t i = 0; i < want.size(); ++i) {
        const Rect r = g.ChildRect(i);
        EXPECT_NEAR(r.x, want[i].x, 0.01) << what << ", child " << i;
        EXPECT_NEAR(r.y, want[i].y, 0.01) << what << ", child " << i;
        EXPECT_NEAR(r.width, want[i].width, 0.01) << what << ", child " << i;
        EXPECT_NEAR(r.height, want[i].height, 0.01) << what << ", child " << i;
    }
}

}  // namespace

// A 200 x 200 group (padding left/right 10, top/bottom 5, spacing 4) and three children that prefer
// 50 x 30, 80 x 50 and 60 x 20.
TEST(LayoutGroupTest, RowsAndColumnsPlaceAndSizeTheirChildren) {
    const std::vector<Child> kids = {{50, 30}, {80, 50}, {60, 20}};
    struct Case {
        // The rows below are filled in by position, so the four flags must keep this order:
        // control width, control height, expand width, expand height.
        const char* name;
        bool vertical;
        bool controlWidth, controlHeight, expandWidth, expandHeight;
        TextAnchor align;
        std::vector<Rect> want;
    };
    // The row has 200 - 20 of padding - 8 of spacing = 172 px for children that prefer 50 + 80 +
    // 60 = 190. The first one becomes 50 * 172 / 190, about 45.3 px wide.
    const float lerp = 172.0f / 190.0f;  // a row 18 px too long shrinks each child towards its minimum (0)
    // The column needs 30 + 50 + 20 + 8 = 108 of the 190 px inside the padding, which leaves 82.
    // At the top the first child's y is 95 - 30 = 65. Centred, everything moves down by 41, to 24.
    // At the bottom it moves by 82, to -17. When the free height is shared, each child grows by 82
    // / 3.
    const Case cases[] = {
        {"column, top-left", true, true, true, false, false, TextAnchor::UpperLeft,
         {{-90, 65, 50, 30}, {-90, 11, 80, 50}, {-90, -13, 60, 20}}},
        {"column, centred", true, true, true, false, false, TextAnchor::MiddleCenter,
         {{-25, 24, 50, 30}, {-40, -30, 80, 50}, {-30, -54, 60, 20}}},
        {"column, bottom-right", true, true, true, false, false, TextAnchor::LowerRight,
         {{40, -17, 50, 30}, {10, -71, 80, 50}, {30, -95, 60, 20}}},
        {"column sharing the free height", true, true, true, false, true, TextAnchor::UpperLeft,
         {{-90, 95 - 30 - 82.0f / 3, 50, 30 + 82.0f / 3},
          {-90, 95 - 30 - 4 - 50 - 2 * 82.0f / 3, 80, 50 + 82.0f / 3},
          {-90, -95, 60, 20 + 82.0f / 3}}},
        {"column stretching widths", true, true, true, true, false, TextAnchor::UpperLeft,
         {{-90, 65, 180, 30}, {-90, 11, 180, 50}, {-90, -13, 180, 20}}},
        {"row too long for the group", false, true, true, false, false, TextAnchor::UpperLeft,
         {{-90, 65, 50 * lerp, 30}, {-90 + 50 * lerp + 4, 45, 80 * lerp, 50},
          {-90 + 130 * lerp + 8, 75, 60 * lerp, 20}}},
    };
    for (const Case& c : cases) {
        // A new group for each row, so no position or size left by one case can affect the next.
        Group g(c.vertical, kids);
        LayoutGroup& l = g.layout();
        l.childControlWidth = c.controlWidth;
        l.childControlHeight = c.controlHeight;
        l.childForceExpandWidth = c.expandWidth;
        l.childForceExpandHeight = c.expandHeight;
        l.childAlignment = c.align;
        g.Lay();
        ExpectRects(g, c.want, c.name);
    }
}

TEST(LayoutGroupTest, WithoutControlChildrenKeepTheirSizeAndOnlyMove) {
    Group g(false, {{40, 40}, {40, 20}, {40, 40}}, /*sizedByElements=*/false);
    g.layout().childControlWidth = g.layout().childControlHeight = false;
    g.layout().childForceExpandWidth = g.layout().childForceExpandHeight = false;
    g.layout().childAlignment = TextAnchor::MiddleLeft;
    g.Lay();
    // Each x grows by the width of 40 plus the spacing of 4: -90, -46, -2. Centred in height, y is
    // minus half the child's own height, so the 20 px child sits at -10 and the others at -20.
    ExpectRects(g, {{-90, -20, 40, 40}, {-46, -10, 40, 20}, {-2, -20, 40, 40}}, "row of fixed sizes");
}

TEST(LayoutGroupTest, ReverseArrangementAndIgnoredOrInactiveChildren) {
    Group g(true, {{50, 30}, {80, 50}, {60, 20}});
    g.layout().childForceExpandWidth = g.layout().childForceExpandHeight = false;
    g.layout().childControlWidth = g.layout().childControlHeight = true;
    // The ignored child gets neither room nor spacing. Reversed, child 2 takes the top and child 0
    // follows after a single gap of 4, as if child 1 were not there.
    g.children[1]->GetComponent<LayoutElement>()->ignoreLayout = true;
    g.layout().reverseArrangement = true;
    g.Lay();
    EXPECT_NEAR(g.ChildRect(2).y, 95 - 20, 0.01) << "the last child comes first";
    EXPECT_NEAR(g.ChildRect(0).y, 95 - 20 - 4 - 30, 0.01);
    // The same group is laid out again with the roles changed, so the second pass must also undo
    // the placing of the first. Child 1 now leads the reversed column, as child 2 is inactive.
    g.children[1]->GetComponent<LayoutElement>()->ignoreLayout = false;
    g.children[2]->SetActive(false);
    g.Lay();
    EXPECT_NEAR(g.ChildRect(1).y, 95 - 50, 0.01) << "an inactive child takes no room";
}

TEST(LayoutGroupTest, ContentSizeFitterSizesToPreferredOrMinimum) {
    struct Case {
        const char* name;
        bool vertical;
        // An axis left Unconstrained keeps the 200 px the group was given, which is where the 200s
        // in the table come from.
        FitMode h, v;
        Vector2 size;
    };
    // Preferred: a row is 10 + 50 + 4 + 80 + 4 + 60 + 10 = 218 wide and 5 + 50 + 5 = 60 high; a column is
    // 100 wide and 5 + 30 + 4 + 50 + 4 + 20 + 5 = 118 high. Minimum sizes are padding and spacing only.
    const Case cases[] = {
        {"row, preferred both ways", false, FitMode::PreferredSize, FitMode::PreferredSize, {218, 60}},
        {"column, preferred both ways", true, FitMode::PreferredSize, FitMode::PreferredSize, {100, 118}},
        {"column, minimum height", true, FitMode::Unconstrained, FitMode::MinSize, {200, 18}},
        {"row, width only", false, FitMode::PreferredSize, FitMode::Unconstrained, {218, 200}},
    };
    for (const Case& c : cases) {
        Group g(c.vertical, {{50, 30}, {80, 50}, {60, 20}});
        g.layout().childControlWidth = g.layout().childControlHeight = true;
        // The fitter sits on the group itself and changes the group's own rect, not the children.
        // That is why the checks below read group->rect.
        auto* fitter = g.group->AddComponent<ContentSizeFitter>();
        fitter->horizontalFit = c.h;
        fitter->verticalFit = c.v;
        g.Lay();
        EXPECT_NEAR(g.group->rect->rect.width, c.size.x, 0.01) << c.name;
        EXPECT_NEAR(g.group->rect->rect.height, c.size.y, 0.01) << c.name;
    }
}

// A fitter inside a group that also sizes it, and groups nested deeply, settle in one pass each frame.
TEST(LayoutGroupTest, CyclicAndDeepLayoutsSettleWithoutHanging) {
    Group g(true, {{50, 30}});
    g.layout().childControlWidth = g.layout().childControlHeight = true;
    Object* inner = g.children[0];
    inner->AddComponent<HorizontalLayoutGroup>()->childControlWidth = true;
    // The width of this object now has two owners: the outer column, which controls its children,
    // and its own fitter. Neither may keep the layout going round.
    inner->AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::PreferredSize;
    Object* at = inner;
    // Each new group is the only child of the one before, which gives a chain 200 levels deep
    // below the inner group.
    for (int depth = 0; depth < 200; ++depth) {
        Object* next = g.scene.CreateObject("Deep", at);
        next->rect.emplace();
        next->AddComponent<VerticalLayoutGroup>()->spacing = 1e30f;  // absurd
        at = next;
    }
    g.Lay();
    const Rect r = g.group->rect->rect;
    EXPECT_TRUE(std::isfinite(r.width) && std::isfinite(r.height));
    // The sizes need not be sensible here, only finite and within the layout's upper bound.
    EXPECT_LE(g.ChildRect(0).width, kMaxLayoutSize);
}

// A column that sets its text's width first and then takes its height from how the text wraps at that
// width: the box grows around the text, as a caption's does.
TEST(LayoutGroupTest, TextsWrapAtTheWidthTheGroupGivesThemAndReportTheirHeight) {
    Scene scene("Test");
    Object* canvas = scene.CreateObject("Canvas");
    Object* box = scene.CreateObject("Box", canvas);
    box->rect.emplace();
    // The width of 160 is fixed, as the fitter acts on the vertical axis only. The height of 10 is
    // just a start that the fitter must replace.
    box->rect->sizeDelta = {160, 10};
    auto* group = box->AddComponent<VerticalLayoutGroup>();
    group->padding = {8, 8, 4, 4};
    group->childControlWidth = group->childControlHeight = true;
    group->childForceExpandHeight = false;
    box->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    Object* label = scene.CreateObject("Text", box);
    label->rect.emplace();
    auto* text = label->AddComponent<Text>();
    text->text = "a caption long enough to wrap over several lines";
    text->font = "DejaVu Sans";
    text->fontSize = 16;
    UpdateCanvasRects(*canvas, {0, 0, 400, 400}, 1);
    // A false here would mean that the controllers changed nothing. The test stops then, since the
    // rects read below would still be the starting ones.
    ASSERT_TRUE(RunLayoutControllers(*canvas));
    UpdateCanvasRects(*canvas, {0, 0, 400, 400}, 1);

    EXPECT_NEAR(label->rect->rect.width, 160 - 16, 0.01);
    // The expected height is measured at 144 px, the 160 of the box less 8 of padding on each
    // side. It must be the same width the label got, or the lines would break elsewhere and the
    // heights differ.
    const float wrapped = PreferredTextHeight(text->text, text->settings(), 144);
    // A single letter cannot wrap, so it gives the height of one line in the same settings.
    // Comparing with it avoids fixing a pixel height that depends on the font.
    const float oneLine = PreferredTextHeight("a", text->settings(), 144);
    EXPECT_GE(wrapped, 3 * oneLine - 0.01f) << "several lines at 144 px";
    EXPECT_NEAR(label->rect->rect.height, wrapped, 0.01);
    // The 8 is the top and bottom padding of 4 each. With only one child there is no spacing to
    // add.
    EXPECT_NEAR(box->rect->rect.height, wrapped + 8, 0.01) << "the box grows around the text and its padding";
}
