// Hands-free reading in whole runs of the command: the bundled comic read with no input at all, up to the
// chapter question and on through the second chapter after a yes; the presses that stop it; the pace it
// learns from a reader who steps on sooner or later than it would; and a beat held while the reader's
// voice speaks. Every run is headless at 0.1 s a frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FolioRun.h"
#include "main/RunCommand.h"
#include "platform/core/Component.h"
#include "platform/core/ProcessState.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/Registry.h"
#include "platform/speech/Speech.h"
#include "platform/speech/espeak/EspeakSpeech.h"
#include "folio/core/FolioCore.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using support_test::RunFolio;
using support_test::RunOptions;
using support_test::RunResult;

// Runs a comic for a fixed number of frames with scripted input, records a few watched values on
// each frame, and judges the reading by the frames at which those values change. Differences
// between frames are turned into seconds with the fixed frame time, so the tests measure comic
// time, not wall time. Most tests go through one builder of run options and two searches over the
// recorded frames. The voice test instead calls the run command directly, because it needs a
// component registered in this program, and loads the trace itself.
const std::string kStep = "FolioCore.targetStep";
const std::string kOn = "AutoRead.on";
const std::string kWaiting = "AutoRead.waitingFor";
const std::string kAsking = "Menu/Question/Content:activeSelf";
const std::string kQuestion = "Menu/Question:QuestionPanel.question";
// Every conversion from frames to seconds below uses this, so it must equal the frame time given
// to the run: 75 frames are 7.5 s.
constexpr double kDt = 0.1;

fs::path Bundled() { return fs::path(FOLIO_SOURCE_DIR) / "content"; }

RunOptions Reading(const fs::path& comic, const std::string& scene, long frames, const std::string& input,
                   bool autoRead) {
    RunOptions run;
    run.comic = comic;
    run.scene = scene;
    run.frames = frames;
    run.dt = kDt;
    run.screen = "320x180";
    run.input = input;
    // Reached looks up kStep in the values of a const json, where a missing key is undefined
    // behaviour, so a run passed to it must watch that name.
    run.watch = {kStep, kOn, kWaiting, "AutoRead.beatSeconds", "AutoRead.secondsPerWord", "AutoRead.learnedAdvances",
                 "ReadingPreferences.autoRead", kAsking, kQuestion};
    if (autoRead) run.extraArgs = {"--auto-read"};
    return run;
}

// The first frame of `scene` at which the target step is `step`, or 0.
long Reached(const RunResult& r, const std::string& scene, int step) {
    // The scene is part of the match because step numbers start again in each chapter. Frames
    // count from 1, which leaves 0 free to mean that the step never came.
    for (const json& f : r.frames)
        if (f["scene"] == scene && f["values"][kStep] == step) return f["frame"].get<long>();
    return 0;
}

long FirstFrameOf(const RunResult& r, const std::string& scene) {
    for (const json& f : r.frames)
        if (f["scene"] == scene) return f["frame"].get<long>();
    return 0;
}

// Each beat of the chapter came after the one before, and stayed at least its least time (2 s, or the
// chapter's pause for it).
void ExpectReadBeatByBeat(const RunResult& r, const std::string& scene, const std::vector<std::pair<int, double>>& pauses) {
    // Measures from the arrival of step 1 to that of step 19, so the time spent on step 19 itself
    // is not judged. A failed ASSERT in here ends this helper, not the test that called it.
    long before = Reached(r, scene, 1);
    ASSERT_GT(before, 0) << scene << " never reached step 1";
    for (int step = 2; step < 20; ++step) {
        const long at = Reached(r, scene, step);
        // A step that was never reached gives 0 and fails here too, since `before` is above 0.
        ASSERT_GT(at, before) << scene << ": step " << step << " after step " << step - 1;
        double least = 2.0;
        for (auto [s, seconds] : pauses)
            if (s == step - 1) least = seconds;
        // The small allowance absorbs rounding in frames times 0.1.
        EXPECT_GE((at - before) * kDt, least - 1e-6) << scene << ": step " << step - 1 << " stayed too short";
        EXPECT_LE((at - before) * kDt, least + 1.5) << scene << ": step " << step - 1 << " stayed too long";
        before = at;
    }
}

TEST(HandsFreeReading, WithNoInputItReadsTheFirstChapterRestsAtTheChapterQuestionAndAYesReadsTheSecondToItsEnd) {
    // The question is up by frame 620; the reader answers yes at frame 700.
    const auto r = RunFolio(Reading(Bundled(), "FirstScene-Test", 1400, "700 key down enter\n701 key up enter\n", true));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(1, "ReadingPreferences.autoRead"), true) << "--auto-read switches it on";
    ExpectReadBeatByBeat(r, "FirstScene-Test", {{6, 3.0}, {7, 3.5}, {9, 3.5}, {13, 3.5}});

    long asked = 0;
    for (long f = Reached(r, "FirstScene-Test", 19); f < 700 && !asked; ++f)
        if (r.Value(f, kAsking) == true) asked = f;
    ASSERT_GT(asked, 0) << "the question opens at the end of the chapter";
    // Opening before frame 620 leaves at least 80 frames, or 8 s, of rest to check before the
    // answer at 700. That is far longer than any beat of the chapter may last.
    ASSERT_LT(asked, 620);
    EXPECT_EQ(r.Value(asked, kQuestion), "Go to Chapter 2?");
    for (long f = asked; f < 700; ++f) {
        EXPECT_EQ(r.Value(f, kStep), 19) << "it rests at the question, frame " << f;
        EXPECT_EQ(r.Value(f, kOn), true) << "frame " << f;
    }

    // Yes: the next chapter opens and reads itself on to its end and into the titles.
    const long second = FirstFrameOf(r, "SecondScene");
    // Also fails when the chapter never opens, as the search then gives 0.
    ASSERT_GT(second, 700);
    ExpectReadBeatByBeat(r, "SecondScene", {{8, 3.5}, {13, 3.5}, {15, 3.0}, {16, 3.5}});
    EXPECT_GT(FirstFrameOf(r, "TheEnd"), Reached(r, "SecondScene", 19)) << "the last chapter leads into the titles";
}

TEST(HandsFreeReading, NoAtTheChapterQuestionStopsItAndTheChapterStaysWhereTheReaderPutIt) {
    // Right moves the choice from yes to no, and Enter at frame 703 confirms it. Frame 699, the
    // last before any input, shows the question still open and reading still on.
    const auto r = RunFolio(Reading(Bundled(), "FirstScene-Test", 760,
                                "700 key down right\n701 key up right\n703 key down enter\n704 key up enter\n", true));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.Value(699, kAsking), true);
    EXPECT_EQ(r.Value(699, kOn), true);
    EXPECT_EQ(r.Value(705, kAsking), false);
    EXPECT_EQ(r.Value(706, kOn), false) << "no stops hands-free reading";
    EXPECT_EQ(r.Value(706, "ReadingPreferences.autoRead"), false) << "and the stop is kept";
    // The question rested at step 19, so answering no puts the reader back one step. These 55
    // frames are 5.5 s, longer than the 3.5 s an unpaused beat may take in the first test, so
    // reading that was still running would show.
    for (long f = 706; f <= 760; ++f) EXPECT_EQ(r.Value(f, kStep), 18) << "nothing steps on, frame " << f;
}

fs::path Fixture() { return support_test::Fixture("auto-read"); }

TEST(HandsFreeReading, PStartsItAndAnyPressWhileReadingStopsIt) {
    struct PressCase {
        const char* name;
        std::string press;  // at frame 40
        int stepAfter;      // where the reader stands after it
    };
    // Each press begins at frame 40, 3.5 s after P. The first beat takes 7.5 s (30 words at 0.25
    // s), so the press lands inside it and the step is still 0 unless the press itself steps on.
    const PressCase cases[] = {
        {"P again", "40 key down p\n41 key up p\n", 0},
        {"a key no action takes", "40 key down x\n41 key up x\n", 0},
        {"the right arrow, which steps on as well", "40 key down right\n41 key up right\n", 1},
        {"a click (the fixture binds no click to a step)", "40 mouse move 10 10\n40 mouse down left\n41 mouse up left\n", 0},
        {"a finger", "40 touch begin 0 300 100\n41 touch end 0 300 100\n", 0},
        {"a pad button", "40 pad down north\n41 pad up north\n", 0},
    };
    for (const PressCase& c : cases) {
        const auto r = RunFolio(Reading(Fixture(), "", 200, "5 key down p\n6 key up p\n" + c.press, false));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.Value(4, kOn), false) << c.name;
        EXPECT_EQ(r.Value(5, kOn), true) << c.name << ": P starts it";
        EXPECT_EQ(r.Value(5, "ReadingPreferences.autoRead"), true) << c.name << ": and it is kept";
        EXPECT_EQ(r.Value(39, kWaiting), "timer") << c.name;
        EXPECT_EQ(r.Value(40, kOn), false) << c.name << ": stopped in the frame of the press";
        EXPECT_EQ(r.Value(40, "ReadingPreferences.autoRead"), false) << c.name;
        // Frame 200 is 16 s after the press, more than two beats of 7.5 s, so a timer left running
        // would have moved the step.
        EXPECT_EQ(r.Value(200, kStep), c.stepAfter) << c.name << ": nothing steps on by itself after the stop";
    }
}

TEST(HandsFreeReading, ItsPaceFollowsTheMedianOfTheReadersOwnAdvancesPerWord) {
    // Three beats of 30 words stepped on by hand, then P on the fourth; its beats of 30 words follow.
    struct ReaderCase {
        const char* name;
        long presses[3];           // frames of the three advances; the first beat came at frame 2
        double secondsPerWord;     // the median of the three
    };
    // Counted from frame 2, the first reader takes 30, 24 and 36 frames: 0.1, 0.08 and 0.12 s a
    // word, median 0.1. The second takes 90, 120 and 90: 0.3, 0.4 and 0.3, median 0.3. A mean
    // would give 0.33 there, so the second case is the one that tells the two apart.
    const ReaderCase cases[] = {
        {"a reader who steps on early: 3.0, 2.4 and 3.6 s", {32, 56, 92}, 0.1},
        {"a reader who takes longer than the timer: 9, 12 and 9 s", {92, 212, 302}, 0.3},
    };
    for (const ReaderCase& c : cases) {
        std::string input;
        for (long f : c.presses) input += std::to_string(f) + " key down right\n" + std::to_string(f + 1) + " key up right\n";
        const long p = c.presses[2] + 5;
        input += std::to_string(p) + " key down p\n" + std::to_string(p + 1) + " key up p\n";
        // 400 frames after P are 40 s. The slower reader needs about 31 of them: three beats of 9
        // s and the pause of 4 s.
        const auto r = RunFolio(Reading(Fixture(), "", p + 400, input, false));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.Value(c.presses[1], "AutoRead.learnedAdvances"), 2) << c.name;
        // Until the third advance the pace stays at its starting value of 0.25 s a word.
        EXPECT_NEAR(r.Value(c.presses[1], "AutoRead.secondsPerWord").get<double>(), 0.25, 1e-9)
            << c.name << ": two advances are not yet a pace";
        // One frame spread over 30 words is 0.0033 s a word, so the tolerance forgives a single
        // frame of offset but not two.
        EXPECT_NEAR(r.Value(c.presses[2], "AutoRead.secondsPerWord").get<double>(), c.secondsPerWord, 0.006) << c.name;
        // Step 3 (from P), step 4 (no words, its pause of 4 s), then steps 5 and 6 at the learned pace.
        const long five = Reached(r, "Reading", 5), six = Reached(r, "Reading", 6), seven = Reached(r, "Reading", 7);
        ASSERT_GT(five, 0) << c.name;
        // The beat is timed from P, not from the arrival of step 3 five frames earlier; that half
        // second is more than the tolerance.
        EXPECT_NEAR((Reached(r, "Reading", 4) - p) * kDt, 30 * c.secondsPerWord, 0.25) << c.name;
        EXPECT_NEAR((five - Reached(r, "Reading", 4)) * kDt, 4.0, 0.25) << c.name << ": the pause holds its beat";
        EXPECT_NEAR((six - five) * kDt, 30 * c.secondsPerWord, 0.25) << c.name;
        EXPECT_NEAR((seven - six) * kDt, 30 * c.secondsPerWord, 0.25) << c.name;
    }
}

TEST(HandsFreeReading, ValidateReportsAPauseThatIsLostAsAnErrorAndAStepPausedTwiceAsAWarning) {
    struct PauseCase {
        const char* name;
        const char* entry;    // the second pause, after { step: 4, seconds: 4 }
        const char* message;  // a fragment of the finding
        bool warning;
        int exitCode;
    };
    const PauseCase cases[] = {
        {"a step the chapter does not have", "{ step: 12, seconds: 3 }",
         "FolioScene.pauses[1]: expected a step of the chapter, 0 to 9, got 12", false, 1},
        {"a step before the first", "{ step: -1, seconds: 3 }", "expected a step of the chapter, 0 to 9, got -1", false, 1},
        {"no time at all", "{ step: 5, seconds: 0 }", "FolioScene.pauses[1]: expected `seconds` above 0 and at most 60, got 0",
         false, 1},
        {"more than a minute", "{ step: 5, seconds: 90 }", "expected `seconds` above 0 and at most 60, got 90", false, 1},
        {"the same step twice", "{ step: 4, seconds: 2 }",
         "warning: FolioScene.pauses[1]: step 4 already has a pause; only the longer one is held", true, 0},
    };
    for (const PauseCase& c : cases) {
        support_test::TempDir dir;
        const fs::path comic = dir / "comic";
        // Each case edits its own copy, so the shared fixture stays as it was.
        fs::copy(Fixture(), comic, fs::copy_options::recursive);
        const fs::path file = comic / "scenes" / "Reading.yaml";
        std::string scene = support_test::ReadFile(file);
        const std::string inline_ = "pauses: [{ step: 4, seconds: 4 }]";
        // The edit relies on this exact text being in the fixture. Without the check, a reworded
        // fixture would make replace throw on npos.
        ASSERT_NE(scene.find(inline_), std::string::npos);
        // The new entry goes on a line of its own, so a finding placed at the list's first line
        // can be told from one placed at the entry.
        scene.replace(scene.find(inline_), inline_.size(), std::string("pauses: [{ step: 4, seconds: 4 },\n  ") + c.entry + "]");
        support_test::WriteFile(file, scene);
        // The entry's line: the one after the FolioScene line.
        int line = 1;
        // Counts the newlines before the entry; the line number is one more than that.
        for (size_t i = 0; i < scene.find(c.entry); ++i) line += scene[i] == '\n';
        const auto r = support_test::RunFolioArgs({"validate", comic.string()});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << "\n" << r.out << r.err;
        const std::string all = r.out + r.err;
        const auto at = all.find(c.message);
        ASSERT_NE(at, std::string::npos) << c.name << "\n" << all;
        // Searches backwards from the message, because a finding gives its place before its text.
        EXPECT_NE(all.rfind("Reading.yaml:" + std::to_string(line) + ":", at), std::string::npos)
            << c.name << ": placed at the entry\n" << all;
        // Checked both ways: the repeated step must be called a warning, and the error cases must
        // not produce one about pauses.
        EXPECT_EQ(c.warning, all.find("warning: FolioScene.pauses") != std::string::npos) << c.name;
    }
}

// Says `text` once the reader stands on `atStep`.
class AutoReadTestVoice : public platform::Component {
    PLATFORM_COMPONENT(AutoReadTestVoice)
public:
    std::string text;
    int atStep = 0;
    void Update() override {
        // Compares for equality, so the line is spoken on the first update that finds the reader
        // on that step, and the flag keeps later updates from starting it again.
        if (said_ || Inkwell::Folio::FolioCore::targetStep != atStep) return;
        said_ = true;
        platform::SpeechVoice v;
        v.name = "en";
        platform::Speech::Speak(text, v);
    }

private:
    bool said_ = false;
};

const platform::ComponentType& AutoReadTestVoice::Type() {
    // The names given here are the keys the scene's YAML uses to set the two fields.
    static const auto type = platform::ComponentType::Of<AutoReadTestVoice>(
        "AutoReadTestVoice", {{"text", &AutoReadTestVoice::text}, {"atStep", &AutoReadTestVoice::atStep}});
    return type;
}
// Runs during static initialisation, before any test, so the type is known by the time a scene
// naming it is loaded.
const bool registered = platform::ComponentRegistry::Add(AutoReadTestVoice::Type());

TEST(HandsFreeReading, ABeatWaitsForTheReadersVoiceToFinishSpeaking) {
    platform::EspeakSpeech espeak;
    std::string why;
    // Without a working voice nothing would hold the beat, so the test is skipped rather than
    // failed.
    if (!espeak.Available(why)) GTEST_SKIP() << why << " (scripts/install-deps installs it)";
    // The fixture's reading with a voice that says a line far longer than step 1's 7.5 s as step 1 comes.
    support_test::TempDir dir;
    const fs::path comic = dir / "comic";
    fs::copy(Fixture(), comic, fs::copy_options::recursive);
    std::string scene = support_test::ReadFile(comic / "scenes" / "Reading.yaml");
    // Appended as raw text, so it relies on the fixture ending inside its list of objects, with
    // entries indented by two spaces.
    scene += "  - name: Voice\n    components:\n      - AutoReadTestVoice:\n          atStep: 1\n          text: \"";
    // Five times 18 words, 90 in all, to keep the voice busy well past the beat's 7.5 s.
    for (int i = 0; i < 5; ++i) scene += "The lamps of the harbour came on one by one along the quay while the tide ran out. ";
    scene += "\"\n";
    support_test::WriteFile(comic / "scenes" / "Reading.yaml", scene);

    cli::RunSettings s;
    s.comicDir = comic.string();
    s.headless = true;
    s.dt = kDt;
    s.frames = 400;
    s.screenWidth = 320;
    s.screenHeight = 180;
    s.autoRead = true;
    s.dataDir = (dir / "data").string();
    s.traceFile = (dir / "trace.jsonl").string();
    s.audioOut = (dir / "out.wav").string();
    s.watch = {kStep, kWaiting, "Speech.speaking"};
    RunResult r;
    // The run happens inside this process, so process-wide state is reset before it and again
    // after it, to keep this test and its neighbours apart.
    platform::ProcessState::ResetAll();
    ASSERT_EQ(cli::RunComic(s), 0);
    platform::ProcessState::ResetAll();
    support_test::ReadTrace(dir / "trace.jsonl", r);

    const long one = Reached(r, "Reading", 1);
    ASSERT_GT(one, 0);
    long silent = 0;
    // A null value means that nothing is being spoken. The search starts one frame after the step
    // arrives; if the voice had not begun by then, the length check below would fail.
    for (long f = one + 1; f <= 400 && !silent; ++f)
        if (r.Value(f, "Speech.speaking").is_null()) silent = f;
    ASSERT_GT(silent, 0) << "the line ends within the run";
    // Asks for at least 2 s of speech beyond the beat's own time, otherwise the loop below would
    // have little or nothing to check.
    ASSERT_GT((silent - one) * kDt, 7.5 + 2.0) << "the line outlasts the beat's own time";
    // 7.5 s are 75 frames; the extra one lets the timer run out before the wait is expected to
    // read as speech.
    const long beatOver = one + 76;  // 7.5 s
    for (long f = beatOver; f < silent; ++f) {
        EXPECT_EQ(r.Value(f, kStep), 1) << "held while the voice speaks, frame " << f;
        EXPECT_EQ(r.Value(f, kWaiting), "speech") << "frame " << f;
    }
    const long two = Reached(r, "Reading", 2);
    EXPECT_GE(two, silent) << "steps on once the voice has finished";
    // Two frames of slack for the reader to notice the silence and step on; more would mean the
    // beat was timed afresh after the voice.
    EXPECT_LE(two, silent + 2);
}

}  // namespace
