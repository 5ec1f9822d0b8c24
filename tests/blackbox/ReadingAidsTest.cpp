// What readers who cannot see or hear the comic are given: validate reports each gap in the descriptions,
// sound captions, speakers and voices where the author fixes it, and a run shows a sound's caption on screen
// when it starts, only while the reader's "Sound captions" preference is on.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "FolioRun.h"

namespace {

namespace fs = std::filesystem;
using support_test::ComicWriter;
using support_test::RunFolioArgs;
using support_test::RunOptions;
using support_test::TempDir;

// The defaults describe a chapter without gaps apart from voices, which the tests add themselves
// from kWrenVoices. A test changes a member and leaves the others as they are, so what validate
// then finds comes from that change. The members are pasted into YAML as raw text, so their
// indentation and line ends are part of the data.
struct Chapter {
    // Pasted straight under "descriptions:", which stands ten spaces in, so the entries stand at
    // twelve. Another component follows at once, so the last entry needs its own line end. The
    // entry's position is its step: d0 is for step 0, d2 for step 2.
    std::string descriptions = "            - { short: d0.s, long: d0.l }\n"
                               "            - { short: d1.s, long: d1.l }\n"
                               "            - { short: d2.s, long: d2.l }\n";
    // A single flow mapping with no dash and no line end, because ChapterScene writes both around
    // it. With a volume of 1 at step 1, between zeros at steps 0 and 2, the chime belongs to step
    // 1 alone.
    std::string chimeState = "{ id: c1, instrumentScriptIndex: 1, volume: 1, soundCaption: snd.chime }";
    // Its text borrows the key d0.s, so the caption needs no entry of its own in the locale files.
    std::string captionState = "{ id: hi, text: d0.s, speaker: wren }";
    // Top-level YAML for comic.yaml. It ends with a line end so that a "voices:" block can be
    // appended with +=.
    std::string comicExtra = "speakers:\n  - { id: wren, name: speaker.wren }\n";
    // Follows the last chime state directly, so a value has to begin as a new item of "objects:",
    // two spaces in, and end its own lines.
    std::string extraObjects;  // more objects at the end of the scene
    // Both languages hold the same nine keys: six for the descriptions, one for the chime, one for
    // the speaker's name and none to spare. Dropping a key from one language therefore leaves a
    // use of it in the scene or in comic.yaml without text.
    std::string english = "d0.s: Zero\nd0.l: Step zero\nd1.s: One\nd1.l: Step one\nd2.s: Two\nd2.l: Step two\n"
                          "snd.chime: \"[a bell chimes]\"\nspeaker.wren: Wren\n";
    std::string french = "d0.s: Zéro\nd0.l: Étape zéro\nd1.s: Un\nd1.l: Étape un\nd2.s: Deux\nd2.l: Étape deux\n"
                         "snd.chime: \"[une cloche tinte]\"\nspeaker.wren: Wren\n";
};

// A three-step chapter with a chime at step 1 and one caption, described, captioned and voiced as `c` says.
std::string ChapterScene(const Chapter& c) {
    // Neighbouring literals join into one string, and the + signs mark where the chapter's members
    // go in. The binding of Player/Right to FolioController.Right is what lets the runs below
    // reach step 1 with a key press. stepCount must agree with the three default descriptions and
    // the three chime states, or the complete chapter would itself have a gap.
    return "objects:\n"
           "  - name: Folio\n"
           "    components:\n"
           "      - FolioCore: {}\n"
           "      - FolioEventManager: {}\n"
           "      - FolioScene:\n"
           "          stepCount: 3\n"
           "          advanceOnStart: false\n"
           "          useLocalization: true\n"
           "          localizer: Folio\n"
           "          descriptions:\n" +
           c.descriptions +
           "      - Localizer: {}\n"
           "      - FolioRenderer: { referenceScreenSize: [1024, 768] }\n"
           "      - FolioController: {}\n"
           "    children:\n"
           "      - name: Background Camera\n"
           "        components: [ Camera: { depth: -10, backgroundColor: \"#101018\" } ]\n"
           "  - name: Input\n"
           "    components:\n"
           "      - PlayerInput:\n"
           "          actions: Gravemoor\n"
           "          defaultActionMap: Player\n"
           "          events:\n"
           "            - { action: Player/Right, target: Folio, handler: FolioController.Right }\n"
           "  - name: Panel\n"
           "    components:\n"
           "      - Caption:\n"
           "          localizer: Folio\n"
           "          states:\n"
           "            - " + c.captionState + "\n"
           "          stateScript: [hi, Hold, Hold]\n"
           "  - name: Sequencer\n"
           "    components:\n"
           "      - FolioSequencer:\n"
           "          instruments:\n"
           "            - name: chime\n"
           "              clip: audio/chime.wav\n"
           "              states:\n"
           "                - { id: c0, instrumentScriptIndex: 0, volume: 0 }\n"
           "                - " + c.chimeState + "\n"
           "                - { id: c2, instrumentScriptIndex: 2, volume: 0 }\n" +
           c.extraObjects;
}

// Lays the whole comic out on disk. The members are read here, so a change to the chapter has to
// be made before this call.
void WriteChapter(ComicWriter& w, const Chapter& c) {
    w.Comic("A", c.comicExtra);
    w.Scene("A", ChapterScene(c));
    w.File("locale/English.yaml", c.english);
    w.File("locale/French.yaml", c.french);
    // copy_file doesn't create folders, so "audio" has to exist first. It also throws when the
    // target is already there, so a comic folder takes one WriteChapter call.
    fs::create_directories(w.root() / "audio");
    fs::copy_file(support_test::Fixture("sound") / "audio/chime.wav", w.root() / "audio/chime.wav");
}

// The 1-based line of the first line of `file` holding `marker`.
int LineOf(const fs::path& file, const std::string& marker) {
    std::istringstream lines(support_test::ReadFile(file));
    int n = 0;
    for (std::string line; std::getline(lines, line);) {
        ++n;
        if (line.find(marker) != std::string::npos) return n;
    }
    // Lines count from 1, so 0 can't be mistaken for a place in the file; the caller asserts on
    // it.
    return 0;
}

// Starts with its own "voices:" key and ends with a line end, so further entries can be appended
// to the list. It has a default voice and a wren voice for both languages, which is what a chapter
// needs to have no voice gap.
const std::string kWrenVoices =
    "voices:\n"
    "  - { speaker: default, language: English, voice: en-gb }\n"
    "  - { speaker: wren, language: English, voice: en-gb, variant: f4, pitch: 70, rate: 1.05 }\n"
    "  - { speaker: default, language: French, voice: fr-fr }\n"
    "  - { speaker: wren, language: French, voice: fr-fr, variant: f4, pitch: 70, rate: 1.05 }\n";

// A row makes one change to a complete chapter and says where validate must point. The marker is
// looked up in the files as written after the change, so rows hold no line numbers and survive
// edits to ChapterScene.
struct Gap {
    const char* name;
    std::function<void(Chapter&)> change;
    const char* file;      // relative to the comic folder
    // The first line holding it wins, so it must not occur earlier in the file. Where an entry has
    // nothing distinctive, the row adds a trailing YAML comment such as "# high" to be found by.
    const char* marker;    // the finding is on the line holding this
    const char* fragment;  // in the finding
    // 0 for a gap the comic can still run with, 1 for a voice entry whose value is refused.
    int exitCode;
};

class Gaps : public ::testing::TestWithParam<Gap> {};

// Builds the complete chapter, applies the row's change, writes the comic, runs validate on it and
// looks for one output line with both the expected place and the expected wording.
TEST_P(Gaps, ValidateReportsTheGapOnTheLineToChange) {
    const Gap& g = GetParam();
    TempDir dir;
    ComicWriter comic(dir.path() / "comic");
    Chapter c;
    // The voices go in before the change, so a row can append another voice to the list or replace
    // comicExtra altogether.
    c.comicExtra += kWrenVoices;
    g.change(c);
    WriteChapter(comic, c);
    auto v = RunFolioArgs({"validate", comic.root().string()});
    EXPECT_EQ(v.exitCode, g.exitCode) << v.out;
    const int line = LineOf(comic.root() / g.file, g.marker);
    ASSERT_GT(line, 0) << g.marker;
    const std::string place = (comic.root() / g.file).string() + ":" + std::to_string(line) + ":";
    bool found = false;
    std::istringstream lines(v.out);
    // rfind with position 0 tests whether the line starts with the place. Place and fragment must
    // share a line, so the right message on another line doesn't count. Other findings are allowed
    // beside it.
    for (std::string l; std::getline(lines, l);)
        if (l.rfind(place, 0) == 0 && l.find(g.fragment) != std::string::npos) found = true;
    EXPECT_TRUE(found) << "expected " << place << " ... " << g.fragment << " in\n" << v.out;
}

// A key without text is expected where the key is used, in the scene or comic.yaml, and not in the
// locale file that lacks it. The row names become test names, so they must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    ReadingAids, Gaps,
    ::testing::Values(
        Gap{"aStepWithoutADescription",
            [](Chapter& c) { c.descriptions = "            - { short: d0.s, long: d0.l }\n"
                                              "            - { short: d1.s, long: d1.l }\n"; },
            "scenes/A.yaml", "descriptions:", "expected a description of step 2 (the chapter has 3 steps)", 0},
        Gap{"aStepWithoutItsLongDescription",
            [](Chapter& c) { c.descriptions = "            - { short: d0.s, long: d0.l }\n"
                                              "            - { short: d1.s }\n"
                                              "            - { short: d2.s, long: d2.l }\n"; },
            "scenes/A.yaml", "{ short: d1.s }", "expected a long description of step 1", 0},
        Gap{"moreDescriptionsThanSteps",
            [](Chapter& c) { c.descriptions += "            - { short: d2.s, long: d2.l }  # one too many\n"; },
            "scenes/A.yaml", "one too many", "expected at most 3 descriptions (one per step), found 4", 0},
        Gap{"aDescriptionKeyMissingInFrench",
            [](Chapter& c) { c.french = "d0.s: Zéro\nd0.l: Étape zéro\nd1.s: Un\nd2.s: Deux\nd2.l: Étape deux\n"
                                        "snd.chime: \"[une cloche tinte]\"\nspeaker.wren: Wren\n"; },
            "scenes/A.yaml", "{ short: d1.s, long: d1.l }",
            "the long description of step 1 has the key \"d1.l\", which has no text in French", 0},
        Gap{"aSoundWithoutACaption",
            [](Chapter& c) {
                // The marker ends in the closing brace right after the volume, so it matches this
                // state and not one that goes on with a soundCaption.
                c.chimeState = "{ id: c1, instrumentScriptIndex: 1, volume: 1 }";
                // another sound of the comic has a caption: this one is a gap
                c.extraObjects = "  - name: Bell\n    components:\n      - FolioSequencer:\n"
                                 "          instruments:\n            - name: bell\n              clip: audio/chime.wav\n"
                                 "              states: [{ id: b0, instrumentScriptIndex: 0, volume: 1, soundCaption: snd.chime }]\n";
            },
            "scenes/A.yaml", "{ id: c1, instrumentScriptIndex: 1, volume: 1 }",
            "the instrument \"chime\" at step 1 starts a sound with no caption", 0},
        Gap{"aSoundCaptionKeyMissingInEnglish",
            [](Chapter& c) { c.english = "d0.s: Zero\nd0.l: Step zero\nd1.s: One\nd1.l: Step one\nd2.s: Two\nd2.l: Step two\n"
                                         "speaker.wren: Wren\n"; },
            "scenes/A.yaml", "soundCaption: snd.chime", "has the key \"snd.chime\", which has no text in English", 0},
        Gap{"aSpeakerNotListedIsNamedWithTheNearestOne",
            [](Chapter& c) { c.captionState = "{ id: hi, text: d0.s, speaker: wern }"; },
            "scenes/A.yaml", "speaker: wern", "the speaker \"wern\" is not one of comic.yaml's speakers (wren), did you mean wren?", 0},
        Gap{"aCaptionWithoutASpeaker",
            [](Chapter& c) { c.captionState = "{ id: hi, text: d0.s }"; },
            "scenes/A.yaml", "{ id: hi, text: d0.s }", "names no speaker (other captions do)", 0},
        Gap{"aSpeakerWithNoVoiceInFrench",
            [](Chapter& c) {
                // Assigns instead of appending, which drops kWrenVoices. Wren keeps an English
                // voice but French has just the default. A voice that isn't there has no line, so
                // the finding is expected on the first entry of the list.
                c.comicExtra = "speakers:\n  - { id: wren, name: speaker.wren }\n"
                               "voices:\n"
                               "  - { speaker: default, language: English, voice: en-gb }\n"
                               "  - { speaker: wren, language: English, voice: en-gb, variant: f4 }\n"
                               "  - { speaker: default, language: French, voice: fr-fr }\n";
            },
            "comic.yaml", "{ speaker: default, language: English", "the speaker \"wren\" has no voice in French, so the default voice reads them", 0},
        Gap{"aLanguageWithoutADefaultVoice",
            [](Chapter& c) {
                // The reverse of the row above: French has wren's voice but no default one.
                c.comicExtra = "speakers:\n  - { id: wren, name: speaker.wren }\n"
                               "voices:\n"
                               "  - { speaker: default, language: English, voice: en-gb }\n"
                               "  - { speaker: wren, language: English, voice: en-gb }\n"
                               "  - { speaker: wren, language: French, voice: fr-fr }\n";
            },
            "comic.yaml", "{ speaker: default, language: English", "expected a default voice for French", 0},
        Gap{"aSpeakerNameKeyMissingInFrench",
            [](Chapter& c) { c.french = "d0.s: Zéro\nd0.l: Étape zéro\nd1.s: Un\nd1.l: Étape un\nd2.s: Deux\nd2.l: Étape deux\n"
                                        "snd.chime: \"[une cloche tinte]\"\n"; },
            "comic.yaml", "{ id: wren, name: speaker.wren }", "\"speaker.wren\", which has no text in French", 0},
        Gap{"aPitchOutOfRange",
            [](Chapter& c) { c.comicExtra += "  - { speaker: narrator, language: English, voice: en-gb, pitch: 140 }  # high\n"; },
            "comic.yaml", "# high", "expected a pitch from 0 to 99 (50 is the voice's own), got 140", 1},
        Gap{"aRateBeyondReason",
            [](Chapter& c) { c.comicExtra += "  - { speaker: narrator, language: English, voice: en-gb, rate: 9 }  # fast\n"; },
            "comic.yaml", "# fast", "expected a rate from 0.5 to 2", 1},
        Gap{"aVoiceNameThatIsAPath",
            [](Chapter& c) { c.comicExtra += "  - { speaker: narrator, language: English, voice: ../../bin/sh }  # path\n"; },
            "comic.yaml", "# path", "expected an espeak-ng voice name of letters, digits", 1},
        Gap{"aVariantWithShellCharacters",
            [](Chapter& c) { c.comicExtra += "  - { speaker: narrator, language: English, voice: en, variant: \"f3;rm\" }  # shell\n"; },
            "comic.yaml", "# shell", "expected an espeak-ng variant name", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart to the rows above: the same chapter and voices with no change made must pass,
// even with --strict.
TEST(ReadingAids, AFullyDescribedCaptionedAndVoicedComicValidatesClean) {
    TempDir dir;
    ComicWriter comic(dir.path() / "comic");
    Chapter c;
    c.comicExtra += kWrenVoices;
    WriteChapter(comic, c);
    auto v = RunFolioArgs({"validate", "--strict", comic.root().string()});
    EXPECT_EQ(v.exitCode, 0) << v.out;
    EXPECT_NE(v.out.find("ok"), std::string::npos) << v.out;
}

// Frames of `r` whose AccessibleReading.onScreen is not empty.
std::vector<long> FramesShowing(const support_test::RunResult& r) {
    // The run must watch AccessibleReading.onScreen, because operator[] on a const json doesn't
    // check for a missing key. Frames are kept in trace order, so front and back are the first and
    // last frame showing a caption.
    std::vector<long> out;
    for (const auto& f : r.frames)
        if (!f["values"]["AccessibleReading.onScreen"].empty()) out.push_back(f["frame"].get<long>());
    return out;
}

// Presses right at frame 10 and leaves 50 frames for the caption to come and go. It sets no dt, so
// the frame counts expected below rest on the RunOptions default: 3 s in 30 frames is 0.1 s a
// frame.
support_test::RunResult ReadToTheChime(const fs::path& comic, const fs::path& dataDir, const std::string& lang = "") {
    RunOptions run;
    run.comic = comic;
    run.frames = 60;
    run.dataDir = dataDir;
    run.input = "10 key down right\n11 key up right\n";
    run.watch = {"AccessibleReading.onScreen", "AccessibleReading.soundCaptions", "FolioCore.targetStep",
                 "AccessibleReading.shortDescription"};
    // Without a language no --lang is passed, and the tests that do so expect the English texts.
    if (!lang.empty()) run.extraArgs = {"--lang", lang};
    return support_test::RunFolio(run);
}

TEST(ReadingAids, WithSoundCaptionsOnTheChimesCaptionShowsWhenItStartsAndGoesAfterItsReadingTime) {
    TempDir dir;
    ComicWriter comic(dir.path() / "comic");
    WriteChapter(comic, Chapter{});
    fs::create_directories(dir.path() / "data");
    // Written before the run starts, into the folder the run gets as its data folder.
    support_test::WriteFile(dir.path() / "data/readingPreferences.json", "{\"version\": 1, \"soundCaptions\": true}\n");
    auto r = ReadToTheChime(comic.root(), dir.path() / "data");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<long> showing = FramesShowing(r);
    // Has to be an assertion that stops the test, as front and back on an empty vector are
    // undefined.
    ASSERT_FALSE(showing.empty());
    // The chime starts on the frame of the step to 1 (frame 10) and its caption is drawn in that frame.
    EXPECT_EQ(showing.front(), 10);
    EXPECT_EQ(r.Frame(10)["values"]["AccessibleReading.onScreen"], nlohmann::json::array({"[a bell chimes]"}));
    EXPECT_TRUE(r.Frame(10)["presented"].get<bool>());
    EXPECT_EQ(r.Frame(10)["values"]["AccessibleReading.shortDescription"], "One");
    // The chime lasts 3 s, longer than its fifteen characters take to read (2.5 s): the caption stays for
    // the sound, 30 frames, and the frame it goes in is drawn, while the still screen after it is not.
    EXPECT_EQ(showing.back(), 39);
    // Frames 10 to 39 are 39 - 10 + 1 = 30, so together with the first and last frame this shows
    // the caption never flickered off in between.
    EXPECT_EQ(showing.size(), 30u);
    EXPECT_TRUE(r.Frame(40)["presented"].get<bool>());
    EXPECT_FALSE(r.Frame(55)["presented"].get<bool>());
}

TEST(ReadingAids, WithSoundCaptionsOffTheChimeStartsButNothingShows) {
    TempDir dir;
    ComicWriter comic(dir.path() / "comic");
    WriteChapter(comic, Chapter{});
    // No preferences file is written here, so this also holds the setting's default to off.
    auto r = ReadToTheChime(comic.root(), dir.path() / "data");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(FramesShowing(r).empty());
    // The sound did start with its caption: only the screen leaves it out.
    EXPECT_EQ(r.Frame(10)["values"]["AccessibleReading.soundCaptions"], nlohmann::json::array({"[a bell chimes]"}));
}

TEST(ReadingAids, InFrenchTheSoundCaptionAndTheDescriptionAreFrench) {
    TempDir dir;
    ComicWriter comic(dir.path() / "comic");
    WriteChapter(comic, Chapter{});
    fs::create_directories(dir.path() / "data");
    support_test::WriteFile(dir.path() / "data/readingPreferences.json", "{\"version\": 1, \"soundCaptions\": true}\n");
    auto r = ReadToTheChime(comic.root(), dir.path() / "data", "French");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Frame(10)["values"]["AccessibleReading.onScreen"], nlohmann::json::array({"[une cloche tinte]"}));
    EXPECT_EQ(r.Frame(10)["values"]["AccessibleReading.shortDescription"], "Un");
}

}  // namespace
