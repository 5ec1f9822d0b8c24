// Self-voicing in whole runs of the command (`folio run --voice`): what the reader hears is read from the
// trace of what the speech service started (Speech.started), the recording (--audio-out) and, for the
// processes, the children left behind. A small comic of four beats (tests/fixtures/voice) shows the order,
// the speakers, the cut-offs and the determinism; one read of the bundled comic shows that nothing a
// reader sees goes unsaid and that a reader with only the keyboard and the voice can get through it.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FolioRun.h"
#include "main/RunCommand.h"
#include "platform/core/ProcessState.h"
#include "platform/speech/espeak/EspeakSpeech.h"

namespace {

using support_test::RunOptions;
using support_test::TempDir;

constexpr int kRate = 44100;

struct Heard {
    long frame;
    std::string text;
};

struct VoicedRun {
    support_test::RunResult trace;
    std::vector<Heard> heard;  // every line whose voice started, in order
    std::vector<float> left;   // the recording's left channel (empty without one)
    std::string bytes;
};

struct VoicedOptions {
    std::filesystem::path comic;
    long frames = 100;
    double dt = 0.1;
    std::string input;
    std::vector<std::string> watch;
    std::string preferences;  // readingPreferences.json in the data directory, when not empty
    std::string scene;
    std::string language;
    bool record = false;
};

std::vector<Heard> HeardIn(const support_test::RunResult& r) {
    std::vector<Heard> out;
    for (const auto& f : r.frames)
        for (const auto& t : f["values"]["Speech.started"]) out.push_back({f["frame"].get<long>(), t.get<std::string>()});
    return out;
}

void ReadWav(const std::filesystem::path& file, VoicedRun& run) {
    SF_INFO info{};
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    if (!f) return;
    std::vector<float> all(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(f, all.data(), info.frames);
    sf_close(f);
    for (size_t i = 0; i < all.size(); i += static_cast<size_t>(info.channels)) run.left.push_back(all[i]);
}

VoicedRun RunVoiced(const VoicedOptions& o) {
    TempDir dir;
    std::filesystem::create_directories(dir / "data");
    if (!o.preferences.empty()) support_test::WriteFile(dir / "data" / "readingPreferences.json", o.preferences);
    RunOptions r;
    r.comic = o.comic;
    r.frames = o.frames;
    r.dt = o.dt;
    r.input = o.input;
    r.scene = o.scene;
    r.screen = "320x240";
    r.dataDir = dir / "data";
    r.watch = o.watch;
    r.watch.push_back("Speech.started");
    r.extraArgs = {"--voice"};
    if (!o.language.empty()) r.extraArgs.insert(r.extraArgs.end(), {"--lang", o.language});
    if (o.record) r.extraArgs.insert(r.extraArgs.end(), {"--audio-out", (dir / "out.wav").string()});
    VoicedRun run;
    run.trace = support_test::RunFolio(r);
    run.heard = HeardIn(run.trace);
    if (o.record) {
        run.bytes = support_test::ReadFile(dir / "out.wav");
        ReadWav(dir / "out.wav", run);
    }
    return run;
}

std::vector<std::string> Texts(const std::vector<Heard>& heard) {
    std::vector<std::string> out;
    for (const Heard& h : heard) out.push_back(h.text);
    return out;
}

// Key presses at the given frames, each held one frame.
std::string Presses(const std::vector<std::pair<long, std::string>>& keys) {
    std::string out;
    for (const auto& [frame, key] : keys)
        out += std::to_string(frame) + " key down " + key + "\n" + std::to_string(frame + 1) + " key up " + key + "\n";
    return out;
}

size_t FrameStart(long frame, double dt) { return static_cast<size_t>(std::llround((frame - 1) * dt * kRate)); }

float Peak(const std::vector<float>& s, size_t from, size_t to) {
    float p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

class SelfVoicingRun : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EspeakSpeech espeak;
        std::string why;
        if (!espeak.Available(why)) GTEST_SKIP() << why << " (scripts/install-deps installs it)";
    }
    static VoicedOptions Fixture() {
        VoicedOptions o;
        o.comic = support_test::Fixture("voice");
        return o;
    }
};

const std::string kRain =
    "The rain had not stopped for three days, and the city below the window looked like a drawing left out in the "
    "weather.";

// The fixture read beat by beat, each beat given time to be heard whole.
TEST_F(SelfVoicingRun, EachBeatIsReadInOrderItsDescriptionFirstAndEachSpeakerNamedWhenTheSpeakerChanges) {
    VoicedOptions o = Fixture();
    o.frames = 260;
    o.input = Presses({{70, "space"}, {110, "space"}, {180, "space"}});
    o.watch = {"AccessibleReading.captions", "Speech.speaking", "Speech.queue"};
    const VoicedRun run = RunVoiced(o);
    ASSERT_EQ(run.trace.exitCode, 0) << run.trace.err;
    EXPECT_EQ(Texts(run.heard),
              (std::vector<std::string>{"Rain on a window.", kRain, "The window, empty.", "Two figures on a jetty.",
                                        "Wren", "Ahoy, lighthouse!", "Tamsin", "Who goes there?",
                                        "The lighthouse at night.", "Only the lighthouse kept watch.", "Wren",
                                        "Goodnight, Tamsin."}));
    // Each beat was heard whole before the next: nothing was still being said at a key.
    for (long key : {70L, 110L, 180L}) EXPECT_EQ(run.trace.Value(key - 1, "Speech.speaking"), nullptr) << key;
    // Every caption drawn was heard.
    std::set<std::string> heard;
    for (const Heard& h : run.heard) heard.insert(h.text);
    for (const auto& f : run.trace.frames)
        for (const auto& c : f["values"]["AccessibleReading.captions"])
            EXPECT_TRUE(heard.count(c.get<std::string>())) << c << " showed at frame " << f["frame"] << " unsaid";
}

struct VerbosityCase {
    const char* name;
    const char* verbosity;
    bool descriptions;
};

class VerbosityRun : public SelfVoicingRun, public ::testing::WithParamInterface<VerbosityCase> {};

TEST_P(VerbosityRun, DescriptionsAreReadOnlyAtTheVerbosityEverything) {
    VoicedOptions o = Fixture();
    o.frames = 140;
    o.preferences = std::string(R"({"version": 1, "verbosity": ")") + GetParam().verbosity + "\"}";
    o.input = Presses({{70, "space"}, {80, "space"}});
    const VoicedRun run = RunVoiced(o);
    ASSERT_EQ(run.trace.exitCode, 0) << run.trace.err;
    const auto texts = Texts(run.heard);
    const bool described = std::find(texts.begin(), texts.end(), "Two figures on a jetty.") != texts.end();
    EXPECT_EQ(described, GetParam().descriptions);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Ahoy, lighthouse!"), texts.end()) << "dialogue at every verbosity";
    EXPECT_NE(std::find(texts.begin(), texts.end(), kRain), texts.end());
}

INSTANTIATE_TEST_SUITE_P(Table, VerbosityRun,
                         ::testing::Values(VerbosityCase{"DialogueOnly", "dialogue", false},
                                           VerbosityCase{"DialogueAndSounds", "sounds", false},
                                           VerbosityCase{"Everything", "everything", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelfVoicingRun, RReadsTheBeatAgainAndLReadsTheStepsLongDescription) {
    VoicedOptions o = Fixture();
    o.frames = 200;
    o.input = Presses({{70, "space"}, {110, "space"}, {160, "r"}, {175, "l"}});
    const VoicedRun run = RunVoiced(o);
    ASSERT_EQ(run.trace.exitCode, 0) << run.trace.err;
    std::vector<std::string> after;
    for (const Heard& h : run.heard)
        if (h.frame >= 160) after.push_back(h.text);
    // The beat again (its description first), cut off at the key for the long description.
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after.front(), "Two figures on a jetty.");
    EXPECT_EQ(after.back(), "Wren on the left waves up at the lighthouse; Tamsin on the right holds a lamp.");
}

// An advance while the long narration is said cuts it: the next beat says nothing (dialogue only, and it
// has no caption), so the recording must fall silent.
TEST_F(SelfVoicingRun, AnAdvanceWhileALongLineIsSpokenCutsItWithin30msAndTheNextBeatIsHeardInItsOwnFrame) {
    VoicedOptions o = Fixture();
    o.dt = 1.0 / 60.0;
    o.frames = 260;
    o.record = true;
    o.preferences = R"({"version": 1, "verbosity": "dialogue"})";
    o.input = Presses({{60, "space"}, {150, "space"}});
    const VoicedRun run = RunVoiced(o);
    ASSERT_EQ(run.trace.exitCode, 0) << run.trace.err;
    ASSERT_GE(run.left.size(), FrameStart(260, o.dt));
    EXPECT_GT(Peak(run.left, FrameStart(50, o.dt), FrameStart(60, o.dt)), 0.05f) << "speaking before the key";
    const size_t cut = FrameStart(60, o.dt) + static_cast<size_t>(0.030 * kRate);
    EXPECT_LT(Peak(run.left, cut, FrameStart(150, o.dt)), 1e-4f) << "silent from 30 ms after the key's frame on";
    size_t last = FrameStart(60, o.dt);
    for (size_t i = last; i < FrameStart(150, o.dt); ++i)
        if (std::fabs(run.left[i]) >= 1e-4f) last = i;
    RecordProperty("cutMsAfterKeyFrame",
                   std::to_string((static_cast<double>(last) - FrameStart(60, o.dt)) * 1000.0 / kRate));
    // The next beat's first sample: in the key's frame, the one that asked for it.
    size_t first = FrameStart(150, o.dt);
    while (first < run.left.size() && std::fabs(run.left[first]) < 1e-3f) ++first;
    const double latencyMs = (static_cast<double>(first) - FrameStart(150, o.dt)) * 1000.0 / kRate;
    RecordProperty("beatToFirstSampleMs", std::to_string(latencyMs));
    EXPECT_LT(first, FrameStart(151, o.dt)) << "heard " << latencyMs << " ms after the key's frame began";
}

TEST_F(SelfVoicingRun, TenHeadlessRunsRecordTheSameBytes) {
    VoicedOptions o = Fixture();
    o.dt = 1.0 / 60.0;
    o.frames = 150;
    o.record = true;
    o.input = Presses({{40, "space"}, {80, "space"}});
    const VoicedRun first = RunVoiced(o);
    ASSERT_EQ(first.trace.exitCode, 0) << first.trace.err;
    ASSERT_GT(Peak(first.left, 0, first.left.size()), 0.05f) << "something is said";
    for (int i = 1; i < 10; ++i) {
        const VoicedRun again = RunVoiced(o);
        ASSERT_EQ(again.trace.exitCode, 0);
        EXPECT_TRUE(again.bytes == first.bytes) << "run " << i + 1 << " differs from the first";
    }
}

// The processes of this one (the test), which is the run's parent here: any espeak-ng left, even a zombie.
std::vector<std::string> EspeakChildren() {
    std::vector<std::string> out;
    const std::string me = std::to_string(::getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        const std::string name = line.substr(line.find('(') + 1, close - line.find('(') - 1);
        std::istringstream rest(line.substr(close + 2));
        std::string state, ppid;
        rest >> state >> ppid;
        if (ppid == me && name.find("espeak") != std::string::npos) out.push_back(name + " " + state);
    }
    return out;
}

TEST_F(SelfVoicingRun, QuittingWhileLinesWaitToBeSaidLeavesNoEspeakProcess) {
    TempDir dir;
    support_test::WriteFile(dir / "input.txt", Presses({{20, "space"}, {40, "space"}}) + "42 quit\n");
    cli::RunSettings s;
    s.comicDir = support_test::Fixture("voice").string();
    s.headless = true;
    s.dt = 1.0 / 60.0;
    s.frames = 200;
    s.screenWidth = 320;
    s.screenHeight = 240;
    s.voice = true;
    s.dataDir = (dir / "data").string();
    s.inputFile = (dir / "input.txt").string();
    s.traceFile = (dir / "trace.jsonl").string();
    s.watch = {"Speech.queue"};
    s.audioOut = (dir / "out.wav").string();
    platform::ProcessState::ResetAll();
    const int code = cli::RunComic(s);
    platform::ProcessState::ResetAll();
    ASSERT_EQ(code, 0);
    support_test::RunResult trace;
    support_test::ReadTrace(dir / "trace.jsonl", trace);
    ASSERT_FALSE(trace.Value(41, "Speech.queue").empty()) << "lines were still waiting when the reader quit";
    EXPECT_EQ(EspeakChildren(), std::vector<std::string>{});
}

// --- The bundled comic --------------------------------------------------------------------------------

// One read of it, as a reader with the keyboard and the voice would: new game from the main menu, the
// intro, chapter 1 beat by beat, yes to the chapter question, chapter 2 to its end. Each beat has the time
// it takes to be heard whole.
class BundledComicRead : public ::testing::Test {
protected:
    static constexpr long kNewGame = 40;       // the main menu has been read by then
    // The intro is over by then, and the chapter's first two beats read (a chapter takes its first step
    // by itself once it has begun, so the reader steps 18 times to its last).
    static constexpr long kIntoChapter = 560;
    static constexpr long kBeat = 120;         // the longest beat (a description, a sound, two balloons) is heard
    static inline VoicedRun* run = nullptr;
    static inline long questionKey = 0;
    static inline std::vector<long> advances;  // where the beats begin: the keys that step the chapters on
    static inline std::vector<long> keysOn;    // the keys alone

    static void SetUpTestSuite() {
        std::vector<std::pair<long, std::string>> keys = {{kNewGame, "enter"}};
        long f = kIntoChapter;
        for (int i = 0; i < 18; ++i, f += kBeat) keys.push_back({f, "space"}), advances.push_back(f);
        questionKey = f + kBeat / 2;  // the question comes once the glide reaches the last step
        keys.push_back({questionKey, "enter"});
        f = questionKey + 2 * kBeat;
        advances.push_back(questionKey);  // chapter 2 begins
        for (int i = 0; i < 18; ++i, f += kBeat) keys.push_back({f, "space"}), advances.push_back(f);
        for (const auto& [frame, key] : keys)
            if (key == "space") keysOn.push_back(frame);
        VoicedOptions o;
        o.comic = std::filesystem::path(FOLIO_SOURCE_DIR) / "content";
        o.frames = f + kBeat;
        o.input = Presses(keys);
        o.watch = {"AccessibleReading.captions", "AccessibleReading.shortDescription", "Speech.speaking",
                   "SelfVoicing.unlabelled"};
        run = new VoicedRun(RunVoiced(o));
    }
    static void TearDownTestSuite() {
        delete run;
        run = nullptr;
        advances.clear();
        keysOn.clear();
    }
    void SetUp() override {
        platform::EspeakSpeech espeak;
        std::string why;
        if (!espeak.Available(why)) GTEST_SKIP() << why;
        ASSERT_EQ(run->trace.exitCode, 0) << run->trace.err;
    }
    static long FirstHeard(const std::string& text, long from = 0) {
        for (const Heard& h : run->heard)
            if (h.frame >= from && h.text == text) return h.frame;
        return -1;
    }
    // Which beat a frame is in: how many of the chapters' steps the reader had taken by then.
    static int BeatOf(long frame) {
        return static_cast<int>(std::upper_bound(advances.begin(), advances.end(), frame) - advances.begin());
    }
};

TEST_F(BundledComicRead, AKeyboardAndSpeechReaderGoesFromTheMainMenuThroughChapterOneToItsQuestionAndAnswersIt) {
    const long newGame = FirstHeard("New game, button");
    const long intro = FirstHeard("Tonight the gulls are flying inland.");
    const long chapter = FirstHeard("Saltmere, the evening the gulls came inland.");
    const long end = FirstHeard("End of chapter one");
    const long question = FirstHeard("Go to Chapter 2?");
    const long yes = FirstHeard("Yes, button");
    const long next = FirstHeard("Out past the harbour mouth, the sea was black and still.");
    EXPECT_GT(newGame, 0);
    EXPECT_LT(newGame, kNewGame) << "the focused button is read as the menu comes, before the reader presses it";
    EXPECT_GT(intro, newGame);
    EXPECT_GT(chapter, intro);
    EXPECT_GT(end, chapter);
    EXPECT_GT(question, end) << "the question waits for the last beat";
    EXPECT_GT(yes, question) << "the dialog's question, then its answer";
    EXPECT_LT(yes, questionKey) << "both before the reader answers";
    EXPECT_GT(next, questionKey) << "yes leads into chapter 2, which is read";
}

TEST_F(BundledComicRead, ReadingBothChaptersSpeaksEveryCaptionAndDescriptionInOrderAndLeavesNothingShownUnspoken) {
    // What showed, and in which beat it first did: each step's description and the captions drawn.
    std::vector<std::pair<int, std::string>> shown;
    std::set<std::string> seen;
    for (const auto& f : run->trace.frames) {
        const long frame = f["frame"].get<long>();
        if (frame < kIntoChapter - kBeat || frame >= advances.back() + kBeat - 1) continue;
        std::vector<std::string> now;
        const auto& d = f["values"]["AccessibleReading.shortDescription"];
        if (d.is_string() && !d.get<std::string>().empty()) now.push_back(d.get<std::string>());
        for (const auto& c : f["values"]["AccessibleReading.captions"]) now.push_back(c.get<std::string>());
        for (const std::string& t : now)
            if (seen.insert(t).second) shown.push_back({BeatOf(frame), t});
    }
    std::map<std::string, int> heardIn;  // the beat each was first heard in
    std::vector<std::pair<int, std::string>> heard;
    for (const Heard& h : run->heard)
        if (seen.count(h.text) && !heardIn.count(h.text)) {
            heardIn[h.text] = BeatOf(h.frame);
            heard.push_back({BeatOf(h.frame), h.text});
        }
    int unspoken = 0;
    for (const auto& [beat, t] : shown) {
        if (!heardIn.count(t)) {
            ++unspoken;
            ADD_FAILURE() << "shown in beat " << beat << ", never heard: " << t;
        } else {
            EXPECT_EQ(heardIn[t], beat) << "heard in the beat it showed in: " << t;
        }
    }
    RecordProperty("shown", std::to_string(shown.size()));
    RecordProperty("unspoken", std::to_string(unspoken));
    EXPECT_GT(shown.size(), 60u) << "both chapters' descriptions and captions";
    EXPECT_EQ(unspoken, 0);
    // Each beat begins with its step's description.
    std::set<std::string> descriptions;
    for (const auto& f : run->trace.frames)
        if (const auto& d = f["values"]["AccessibleReading.shortDescription"]; d.is_string()) descriptions.insert(d);
    for (size_t i = 0; i < heard.size(); ++i) {
        if (i == 0 || heard[i].first != heard[i - 1].first) {
            EXPECT_TRUE(descriptions.count(heard[i].second)) << "beat " << heard[i].first << " begins with " << heard[i].second;
        }
    }
    // Each beat was heard whole before the reader went on.
    for (long key : keysOn) EXPECT_EQ(run->trace.Value(key - 1, "Speech.speaking"), nullptr) << "at frame " << key;
    for (const auto& f : run->trace.frames) ASSERT_EQ(f["values"]["SelfVoicing.unlabelled"], 0) << f["frame"];
}

// Walks every element of the main menu, its options panel and the reading panel with the keys.
struct MenuCase {
    const char* language;
    std::vector<std::string> lines;  // in the order the keys reach them
};

class MenuVoice : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuVoice, EveryFocusableElementOfTheMenusIsSpokenWithItsLabelRoleAndValue) {
    platform::EspeakSpeech espeak;
    std::string why;
    if (!espeak.Available(why)) GTEST_SKIP() << why;
    std::vector<std::pair<long, std::string>> keys;
    long f = 20;
    const auto press = [&](const std::string& k, int times = 1) {
        for (int i = 0; i < times; ++i, f += 6) keys.push_back({f, k});
    };
    press("down", 6);   // credits, the studio's game, options, bookmarks, exit, back to new game
    press("down", 3);   // to options
    press("enter");
    press("down", 15);  // every row of the options panel, back to the first
    press("right");     // the master volume up a step
    press("down", 5);
    press("enter");     // the reading panel
    press("down", 9);   // every row of it, back to the first
    press("down", 7);
    press("enter");     // its read-aloud panel
    press("down", 6);   // every row of it, and on to the verbosity
    press("right");     // its next choice
    press("escape");
    VoicedOptions o;
    o.comic = std::filesystem::path(FOLIO_SOURCE_DIR) / "content";
    o.frames = f + 10;
    o.dt = 0.1;
    o.input = Presses(keys);
    o.language = GetParam().language;
    o.watch = {"SelfVoicing.said", "SelfVoicing.unlabelled"};
    const VoicedRun run = RunVoiced(o);
    ASSERT_EQ(run.trace.exitCode, 0) << run.trace.err;
    std::vector<std::string> said;
    for (const auto& fr : run.trace.frames) {
        EXPECT_EQ(fr["values"]["SelfVoicing.unlabelled"], 0);
        for (const auto& t : fr["values"]["SelfVoicing.said"]) said.push_back(t.get<std::string>());
    }
    EXPECT_EQ(said, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, MenuVoice,
    ::testing::Values(
        MenuCase{"English",
                 {
                  "Kite Weather",
                  "a motion comic from Inkwell",
                  "New game, button",
                  "Credits, button",
                  "Lantern Tide, button",
                  "Options, button",
                  "Bookmarks, button",
                  "Exit, button",
                  "New game, button",
                  "Credits, button",
                  "Lantern Tide, button",
                  "Options, button",
                  "Options",
                  "Master volume, slider, 50 percent",
                  "Music volume, slider, 50 percent",
                  "Effects volume, slider, 50 percent",
                  "Inverted camera pan, switch, off",
                  "Swipe to advance, switch, off",
                  "Text and reading, button",
                  "Full HD, switch, off",
                  "Full screen, switch, off",
                  "Live reload, switch, off",
                  "Author overlay (F3), switch, off",
                  "Hands-free reading (P), switch, off",
                  "Reading pace, slider, 240",
                  "Controls, button",
                  "Reset to defaults, button",
                  "Back, button",
                  "Master volume, slider, 50 percent",
                  "60 percent",
                  "Music volume, slider, 50 percent",
                  "Effects volume, slider, 50 percent",
                  "Inverted camera pan, switch, off",
                  "Swipe to advance, switch, off",
                  "Text and reading, button",
                  "Reading",
                  "Text size, slider, 100 %",
                  "Sound captions, switch, off",
                  "High contrast, switch, off",
                  "Font: the comic's own, switch, on",
                  "Font: plain (DejaVu Sans), switch, off",
                  "Font: OpenDyslexic, switch, off",
                  "Motion, choice, Full",
                  "Read aloud, button",
                  "Back, button",
                  "Text size, slider, 100 %",
                  "Sound captions, switch, off",
                  "High contrast, switch, off",
                  "Font: the comic's own, switch, on",
                  "Font: plain (DejaVu Sans), switch, off",
                  "Font: OpenDyslexic, switch, off",
                  "Motion, choice, Full",
                  "Read aloud, button",
                  "Read aloud",
                  "Read aloud (V), switch, on",
                  "Voice reads, choice, Everything",
                  "Speech rate, slider, 1 times",
                  "Speech volume, slider, 100 percent",
                  "Back, button",
                  "Read aloud (V), switch, on",
                  "Voice reads, choice, Everything",
                  "Dialogue only",
                  "Read aloud, button"
                 }},
        MenuCase{"French",
                 {
                  "Kite Weather",
                  "une bande dessin\xC3\xA9" "e anim\xC3\xA9" "e d'Inkwell",
                  "Nouvelle partie, bouton",
                  "G\xC3\xA9n\xC3\xA9rique, bouton",
                  "Lantern Tide, bouton",
                  "Options, bouton",
                  "Signets, bouton",
                  "Quitter, bouton",
                  "Nouvelle partie, bouton",
                  "G\xC3\xA9n\xC3\xA9rique, bouton",
                  "Lantern Tide, bouton",
                  "Options, bouton",
                  "Options",
                  "Volume g\xC3\xA9n\xC3\xA9ral, curseur, 50 pour cent",
                  "Volume de la musique, curseur, 50 pour cent",
                  "Volume des effets, curseur, 50 pour cent",
                  "Panoramique invers\xC3\xA9, interrupteur, d\xC3\xA9sactiv\xC3\xA9",
                  "Glisser pour avancer, interrupteur, d\xC3\xA9sactiv\xC3\xA9",
                  "Texte et lecture, bouton",
                  "Full HD, interrupteur, d\xC3\xA9sactiv\xC3\xA9",
                  "Plein \xC3\xA9" "cran, interrupteur, d\xC3\xA9sactiv\xC3\xA9",
                  "Rechargement en direct, interrupteur, d\xC3\xA9sactiv\xC3\xA9",
                  "Calque d'auteur (F3), interrupteur, d\xC3\xA9sactiv\xC3\xA9",
                  "Lecture automatique (P), interrupteur, d\xC3\xA9sactiv\xC3\xA9",
                  "Rythme de lecture, curseur, 240",
                  "Commandes, bouton",
                  "Valeurs par d\xC3\xA9" "faut, bouton",
                  "Retour, bouton",
                  "Volume g\xC3\xA9n\xC3\xA9ral, curseur, 50 pour cent",
                  "60 pour cent",
                  "Volume de la musique, curseur, 50 pour cent",
                  "Volume des effets, curseur, 50 pour cent",
                  "Panoramique invers\xC3\xA9, interrupteur, d\xC3\xA9sactiv\xC3\xA9",
                  "Glisser pour avancer, interrupteur, d\xC3\xA9sactiv\xC3\xA9",
                  "Texte et lecture, bouton",
                  "Lecture",
                  "Taille du texte, curseur, 100 %",
                  "Sous-titres des sons, interrupteur, d\xC3\xA9sactiv\xC3\xA9",
                  "Contraste \xC3\xA9lev\xC3\xA9, interrupteur, d\xC3\xA9sactiv\xC3\xA9",
                  "Police : celle de la BD, interrupteur, activ\xC3\xA9",
                  "Police : simple (DejaVu Sans), interrupteur, d\xC3\xA9sactiv\xC3\xA9",
                  "Police : OpenDyslexic, interrupteur, d\xC3\xA9sactiv\xC3\xA9",
                  "Mouvement, choix, Complet",
                  "\xC3\x80 voix haute, bouton",
                  "Retour, bouton",
                  "Taille du texte, curseur, 100 %",
                  "Sous-titres des sons, interrupteur, d\xC3\xA9sactiv\xC3\xA9",
                  "Contraste \xC3\xA9lev\xC3\xA9, interrupteur, d\xC3\xA9sactiv\xC3\xA9",
                  "Police : celle de la BD, interrupteur, activ\xC3\xA9",
                  "Police : simple (DejaVu Sans), interrupteur, d\xC3\xA9sactiv\xC3\xA9",
                  "Police : OpenDyslexic, interrupteur, d\xC3\xA9sactiv\xC3\xA9",
                  "Mouvement, choix, Complet",
                  "\xC3\x80 voix haute, bouton",
                  "\xC3\x80 voix haute",
                  "Lecture \xC3\xA0 voix haute (V), interrupteur, activ\xC3\xA9",
                  "La voix lit, choix, Tout",
                  "D\xC3\xA9" "bit de la voix, curseur, 1 fois",
                  "Volume de la voix, curseur, 100 pour cent",
                  "Retour, bouton",
                  "Lecture \xC3\xA0 voix haute (V), interrupteur, activ\xC3\xA9",
                  "La voix lit, choix, Tout",
                  "Dialogues seuls",
                  "\xC3\x80 voix haute, bouton"
                 }}),
    [](const auto& info) { return std::string(info.param.language); });

TEST(SelfVoicingPause, WithThePauseMenuOpenNothingUnderItIsRead) {
    platform::EspeakSpeech espeak;
    std::string why;
    if (!espeak.Available(why)) GTEST_SKIP() << why;
    VoicedOptions o;
    o.comic = std::filesystem::path(FOLIO_SOURCE_DIR) / "content";
    o.scene = "SecondScene";
    o.frames = 140;
    // The pause menu opens while the first beat is read; R and L would read the comic; the menu closes.
    o.input = Presses({{12, "escape"}, {40, "r"}, {60, "l"}, {80, "down"}, {100, "escape"}});
    o.watch = {"SelfVoicing.said", "Speech.speaking", "Speech.queue"};
    const VoicedRun run = RunVoiced(o);
    ASSERT_EQ(run.trace.exitCode, 0) << run.trace.err;
    ASSERT_EQ(run.heard.front().text, "Night: the little boat rows toward the lantern ship.");
    // The beat stops at the menu's frame, and all that is heard while it is open is the menu.
    EXPECT_EQ(run.trace.Value(12, "Speech.queue"), nlohmann::json::array({"Main menu, button"}));
    std::vector<std::string> whileOpen;
    for (const Heard& h : run.heard)
        if (h.frame >= 12 && h.frame < 100) whileOpen.push_back(h.text);
    EXPECT_EQ(whileOpen, (std::vector<std::string>{"Paused", "Main menu, button", "Main menu, button", "Options, button"}))
        << "R reads the focused element again, L describes nothing under the menu";
    // Closed, the menu stops at once, and the beat it covered is not read again (the comic goes on to its
    // next step by itself, which is read).
    for (const Heard& h : run.heard)
        if (h.frame >= 100) {
            EXPECT_NE(h.text, "Out past the harbour mouth, the sea was black and still.");
            EXPECT_EQ(h.text.find("button"), std::string::npos) << h.text;
        }
}

TEST(SelfVoicingMusic, TheMenuMusicGivesWayWhileTheMenuIsReadAndComesBackAfter) {
    platform::EspeakSpeech espeak;
    std::string why;
    if (!espeak.Available(why)) GTEST_SKIP() << why;
    VoicedOptions o;
    o.comic = std::filesystem::path(FOLIO_SOURCE_DIR) / "content";
    o.frames = 120;
    o.record = true;
    o.watch = {"Audio.voices", "Speech.speaking"};
    const VoicedRun run = RunVoiced(o);
    ASSERT_EQ(run.trace.exitCode, 0) << run.trace.err;
    const auto musicGain = [&](long frame) {
        for (const auto& v : run.trace.Value(frame, "Audio.voices"))
            if (v["label"] == "Music") return v["gain"].get<double>();
        return -1.0;
    };
    long quietFrom = 0;
    for (long f = 1; f <= 120; ++f)
        if (run.trace.Value(f, "Speech.speaking").is_null() && !quietFrom && f > 10) quietFrom = f;
    ASSERT_GT(quietFrom, 20) << "the menu is read for a while";
    ASSERT_LT(quietFrom, 100) << "and then the voice is quiet";
    const double during = musicGain(quietFrom - 2), after = musicGain(120);
    ASSERT_GT(after, 0) << "the music is heard once the menu's fade is over";
    RecordProperty("musicWhileSpeaking", std::to_string(during / after));
    EXPECT_NEAR(during / after, 0.35, 0.02) << "held down under the voice, with the reader's volumes applied once";
    EXPECT_NEAR(after, 0.5 * 0.5, 1e-3) << "master x music";
}

}  // namespace
