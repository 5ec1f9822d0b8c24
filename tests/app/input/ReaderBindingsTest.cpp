// The reader's own controls: the rules of rebinding (no control on two actions of one map, the menu and
// back actions never left without a key or a button), the stored record and its round trip, and the
// file that a restart reads.
#include "app/input/ReaderBindings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>

#include "FolioRun.h"
#include "app/menus/ControlsPanel.h"
#include "platform/input/Input.h"
#include "platform/base/Log.h"
#include "platform/system/Files.h"

namespace {

using Device = ReaderBindings::Device;
using Outcome = ReaderBindings::Outcome;
using Place = ReaderBindings::Place;

// Tests name actions by path, so they do not depend on the order of Actions().
int Action(const char* path) { return ReaderBindings::ActionIndex(path); }

// What the rules ask, checked here without the record's own Valid().
::testing::AssertionResult KeepsTheRules(const ReaderBindings& b) {
    const auto& actions = ReaderBindings::Actions();
    for (Device d : {Device::Keyboard, Device::Gamepad}) {
        // Made anew for each device, so a key and a pad button of the same name do not clash. The
        // outer level is the map, so one control may serve an action in Player and another in UI.
        std::map<std::string, std::map<std::string, std::string>> owner;  // map -> control -> action
        for (int a = 0; a < ReaderBindings::ActionCount(); ++a) {
            const auto& info = actions[static_cast<size_t>(a)];
            int bound = 0;
            for (const std::string& c : b.of(a).of(d)) {
                if (c.empty()) continue;
                ++bound;
                // emplace leaves an existing entry alone and reports it, so it->second is still
                // the first owner. This also catches a control that sits at two places of the same
                // action.
                auto [it, fresh] = owner[info.map].emplace(c, info.path());
                if (!fresh)
                    return ::testing::AssertionFailure()
                           << "\"" << c << "\" is on " << it->second << " and " << info.path();
            }
            // A kept action needs a control on each device by itself; a key does not make up for a
            // missing button.
            if (info.kept && bound == 0)
                return ::testing::AssertionFailure()
                       << info.path() << " has no " << (d == Device::Keyboard ? "key" : "button");
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(ReaderBindings, TheDefaultsAreTheBuiltInKeysAndButtonsOfEveryActionAndKeepTheRules) {
    const ReaderBindings d = ReaderBindings::Defaults();
    EXPECT_TRUE(KeepsTheRules(d));
    EXPECT_TRUE(d.Valid());
    using P = ReaderBindings::Places;
    // The order counts as well as the content, since the cases below address these places by
    // index.
    EXPECT_EQ(d.of(Action("Player/Right")).keys, (P{"d", "right", "space", "enter"}));
    EXPECT_EQ(d.of(Action("Player/Right")).buttons, (P{"south", "dpad_right", "dpad_down", ""}));
    EXPECT_EQ(d.of(Action("Player/Left")).buttons, (P{"east", "west", "dpad_left", "dpad_up"}));
    EXPECT_EQ(d.of(Action("Player/TriggerMenu")).keys, (P{"backspace", "escape", "", ""}));
    EXPECT_EQ(d.of(Action("UI/TriggerMenu")).buttons, (P{"east", "north", "", ""}));
    EXPECT_EQ(d.of(Action("UI/Submit")).keys, (P{"enter", "space", "", ""}));
    // Every action has a key and a button to start from.
    for (int a = 0; a < ReaderBindings::ActionCount(); ++a) {
        EXPECT_FALSE(d.of(a).keys[0].empty()) << ReaderBindings::Actions()[static_cast<size_t>(a)].path();
        EXPECT_FALSE(d.of(a).buttons[0].empty()) << ReaderBindings::Actions()[static_cast<size_t>(a)].path();
    }
}

struct RuleCase {
    const char* name;
    // Runs on fresh defaults and returns the result of its last call; earlier calls in the same
    // lambda just set the scene.
    std::function<ReaderBindings::Result(ReaderBindings&)> act;
    Outcome outcome;
    // The places to look at afterwards, and what they hold.
    std::vector<std::pair<Place, std::string>> expect;
};

TEST(ReaderBindings, EachRuleOfRebindingGivesItsOutcome) {
    const int back = Action("Player/Left"), forward = Action("Player/Right"), menu = Action("Player/TriggerMenu");
    const int uiBack = Action("UI/TriggerMenu"), submit = Action("UI/Submit");
    const Device K = Device::Keyboard, G = Device::Gamepad;
    const std::vector<RuleCase> cases = {
        {"a free key goes in", [&](auto& b) { return b.Bind({forward, K, 0}, "j"); }, Outcome::Done,
         {{{forward, K, 0}, "j"}}},
        {"the key it has already changes nothing", [&](auto& b) { return b.Bind({forward, K, 0}, "d"); },
         Outcome::Unchanged, {{{forward, K, 0}, "d"}}},
        {"a key of another action of the map is asked about and nothing changes",
         [&](auto& b) { return b.Bind({forward, K, 0}, "a"); }, Outcome::Taken,
         {{{forward, K, 0}, "d"}, {{back, K, 0}, "a"}}},
        {"a key of an action of the other map is free to take",
         [&](auto& b) { return b.Bind({forward, K, 0}, "w"); }, Outcome::Done, {{{forward, K, 0}, "w"}}},
        {"a key at another place of the same action trades places with it",
         [&](auto& b) { return b.Bind({forward, K, 0}, "space"); }, Outcome::Done,
         {{{forward, K, 0}, "space"}, {{forward, K, 2}, "d"}}},
        {"swap gives the other action this place's old key",
         [&](auto& b) { return b.Swap({forward, K, 0}, "a"); }, Outcome::Done,
         {{{forward, K, 0}, "a"}, {{back, K, 0}, "d"}}},
        {"replace takes the key from the other action",
         [&](auto& b) { return b.Replace({forward, K, 0}, "a"); }, Outcome::Done,
         {{{forward, K, 0}, "a"}, {{back, K, 0}, ""}}},
        {"replace that would leave the menu without a button is refused",
         [&](auto& b) { return b.Replace({back, G, 0}, "north"); }, Outcome::Refused,
         {{{back, G, 0}, "east"}, {{menu, G, 0}, "north"}}},
        {"swap into an empty place would leave the menu without a button: refused",
         [&](auto& b) { return b.Swap({forward, G, 3}, "north"); }, Outcome::Refused,
         {{{forward, G, 3}, ""}, {{menu, G, 0}, "north"}}},
        {"swap from a full place gives the menu a button back",
         [&](auto& b) { return b.Swap({forward, G, 0}, "north"); }, Outcome::Done,
         {{{forward, G, 0}, "north"}, {{menu, G, 0}, "south"}}},
        {"the menu's last key cannot be unbound",
         [&](auto& b) {
             // The menu starts with backspace at place 0 and escape at place 1. Giving up
             // backspace is fine while escape remains, but giving up escape too would leave no
             // key, so the second call is refused and escape stays.
             b.Unbind({menu, K, 0});
             return b.Unbind({menu, K, 1});
         },
         Outcome::Refused, {{{menu, K, 0}, ""}, {{menu, K, 1}, "escape"}}},
        {"back in the menus keeps its last button",
         [&](auto& b) {
             b.Unbind({uiBack, G, 1});
             return b.Unbind({uiBack, G, 0});
         },
         Outcome::Refused, {{{uiBack, G, 0}, "east"}}},
        {"stepping forward may be left without keys (the mouse still reads)",
         [&](auto& b) {
             // Empties d, right and space, then enter. Player/Right is not a kept action, so even
             // its last key may go.
             for (int i = 0; i < 3; ++i) b.Unbind({forward, K, i});
             return b.Unbind({forward, K, 3});
         },
         Outcome::Done, {{{forward, K, 3}, ""}}},
        {"a key the device layer does not know is no control",
         [&](auto& b) { return b.Bind({forward, K, 0}, "hyper"); }, Outcome::Invalid, {{{forward, K, 0}, "d"}}},
        {"a pad button name is no key", [&](auto& b) { return b.Bind({forward, K, 0}, "south"); },
         Outcome::Invalid, {{{forward, K, 0}, "d"}}},
        {"no fifth place", [&](auto& b) { return b.Bind({forward, K, 4}, "j"); }, Outcome::Invalid, {}},
        {"reset takes an action's keys back from whoever took them",
         [&](auto& b) {
             // Escape moves from place 1 of UI/TriggerMenu to place 0 of Submit, where it
             // overwrites enter. The reset then restores escape and empties that place of Submit,
             // which is allowed because Submit still has space at place 1.
             b.Replace({submit, K, 0}, "escape");  // UI back keeps backspace
             return b.Reset(uiBack);
         },
         Outcome::Done, {{{uiBack, K, 1}, "escape"}, {{submit, K, 0}, ""}, {{submit, K, 1}, "space"}}},
        {"reset leaves a key with a kept action that has no other",
         [&](auto& b) {
             // Submit gives up enter and then trades space for escape, so escape is its one key.
             // The reset may not take that key away, so place 1 of UI/TriggerMenu stays empty, and
             // the outcome is still Done.
             b.Unbind({submit, K, 0});
             b.Replace({submit, K, 1}, "escape");  // confirming keeps escape only, UI back backspace
             return b.Reset(uiBack);
         },
         Outcome::Done, {{{uiBack, K, 0}, "backspace"}, {{uiBack, K, 1}, ""}, {{submit, K, 1}, "escape"}}},
    };
    for (const RuleCase& c : cases) {
        ReaderBindings b = ReaderBindings::Defaults();
        const auto result = c.act(b);
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        // The fifth-place case lists nothing here, because index 4 is outside the four places; its
        // outcome and the rules are still checked.
        for (auto& [place, control] : c.expect) EXPECT_EQ(b.At(place), control) << c.name;
        EXPECT_TRUE(KeepsTheRules(b)) << c.name;
    }
}

TEST(ReaderBindings, TenThousandRandomSequencesNeverBreakTheRulesAndSurviveARestart) {
    std::mt19937 random(20240611);
    // The pick(20) and pick(12) further down must match the lengths of these two lists. Unknown
    // names are mixed in so that Invalid comes up as well.
    const std::vector<std::string> keys = {"a", "d", "w", "s", "j", "k", "space", "enter", "escape", "backspace",
                                           "left", "right", "up", "down", "left_shift", "f5", "kp_4", "tab",
                                           "semicolon", "nonsense"};
    const std::vector<std::string> buttons = {"south", "east", "west", "north", "dpad_left", "dpad_right",
                                              "dpad_up", "dpad_down", "start", "left_shoulder", "right_shoulder",
                                              "a"};
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    int done = 0, refused = 0, taken = 0;
    for (int sequence = 0; sequence < 10000; ++sequence) {
        ReaderBindings b = ReaderBindings::Defaults();
        const int length = 1 + pick(16);
        for (int step = 0; step < length; ++step) {
            const Device d = pick(2) ? Device::Keyboard : Device::Gamepad;
            const Place place{pick(ReaderBindings::ActionCount()), d, pick(ReaderBindings::kPlaces)};
            const std::string control = d == Device::Keyboard ? keys[static_cast<size_t>(pick(20))]
                                                              : buttons[static_cast<size_t>(pick(12))];
            const ReaderBindings before = b;
            ReaderBindings::Result r;
            switch (pick(7)) {
            case 0: case 1: r = b.Bind(place, control); break;
            case 2: r = b.Swap(place, control); break;
            case 3: r = b.Replace(place, control); break;
            case 4: case 5: r = b.Unbind(place); break;
            // Reached for 6, one draw in seven. Seven times out of eight it resets a single
            // action; otherwise it resets them all and builds a Done by hand, so the checks below
            // treat both alike.
            default: r = pick(8) ? b.Reset(place.action) : (b.ResetAll(), ReaderBindings::Result(Outcome::Done));
            }
            ASSERT_TRUE(KeepsTheRules(b)) << "sequence " << sequence << " step " << step;
            // Done is the one outcome that may change the record. Taken, Refused, Invalid and
            // Unchanged must leave it exactly as it was, which is why a copy is made before each
            // step.
            if (r.outcome != Outcome::Done) {
                ASSERT_EQ(b, before) << "sequence " << sequence << " step " << step;
            }
            done += r.outcome == Outcome::Done;
            refused += r.outcome == Outcome::Refused;
            taken += r.outcome == Outcome::Taken;
        }
        std::string why;
        // Encoding and decoding stands in for a restart. The decoded record must equal the one in
        // memory, empty places included, and why gives the reason when a record is turned down.
        const auto restored = ReaderBindings::Decode(b.Encode(), &why);
        ASSERT_TRUE(restored) << "sequence " << sequence << ": " << why;
        ASSERT_EQ(*restored, b) << "sequence " << sequence;
    }
    // The sequences reach every kind of answer, or they would prove little.
    EXPECT_GT(done, 10000);
    EXPECT_GT(refused, 100);
    EXPECT_GT(taken, 1000);
}

TEST(ReaderBindings, TheRecordStoresKeysAsScanCodesAndButtonsByName) {
    ReaderBindings b = ReaderBindings::Defaults();
    // Place 0 changes from d to j while right, space and enter stay where they are, so the stored
    // keys become 13, 79, 44 and 40 instead of starting with 7.
    ASSERT_EQ(b.Bind({Action("Player/Right"), Device::Keyboard, 0}, "j").outcome, Outcome::Done);
    const nlohmann::json doc = nlohmann::json::parse(b.Encode());
    EXPECT_EQ(doc["version"], 1);
    // j sits at USB HID usage 13, d at 7, the right arrow at 79; 0 is an empty place.
    EXPECT_EQ(doc["actions"]["Player/Right"]["keys"], nlohmann::json::parse("[13, 79, 44, 40]"));
    // The UI map has a Right of its own, which the change in Player must not touch: d and the
    // right arrow, then two empty places.
    EXPECT_EQ(doc["actions"]["UI/Right"]["keys"], nlohmann::json::parse("[7, 79, 0, 0]"));
    EXPECT_EQ(doc["actions"]["Player/Right"]["buttons"],
              nlohmann::json::parse(R"(["south", "dpad_right", "dpad_down", ""])"));
}

TEST(ReaderBindings, ARecordThatBreaksTheRulesOrIsNotOneReadsAsNone) {
    const std::string good = ReaderBindings::Defaults().Encode();
    // Changes the first match in a good record. Some patterns include the line breaks and
    // indentation that Encode writes, so a new layout would stop them matching. The check on at
    // reports that, instead of leaving a case to decode an unchanged record.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
    // The numbers are scan codes: 4 is a, 7 is d, 42 is backspace and 41 is escape. Writing 4 over
    // 7 therefore puts a on both Left and Right of the Player map, and writing 0 over 42 and 41
    // empties the key places of a menu action.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not JSON", "{\"version\": 1, \"actions\""},
        {"not an object", "[1, 2]"},
        {"no version", "{\"actions\": {}}"},
        {"another version", with("\"version\": 1", "\"version\": 2")},
        {"an action no map has", with("\"Player/Left\"", "\"Player/Jump\"")},
        {"a scan code no key has", with("\"keys\": [\n        4,", "\"keys\": [\n        3,")},
        {"a key as a name", with("\"keys\": [\n        4,", "\"keys\": [\n        \"a\",")},
        {"a button no pad has", with("\"east\"", "\"turbo\"")},
        {"five places", with("\"west\",", "\"west\", \"start\", \"select\",")},
        {"one key on two actions of a map", with("\"keys\": [\n        7,", "\"keys\": [\n        4,")},
        {"the menu without a key", with("\"keys\": [\n        42,\n        41,", "\"keys\": [\n        0,\n        0,")},
    };
    for (auto& [name, text] : cases) {
        std::string why;
        // A turned-down record must also say why, since that text is all a caller has to report.
        EXPECT_FALSE(ReaderBindings::Decode(text, &why)) << name;
        EXPECT_FALSE(why.empty()) << name;
    }
    EXPECT_TRUE(ReaderBindings::Decode(good));
    // An action the file leaves out keeps its built-in controls.
    EXPECT_EQ(ReaderBindings::Decode("{\"version\": 1, \"actions\": {}}"), ReaderBindings::Defaults());
}

// The names a reader reads on the panel, for keys by their place and for pad buttons by the pad in use.
TEST(ControlNames, KeysAndButtonsReadAsTheReaderKnowsThem) {
    ControlsPanel panel;  // no localizer: the English of the code
    const std::vector<std::pair<std::string, std::string>> keys = {
        {"space", "Space"}, {"left", "\u2190"}, {"backspace", "\u232b"}, {"f5", "F5"}, {"kp_4", "Num 4"},
        {"kp_period", "Num ."}, {"a", "A"}, {"semicolon", ";"}, {"right_alt", "Alt Gr"}};
    for (auto& [key, name] : keys) EXPECT_EQ(panel.KeyName(key), name) << key;
    // One button position has several names: south reads as A, Cross or B depending on the type of
    // pad connected.
    struct PadCase {
        const char* pad;  // the controller type the pad connects as
        const char* button;
        const char* name;
    };
    const PadCase pads[] = {
        {"", "south", "A"},          {"xboxone", "north", "Y"},       {"ps4", "south", "Cross"},
        {"ps4", "left_shoulder", "L1"}, {"switchpro", "south", "B"}, {"switchpro", "east", "A"},
        {"", "dpad_up", "D-pad \u2191"},
    };
    for (const PadCase& c : pads) {
        // Clears the pad of the previous round, so the one connected below is the pad in use when
        // the name is asked for.
        platform::Input::Reset();
        platform::InputEvent connect;
        connect.kind = platform::InputEvent::Kind::PadConnected;
        connect.name = c.pad;
        platform::Input::BeginFrame({connect});
        EXPECT_EQ(panel.ButtonName(c.button), c.name) << c.pad << " " << c.button;
    }
    platform::Input::Reset();
}

class BindingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Files::SetDataDirectory(dir.path().string());
        // The observer captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed, or a later log line would reach a dead object.
        platform::Log::SetObserver([this](platform::Log::Level, const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override { platform::Log::SetObserver(nullptr); }
    // The stream is a temporary, closed at the end of the statement, so the file is complete when
    // Write returns. Binary mode keeps the bytes as given, which matters for the case made of NUL
    // bytes.
    void Write(const std::string& text) { std::ofstream(dir.path() / "bindings.json", std::ios::binary) << text; }

    support_test::TempDir dir;
    std::vector<std::string> lines;
};

TEST_F(BindingsFileTest, ACommittedChangeIsReadBackAtTheNextStart) {
    ReaderBindings next = ReaderBindings::Defaults();
    next.Bind({Action("UI/Submit"), Device::Keyboard, 2}, "k");
    ASSERT_TRUE(ReaderBindings::Commit(next));
    ReaderBindings::ResetState();  // a new run
    // Proves that the change is gone from memory. Without this check, the comparison after Load
    // could pass even if nothing had been read from the file.
    EXPECT_TRUE(ReaderBindings::Current().isDefault());
    ReaderBindings::Load();
    EXPECT_EQ(ReaderBindings::Current(), next);
    EXPECT_TRUE(lines.empty());
}

TEST_F(BindingsFileTest, ACorruptFileGivesTheDefaultsWithOneLogLine) {
    // The three texts are a record cut off in the middle, three NUL bytes, and a complete record
    // with another version. The length 3 is given because a string built from the literal alone
    // would end at its first NUL and be empty.
    for (const std::string& bad : {std::string("{\"version\": 1, \"act"), std::string("\0\0\0", 3),
                                  std::string("{\"version\": 7, \"actions\": {}}")}) {
        ReaderBindings changed = ReaderBindings::Defaults();
        changed.Bind({0, Device::Keyboard, 0}, "j");
        // Assigns the live record directly, without Commit, so no file is written. Starting from a
        // changed record matters: if Load merely left things alone on a bad file, the isDefault
        // check below would fail.
        ReaderBindings::Current() = changed;
        Write(bad);
        lines.clear();
        ReaderBindings::Load();
        EXPECT_TRUE(ReaderBindings::Current().isDefault());
        // Asserted, not just expected, because lines[0] is read next.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("bindings.json"), std::string::npos) << lines[0];
    }
}

TEST_F(BindingsFileTest, NoFileIsTheDefaultsAndSaysNothing) {
    ReaderBindings::Load();
    EXPECT_TRUE(ReaderBindings::Current().isDefault());
    EXPECT_TRUE(lines.empty());
    // Loading must not create the file either; a run without changes leaves the directory as it
    // was.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "bindings.json"));
}

}  // namespace
