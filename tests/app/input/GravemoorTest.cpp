/*
 * Feeds simulated key, mouse, pad and touch events into the Gravemoor action set and checks which
 * phases come out, in which order. Most tests load a scene whose PlayerInput starts in a chosen
 * map, send events frame by frame, and compare the logged text with an exact list, so an extra
 * callback fails as surely as a lost one. Take hands over what was logged since the last Take,
 * which lets one test check several steps. Other tests use the Gravemoor accessor without a
 * PlayerInput, and the last sends seeded random streams and checks that everything comes to rest.
 */
#include "app/input/Gravemoor.h"

#include "FolioRun.h"
#include "app/input/ReaderBindings.h"
#include "platform/system/Files.h"

#include <limits>
#include <map>
#include <random>

#include "../../platform/input/InputTestKit.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/input/actions/PlayerInput.h"

using namespace input_test;
using platform::PlayerInput;
using Log = std::vector<std::string>;

namespace {

// A scene whose only object carries the Gravemoor player input, starting in `map`.
class ActionMapTest : public InputTest {
protected:
    // The log is built after Load because it dereferences actionAsset(). A second call in one test
    // loads a new scene and moves both input and log over to it. With withValues the entries also
    // carry the value, as in "UI/ScrollWheel:Performed (0, 120)".
    PlayerInput& Player(const std::string& map, bool withValues = false) {
        Load([&](platform::Scene& s) {
            input = s.CreateObject("Input")->AddComponent<PlayerInput>();
            input->actions = "Gravemoor";
            input->defaultActionMap = map;
        });
        log = std::make_unique<PhaseLog>(*input->actionAsset(), withValues);
        return *input;
    }
    Log Take() { return log->Take(); }

    PlayerInput* input = nullptr;
    std::unique_ptr<PhaseLog> log;
};

// One control of one action. The test builds its expected text from map and action, while binding
// is just a label for the printed case. The press and release lists are sent as one frame apiece.
struct BindingCase {
    const char* map;
    const char* action;
    const char* binding;
    std::vector<InputEvent> press, release;
};

std::ostream& operator<<(std::ostream& os, const BindingCase& c) {
    return os << c.map << "/" << c.action << " <- " << c.binding;
}

class BindingTest : public ActionMapTest, public ::testing::WithParamInterface<BindingCase> {};

// The log is compared whole, so a control that also set off a second action would fail here. The
// two idle frames show that holding does not repeat the action.
TEST_P(BindingTest, APressStartsAndPerformsOnceAndTheReleaseCancels) {
    const BindingCase& c = GetParam();
    Player(c.map);
    const std::string name = std::string(c.map) + "/" + c.action;
    Frame(c.press);
    EXPECT_EQ(Take(), (Log{name + ":Started", name + ":Performed"}));
    Frames(2);
    EXPECT_EQ(Take(), Log{});
    Frame(c.release);
    EXPECT_EQ(Take(), (Log{name + ":Canceled"}));
}

BindingCase Key(const char* map, const char* action, const char* key) {
    return {map, action, key, {KeyDown(key)}, {KeyUp(key)}};
}
BindingCase Mouse(const char* map, const char* action, const char* button) {
    return {map, action, button, {MouseDown(button)}, {MouseUp(button)}};
}
BindingCase Pad(const char* map, const char* action, const char* button) {
    return {map, action, button, {PadDown(button)}, {PadUp(button)}};
}
// All three events name pad 3, and the connect event comes first so that the pad has its type
// before the stick moves. Letting go is a stick at (0, 0), not a disconnect, so the cancel comes
// from the value returning to rest.
BindingCase Stick(const char* map, const char* action, const char* type) {
    return {map, action, type, {PadConnect(3, type), PadStick("left", 0.5f, -1, 3)}, {PadStick("left", 0, 0, 3)}};
}

// Pan follows a position, not a button, so its row is written out: moving to (640, 360) starts it
// and moving to (0, 0) cancels it, because zero counts as rest. The spelling MouseClickRIght has
// to match the action's name, since the expected text is built from it.
INSTANTIATE_TEST_SUITE_P(
    Player, BindingTest,
    ::testing::Values(Pad("Player", "Left", "east"), Pad("Player", "Left", "west"), Pad("Player", "Left", "dpad_left"),
                      Pad("Player", "Left", "dpad_up"), Key("Player", "Left", "a"), Key("Player", "Left", "left"),
                      Pad("Player", "Right", "south"), Pad("Player", "Right", "dpad_right"),
                      Pad("Player", "Right", "dpad_down"), Key("Player", "Right", "d"),
                      Key("Player", "Right", "right"), Key("Player", "Right", "space"),
                      Key("Player", "Right", "enter"),
                      BindingCase{"Player", "Pan", "mouse position", {MouseMove(640, 360)}, {MouseMove(0, 0)}},
                      Mouse("Player", "TriggerMenu", "middle"), Key("Player", "TriggerMenu", "backspace"),
                      Key("Player", "TriggerMenu", "escape"), Pad("Player", "TriggerMenu", "north"),
                      Mouse("Player", "MouseClick", "left"), Mouse("Player", "MouseClickRIght", "right"),
                      Stick("Player", "StickCursor", ""), Stick("Player", "StickCursor", "ps4"),
                      Stick("Player", "StickCursor", "switchpro"), Stick("Player", "StickCursor", "xboxone")));

INSTANTIATE_TEST_SUITE_P(
    UI, BindingTest,
    ::testing::Values(Stick("UI", "UIStick", ""), Stick("UI", "UIStick", "ps3"), Stick("UI", "UIStick", "switchpro"),
                      Stick("UI", "UIStick", "xbox360"), Key("UI", "Left", "a"), Key("UI", "Left", "left"),
                      Pad("UI", "Left", "dpad_left"), Key("UI", "Right", "d"), Key("UI", "Right", "right"),
                      Pad("UI", "Right", "dpad_right"), Mouse("UI", "TriggerMenu", "middle"),
                      Key("UI", "TriggerMenu", "backspace"), Key("UI", "TriggerMenu", "escape"),
                      Mouse("UI", "TriggerMenu", "right"), Pad("UI", "TriggerMenu", "east"),
                      Pad("UI", "TriggerMenu", "north"), Key("UI", "Submit", "enter"), Key("UI", "Submit", "space"),
                      Pad("UI", "Submit", "south"), Pad("UI", "Submit", "west"), Mouse("UI", "SubmitMouse", "left"),
                      BindingCase{"UI", "SubmitMouse", "touch press", {TouchBegin(1, 50, 50)}, {TouchEnd(1, 50, 50)}},
                      Pad("UI", "MoveUp", "dpad_up"), Key("UI", "MoveUp", "w"), Key("UI", "MoveUp", "up"),
                      Key("UI", "MoveDown", "s"), Key("UI", "MoveDown", "down"), Pad("UI", "MoveDown", "dpad_down")));

// ScrollWheel gives no start and no cancel. Its change to 120 and its fall back to zero both come
// out as Performed, and a wheel that stays at zero adds nothing.
TEST_F(ActionMapTest, TheScrollWheelPassesEveryChangeThroughAsPerformed) {
    Player("UI", true);
    Frame({Wheel(0, 120)});
    EXPECT_EQ(Take(), (Log{"UI/ScrollWheel:Performed (0, 120)"}));
    Frame();  // the wheel comes to rest with the next frame
    EXPECT_EQ(Take(), (Log{"UI/ScrollWheel:Performed (0, 0)"}));
    Frame();
    EXPECT_EQ(Take(), Log{});
}

// A value action does not wait for a new event when its map comes on. The mouse reached (300, 200)
// while UI was current, and Pan starts with that position during the switch, before another frame
// runs. The move to (310, 200) is then just a Performed, because Pan is already under way.
TEST_F(ActionMapTest, ValueActionsReportAtOnceWhenTheirMapBecomesCurrent) {
    Player("UI", true);
    Frame({MouseMove(300, 200)});
    EXPECT_EQ(Take(), Log{});
    input->SwitchCurrentActionMap("Player");
    EXPECT_EQ(Take(), (Log{"Player/Pan:Started (300, 200)", "Player/Pan:Performed (300, 200)"}));
    Frame({MouseMove(310, 200)});
    EXPECT_EQ(Take(), (Log{"Player/Pan:Performed (310, 200)"}));
}

// Space is bound in both maps, to Right in Player and to Submit in UI, so a key held across the
// switch could act twice. The old action gets its cancel during the switch itself, not in the next
// frame.
TEST_F(ActionMapTest, SwitchingMapsSilencesTheOldMap) {
    Player("Player");
    Frame({KeyDown("space")});
    EXPECT_EQ(Take(), (Log{"Player/Right:Started", "Player/Right:Performed"}));
    input->SwitchCurrentActionMap("UI");
    EXPECT_EQ(Take(), (Log{"Player/Right:Canceled"}));  // nothing stays half pressed
    Frame({KeyUp("space")});
    EXPECT_EQ(Take(), Log{});  // the held key does not start the new map's action on release
    Frame({KeyDown("space"), KeyDown("d")});
    EXPECT_EQ(Take(), (Log{"UI/Submit:Started", "UI/Submit:Performed", "UI/Right:Started", "UI/Right:Performed"}));
    EXPECT_EQ(platform::Input::activeActionMapName(), "UI");
}

// Escape is bound to TriggerMenu in both maps. If a held key counted at the switch, one press
// would set off both actions, so a button waits for a fresh press where a value action such as Pan
// reports at once.
TEST_F(ActionMapTest, AKeyHeldWhenItsMapComesOnStartsNothingUntilPressedAgain) {
    Player("UI");
    Frame({KeyDown("escape")});
    Take();
    input->SwitchCurrentActionMap("Player");
    EXPECT_EQ(Take(), (Log{"UI/TriggerMenu:Canceled"}));
    Frame();
    EXPECT_EQ(Take(), Log{});
    Frame({KeyUp("escape")});
    EXPECT_EQ(Take(), Log{});
    Frame({KeyDown("escape")});
    EXPECT_EQ(Take(), (Log{"Player/TriggerMenu:Started", "Player/TriggerMenu:Performed"}));
}

// Paused is a current map with no actions in it. Each event in this frame would set off something
// in Player or UI: the wheel and the touch in UI, the others in Player.
TEST_F(ActionMapTest, PausedSilencesEverything) {
    Player("Player");
    input->SwitchCurrentActionMap("Paused");
    Frame({KeyDown("space"), MouseMove(5, 5), MouseDown("left"), PadDown("south"), PadStick("left", 1, 1),
           Wheel(0, 120), TouchBegin(0, 1, 1)});
    EXPECT_EQ(Take(), Log{});
    EXPECT_EQ(platform::Input::activeActionMapName(), "Paused");
}

TEST_F(ActionMapTest, ATouchInTheComicDeliversNoAction) {
    Player("Player");
    Frame({TouchBegin(0, 100, 100)});
    Frame({TouchEnd(0, 100, 100)});
    EXPECT_EQ(Take(), Log{});
}

// The scheme is Keyboard&Mouse before any device has been used. The touch that changes it must
// also be delivered as a press, or the first tap on a menu would be lost.
TEST_F(ActionMapTest, TouchingAMenuSwitchesToTheTouchScheme) {
    Player("UI");
    EXPECT_EQ(input->currentControlScheme(), "Keyboard&Mouse");
    Frame({TouchBegin(0, 100, 100)});
    EXPECT_EQ(input->currentControlScheme(), "Touch");
    EXPECT_EQ(Take(), (Log{"UI/SubmitMouse:Started", "UI/SubmitMouse:Performed"}));
}

// South and d are both bound to Right. In the second frame the pad is released before the key goes
// down, so Right is cancelled and started again within one frame. Comparing just the state at the
// end of each frame would miss this, because Right is held at both ends.
TEST_F(ActionMapTest, TheSchemeFollowsTheDeviceUsedLast) {
    Player("Player");
    Frame({PadDown("south", 9)});
    EXPECT_EQ(input->currentControlScheme(), "Gamepad");
    Frame({PadUp("south", 9), KeyDown("d")});
    EXPECT_EQ(input->currentControlScheme(), "Keyboard&Mouse");
    EXPECT_EQ(Take(), (Log{"Player/Right:Started", "Player/Right:Performed", "Player/Right:Canceled",
                           "Player/Right:Started", "Player/Right:Performed"}));
}

// Removing a pad has to count as releasing what it held. IsPressed is asked as well, because a
// quiet log alone would not show an action left pressed.
TEST_F(ActionMapTest, AGamepadRemovedMidPressLeavesNothingHeld) {
    Player("Player");
    Frame({PadDown("south", 2)});
    Take();
    Frame({PadRemove(2)});
    EXPECT_EQ(Take(), (Log{"Player/Right:Canceled"}));
    Frame({PadUp("south", 2), PadDown("south", 2)});  // a removed pad says nothing more
    EXPECT_EQ(Take(), Log{});
    EXPECT_FALSE(input->actionAsset()->FindAction("Player/Right")->IsPressed());
}

// The 7 is clamped to 1 and the NaN becomes 0, which gives (1, 0).
TEST_F(ActionMapTest, BadStickValuesAreClampedOrRest) {
    Player("Player", true);
    Frame({PadStick("left", 7, std::numeric_limits<float>::quiet_NaN())});
    EXPECT_EQ(Take(), (Log{"Player/StickCursor:Started (1, 0)", "Player/StickCursor:Performed (1, 0)"}));
}

TEST_F(ActionMapTest, DetachingTheActionsStopsEveryCallback) {
    Player("Player");
    auto asset = input->actionAsset();  // the log listens to this set
    input->SetActions(nullptr);
    Frame({KeyDown("space")});
    EXPECT_EQ(Take(), Log{});
    EXPECT_EQ(input->currentActionMapName(), "");
}

TEST_F(ActionMapTest, AHandlerMaySwitchTheMapWhileItsActionIsDelivered) {
    Player("Player");
    // The log was attached earlier, in Player, so its Started entry comes before the Canceled that
    // this handler brings about. The handler runs between Started and Performed, and the delivery
    // under way must notice that its map has gone off. UI binds escape to TriggerMenu too, but the
    // key is already down, so nothing starts there.
    input->actionAsset()->FindAction("Player/TriggerMenu")->started.Add([&](const platform::CallbackContext&) {
        input->SwitchCurrentActionMap("UI");
    });
    Frame({KeyDown("escape")});
    // Started, then the switch cancels it: no performed after the map went off.
    EXPECT_EQ(Take(), (Log{"Player/TriggerMenu:Started", "Player/TriggerMenu:Canceled"}));
    Frame({KeyUp("escape")});
    EXPECT_EQ(Take(), Log{});
}

// ---- the typed accessor ----

struct CountingPlayer : Gravemoor::IPlayerActions {
    Log* log;
    explicit CountingPlayer(Log* l) : log(l) {}
    void OnLeft(const Gravemoor::Context& c) override { log->push_back("Left:" + std::string(PhaseLog::Phase(c.phase))); }
    void OnRight(const Gravemoor::Context& c) override { log->push_back("Right:" + std::string(PhaseLog::Phase(c.phase))); }
    // The handlers from here on note just their name, which is enough to break an exact comparison
    // if one of them is called unexpectedly.
    void OnPan(const Gravemoor::Context&) override { log->push_back("Pan"); }
    void OnTriggerMenu(const Gravemoor::Context&) override { log->push_back("TriggerMenu"); }
    void OnMouseClick(const Gravemoor::Context&) override { log->push_back("MouseClick"); }
    void OnMouseClickRIght(const Gravemoor::Context&) override { log->push_back("MouseClickRIght"); }
    void OnStickCursor(const Gravemoor::Context&) override { log->push_back("StickCursor"); }
};

class GravemoorTest : public InputTest {};

// Addresses are compared, so the typed accessors must return the very objects that a lookup by
// name finds, not copies.
TEST_F(GravemoorTest, TheMapsActionsAndSchemesAreThereByName) {
    Gravemoor g;
    EXPECT_EQ(&g.Player().Get(), g.asset->FindActionMap("Player"));
    EXPECT_EQ(&g.Player().MouseClickRIght(), g.FindAction("Player/MouseClickRIght"));
    EXPECT_EQ(&g.UI().UIStick(), g.FindAction("UI/UIStick"));
    EXPECT_TRUE(g.Paused().Get().actions().empty());
    EXPECT_EQ(g.KeyboardMouseScheme().name, "Keyboard&Mouse");
    EXPECT_EQ(g.GamepadScheme().name, "Gamepad");
    EXPECT_EQ(g.TouchScheme().name, "Touch");
    EXPECT_EQ(g.JoystickScheme().name, "Joystick");
    EXPECT_EQ(g.XRScheme().name, "XR");
    EXPECT_THROW(g.FindAction("Player/Jump", true), platform::InputActionNotFound);
    for (const platform::InputBinding* b : g.bindings()) {
        EXPECT_TRUE(b->control.valid()) << b->path;
        EXPECT_FALSE(b->InGroup("XR")) << b->path;
    }
}

TEST_F(GravemoorTest, ThePadsMenuButtonIsStoredLastInThePlayerMap) {
    Gravemoor g;
    const auto bindings = g.Player().Get().bindings();
    ASSERT_FALSE(bindings.empty());
    EXPECT_EQ(bindings.back()->path, "<Gamepad>/buttonNorth");
    // The action keeps it: the north button still opens the menu.
    const auto& own = g.Player().TriggerMenu().bindings();
    EXPECT_EQ(own.back().path, "<Gamepad>/buttonNorth");
    // FindBinding answers twice: it returns an index and sets action to the owner. The first match
    // for Gamepad is number 0 and belongs to Left.
    platform::InputAction* action = nullptr;
    EXPECT_EQ(g.FindBinding({"Gamepad"}, action), 0);
    EXPECT_EQ(action, &g.Player().Left());
}

TEST_F(GravemoorTest, SetCallbacksHooksAllThreePhasesAndReplacesTheOldObject) {
    Gravemoor g;
    Log first, second;
    CountingPlayer a(&first), b(&second);
    g.Player().SetCallbacks(&a);
    g.Player().Enable();
    Frame({KeyDown("space")});
    Frame({KeyUp("space")});
    EXPECT_EQ(first, (Log{"Right:Started", "Right:Performed", "Right:Canceled"}));
    g.Player().SetCallbacks(&b);
    Frame({KeyDown("a")});
    EXPECT_EQ(first.size(), 3u);
    EXPECT_EQ(second, (Log{"Left:Started", "Left:Performed"}));
    // Unhooked in the middle of a press: the release of the key reaches nobody, and second stays
    // at two entries without a cancel.
    g.Player().SetCallbacks(nullptr);
    Frame({KeyUp("a")});
    EXPECT_EQ(second.size(), 2u);
}

// The reader's own controls are in force at once in the live set and in every set made after.
TEST_F(ActionMapTest, AReboundKeyStepsAtOnceAndTheKeyItReplacedNoLonger) {
    support_test::TempDir data;
    platform::Files::SetDataDirectory(data.path().string());
    Player("Player");
    const int forward = ReaderBindings::ActionIndex("Player/Right");
    ReaderBindings next = ReaderBindings::Current();
    // Keyboard place 0 of Right holds d by default, so j pushes d out. Gamepad place 3 is empty by
    // default, so right_shoulder joins the other buttons. Both edits are made on a copy and take
    // effect at Commit.
    ASSERT_EQ(next.Bind({forward, ReaderBindings::Device::Keyboard, 0}, "j").outcome, ReaderBindings::Outcome::Done);
    ASSERT_EQ(next.Bind({forward, ReaderBindings::Device::Gamepad, 3}, "right_shoulder").outcome,
              ReaderBindings::Outcome::Done);
    ASSERT_TRUE(ReaderBindings::Commit(next));
    Frame({KeyDown("j")});
    EXPECT_EQ(Take(), (Log{"Player/Right:Started", "Player/Right:Performed"}));
    // The release of j cancels Right. If d were still bound, a Started and a Performed would
    // follow in the same frame.
    Frame({KeyUp("j"), KeyDown("d")});
    EXPECT_EQ(Take(), (Log{"Player/Right:Canceled"}));
    Frame({KeyUp("d"), PadDown("right_shoulder")});
    EXPECT_EQ(Take(), (Log{"Player/Right:Started", "Player/Right:Performed"}));
    Frame({PadUp("right_shoulder")});
    Take();
    // A new scene's set has them too; the mouse stays where it was.
    Player("Player");
    Frame({KeyDown("j")});
    EXPECT_EQ(Take(), (Log{"Player/Right:Started", "Player/Right:Performed"}));
    Frame({KeyUp("j"), MouseDown("left")});
    EXPECT_EQ(Take(), (Log{"Player/Right:Canceled", "Player/MouseClick:Started", "Player/MouseClick:Performed"}));
}

// The k goes into the third keyboard place of Submit, which is empty by default. It is already
// down when the binding comes into force, so neither the idle frame nor the release may set off
// Submit.
TEST_F(ActionMapTest, AKeyBoundWhileItIsHeldStartsNothingUntilItIsPressedAgain) {
    support_test::TempDir data;
    platform::Files::SetDataDirectory(data.path().string());
    Player("UI");
    Frame({KeyDown("k")});
    EXPECT_EQ(Take(), Log{});
    ReaderBindings next = ReaderBindings::Current();
    next.Bind({ReaderBindings::ActionIndex("UI/Submit"), ReaderBindings::Device::Keyboard, 2}, "k");
    ASSERT_TRUE(ReaderBindings::Commit(next));
    Frame();
    Frame({KeyUp("k")});
    EXPECT_EQ(Take(), Log{});
    Frame({KeyDown("k")});
    EXPECT_EQ(Take(), (Log{"UI/Submit:Started", "UI/Submit:Performed"}));
}

// The full list of paths is compared, so both content and order must return. Replace puts a on
// Right and takes it from Left, so two actions differ before ResetAll puts them back.
TEST_F(ActionMapTest, BackToTheDefaultsGivesTheBuiltInBindingsBackExactly) {
    support_test::TempDir data;
    platform::Files::SetDataDirectory(data.path().string());
    Player("Player");
    auto paths = [&] {
        std::vector<std::string> out;
        for (const platform::InputBinding* b : input->actionAsset()->bindings()) out.push_back(b->path);
        return out;
    };
    const auto before = paths();
    ReaderBindings next = ReaderBindings::Current();
    next.Replace({ReaderBindings::ActionIndex("Player/Right"), ReaderBindings::Device::Keyboard, 0}, "a");
    ASSERT_TRUE(ReaderBindings::Commit(next));
    EXPECT_NE(paths(), before);
    next.ResetAll();
    ASSERT_TRUE(ReaderBindings::Commit(next));
    EXPECT_EQ(paths(), before);
}

TEST_F(GravemoorTest, DisposeDropsTheSet) {
    Gravemoor g;
    g.Enable();
    g.Dispose();
    EXPECT_EQ(g.asset, nullptr);
    Frame({KeyDown("space")});  // nothing is left to hear it
}

}  // namespace

namespace {

// Random streams of events, bad ones among them: afterwards, with every device let go, no action is
// left started, and every start got its cancel.
class NoStuckActionTest : public ActionMapTest, public ::testing::WithParamInterface<unsigned> {};

// Take is not called here, so the log keeps the whole run for counting at the end. After 200
// frames of random events, one frame lets go of everything, and then both the log and the live
// actions are checked.
TEST_P(NoStuckActionTest, LettingGoOfEverythingLeavesEveryActionAtRest) {
    Player("Player");
    std::mt19937 rng(GetParam());
    // Gives 0 to n - 1. The numbers passed in below have to match the array lengths: 9 keys, 8
    // buttons, 3 mouse buttons and 6 odd values.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const char* keys[] = {"space", "enter", "a", "d", "left", "right", "escape", "w", "bogus"};
    const char* buttons[] = {"south", "east", "west", "north", "dpad_left", "dpad_right", "dpad_up", "dpad_down"};
    const char* mouse[] = {"left", "right", "middle"};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float odd[] = {0.0f, 0.5f, -1.0f, 3.0f, nan, std::numeric_limits<float>::infinity()};
    for (int frame = 0; frame < 200; ++frame) {
        std::vector<InputEvent> events;
        for (int i = pick(6); i > 0; --i) {
            switch (pick(9)) {
            case 0: events.push_back(pick(2) ? KeyDown(keys[pick(9)]) : KeyUp(keys[pick(9)])); break;
            case 1: events.push_back(pick(2) ? MouseDown(mouse[pick(3)]) : MouseUp(mouse[pick(3)])); break;
            case 2: events.push_back(MouseMove(odd[pick(6)] * 100, odd[pick(6)] * 100)); break;
            case 3: events.push_back(pick(2) ? PadDown(buttons[pick(8)], pick(3)) : PadUp(buttons[pick(8)], pick(3))); break;
            case 4: events.push_back(PadStick(pick(2) ? "left" : "right", odd[pick(6)], odd[pick(6)], pick(3))); break;
            // The connected id grows with the frame: frame 7 uses 70 to 72. From frame 1 on these
            // ids lie outside the 0 to 2 that the other pad events pick from.
            case 5: events.push_back(pick(2) ? PadRemove(pick(3)) : PadConnect(pick(3) + 10 * frame, "ps4")); break;
            case 6: events.push_back(TouchBegin(pick(4), odd[pick(6)], 5)); break;
            // TouchBegin picks fingers 0 to 3, so an end or move for finger 4 or 5 belongs to no
            // touch.
            case 7: events.push_back(pick(2) ? TouchEnd(pick(6), 1, 1) : TouchMove(pick(6), odd[pick(6)], 1)); break;
            case 8:
                // The switch happens at once, while the events gathered so far still wait for
                // Frame. It therefore takes effect before all of this frame's events, even those
                // drawn earlier.
                if (pick(4) == 0) input->SwitchCurrentActionMap(pick(2) ? "Player" : "UI");
                break;
            }
        }
        Frame(events);
    }
    // Let go of everything.
    std::vector<InputEvent> release;
    for (const char* k : keys) release.push_back(KeyUp(k));
    for (const char* b : mouse) release.push_back(MouseUp(b));
    // Pan rests at (0, 0), so the mouse has to go there to end it.
    release.push_back(MouseMove(0, 0));
    for (const auto& pad : std::vector<platform::Gamepad>(platform::Input::gamepads())) release.push_back(PadRemove(pad.id));
    for (const auto& t : platform::Input::touches()) release.push_back(TouchEnd(t.fingerId, 0, 0));
    Frame(release);
    Frames(2);

    std::map<std::string, int> open;  // starts minus cancels, per action
    // Entries read like "Player/Left:Started". Comparing the whole phase works because the log was
    // made without values; with them the text would be "Started (1, 0)" and nothing would be
    // counted.
    for (const std::string& e : log->entries) {
        const auto colon = e.find(':');
        const std::string action = e.substr(0, colon), phase = e.substr(colon + 1);
        if (phase == "Started") ++open[action];
        if (phase == "Canceled") --open[action];
    }
    for (auto& [action, balance] : open) EXPECT_EQ(balance, 0) << action;
    // Starts and cancels could balance while an action still reports itself pressed, so the live
    // state is asked too.
    for (platform::InputAction* a : input->actionAsset()->allActions()) {
        EXPECT_NE(a->phase(), platform::InputActionPhase::Started) << a->name();
        EXPECT_NE(a->phase(), platform::InputActionPhase::Performed) << a->name();
        EXPECT_FALSE(a->IsPressed()) << a->name();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, NoStuckActionTest, ::testing::Values(1u, 2u, 3u, 7u, 42u, 1234u));

}  // namespace
