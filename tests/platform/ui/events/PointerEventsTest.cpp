// The event system driven by scripted input: clicks reach the handlers content names, hover tints,
// the selected object, sliders, toggles, and pointer enter and exit.
#include "../UiTestKit.h"
#include "platform/core/FrameDemand.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/Image.h"
#include "platform/ui/widgets/RectMask.h"
#include "platform/ui/widgets/ScrollRect.h"
#include "platform/ui/widgets/Slider.h"
#include "platform/ui/widgets/Toggle.h"
#include "platform/reflect/Instantiate.h"

using namespace platform;
using ui_test::RectChild;

namespace {

// A scene script with handlers for the canvas events.
class Recorder : public Component {
    PLATFORM_COMPONENT(Recorder)
public:
    // Each handler leaves its own trace here. The scenes name these handlers in their calls, and
    // the tests read the counts and lists after running frames.
    int clicks = 0, enters = 0, exits = 0;
    std::vector<float> values;
    std::vector<bool> flags;
    void OnClick() { ++clicks; }
    void OnEnter() { ++enters; }
    void OnExit() { ++exits; }
    void OnValue(float v) { values.push_back(v); }
    void OnFlag(bool b) { flags.push_back(b); }
};
const ComponentType& Recorder::Type() {
    // The name given here is the first half of the handler strings that Call builds, so the two
    // must change together.
    static const auto type = ComponentType::Of<Recorder>("PointerEventsTestRecorder", {});
    return type;
}
// Runs during static initialisation, so the type and its handlers are registered before a test
// builds a scene that names them by string. The bool exists only to give the lambda a place to
// run.
const bool recorderRegistered = [] {
    ComponentRegistry::Add(Recorder::Type());
    UiHandlerRegistry::AddAll<Recorder>(
        {{"OnClick", &Recorder::OnClick}, {"OnEnter", &Recorder::OnEnter}, {"OnExit", &Recorder::OnExit}});
    UiHandlerRegistry::AddOne<Recorder>("OnValue", &Recorder::OnValue);
    UiHandlerRegistry::AddOne<Recorder>("OnFlag", &Recorder::OnFlag);
    return true;
}();

// Builds a call as content would hold it: a target object and a "Type.Method" string.
// Call(&recorder->object(), "OnClick") names "PointerEventsTestRecorder.OnClick".
UiCall Call(Object* target, const std::string& handler) {
    UiCall c;
    c.target.reset(target);
    c.handler = "PointerEventsTestRecorder." + handler;
    return c;
}

class PointerEventsTest : public ui_test::UiTest {
protected:
    Recorder* recorder = nullptr;
    Object* canvas = nullptr;

    // A canvas with an event system and the recorder; `fill` adds the controls.
    void Build(const std::function<void(Scene&)>& fill, int frames = 1) {
        // The recorder and the canvas are set before `fill` runs, so the controls can be parented
        // to the one and call the other. With the default single frame, the first frame a script
        // can still reach is 2, which is why most scripts begin there.
        Run([&](Scene& s) {
            ui_test::AddBackground(s, Color::Black());
            s.CreateObject("EventSystem")->AddComponent<EventSystem>();
            recorder = s.CreateObject("Script")->AddComponent<Recorder>();
            canvas = s.CreateObject("Canvas");
            canvas->AddComponent<Canvas>();
            fill(s);
        }, frames);
    }
    template <class T>
    T* Control(Scene& s, const std::string& name, Rect r, Color c = Color::White()) {
        // Anchors and pivot at zero make `r` a plain offset from the canvas corner, in the same
        // coordinates as the scripted pointer. {10, 10, 80, 30} covers x 10 to 90 and y 10 to 40,
        // so a pointer at 50, 25 is on it. The Image gives the control something to draw and to be
        // hit.
        Object* o = RectChild(s, canvas, name, {0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height}, {0, 0});
        o->AddComponent<Image>()->color = c;
        return o->AddComponent<T>();
    }
};

}  // namespace

TEST_F(PointerEventsTest, AButtonClickedThroughAnInputScriptCallsItsHandler) {
    Button *ok = nullptr, *off = nullptr;
    Build([&](Scene& s) {
        ok = Control<Button>(s, "Ok", {10, 10, 80, 30});
        ok->onClick.calls.push_back(Call(&recorder->object(), "OnClick"));
        off = Control<Button>(s, "Off", {110, 10, 80, 30});
        off->interactable = false;
        // Off calls the same handler as Ok, so a click that wrongly got through would show as a
        // second count.
        off->onClick.calls.push_back(Call(&recorder->object(), "OnClick"));
    });
    int codeClicks = 0;
    ok->onClick.AddListener([&] { ++codeClicks; });
    Script(
        "2 mouse move 50 25\n"
        "3 mouse down left\n"
        "4 mouse up left\n"           // a click on Ok
        "6 mouse move 150 25\n"
        "7 mouse down left\n"
        "8 mouse up left\n"           // Off is not interactable
        "10 mouse move 50 25\n"
        "11 mouse down left\n"
        "12 mouse move 150 25\n"
        "13 mouse up left\n"          // pressed on Ok, released elsewhere: no click
        "15 mouse move 50 80\n"
        "16 mouse down left\n"
        "17 mouse up left\n");        // on nothing
    Frames(20);
    EXPECT_EQ(recorder->clicks, 1);
    EXPECT_EQ(codeClicks, 1) << "listeners from code hear the click too";
}

TEST_F(PointerEventsTest, TouchesClickToo) {
    Button* ok = nullptr;
    Build([&](Scene& s) {
        ok = Control<Button>(s, "Ok", {10, 10, 80, 30});
        ok->onClick.calls.push_back(Call(&recorder->object(), "OnClick"));
    });
    // Finger 3 begins and ends on the button, which is one click. Finger 4 begins there but ends
    // at 150, 90, outside the button, so it adds none.
    Script("2 touch begin 3 40 20\n3 touch end 3 40 20\n5 touch begin 4 40 20\n6 touch move 4 150 90\n7 touch end 4 150 90\n");
    Frames(8);
    EXPECT_EQ(recorder->clicks, 1);
}

TEST_F(PointerEventsTest, TheTopmostRaycastTargetTakesTheClick) {
    Button *under = nullptr, *over = nullptr;
    Image* glass = nullptr;
    Build([&](Scene& s) {
        // Under spans x 10 to 110 and Over x 50 to 150. The first click, at x 80, lies on both;
        // the second, at x 20, lies on Under alone. Separate handlers tell which button took which
        // click.
        under = Control<Button>(s, "Under", {10, 10, 100, 60});
        under->onClick.calls.push_back(Call(&recorder->object(), "OnEnter"));  // counted as enters
        over = Control<Button>(s, "Over", {50, 10, 100, 60});
        over->onClick.calls.push_back(Call(&recorder->object(), "OnClick"));
        // A later graphic that is no raycast target lets the pointer through.
        Object* g = RectChild(s, canvas, "Glass", {0, 0}, {0, 0}, {0, 0}, {200, 100}, {0, 0});
        glass = g->AddComponent<Image>();
        glass->raycastTarget = false;
    });
    Script("2 mouse move 80 40\n3 mouse down left\n4 mouse up left\n6 mouse move 20 40\n7 mouse down left\n8 mouse up left\n");
    Frames(10);
    EXPECT_EQ(recorder->clicks, 1) << "the overlap belongs to the later sibling";
    EXPECT_EQ(recorder->enters, 1) << "the uncovered part of the one below";
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll({80, 40}, hits);
    // Two hits and not three: the glass covers this point too, but it is no raycast target and
    // does not appear in the list.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object, &over->object());
}

// Hits come topmost first: later canvases before earlier ones, later graphics before earlier ones;
// masks and non-targets let the point through, and a graphic destroyed since the refresh is passed over.
TEST_F(PointerEventsTest, HitsAreListedTopmostFirstWithMasksTargetsAndDestroyedGraphicsPassedOver) {
    Object* front = nullptr;
    Build([&](Scene& s) {
        // Adds a graphic at an offset from its parent's corner. The order of these calls is the
        // sibling order, and so decides which graphic lies on top.
        auto image = [&](Object* parent, const char* name, Rect r) {
            Object* o = RectChild(s, parent, name, {0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height}, {0, 0});
            return o->AddComponent<Image>();
        };
        image(canvas, "Back", {0, 0, 200, 100});
        Object* viewport = RectChild(s, canvas, "Viewport", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0});
        viewport->AddComponent<RectMask>();
        // Twice as wide as the viewport that masks it, so it can be hit only for x below 100.
        image(viewport, "Clipped", {0, 0, 200, 100});
        image(canvas, "Glass", {0, 0, 200, 100})->raycastTarget = false;
        front = &image(canvas, "Front", {50, 0, 120, 100})->object();
        Object* top = s.CreateObject("Top");
        // The higher sorting order puts this canvas in front, so Badge is listed before everything
        // on the first one.
        top->AddComponent<Canvas>()->sortingOrder = 1;
        image(top, "Badge", {150, 0, 50, 50});
    });
    auto names = [](Vector2 point) {
        std::vector<RaycastResult> hits;
        EventSystem::RaycastAll(point, hits);
        std::string out;
        for (auto& h : hits) out += (out.empty() ? "" : " ") + h.object->name;
        return out;
    };
    struct Case {
        Vector2 point;
        const char* hits;
    };
    // At 160, 20 the point is on Badge (x 150 to 200, y 0 to 50), on Front (x 50 to 170) and on
    // Back, while Clipped is cut off at x 100. At 190, 90 it is above Badge and right of Front,
    // which leaves Back. At x 250 it is past them all.
    const Case cases[] = {
        {{160, 20}, "Badge Front Back"},
        {{60, 20}, "Front Clipped Back"},
        {{20, 80}, "Clipped Back"},
        {{190, 90}, "Back"},
        {{250, 50}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(names(c.point), c.hits) << c.point.x << ", " << c.point.y;
    // No frame runs between this and the next query, so the hit list is asked while whatever the
    // last frame gathered may still include Front.
    DestroyImmediate(front);
    EXPECT_EQ(names({60, 20}), "Clipped Back");
}

TEST_F(PointerEventsTest, ClippedGraphicsAreNotHitOutsideTheirMask) {
    Build([&](Scene& s) {
        Object* viewport = RectChild(s, canvas, "Viewport", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0});
        viewport->AddComponent<RectMask>();
        Object* b = RectChild(s, viewport, "Wide", {0, 0}, {0, 0}, {0, 0}, {200, 100}, {0, 0});
        b->AddComponent<Image>();
        b->AddComponent<Button>()->onClick.calls.push_back(Call(&recorder->object(), "OnClick"));
    });
    // The first click, at x 150, is on the button's own rect but outside the 100 px mask and must
    // be ignored. The second, at x 50, is inside both and gives the single count.
    Script("2 mouse move 150 50\n3 mouse down left\n4 mouse up left\n6 mouse move 50 50\n7 mouse down left\n8 mouse up left\n");
    Frames(10);
    EXPECT_EQ(recorder->clicks, 1);
}

TEST_F(PointerEventsTest, HoverTintsInRealTimeAndPressSelects) {
    Button* b = nullptr;
    Build([&](Scene& s) {
        b = Control<Button>(s, "B", {10, 10, 80, 30});
        b->colors.highlightedColor = {1, 0, 0, 1};
        b->colors.pressedColor = {0, 0, 1, 1};
        b->colors.fadeDuration = 0.1f;
    });
    Time::timeScale = 0;  // tints run on real time, as in a paused menu
    Script("2 mouse move 50 25\n20 mouse down left\n40 mouse up left\n41 mouse move 150 80\n");
    // The scene stands at frame 16 after this: the pointer arrived at frame 2 and the 0.1 s fade
    // has run out, so the pixel shows the full highlight colour.
    Frames(15);
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Highlighted);
    EXPECT_TRUE(render_test::Near(At(50, 25), 255, 0, 0)) << At(50, 25);
    // Now at frame 31, between the press at 20 and the release at 40, so the button is still held.
    Frames(15);
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Pressed);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), &b->object());
    // Now at frame 51. The button was released at 40 and the pointer left at 41, so only the
    // selection keeps it from Normal.
    Frames(20);
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Selected) << "released and left, still selected";
    EventSystem::current()->SetSelectedGameObject(nullptr);
    Frames(1);
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Normal);
    // The time scale is static, so it is put back by hand once the checks are done. They are all
    // EXPECTs, so a failing one does not skip this line.
    Time::timeScale = 1;
}

TEST_F(PointerEventsTest, EnterAndExitReachTheirHandlers) {
    Build([&](Scene& s) {
        Object* o = RectChild(s, canvas, "Hot", {0, 0}, {0, 0}, {10, 10}, {50, 50}, {0, 0});
        o->AddComponent<Image>();
        auto* trigger = o->AddComponent<EventTrigger>();
        trigger->onPointerEnter.calls.push_back(Call(&recorder->object(), "OnEnter"));
        trigger->onPointerExit.calls.push_back(Call(&recorder->object(), "OnExit"));
        // A child graphic is part of its parent: moving onto it is no exit.
        Object* child = RectChild(s, o, "Child", {0, 0}, {0, 0}, {40, 40}, {30, 30}, {0, 0});
        child->AddComponent<Image>();
    });
    // Hot covers 10 to 60 on both axes and Child 50 to 80, so 65, 65 is outside Hot's own rect but
    // on its child. The path is enter at frame 2, no exit at 4, exit at 5 and enter again at 6:
    // two enters and one exit.
    Script("2 mouse move 20 20\n3 mouse move 25 25\n4 mouse move 65 65\n5 mouse move 150 90\n6 mouse move 20 20\n");
    Frames(7);
    EXPECT_EQ(recorder->enters, 2);
    EXPECT_EQ(recorder->exits, 1);
}

TEST_F(PointerEventsTest, SlidersFollowPressAndDragAndReportValues) {
    Slider* slider = nullptr;
    Build([&](Scene& s) {
        slider = Control<Slider>(s, "Slider", {0, 40, 200, 20});
        slider->minValue = 0;
        slider->maxValue = 10;
        slider->wholeNumbers = true;
        slider->onValueChanged.calls.push_back(Call(&recorder->object(), "OnValue"));
        // The fill starts with no width, both anchors being at x 0. Red at x 190 can therefore
        // appear only if the slider stretches its fillRect.
        Object* fill = RectChild(s, &slider->object(), "Fill", {0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0});
        fill->AddComponent<Image>()->color = {1, 0, 0, 1};
        slider->fillRect.reset(fill);
    });
    Script("2 mouse move 61 50\n3 mouse down left\n4 mouse move 140 50\n5 mouse move 199 50\n6 mouse up left\n");
    Frames(8);
    EXPECT_EQ(slider->value, 10);
    // One value each for the press and the two drags. On a 200 px slider from 0 to 10, x 61 is
    // 3.05 and gives 3, x 140 gives 7, and x 199 is 9.95 and gives 10. The move before the press
    // and the release report nothing.
    ASSERT_EQ(recorder->values.size(), 3u);
    EXPECT_EQ(recorder->values[0], 3) << "61 of 200 px rounds to 3 of 10";
    EXPECT_EQ(recorder->values[1], 7);
    EXPECT_TRUE(render_test::Near(At(190, 50), 255, 0, 0)) << "the fill follows the value";
    slider->SetValueWithoutNotify(-4);
    EXPECT_EQ(slider->value, 0) << "clamped";
    // A plain field write cannot be clamped on the spot. The slider brings it back into range
    // during the next frame, and still without calling the handler.
    slider->value = 25;  // written directly
    Frames(1);
    EXPECT_EQ(slider->value, 10);
    EXPECT_EQ(recorder->values.size(), 3u) << "without notifying";
}

TEST_F(PointerEventsTest, TogglesFlipOnClickAndShowTheirCheckMark) {
    Toggle* toggle = nullptr;
    Image* check = nullptr;
    Build([&](Scene& s) {
        toggle = Control<Toggle>(s, "Toggle", {10, 10, 40, 40}, {0, 0, 0, 1});
        // Anchored to all four sides with a size of -10, the mark is 30 x 30 in the middle of the
        // 40 x 40 toggle, and its centre is the 30, 30 that is clicked and sampled.
        Object* mark = RectChild(s, &toggle->object(), "Check", {0, 0}, {1, 1}, {0, 0}, {-10, -10}, {0.5f, 0.5f});
        check = mark->AddComponent<Image>();
        check->color = {0, 1, 0, 1};
        check->raycastTarget = false;
        toggle->graphic.reset(check);
        // The vector<bool> in the recorder shows both how often the toggle reported and with which
        // state: one click must leave exactly one true.
        toggle->onValueChanged.calls.push_back(Call(&recorder->object(), "OnFlag"));
    }, 2);
    EXPECT_TRUE(render_test::Near(At(30, 30), 0, 0, 0)) << "off: no check mark";
    Script("3 mouse move 30 30\n4 mouse down left\n5 mouse up left\n");
    Frames(5);
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(render_test::Near(At(30, 30), 0, 255, 0)) << At(30, 30);
    EXPECT_EQ(recorder->flags, std::vector<bool>{true});
}

TEST_F(PointerEventsTest, ScrollViewsDragAndWheelInsideTheirBounds) {
    ScrollRect* scroll = nullptr;
    Object* content = nullptr;
    Build([&](Scene& s) {
        Object* view = RectChild(s, canvas, "View", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0});
        view->AddComponent<Image>();
        view->AddComponent<RectMask>();
        scroll = view->AddComponent<ScrollRect>();
        content = RectChild(s, view, "Content", {0, 0}, {0, 0}, {0, 0}, {400, 100}, {0, 0});
        scroll->content.reset(content);
        scroll->vertical = false;
        // Clamped movement without inertia makes the position depend on the input alone, so exact
        // pixel values can be expected.
        scroll->movementType = MovementType::Clamped;
        scroll->inertia = false;
        scroll->scrollSensitivity = 1;
    });
    Script("2 mouse move 90 50\n3 mouse down left\n4 mouse move 60 50\n5 mouse move 40 50\n6 mouse up left\n"
           "9 wheel 0 -1000\n");
    // Stops at frame 7, after the release at 6 and before the wheel at 9, so the drag can be
    // checked alone: from x 90 to x 40 is 50 px to the left.
    Frames(6);
    EXPECT_NEAR(content->rect->anchoredPosition.x, -50, 0.01) << "dragged 50 px left, from where it was pressed";
    Frames(3);
    // Content 400 px wide in a 100 px view can move by 300 px at most. The wheel asks for far more
    // and is held at -300, which is the normalized position 1.
    EXPECT_NEAR(content->rect->anchoredPosition.x, -300, 0.01) << "the wheel stops at the end";
    EXPECT_NEAR(scroll->normalizedPosition().x, 1, 1e-4);
    scroll->SetNormalizedPosition({0, 0});
    EXPECT_NEAR(content->rect->anchoredPosition.x, 0, 0.01);
}

// A menu that nothing touches asks the frame loop for nothing; a hover asks for frames while its tint
// fades, and then the menu is quiet again.
TEST_F(PointerEventsTest, AStillMenuAsksForNoFrames) {
    Build([&](Scene& s) {
        Control<Button>(s, "Button", {10, 10, 80, 30})->colors.highlightedColor = {1, 0, 0, 1};
        Control<Toggle>(s, "Toggle", {100, 10, 30, 30});
        Control<Slider>(s, "Slider", {10, 60, 180, 20});
        Object* view = RectChild(s, canvas, "View", {0, 0}, {0, 0}, {140, 10}, {50, 40}, {0, 0});
        view->AddComponent<RectMask>();
        auto* scroll = view->AddComponent<ScrollRect>();
        scroll->content.reset(RectChild(s, view, "Content", {0, 0}, {0, 0}, {0, 0}, {150, 40}, {0, 0}));
    }, 10);
    auto quietFrames = [&](int n) {
        int asked = 0;
        for (int i = 0; i < n; ++i) {
            // Requests are cleared before each single frame, so the result is the number of frames
            // that asked for something and not the number of requests.
            FrameDemand::Clear();
            Frames(1);
            if (FrameDemand::redrawRequested() || FrameDemand::keepRunningRequested()) ++asked;
        }
        return asked;
    };
    EXPECT_EQ(quietFrames(5), 0);
    // Build ran 10 frames and the quiet check 5, so the next one is frame 16. Changing either
    // number means changing this script as well.
    Script("16 mouse move 50 25\n");
    FrameDemand::Clear();
    Frames(1);  // frame 16: the pointer arrives
    EXPECT_TRUE(FrameDemand::redrawRequested());
    EXPECT_TRUE(FrameDemand::keepRunningRequested()) << "the tint fades over the next frames";
    // The count is ignored here, since frames during the fade are allowed to ask. Only the five
    // frames after it must be silent.
    quietFrames(10);  // 0.1 s of fade
    EXPECT_EQ(quietFrames(5), 0);
}

// A handler that destroys controls under the pointer: later pointer tests in the same frame skip them.
TEST_F(PointerEventsTest, ControlsDestroyedByAHandlerAreNotHitAgain) {
    Button* b = nullptr;
    Build([&](Scene& s) {
        b = Control<Button>(s, "B", {10, 10, 80, 30});
        Control<Image>(s, "Under", {0, 0, 200, 100});
        // Under was created later and would cover the button, so the button is moved up in the
        // sibling order to take the click.
        b->object().SetSiblingIndex(2);
    });
    b->onClick.AddListener([&] { DestroyImmediate(&b->object()); });
    // Frame 4 holds both the mouse release, whose click destroys the button, and a touch beginning
    // on the same spot. The touch must find its target without using the destroyed button.
    Script("2 mouse move 50 25\n3 mouse down left\n4 mouse up left\n4 touch begin 1 50 25\n5 touch end 1 50 25\n");
    Frames(6);
    // The button is looked up by name because `b` points to a destroyed object by now.
    EXPECT_EQ(canvas->FindChild("B"), nullptr);
}

TEST_F(PointerEventsTest, AnElasticScrollViewSpringsBackAfterADragPastItsEdge) {
    ScrollRect* scroll = nullptr;
    Object* content = nullptr;
    Build([&](Scene& s) {
        Object* view = RectChild(s, canvas, "View", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0});
        view->AddComponent<Image>();
        scroll = view->AddComponent<ScrollRect>();
        content = RectChild(s, view, "Content", {0, 0}, {0, 0}, {0, 0}, {400, 100}, {0, 0});
        scroll->content.reset(content);
        scroll->vertical = false;
        scroll->movementType = MovementType::Elastic;
        scroll->elasticity = 0.1f;
    });
    // Pulled 60 px to the right of its start, past the left edge.
    Script("2 mouse move 20 50\n3 mouse down left\n4 mouse move 50 50\n5 mouse move 80 50\n7 mouse up left\n");
    // Ends at frame 6, with the pointer at 80 and the button still held until 7. The pull is
    // measured before any springing back can begin.
    Frames(5);
    const float pulled = content->rect->anchoredPosition.x;
    // Zero is the resting position at the left edge, so a positive x means the content has been
    // pulled off that edge. The pointer went from 20 to 80, hence the bound of 60.
    EXPECT_GT(pulled, 0) << "it follows past the edge";
    EXPECT_LT(pulled, 60) << "but less than the pointer";
    Frames(40);  // two thirds of a second after the release
    EXPECT_NEAR(content->rect->anchoredPosition.x, 0, 0.5) << "back at the edge";
}

// Menus copy a template button (as the thumbnail strip does): the copy is laid out, drawn and clicked on
// its own, and its clicks reach the handler the template names.
TEST_F(PointerEventsTest, ACopiedTemplateButtonWorksOnItsOwn) {
    Button* templ = nullptr;
    Build([&](Scene& s) {
        templ = Control<Button>(s, "Template", {10, 10, 40, 40});
        templ->onClick.calls.push_back(Call(&recorder->object(), "OnClick"));
        // The template is switched off, so it neither draws nor takes clicks. The copy is switched
        // on separately below, once it has been moved.
        templ->object().SetActive(false);
    });
    Object* copy = Instantiate(templ->object(), canvas);
    copy->rect->anchoredPosition = {100, 10};
    copy->SetActive(true);
    // The copy covers x 100 to 140 and is clicked at 120. The second click, at 30, falls where the
    // template stands; both name the same handler, so a count of 1 shows that only one of them
    // answered.
    Script("3 mouse move 120 30\n4 mouse down left\n5 mouse up left\n7 mouse move 30 30\n8 mouse down left\n9 mouse up left\n");
    Frames(10);
    EXPECT_EQ(recorder->clicks, 1) << "the copy takes clicks; the inactive template does not";
    EXPECT_TRUE(render_test::Near(At(120, 30), 255, 255, 255));
    // Black is the background, seen where the inactive template would otherwise have drawn white.
    EXPECT_TRUE(render_test::Near(At(30, 30), 0, 0, 0));
}

// A copy's references into itself point at its own objects; references out of it stay.
TEST_F(PointerEventsTest, ACopiedToggleShowsItsOwnCheckMark) {
    Toggle* templ = nullptr;
    Image* templCheck = nullptr;
    Build([&](Scene& s) {
        templ = Control<Toggle>(s, "Template", {10, 10, 40, 40}, {0, 0, 0, 1});
        Object* mark = RectChild(s, &templ->object(), "Check", {0, 0}, {1, 1}, {0, 0}, {-10, -10}, {0.5f, 0.5f});
        templCheck = mark->AddComponent<Image>();
        templCheck->color = {0, 1, 0, 1};
        templCheck->raycastTarget = false;
        templ->graphic.reset(templCheck);
        templ->onValueChanged.calls.push_back(Call(&recorder->object(), "OnFlag"));
    });
    Object* copy = Instantiate(templ->object(), canvas);
    copy->rect->anchoredPosition = {100, 10};
    auto* copied = copy->GetComponent<Toggle>();
    // If the copied reference still led to the template's mark, clicking the copy would show the
    // check on the wrong toggle.
    EXPECT_EQ(copied->graphic.get(), copy->FindChild("Check")->GetComponent<Image>());
    ASSERT_EQ(copied->onValueChanged.calls.size(), 1u);
    EXPECT_EQ(copied->onValueChanged.calls[0].target.get(), &recorder->object()) << "outside the copy: kept";
    Script("3 mouse move 120 30\n4 mouse down left\n5 mouse up left\n");
    Frames(6);
    EXPECT_TRUE(copied->isOn);
    EXPECT_FALSE(templ->isOn);
    EXPECT_TRUE(render_test::Near(At(120, 30), 0, 255, 0)) << "the copy's own check mark " << At(120, 30);
    EXPECT_TRUE(render_test::Near(At(30, 30), 0, 0, 0)) << "the template's stays hidden " << At(30, 30);
    // The recorder lies outside the copied tree and both toggles name it. A single true means that
    // only the clicked copy reported.
    EXPECT_EQ(recorder->flags, std::vector<bool>{true});
}
