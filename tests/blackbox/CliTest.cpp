// The `folio` command line: exit codes, usage errors, the input script, and a run's trace.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>
#include <filesystem>

#include "FolioRun.h"

namespace {

using support_test::Fixture;
using support_test::RunFolio;
using support_test::RunFolioArgs;
using support_test::RunOptions;
using support_test::TempDir;
using nlohmann::json;

// Runs the folio program with real command lines and checks its exit code, its messages, its trace
// and the files it leaves. Tests of a run's behaviour fill a RunOptions and read parsed trace
// frames back; tests of the command line itself pass raw arguments to RunFolioArgs. The exit codes
// follow one scheme: 0 for success, 1 when loading, opening a window or writing output fails, and
// 2 when the options or the files they name are refused up front. Files that a test creates itself
// go into its own TempDir, so the tests can run in any order.
TEST(CliTest, TraceHasAHeaderAndOneLinePerFrame) {
    RunOptions run;
    run.comic = Fixture("basic");
    run.frames = 4;
    run.dt = 0.25;
    run.watch = {"Panel 1:Camera.depth", "Nowhere:Camera.depth"};
    auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.header, json::parse(R"({"folio-trace":1,"watch":["Panel 1:Camera.depth","Nowhere:Camera.depth"]})"));
    ASSERT_EQ(r.frames.size(), 4u);
    for (long n = 1; n <= 4; ++n) {
        const json& f = r.Frame(n);
        ASSERT_TRUE(f.is_object()) << n;
        // Frames count from 1 and a line is written after the clock has advanced: 0.25 after frame
        // 1, 1.0 after frame 4. With time scale 1 both clocks agree.
        EXPECT_DOUBLE_EQ(f["time"].get<double>(), 0.25 * n);
        EXPECT_DOUBLE_EQ(f["unscaledTime"].get<double>(), 0.25 * n);
        EXPECT_EQ(f["scene"], "FirstScene");
        EXPECT_EQ(f["timeScale"], 1.0);
        EXPECT_TRUE(f["actionMap"].is_string());
        EXPECT_TRUE(f["cursorVisible"].is_boolean());
        // A spec whose object does not exist keeps its key with a null value, so a reader can tell
        // "not found" from "not watched".
        EXPECT_EQ(f["values"], json::parse(R"({"Panel 1:Camera.depth":1.0,"Nowhere:Camera.depth":null})"));
    }
}

// One watch spec and the value it should trace. The value is JSON text, so one table can hold
// numbers, arrays, strings, booleans and null, and the comparison also checks the type.
struct WatchCase {
    const char* spec;
    const char* expected;  // JSON
};

// One run, every spec read back after frame 2.
TEST(CliTest, WatchesReadFieldsAndObjectState) {
    // A spec is an object path, a colon, then either Type.field with an optional index or a state
    // such as activeSelf. The child's local z of 1, doubled by its parent's scale, moves it from
    // the parent's x of 1 to 3, so the expected world position covers the parent's rotation as
    // well as its offset and scale. The last entries are misspelt or incomplete and must give null
    // without failing the run.
    const std::vector<WatchCase> cases = {
        {"Panel 1:Camera.fieldOfView", "40.0"},
        {"Panel 1:Camera.rect", "[0.0, 0.0, 0.5, 1.0]"},
        {"Panel 1:Camera.rect[2]", "0.5"},
        {"Panel 1:Camera.backgroundColor", "[1.0, 0.5, 0.0, 1.0]"},
        {"Folio/Background Camera:Camera.depth", "-10.0"},
        {"Hidden/Inner:Camera.clearFlags", "\"Depth\""},
        {"Panel 1:Transform.position", "[1.0, 2.0, 3.0]"},
        {"Panel 1:Transform.localScale", "[2.0, 2.0, 2.0]"},
        {"Panel 1/Child:Transform.position", "[3.0, 2.0, 3.0]"},
        {"Panel 1/Child:Transform.localPosition", "[0.0, 0.0, 1.0]"},
        {"Hidden:activeSelf", "false"},
        {"Hidden/Inner:activeSelf", "true"},
        {"Hidden/Inner:activeInHierarchy", "false"},
        {"Panel 1:activeInHierarchy", "true"},
        {"Panel 1:Camera.nothing", "null"},
        {"Panel 1:Sprite.color", "null"},
        {"Panel 1:Transform.speed", "null"},
        {"Panel 2:activeSelf", "null"},
        {"NoSuchType.field", "null"},
        {"Camera.depth", "null"},
        {"garbage", "null"},
        {":activeSelf", "null"},
    };
    RunOptions run;
    run.comic = Fixture("basic");
    run.frames = 2;
    for (auto& c : cases) run.watch.push_back(c.spec);
    auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (auto& c : cases) {
        const json v = r.Value(2, c.spec);
        // World positions pass through rotation and scale and pick up rounding, so they are
        // compared within 1e-5 and all else exactly. The search text does not match
        // Transform.localPosition. Checking for an array of three first keeps a null from being
        // indexed; it falls to the exact comparison and fails there with its spec.
        if (v.is_array() && v.size() == 3 && std::string(c.spec).find("Transform.position") != std::string::npos) {
            const json e = json::parse(c.expected);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i].get<double>(), e[i].get<double>(), 1e-5) << c.spec;
        } else {
            EXPECT_EQ(v, json::parse(c.expected)) << c.spec;
        }
    }
}

TEST(CliTest, SceneOptionStartsElsewhere) {
    RunOptions run;
    run.comic = Fixture("basic");
    run.scene = "Second";
    run.watch = {"Only:Camera.depth", "Panel 1:activeSelf"};
    auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Frame(1)["scene"], "Second");
    EXPECT_EQ(r.Value(1, "Only:Camera.depth"), 5.0);
    // Panel 1 is an object of the default scene. Null here shows that the scene was replaced, not
    // loaded beside the other one.
    EXPECT_EQ(r.Value(1, "Panel 1:activeSelf"), nullptr);
}

TEST(CliTest, ScriptedQuitEndsTheRunAfterItsFrame) {
    RunOptions run;
    run.comic = Fixture("basic");
    run.frames = 50;
    run.input = "# every event kind parses\n"
                "1 key down space\n2 key up space   # trailing comment\n"
                "2 mouse move 640 360\n2 mouse down left\n3 mouse up middle\n3 wheel 0 120\n"
                "3 touch begin 0 600 100\n3 touch move 0 610 100\n4 touch stationary 0 610 100\n4 touch end 0 1 1\n"
                "4 touch cancel 1 2 2\n4 pad down south\n4 pad up dpad_left\n4 pad stick left 0.5 -1\n"
                "4 axis Horizontal 0.5\n4 axis Vertical -1\n4 accel 0.1 0.2 -0.9\n4 gyro 10 25 0\n"
                "5 resize 1024 768\n\n   \n6 quit\n";
    // A script line that does not parse ends the program with code 2, so exit code 0 means that
    // all these events, comments and blank lines were accepted.
    auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The quit on frame 6 takes effect once that frame is finished and traced, so there are six
    // lines, not five, and the limit of 50 is not reached.
    ASSERT_EQ(r.frames.size(), 6u);
    EXPECT_EQ(r.frames.back()["frame"], 6);
}

// Events apply at the start of their frame, so the trace line of that frame already shows them.
TEST(CliTest, ScriptedEventsReachTheDeviceStateOnTheirFrame) {
    RunOptions run;
    run.comic = Fixture("basic");
    run.frames = 5;
    run.input = "2 key down space\n2 mouse move 640 360\n4 key up space\n4 mouse move 10 20\n";
    run.watch = {"Input.pressedKeys", "Input.mousePosition"};
    auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // An empty array, not null: the device state can be watched without an object path and exists
    // before the first event.
    EXPECT_EQ(r.Value(1, "Input.pressedKeys"), json::array());
    EXPECT_EQ(r.Value(2, "Input.pressedKeys"), json::array({"space"}));
    // State lasts between events. Space stays pressed on frame 3, which has no event of its own,
    // and the position set on frame 4 is still there on frame 5.
    EXPECT_EQ(r.Value(3, "Input.pressedKeys"), json::array({"space"}));
    EXPECT_EQ(r.Value(4, "Input.pressedKeys"), json::array());
    EXPECT_EQ(r.Value(2, "Input.mousePosition"), json::array({640.0, 360.0}));
    EXPECT_EQ(r.Value(5, "Input.mousePosition"), json::array({10.0, 20.0}));
}

// The PNG's size from its header: bytes 16..23 of the IHDR chunk, big-endian.
std::pair<unsigned, unsigned> PngSize(const std::string& bytes) {
    // The 24 bytes are the 8-byte signature, the chunk's length and type, then width and height, 4
    // bytes each. Anything shorter or without the signature gives 0 x 0, which matches no expected
    // size, so the caller's comparison fails instead of reading past the end.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
    auto be = [&](size_t at) {
        unsigned v = 0;
        // The cast matters for bytes above 127. A height of 200 ends in byte 0xC8, which as a
        // signed char would widen to 0xFFFFFFC8 and overwrite the higher bits. A width of 320 is
        // 00 00 01 40, so v becomes 1 and then 256 + 64.
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {be(16), be(20)};
}

TEST(CliTest, ScreenshotsAreWrittenAfterTheirFrame) {
    TempDir out;
    RunOptions run;
    run.comic = Fixture("basic");
    run.frames = 3;
    run.screen = "320x200";
    // The "sub" folder does not exist yet, so the run has to create it. Frame 9 lies beyond the
    // three frames: that picture is reported as not taken, and the exit code stays 0.
    run.screenshots = {"2:" + (out / "two.png").string(), "3:" + (out / "sub" / "three.png").string(),
                       "9:" + (out / "never.png").string()};
    auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(PngSize(support_test::ReadFile(out / "two.png")), std::make_pair(320u, 200u));
    EXPECT_EQ(PngSize(support_test::ReadFile(out / "sub" / "three.png")), std::make_pair(320u, 200u));
    EXPECT_FALSE(std::filesystem::exists(out / "never.png"));
    EXPECT_NE(r.err.find("not taken"), std::string::npos) << r.err;
}

TEST(CliTest, WindowlessRunWithoutTraceExitsZero) {
    TempDir data;
    auto r = RunFolioArgs({"run", Fixture("basic").string(), "--headless", "--frames", "3", "--data-dir",
                           data.path().string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(CliTest, AWindowedRunWithoutADisplaySaysSoAndFails) {
    // An empty driver variable names no driver, as if it were unset.
    for (const char* driver : {"SDL_VIDEODRIVER", "SDL_VIDEODRIVER="}) {
        // Adds the variant to any failure message, since both pass through the same checks.
        SCOPED_TRACE(driver);
        TempDir data;
        auto r = RunFolioArgs({"run", Fixture("basic").string(), "--frames", "3", "--data-dir", data.path().string()},
                              {driver, "DISPLAY", "WAYLAND_DISPLAY"});
        // The command line is valid and the failure comes from the surroundings, hence 1 and not
        // 2. The message must also point to --headless as the way to run without a display.
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find("cannot open a window: there is no display"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
    }
}

TEST(CliTest, AHeadlessRunWithoutDataDirLeavesTheReadersFolderAlone) {
    namespace fs = std::filesystem;
    TempDir tmp;
    // The folder a run would use by default under this XDG_DATA_HOME. It is filled beforehand, so
    // both a changed prefs file and an added file can be noticed.
    const fs::path real = tmp / "xdg/InkwellTest/FolioBasicFixture";
    support_test::WriteFile(real / "prefs.json", "{\"SceneChangeDirection\": \"Backward\"}");
    // The temporary folder must exist before the run can make its own data folder in it, and
    // is_empty below would throw on a missing path.
    fs::create_directories(tmp / "scratch");
    auto r = RunFolioArgs({"run", Fixture("basic").string(), "--headless", "--frames", "3"},
                          {"XDG_DATA_HOME=" + (tmp / "xdg").string(), "HOME=" + (tmp / "home").string(),
                           "TMPDIR=" + (tmp / "scratch").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(support_test::ReadFile(real / "prefs.json"), "{\"SceneChangeDirection\": \"Backward\"}");
    std::vector<std::string> realFiles;
    for (auto& e : fs::recursive_directory_iterator(tmp / "xdg")) realFiles.push_back(e.path().filename().string());
    // Directory iteration has no fixed order among siblings, but here each folder holds a single
    // entry and a parent is listed before its content, so the list can be compared as it stands.
    // One extra file makes it differ.
    EXPECT_EQ(realFiles, (std::vector<std::string>{"InkwellTest", "FolioBasicFixture", "prefs.json"}));
    EXPECT_TRUE(fs::is_empty(tmp / "scratch")) << "the run's own data folder is removed at its end";
    // HOME names a folder that was not created, so a run that fell back to it would leave it
    // behind as evidence.
    EXPECT_FALSE(fs::exists(tmp / "home"));
}

// `folio run` on a disk with room for `bytes` more of each file: writes past that fail (EFBIG) as on a
// full disk. SIGXFSZ is ignored here, so that the run sees failed writes rather than a kill.
support_test::RunResult RunWithRoomFor(rlim_t bytes, const std::vector<std::string>& args) {
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // An ignored signal stays ignored in a program started from here, and the file size limit is
    // inherited too. Both are process-wide, so they are set just around the run and put back
    // straight after it.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = old;
    // Lowering the soft limit alone leaves the hard limit as it was, so the old value can be
    // restored without privileges.
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
    auto r = RunFolioArgs(args);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, handler);
    return r;
}

TEST(CliTest, OutputThatDoesNotReachTheDiskFailsTheRunNamingTheFile) {
    TempDir tmp;
    const std::string trace = (tmp / "trace.jsonl").string(), wav = (tmp / "out.wav").string(),
                      png = (tmp / "shot.png").string();
    struct Case {
        const char* name;
        std::vector<std::string> outputs;
        rlim_t room;  // bytes a file may grow to; 0: no limit
        std::string file;
    };
    // Every write to /dev/full fails with "no space left", which covers a disk that is full from
    // the start. The cases with a size limit cover one that fills up midway, after some output has
    // been written.
    const Case cases[] = {
        {"a screenshot into a full device", {"--screenshot", "2:/dev/full"}, 0, "/dev/full"},
        {"a trace into a full device", {"--trace", "/dev/full"}, 0, "/dev/full"},
        {"a recording into a full device", {"--audio-out", "/dev/full"}, 0, "/dev/full"},
        {"a trace the disk fills up under", {"--trace", trace}, 32 * 1024, trace},
        {"a recording the disk fills up under", {"--audio-out", wav}, 32 * 1024, wav},
        {"a screenshot the disk has no room for", {"--screenshot", "2:" + png}, 2 * 1024, png},
    };
    for (const Case& c : cases) {
        // 400 frames of 0.1 s make 40 seconds of play, enough for the output to outgrow its room:
        // the trace passes 32 KiB once its lines average 82 bytes.
        std::vector<std::string> args = {"run", Fixture("basic").string(), "--headless", "--frames", "400", "--dt",
                                         "0.1", "--data-dir", (tmp / "data").string()};
        args.insert(args.end(), c.outputs.begin(), c.outputs.end());
        const auto r = c.room ? RunWithRoomFor(c.room, args) : RunFolioArgs(args);
        EXPECT_EQ(r.exitCode, 1) << c.name << "\n" << r.err;
        EXPECT_NE(r.err.find(c.file + ": "), std::string::npos) << c.name << "\n" << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(png)) << "a picture cut short is not left to look whole";
    // A write that crosses the limit is cut at it, so the file ends at exactly 32768 bytes. Unlike
    // a picture, a trace is kept when cut short, since its complete lines can still be read.
    EXPECT_EQ(std::filesystem::file_size(trace), 32u * 1024) << "the trace up to where the disk filled";
}

TEST(CliTest, TwoOutputsInOneFileAreRefusedBeforeAnythingRuns) {
    namespace fs = std::filesystem;
    TempDir tmp;
    const std::string file = (tmp / "out").string(), link = (tmp / "link").string(),
                      script = (tmp / "input.txt").string();
    // Both files exist with known content before the runs, so the link has a target and an early
    // open for writing would show as lost text.
    support_test::WriteFile(file, "kept");
    support_test::WriteFile(script, "1 key down space\n");
    fs::create_symlink(file, link);
    struct Case {
        const char* name;
        std::vector<std::string> outputs;
        const char* says;
    };
    // The same file is reached by equal paths, through a "." folder, through a symbolic link and
    // as a device, so comparing the path texts is not enough. FILE, LINK and SCRIPT stand for
    // paths known once the temporary folder exists.
    const Case cases[] = {
        {"a trace and a recording", {"--trace", file, "--audio-out", file}, "--trace FILE and --audio-out FILE"},
        {"two screenshots", {"--screenshot", "2:" + file, "--screenshot", "3:" + file},
         "--screenshot 2:FILE and --screenshot 3:FILE"},
        {"a trace and a screenshot under another name",
         {"--trace", file, "--screenshot", "1:" + (tmp / "." / "out").string()}, "--trace FILE and --screenshot 1:"},
        {"a recording and a screenshot through a link", {"--audio-out", link, "--screenshot", "1:" + file},
         "--audio-out LINK and --screenshot 1:FILE"},
        {"one device twice", {"--trace", "/dev/full", "--audio-out", "/dev/full"},
         "--trace /dev/full and --audio-out /dev/full"},
        {"a trace over its own input script", {"--input", script, "--trace", script},
         "--input SCRIPT and --trace SCRIPT"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"run", Fixture("basic").string(), "--headless", "--frames", "2",
                                         "--data-dir", (tmp / "data").string()};
        args.insert(args.end(), c.outputs.begin(), c.outputs.end());
        const auto r = RunFolioArgs(args);
        std::string says = c.says;
        // Puts the real paths in place of the capital words, repeating until none is left:
        // "--trace FILE and --audio-out FILE" needs two replacements. The inner loop searches from
        // the start each time, so a path must not contain one of these words itself.
        for (auto [name, path] : {std::pair{"FILE", file}, {"LINK", link}, {"SCRIPT", script}})
            for (size_t at; (at = says.find(name)) != std::string::npos;) says.replace(at, strlen(name), path);
        EXPECT_EQ(r.exitCode, 2) << c.name << "\n" << r.err;
        // An entry ending in a colon stops before the second path, which is spelled differently
        // from the first, and is checked up to there. The others must be followed by the full
        // wording.
        EXPECT_NE(r.err.find(says + (says.back() == ':' ? "" : " name the same file")), std::string::npos)
            << c.name << "\n" << r.err;
    }
    // Compared as booleans: a clobbered file would print pages of binary.
    EXPECT_TRUE(support_test::ReadFile(file) == "kept") << "the file was written";
    EXPECT_TRUE(support_test::ReadFile(script) == "1 key down space\n") << "the input script was overwritten";
    EXPECT_FALSE(fs::exists(tmp / "data")) << "refused before the run made its data folder";

    // Nothing lands in /dev/null, so any number of outputs may go there.
    const auto r = RunFolioArgs({"run", Fixture("basic").string(), "--headless", "--frames", "2", "--data-dir",
                                 (tmp / "data").string(), "--trace", "/dev/null", "--audio-out", "/dev/null"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(CliTest, ADataDirThatIsNoWritableFolderIsRefusedBeforeAnythingRuns) {
    TempDir tmp;
    support_test::WriteFile(tmp / "file", "x");
    // Opening a FIFO waits for a process at its other end, so the program has to recognise it by
    // its type; trying to open it could hang the run.
    ASSERT_EQ(::mkfifo((tmp / "fifo").c_str(), 0644), 0);
    struct Case {
        std::string dataDir;
        const char* says;
    };
    // /proc/self is a real folder in which even root cannot create a file, so that case does not
    // depend on who runs the tests. The last path lies below a regular file, so no folder can be
    // made there.
    const Case cases[] = {
        {(tmp / "file").string(), "it is a file, not a folder"},
        {(tmp / "fifo").string(), "it is a FIFO, not a folder"},
        {"/proc/self", "nothing can be written in it"},
        {(tmp / "file" / "Saves").string(), "it cannot be created"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path trace = tmp / "trace.jsonl";
        const auto r = RunFolioArgs({"run", Fixture("basic").string(), "--headless", "--frames", "2", "--data-dir",
                                     c.dataDir, "--trace", trace.string()});
        EXPECT_EQ(r.exitCode, 2) << c.dataDir << "\n" << r.err;
        EXPECT_NE(r.err.find("--data-dir " + c.dataDir + ": " + c.says), std::string::npos) << r.err;
        // The refusal has to come before the trace file is opened, or an empty file would be left
        // behind.
        EXPECT_FALSE(std::filesystem::exists(trace)) << c.dataDir << ": nothing ran";
    }
}

struct ExitCase {
    // Also becomes the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::vector<std::string> args;  // {COMIC} and {DATA} are replaced
    const char* input;              // script text for {INPUT}
    int code;
    const char* message;            // a part of stderr or stdout
};

// Carries no state of its own: each ExitCase runs as a separate test with a fresh temporary
// folder.
class ExitCodes : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitCodes, MatchTheFailure) {
    const ExitCase& c = GetParam();
    TempDir tmp;
    support_test::WriteFile(tmp / "input.txt", c.input);
    // A folder that has a scene but no comic.yaml, so the failure is about the missing comic file
    // and not about an empty or missing folder.
    support_test::ComicWriter(tmp / "nocomic").File("scenes/A.yaml", "objects: []\n");
    std::vector<std::string> args;
    // A placeholder is replaced when it is the whole argument; inside a longer one, such as
    // "2:{DATA}", it would be passed on unchanged. The copy leaves the shared case untouched.
    for (std::string a : c.args) {
        if (a == "{COMIC}") a = Fixture("basic").string();
        if (a == "{NOCOMIC}") a = (tmp / "nocomic").string();
        if (a == "{DATA}") a = (tmp / "data").string();
        if (a == "{INPUT}") a = (tmp / "input.txt").string();
        if (a == "{FOLDER}") a = tmp.path().string();
        args.push_back(a);
    }
    auto r = RunFolioArgs(args);
    EXPECT_EQ(r.exitCode, c.code) << r.out << r.err;
    std::string message = c.message;
    // In a message {NOCOMIC} means the missing comic.yaml inside the folder, while in the
    // arguments it means the folder itself.
    if (message == "{NOCOMIC}") message = (tmp / "nocomic" / "comic.yaml").string();
    if (message == "{INPUT}:3") message = (tmp / "input.txt").string() + ":3:";
    EXPECT_NE((r.out + r.err).find(message), std::string::npos) << r.out << r.err;
}

const std::vector<std::string> kRun = {"run", "{COMIC}", "--headless", "--frames", "2", "--data-dir", "{DATA}"};
// Appends to a run that is valid by itself, so the extra options are the sole cause of a failure.
// A repeated option follows the good one: with "--frames 2 ... --frames many" the second value
// must still be checked.
std::vector<std::string> RunWith(std::vector<std::string> extra) {
    std::vector<std::string> a = kRun;
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Cli, ExitCodes,
    ::testing::Values(
        ExitCase{"NoComicFile", {"run", "{NOCOMIC}", "--headless", "--frames", "1", "--data-dir", "{DATA}"}, "", 1,
                 "{NOCOMIC}"},
        ExitCase{"ValidateNoComicFile", {"validate", "{NOCOMIC}"}, "", 1, "{NOCOMIC}"},
        ExitCase{"NoSuchScene", RunWith({"--scene", "Nowhere"}), "", 1, "scenes/Nowhere.yaml: no such scene"},
        ExitCase{"SceneNameIsNotAPath", RunWith({"--scene", "../comic"}), "", 1, "no such scene"},
        ExitCase{"UnknownOption", RunWith({"--bogus"}), "", 2, "--bogus"},
        ExitCase{"FramesNotANumber", RunWith({"--frames", "many"}), "", 2, "--frames"},
        ExitCase{"NegativeDt", RunWith({"--dt", "-1"}), "", 2, "--dt"},
        ExitCase{"NanDt", RunWith({"--dt", "nan"}), "", 2, "--dt"},
        ExitCase{"EmptyDataDir", {"run", "{COMIC}", "--headless", "--frames", "2", "--data-dir", ""}, "", 2, "--data-dir"},
        ExitCase{"BadScreen", RunWith({"--screen", "1280by720"}), "", 2, "--screen"},
        ExitCase{"ZeroScreen", RunWith({"--screen", "0x720"}), "", 2, "--screen"},
        ExitCase{"BadDevice", RunWith({"--device", "toaster"}), "", 2, "--device"},
        ExitCase{"BadScreenshot", RunWith({"--screenshot", "first:shot.png"}), "", 2, "--screenshot"},
        ExitCase{"ScreenshotWithoutFile", RunWith({"--screenshot", "3"}), "", 2, "--screenshot"},
        ExitCase{"ValidateWithoutDir", {"validate"}, "", 2, "COMIC_DIR"},
        ExitCase{"FieldsTwoFiles", {"fields", "a.md", "b.md"}, "", 2, "b.md"},
        ExitCase{"FieldsUnwritable", {"fields", "/nonexistent/fields.md"}, "", 1, "cannot write /nonexistent/fields.md"},
        ExitCase{"UnknownKey", RunWith({"--input", "{INPUT}"}), "1 key down space\n\n2 key down shift\n", 2, "{INPUT}:3"},
        ExitCase{"UnknownEvent", RunWith({"--input", "{INPUT}"}), "# c\n1 quit\n3 jump\n", 2, "{INPUT}:3"},
        ExitCase{"BadFrame", RunWith({"--input", "{INPUT}"}), "1 quit\n2 quit\n0 quit\n", 2, "{INPUT}:3"},
        ExitCase{"MissingArgument", RunWith({"--input", "{INPUT}"}), "\n\n5 mouse move 10\n", 2, "{INPUT}:3"},
        ExitCase{"ExtraArgument", RunWith({"--input", "{INPUT}"}), "\n\n5 quit now\n", 2, "{INPUT}:3"},
        ExitCase{"StickOutOfRange", RunWith({"--input", "{INPUT}"}), "\n\n5 pad stick left 2 0\n", 2, "{INPUT}:3"},
        ExitCase{"NotANumber", RunWith({"--input", "{INPUT}"}), "\n\n5 wheel nan 1\n", 2, "{INPUT}:3"},
        ExitCase{"MissingInputFile", RunWith({"--input", "/nonexistent/input.txt"}), "", 2, "/nonexistent/input.txt"},
        ExitCase{"InputIsAFolder", RunWith({"--input", "{FOLDER}"}), "", 2, "not a regular file"},
        ExitCase{"InputIsADevice", RunWith({"--input", "/dev/zero"}), "", 2, "/dev/zero: cannot read the input script"},
        ExitCase{"UnwritableTrace", RunWith({"--trace", "/nonexistent/dir/trace.jsonl"}), "", 2, "trace"},
        ExitCase{"Help", {"--help"}, "", 0, "folio validate COMIC_DIR"},
        ExitCase{"RunHelp", {"run", "--help"}, "", 0, "--screenshot"}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

}  // namespace
