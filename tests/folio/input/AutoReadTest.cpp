// Hands-free reading's rules in isolation: how long a beat stays, what the reader's own advances teach, the
// words a beat brings, and the driver on a comic main object: the wake-up that ends a still beat, the
// step on after it, and the stop at a press.
#include "folio/input/AutoRead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>

#include "ControllerTestKit.h"
#include "folio/captions/BeatWords.h"
#include "folio/input/AutoReadSettings.h"
#include "folio/input/ReadingPace.h"
#include "platform/base/Time.h"
#include "platform/core/ProcessState.h"

using namespace Inkwell::Folio;

namespace {

struct PaceCase {
    const char* name;
    // Each pair teaches seconds per word, so {10, 1.0} is 0.1 s. Three usable pairs are needed
    // before their median replaces the chosen pace: 0.1, 0.1 and 3.0 give 0.1, and 40 words then
    // take 4 s.
    std::vector<std::pair<int, double>> advances;  // words, seconds after the beat came
    float chosen;                                  // words a minute
    int words;
    double pause;
    double expected;  // the beat's seconds
};

// At 240 words a minute a word takes 60 / 240 = 0.25 s, so 20 words take 5 s, while 4 words would
// take 1 s and are raised to the least time of 2 s. A pause takes the place of that least time, so
// a wordless beat with a pause of 1 s lasts 1 s.
TEST(ReadingPace, ABeatsTimeFollowsItsWordsThePauseAndTheMedianOfTheReadersOwnAdvances) {
    const PaceCase cases[] = {
        {"no words: the least time", {}, 240, 0, 0, 2.0},
        {"few words: still the least time", {}, 240, 4, 0, 2.0},
        {"20 words at 240 a minute", {}, 240, 20, 0, 5.0},
        {"20 words at 120 a minute", {}, 120, 20, 0, 10.0},
        {"a pause holds a wordless beat", {}, 240, 0, 4.5, 4.5},
        {"a short pause lets a wordless beat go sooner", {}, 240, 0, 1.0, 1.0},
        {"words longer than the pause win", {}, 240, 40, 4.5, 10.0},
        {"a pace out of range reads as the nearest", {}, 10000, 20, 0, 20 * 60.0 / 400},
        {"two advances are not enough to learn", {{10, 1.0}, {10, 1.0}}, 240, 20, 0, 5.0},
        {"three quick advances: 0.1 s a word", {{10, 1.0}, {10, 1.0}, {20, 2.0}}, 240, 40, 0, 4.0},
        {"the median, not the mean", {{10, 1.0}, {10, 1.0}, {10, 30.0}}, 240, 40, 0, 4.0},
        {"an even count takes the middle two", {{10, 1.0}, {10, 2.0}, {10, 3.0}, {10, 4.0}}, 240, 40, 0, 10.0},
        {"per word: a long beat still stays longer", {{10, 1.0}, {10, 1.0}, {10, 1.0}}, 240, 60, 0, 6.0},
        {"a skip teaches nothing", {{10, 0.2}, {10, 0.3}, {10, 0.4}}, 240, 20, 0, 5.0},
        {"a beat of three words teaches nothing", {{3, 1.0}, {3, 1.0}, {3, 1.0}}, 240, 20, 0, 5.0},
        {"a pause of hours is bounded", {{10, 3600}, {10, 3600}, {10, 3600}}, 240, 10, 0, 15.0},
    };
    for (const PaceCase& c : cases) {
        // A new pace for each row keeps one row's advances out of the next row's median.
        ReadingPace pace;
        for (auto [words, seconds] : c.advances) pace.Learn(words, seconds);
        EXPECT_NEAR(pace.BeatSeconds(c.words, c.pause, c.chosen), c.expected, 1e-9) << c.name;
    }
}

TEST(ReadingPace, OnlyTheLastTwentyAdvancesCount) {
    ReadingPace pace;
    for (int i = 0; i < 20; ++i) pace.Learn(10, 10.0);  // 1 s a word
    // The window of 20 now holds 9 samples of 1 s and 11 of 0.2 s, so both middle values are 0.2.
    // Were all 31 kept, the median would still be 1 s.
    for (int i = 0; i < 11; ++i) pace.Learn(10, 2.0);   // then 0.2 s a word: the majority of the last 20
    EXPECT_EQ(pace.samples().size(), ReadingPace::kRemembered);
    EXPECT_NEAR(pace.SecondsPerWord(240), 0.2, 1e-9);
}

TEST(BeatWords, WordsAreRunsWithALetterOrADigitInAnyScript) {
    // Runs are split at white space: an apostrophe does not divide a word, a dash or an ellipsis
    // standing alone counts for nothing, and a Japanese phrase without spaces is one word.
    const std::pair<const char*, int> cases[] = {
        {"", 0},
        {"The sun went down.", 4},
        {"  two\n\tlines  ", 2},
        {"She's mine. \u2014 She's torn.", 4},
        {"\u00ab Ne la fais jamais voler \u00bb", 5},
        {"l'\u00e9toile \u00e9tait l\u00e0 \u2026", 3},
        {"1999 !", 1},
        {"\u6e2f\u306e\u753a", 1},
    };
    for (auto [text, words] : cases) EXPECT_EQ(BeatWords::Count(text), words) << text;
}

class AutoReadDriver : public controller_test::ControllerTest {
protected:
    // Loads a comic resting on step 0, with its start sequence marked done and hands-free reading
    // switched on, so the beat's timer can start with the first frame.
    FolioController& Reading(int steps = 5) {
        FolioController& c = Comic(platform::DeviceType::Desktop, steps);
        scene->startSequenceDone = true;
        FolioCore::targetStep = 0;
        FolioCore::interpolatedStep = 0;
        AutoReadSettings::Current().on = true;
        engine.drawOnDemand = true;
        return c;
    }
};

TEST_F(AutoReadDriver, AStillBeatAsksToBeWokenWhenItsTimeIsUpAndStepsOnThen) {
    Reading();
    Frames(10);
    // Ten frames have run, so the clock stands nine frame lengths past the first one.
    const double beganAt = platform::Time::unscaledTime - 9.0 / 60.0;  // the beat was timed from the first frame
    EXPECT_EQ(AutoRead::waitingFor, "timer");
    // The comic is built without panels or text, so nothing lengthens the beat beyond the least
    // time.
    EXPECT_NEAR(AutoRead::beatSeconds, ReadingPace::kMinBeatSeconds, 1e-9);
    EXPECT_NEAR(engine.nextWake(), beganAt + ReadingPace::kMinBeatSeconds, 1e-6)
        << "the frame loop may sleep until the beat's time is up";
    EXPECT_FALSE(engine.presented()) << "waiting draws nothing";
    while (FolioCore::targetStep == 0 && platform::Time::unscaledTime < beganAt + 3.0) Frame();
    EXPECT_EQ(FolioCore::targetStep, 1) << "stepped on once the time was up";
    // Time moves in whole frames, so the step can come up to a frame after the exact moment; the
    // tolerance of one and a half frames allows for that.
    EXPECT_NEAR(platform::Time::unscaledTime, beganAt + ReadingPace::kMinBeatSeconds, 1.5 / 60.0);
    EXPECT_EQ(AutoRead::step, 1);
    EXPECT_EQ(AutoRead::learnedAdvances, 0) << "its own advance teaches nothing";
}

TEST_F(AutoReadDriver, AnyPressWhileReadingStopsItAndTheReadersOwnAdvanceIsTheirs) {
    using namespace input_test;
    const std::vector<std::pair<const char*, std::vector<platform::InputEvent>>> presses = {
        {"a key no action takes", {KeyDown("x")}},
        {"a mouse button", {MouseDown("left")}},
        {"a finger", {TouchBegin(0, 500, 300)}},
        {"a pad button", {PadConnect(0), PadDown("north")}},
    };
    for (const auto& [name, events] : presses) {
        Reading();
        Frames(3);
        // Without this check the expectations below would also pass if reading had never started.
        ASSERT_TRUE(AutoRead::on()) << name;
        Frame(events);
        EXPECT_FALSE(AutoRead::on()) << name;
        EXPECT_FALSE(AutoReadSettings::Current().on) << name;
        // 200 frames are about 3.3 s, longer than the least beat of 2 s, so a timer still running
        // would have stepped on by now.
        Frames(200);
        EXPECT_EQ(FolioCore::targetStep, 0) << name << ": nothing steps on after the stop";
        // The press has switched the process-wide setting off, so each row ends by rebuilding the
        // fixture as a new test would have it. SetUp comes last because GoogleTest calls TearDown
        // once more after the body.
        TearDown();
        platform::ProcessState::ResetAll();
        SetUp();
    }
}

}  // namespace
