// The bundled comic's Controls panel driven by scripted keys, pad buttons and clicks: a reader rebinds an
// action, the program starts again on the same data directory and the new control reads; a corrupt
// bindings file gives the built-in controls with one log line; and the save and settings files come out
// the same bytes whether or not the reader rebound anything.
#include <gtest/gtest.h>

#include <sstream>

#include "FolioRun.h"
#include "app/input/ReaderBindings.h"

namespace {

namespace fs = std::filesystem;
using support_test::ReadFile;
using support_test::RunFolio;
using support_test::RunOptions;

// "FRAME down NAME" and "FRAME+1 up NAME" of one device: keys or pad buttons.
std::string Presses(const char* device, std::initializer_list<std::pair<int, const char*>> presses) {
    std::string s;
    for (auto& [frame, name] : presses)
        s += std::to_string(frame) + " " + device + " down " + name + "\n" + std::to_string(frame + 1) + " " + device +
             " up " + name + "\n";
    return s;
}
std::string Keys(std::initializer_list<std::pair<int, const char*>> presses) { return Presses("key", presses); }
std::string Pad(std::initializer_list<std::pair<int, const char*>> presses) { return Presses("pad", presses); }

RunOptions Bundled(const fs::path& data, long frames, const std::string& script, const std::string& scene = "") {
    RunOptions run;
    run.comic = fs::path(FOLIO_SOURCE_DIR) / "content";
    run.frames = frames;
    run.dt = 0.1;
    run.dataDir = data;
    run.scene = scene;
    run.input = script;
    run.screen = "1280x720";
    run.watch = {"FolioCore.targetStep"};
    return run;
}

// From a fresh main menu: Options (three down, enter at frame 16), then up to its Controls row and in
// (enter at 27). The Controls panel starts on the first key of "Step back".
const std::string kOpenControlsByKeys =
    Keys({{10, "down"}, {12, "down"}, {14, "down"}, {16, "enter"}, {20, "up"}, {22, "up"}, {24, "up"}, {27, "enter"}});
const std::string kOpenControlsByPad = Pad({{10, "dpad_down"}, {12, "dpad_down"}, {14, "dpad_down"}, {16, "south"},
                                            {20, "dpad_up"}, {22, "dpad_up"}, {24, "dpad_up"}, {27, "south"}});

std::optional<ReaderBindings> Stored(const fs::path& data) {
    const fs::path file = data / "bindings.json";
    if (!fs::exists(file)) return std::nullopt;
    return ReaderBindings::Decode(ReadFile(file));
}

int Step(const support_test::RunResult& r, long frame) {
    const auto v = r.Value(frame, "FolioCore.targetStep");
    return v.is_number() ? v.get<int>() : -100;
}

struct RebindCase {
    const char* name;
    std::string script;   // in the main menu, from its first frame
    const char* action;   // the action rebound
    ReaderBindings::Device device;
    int place;
    const char* control;  // what it holds afterwards
    std::string before;   // the control that held the place and now steps nothing (a script line's device and name)
    std::string after;    // the new control, the same way
    int direction;        // what a press of the new control does to the step
};

TEST(ControlsPanel, AnActionReboundThroughThePanelKeepsItsNewControlAfterARestart) {
    using D = ReaderBindings::Device;
    const std::vector<RebindCase> cases = {
        {"by keys: Step forward's first key becomes J", kOpenControlsByKeys + Keys({{30, "down"}, {32, "enter"}, {35, "j"}}),
         "Player/Right", D::Keyboard, 0, "j", "key d", "key j", +1},
        {"by the pad alone: Step forward's first button becomes the right shoulder",
         kOpenControlsByPad + Pad({{30, "dpad_down"}, {32, "dpad_right"}, {34, "dpad_right"}, {36, "dpad_right"},
                                   {38, "dpad_right"}, {40, "south"}, {43, "right_shoulder"}}),
         "Player/Right", D::Gamepad, 0, "right_shoulder", "pad south", "pad right_shoulder", +1},
        {"by a click on the place: Step forward's second key becomes K",
         kOpenControlsByKeys + "30 mouse move 468 509\n31 mouse down left\n32 mouse up left\n" + Keys({{35, "k"}}),
         "Player/Right", D::Keyboard, 1, "k", "key right", "key k", +1},
    };
    for (const RebindCase& c : cases) {
        support_test::TempDir data;
        auto first = RunFolio(Bundled(data.path(), 50, c.script));
        ASSERT_EQ(first.exitCode, 0) << c.name << "\n" << first.err;
        const auto stored = Stored(data.path());
        ASSERT_TRUE(stored) << c.name << ": no readable bindings file";
        const int action = ReaderBindings::ActionIndex(c.action);
        EXPECT_EQ(stored->At({action, c.device, c.place}), c.control) << c.name;

        // The next start, in the chapter: the old control does nothing, the new one steps.
        auto line = [](int frame, const std::string& what, const char* phase) {
            std::istringstream parts(what);
            std::string device, name;
            parts >> device >> name;
            return std::to_string(frame) + " " + device + " " + phase + " " + name + "\n";
        };
        const std::string script = line(60, c.after, "down") + line(61, c.after, "up") + line(80, c.before, "down") +
                                   line(81, c.before, "up") + line(100, c.after, "down") + line(101, c.after, "up");
        auto second = RunFolio(Bundled(data.path(), 105, script, "FirstScene-Test"));
        ASSERT_EQ(second.exitCode, 0) << c.name << "\n" << second.err;
        EXPECT_EQ(Step(second, 60) - Step(second, 59), c.direction) << c.name;
        EXPECT_EQ(Step(second, 81), Step(second, 79)) << c.name << ": the old control still steps";
        EXPECT_EQ(Step(second, 100) - Step(second, 99), c.direction) << c.name;
    }
}

TEST(ControlsPanel, AKeyAnotherActionUsesAsksFirstAndTheMenuIsNeverLeftWithoutAKey) {
    support_test::TempDir data;
    const std::string panel = "Canvas/Options/Controls";
    // Step back's first key: D, which steps forward; the question opens on Cancel, one to the left swaps.
    // Then "Open the menu": its first key emptied with Delete, its second refused.
    RunOptions run = Bundled(data.path(), 62,
                             kOpenControlsByKeys + Keys({{30, "enter"}, {33, "d"}, {36, "left"}, {38, "left"},
                                                         {40, "enter"}, {43, "down"}, {45, "down"}, {47, "enter"},
                                                         {50, "delete"}, {53, "right"}, {55, "enter"}, {58, "delete"}}));
    run.watch = {panel + ":ControlsPanel.asking", panel + ":ControlsPanel.questionIndex",
                 panel + ":ControlsPanel.status", panel + ":activeSelf"};
    const auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(29, panel + ":activeSelf"), true);
    EXPECT_EQ(r.Value(34, panel + ":ControlsPanel.asking"), true);
    EXPECT_EQ(r.Value(34, panel + ":ControlsPanel.questionIndex"), 2) << "the question opens on Cancel";
    EXPECT_EQ(r.Value(38, panel + ":ControlsPanel.questionIndex"), 0);
    EXPECT_EQ(r.Value(41, panel + ":ControlsPanel.asking"), false);
    EXPECT_EQ(r.Value(41, panel + ":ControlsPanel.status"), "D now does \u201cStep back\u201d.");
    EXPECT_EQ(r.Value(51, panel + ":ControlsPanel.status"), "One place of \u201cOpen the menu\u201d is empty now.");
    EXPECT_EQ(r.Value(59, panel + ":ControlsPanel.status"), "\u201cOpen the menu\u201d must keep at least one key.");
    const auto stored = Stored(data.path());
    ASSERT_TRUE(stored);
    using D = ReaderBindings::Device;
    const int back = ReaderBindings::ActionIndex("Player/Left"), forward = ReaderBindings::ActionIndex("Player/Right");
    const int menu = ReaderBindings::ActionIndex("Player/TriggerMenu");
    EXPECT_EQ(stored->At({back, D::Keyboard, 0}), "d");
    EXPECT_EQ(stored->At({forward, D::Keyboard, 0}), "a") << "swapped";
    EXPECT_EQ(stored->At({menu, D::Keyboard, 0}), "");
    EXPECT_EQ(stored->At({menu, D::Keyboard, 1}), "escape") << "the last key stays";
}

TEST(ControlsPanel, ACorruptBindingsFileGivesTheBuiltInControlsWithOneLogLine) {
    support_test::TempDir data;
    support_test::WriteFile(data.path() / "bindings.json", "{\"version\": 1, \"actions\": {\"Player/Right\": [");
    auto run = RunFolio(Bundled(data.path(), 70, Keys({{60, "d"}}), "FirstScene-Test"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Step(run, 60) - Step(run, 59), 1) << "the built-in D steps forward";
    int lines = 0;
    std::istringstream err(run.err);
    for (std::string l; std::getline(err, l);) lines += l.find("bindings.json") != std::string::npos;
    EXPECT_EQ(lines, 1) << run.err;
}

TEST(ControlsPanel, TheSaveAndSettingsFilesAreTheSameBytesWithAndWithoutARebind) {
    // In the chapter: the pause menu, its options, their Controls row (three up, as in the main menu's
    // panel), the first key of "Step forward" chosen; then one run presses J (a rebind), the other D (the key
    // it has: nothing changes). Back out to the comic and read on with space.
    auto script = [](const char* key) {
        return Keys({{20, "escape"}, {24, "down"}, {28, "enter"}, {32, "up"}, {34, "up"}, {36, "up"}, {38, "enter"},
                     {42, "down"}, {44, "enter"}, {47, key}, {50, "escape"}, {53, "escape"}, {56, "escape"},
                     {70, "space"}, {80, "space"}, {95, "space"}});
    };
    support_test::TempDir rebound, plain;
    auto a = RunFolio(Bundled(rebound.path(), 120, script("j"), "FirstScene-Test"));
    auto b = RunFolio(Bundled(plain.path(), 120, script("d"), "FirstScene-Test"));
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    const auto stored = Stored(rebound.path());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->At({ReaderBindings::ActionIndex("Player/Right"), ReaderBindings::Device::Keyboard, 0}), "j");
    EXPECT_FALSE(fs::exists(plain.path() / "bindings.json")) << "nothing changed, nothing written";
    // Both read the same way: the step the save holds was reached in both.
    EXPECT_EQ(Step(a, 120), Step(b, 120));
    EXPECT_GE(Step(a, 120), 3);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(plain.path() / "Saves")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    // The save, the settings and what was read (the backlog): the same bytes whatever the controls.
    EXPECT_EQ(names, (std::vector<std::string>{"SaveGame.brume", "backlog.json", "gameSettings.brume"}));
    for (const std::string& name : names) {
        ASSERT_TRUE(fs::exists(rebound.path() / "Saves" / name)) << name;
        EXPECT_EQ(ReadFile(rebound.path() / "Saves" / name), ReadFile(plain.path() / "Saves" / name)) << name;
    }
}

}  // namespace
