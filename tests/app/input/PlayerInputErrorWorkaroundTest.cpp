/*
 * Checks when the mouse cursor is shown and how PlayerInputErrorWorkaround behaves beside a
 * PlayerInput in a scene. The rule itself is tested as a table through CursorVisibleFor, with no
 * scene. The scene tests then call ActionMapChanged by hand or change the device in use and read
 * the resulting cursor state. The rest cover the single live instance, its handover between
 * scenes, and the detaching of the actions when it is switched off.
 */
#include "app/input/PlayerInputErrorWorkaround.h"

#include "../../platform/input/InputTestKit.h"
#include "app/input/Gravemoor.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

using namespace input_test;
using platform::Input;
using platform::PlayerInput;

namespace {

struct CursorCase {
    const char* map;
    const char* scheme;
    bool fullScreen;
    bool shown;
};

class CursorRuleTest : public ::testing::TestWithParam<CursorCase> {};

TEST_P(CursorRuleTest, TheMapAndSchemeDecide) {
    const CursorCase& c = GetParam();
    // The result is an optional, and an empty one equals neither true nor false. A row that
    // expects a hidden cursor therefore fails if the rule gives no answer.
    EXPECT_EQ(PlayerInputErrorWorkaround::CursorVisibleFor(c.map, c.scheme, c.fullScreen), c.shown);
}

// Read together, the rows say that Paused shows the cursor, that Gamepad and Touch hide it in the
// other maps, and that full screen matters for Keyboard&Mouse in Player but not in UI.
INSTANTIATE_TEST_SUITE_P(Table, CursorRuleTest,
                         ::testing::Values(CursorCase{"Paused", "Keyboard&Mouse", true, true},
                                           CursorCase{"Paused", "Gamepad", false, true},
                                           CursorCase{"Player", "Keyboard&Mouse", true, false},
                                           CursorCase{"Player", "Keyboard&Mouse", false, true},
                                           CursorCase{"UI", "Keyboard&Mouse", true, true},
                                           CursorCase{"UI", "Keyboard&Mouse", false, true},
                                           CursorCase{"Player", "Gamepad", false, false},
                                           CursorCase{"UI", "Touch", false, false},
                                           CursorCase{"UI", "Gamepad", true, false}));

TEST(CursorRuleUnknownMap, LeavesTheCursorAlone) {
    EXPECT_EQ(PlayerInputErrorWorkaround::CursorVisibleFor("", "Keyboard&Mouse", false), std::nullopt);
}

// A scene object with the Gravemoor player input and the workaround beside it.
class WorkaroundTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        // The scenes below name the set just by the string "Gravemoor", so without this call
        // nothing here would refer to its code.
        ASSERT_NE(Gravemoor::CreateAsset(), nullptr);  // links the action set into the test binary
    }
    static void AddInput(platform::Scene& s, const std::string& name, const std::string& map) {
        platform::Object* o = s.CreateObject(name);
        auto* input = o->AddComponent<PlayerInput>();
        input->actions = "Gravemoor";
        input->defaultActionMap = map;
        o->AddComponent<PlayerInputErrorWorkaround>();
    }
    PlayerInputErrorWorkaround& Workaround(platform::Scene& s, const std::string& name = "Input") {
        return *s.FindNamed(name)->GetComponent<PlayerInputErrorWorkaround>();
    }
};

TEST_F(WorkaroundTest, AGamepadPressSwitchesTheSchemeAndHidesTheCursor) {
    platform::Scene& s = Load([](platform::Scene& s) { AddInput(s, "Input", "Player"); });
    Workaround(s).ActionMapChanged("Player");
    EXPECT_TRUE(Input::cursorVisible());  // windowed, keyboard and mouse
    // ActionMapChanged is not called again: the change of scheme alone has to update the cursor.
    Frame({PadDown("south")});
    EXPECT_EQ(Workaround(s).Input->currentControlScheme(), "Gamepad");
    EXPECT_FALSE(Input::cursorVisible());
    Frame({PadUp("south"), MouseMove(10, 10)});
    EXPECT_TRUE(Input::cursorVisible());
}

TEST_F(WorkaroundTest, FullScreenReadingHidesAndPausingShows) {
    platform::Display::SetFullScreen(true);
    platform::Scene& s = Load([](platform::Scene& s) { AddInput(s, "Input", "Player"); });
    Workaround(s).ActionMapChanged("Player");
    EXPECT_FALSE(Input::cursorVisible());
    Workaround(s).Input->SwitchCurrentActionMap("UI");
    Workaround(s).ActionMapChanged("UI");
    EXPECT_TRUE(Input::cursorVisible());
    Frame({PadDown("south")});
    EXPECT_FALSE(Input::cursorVisible());
    // The PlayerInput is still in UI, on the Gamepad scheme and in full screen. The name passed in
    // is what counts, and Paused shows the cursor even then.
    Workaround(s).ActionMapChanged("Paused");
    EXPECT_TRUE(Input::cursorVisible());
}

TEST_F(WorkaroundTest, ASecondInstanceRemovesItselfWhileTheFirstLives) {
    platform::Scene& s = Load([](platform::Scene& s) {
        AddInput(s, "First", "Player");
        AddInput(s, "Second", "UI");
    });
    Frame();  // end-of-frame destroys have run
    // The object created first keeps its place. The second loses its whole object, not just the
    // component, so a lookup by name finds nothing.
    EXPECT_EQ(PlayerInputErrorWorkaround::inputHandlerObject().get(), &Workaround(s, "First"));
    EXPECT_EQ(s.FindNamed("Second"), nullptr);
}

TEST_F(WorkaroundTest, TheNextScenesInstanceTakesOver) {
    Load([](platform::Scene& s) { AddInput(s, "Input", "Player"); }, "A");
    platform::Scene& b = Load([](platform::Scene& s) { AddInput(s, "Input", "UI"); }, "B");
    EXPECT_EQ(PlayerInputErrorWorkaround::inputHandlerObject().get(), &Workaround(b));
    EXPECT_NE(b.FindNamed("Input"), nullptr);
}

TEST_F(WorkaroundTest, SwitchingOffDetachesTheActionsSoNothingIsRaised) {
    platform::Scene& s = Load([](platform::Scene& s) { AddInput(s, "Input", "Player"); });
    PlayerInput* input = Workaround(s).Input.get();
    PhaseLog log(*input->actionAsset());
    // Holds on to the action set the log listens to, because the component drops its own pointer
    // when switched off.
    auto keep = input->actionAsset();
    Workaround(s).SetEnabled(false);
    EXPECT_EQ(input->actionAsset(), nullptr);
    Frame({KeyDown("space")});
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(Input::activeActionMapName(), "none");
}

TEST_F(WorkaroundTest, TheTraceSeesTheCurrentMap) {
    platform::Scene& s = Load([](platform::Scene& s) { AddInput(s, "Input", "Player"); });
    EXPECT_EQ(Input::activeActionMapName(), "Player");
    Workaround(s).Input->SwitchCurrentActionMap("Paused");
    EXPECT_EQ(Input::activeActionMapName(), "Paused");
    platform::SceneManager::UnloadAll();
    EXPECT_EQ(Input::activeActionMapName(), "none");
}

}  // namespace
