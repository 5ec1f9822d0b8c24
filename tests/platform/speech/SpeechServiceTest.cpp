// The speech service: what is said when (the queue, priorities, who is cut off and when), how its voices
// play through the audio service (their group, the music held down while it speaks), the two timings
// (lockstep waits for the whole synthesis, real time starts with the first samples), and the processes
// of espeak-ng that quitting, stopping and a reset end.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cmath>

#include "FolioRun.h"
#include "platform/FrameServices.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameDemand.h"
#include "platform/reflect/Registry.h"
#include "platform/speech/Speech.h"
#include "platform/speech/espeak/EspeakSpeech.h"
#include "platform/speech/null/NullSpeech.h"
#include "platform/system/Application.h"

namespace {

using platform::Audio;
using platform::MixGroup;
using platform::NullSpeech;
using platform::Speech;
using platform::SpeechVoice;
using platform::Voice;

// The lookup goes through the reflection table with a null object, as the fields belong to no
// instance. A missing table yields a string, so a comparison fails with a readable value instead
// of a crash.
nlohmann::json Watched(const std::string& field) {
    const platform::FieldTable* table = platform::GlobalRegistry::Find("Speech");
    return table ? table->FieldToJson(nullptr, field) : nlohmann::json("no Speech table");
}

// The voice the service plays its utterance on, or null.
Voice* SpeechVoiceOf() {
    // The first voice in the Speech group is enough, as one utterance is heard at a time. The
    // pointer is borrowed from Audio and is not to be followed once the service has let the voice
    // go, so tests look it up again.
    for (auto& v : Audio::voices())
        if (v->group == MixGroup::Speech) return v.get();
    return nullptr;
}

// The expected length comes from the same NullSpeech samples the service plays, so the tests need
// no fixed durations.
double Seconds(const std::string& text, const SpeechVoice& voice = {}) {
    return static_cast<double>(NullSpeech::Samples(text, voice).size()) / NullSpeech::kSampleRate;
}

// Signal 0 sends nothing and only checks the pid. Any failure but ESRCH, such as EPERM, means the
// process exists. A zombie counts as existing, so a false result also shows that it was reaped.
bool ProcessExists(int pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

class SpeechServiceTest : public ::testing::Test {
protected:
    // NullSpeech makes its samples in the process itself, so these tests run without espeak-ng and
    // with lengths known in advance.
    void SetUp() override { Speech::UseBackend(std::make_unique<NullSpeech>()); }
    // One frame as the frame services run it: speech, then the audio that plays the frame.
    void Frame(double dt = 0.05, bool lockstep = true) {
        // Cleared first, so what a test reads after Frame() was asked for in this frame alone.
        // Speech comes before Audio so that a voice started here already plays dt of its sound in
        // the same frame.
        platform::FrameDemand::Clear();
        platform::Time::Advance(dt);
        Speech::Update(lockstep);
        Audio::Update(dt);
    }
    // Frames until the text being spoken is no longer `text`; how many it took.
    int FramesWhile(const std::string& text, double dt = 0.05, int limit = 1000) {
        int n = 0;
        // speaking() is null when nothing is being said, so it is checked before it is read. Two
        // equal texts in a row would be counted as one, and `limit` ends the loop if an utterance
        // never finishes.
        while (n < limit && Speech::speaking() && *Speech::speaking() == text) {
            Frame(dt);
            ++n;
        }
        return n;
    }
};

TEST_F(SpeechServiceTest, UtterancesAreSpokenOneAtATimeMostImportantFirstAndTheTraceShowsWhatIsSaidAndWaits) {
    EXPECT_EQ(Watched("available"), true);
    EXPECT_NE(Speech::Speak("The lamp is lit."), 0u);
    Speech::Speak("Rain.");
    // A lower number is more important, so 10 overtakes the two earlier texts, which have the
    // default priority and keep their order between themselves.
    Speech::Speak("Chapter two", {}, 10);
    // Speak only queues: nothing is said until the next Update.
    EXPECT_EQ(Watched("speaking"), nullptr);
    EXPECT_EQ(Watched("queue"), nlohmann::json({"Chapter two", "The lamp is lit.", "Rain."}));

    Frame();
    EXPECT_EQ(Watched("speaking"), "Chapter two") << "the most important goes first";
    EXPECT_EQ(Watched("queue"), nlohmann::json({"The lamp is lit.", "Rain."}));
    const Voice* v = SpeechVoiceOf();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->priority, 0) << "heard before any other sound";
    EXPECT_FALSE(v->followsScene) << "heard through the scene's fades";

    // Each is heard to its end, then the next begins in the following frame.
    const struct {
        const char* text;
    } order[] = {{"Chapter two"}, {"The lamp is lit."}, {"Rain."}};
    for (const auto& o : order) {
        // The next text is already being spoken when the previous one is let go, so no silent
        // frame lies between them.
        ASSERT_EQ(Watched("speaking"), o.text);
        const int frames = FramesWhile(o.text);
        // The count is in whole frames, so it can differ from the true length by up to one frame
        // of 0.05 s.
        EXPECT_NEAR(frames * 0.05, Seconds(o.text), 0.05 + 1e-9) << o.text << " lasts as long as its samples";
    }
    EXPECT_EQ(Watched("speaking"), nullptr);
    EXPECT_EQ(Watched("queue"), nlohmann::json::array());
    EXPECT_EQ(SpeechVoiceOf(), nullptr) << "its voice is freed";
}

TEST_F(SpeechServiceTest, StopAllSilencesAtOnceAndClearsTheQueueAndAnInterruptingOneDoesTheSame) {
    Speech::Speak("The lamp is lit and the rain goes on.");
    Speech::Speak("Rain.");
    Frame();
    Frame();
    ASSERT_NE(SpeechVoiceOf(), nullptr);
    Speech::StopAll();
    EXPECT_EQ(SpeechVoiceOf(), nullptr) << "the voice leaves the mix when it is called, not at the next frame";
    EXPECT_EQ(Watched("speaking"), nullptr);
    EXPECT_EQ(Watched("queue"), nlohmann::json::array());

    Speech::Speak("One.");
    Speech::Speak("Two.");
    Frame();
    // Interrupt empties the queue whatever the priorities are: 200 is less important than the
    // default, yet "Two." is dropped as well.
    const uint64_t now = Speech::Speak("Now.", {}, 200, Speech::Interrupt);
    EXPECT_EQ(SpeechVoiceOf(), nullptr);
    EXPECT_EQ(Watched("queue"), nlohmann::json({"Now."})) << "however unimportant, it is all that is left";
    Frame();
    EXPECT_EQ(Speech::speakingId(), now);

    Speech::Speak("Later.");
    Speech::Stop(now);
    // Stop ends the speech within the call, but "Later." begins only in the next frame's Update.
    EXPECT_EQ(Watched("speaking"), nullptr);
    Frame();
    EXPECT_EQ(Watched("speaking"), "Later.") << "stopping one goes on with the next";
}

TEST_F(SpeechServiceTest, UtterancesThatAskForItEndWithTheScene) {
    Speech::Speak("Page one.", {}, 128, Speech::EndsWithScene);
    Speech::Speak("Kept.");
    Speech::Speak("Page two.", {}, 128, Speech::EndsWithScene);
    Frame();
    // Drops the flagged text being spoken and the flagged one still waiting; the unflagged one
    // between them stays queued.
    Speech::SceneChanged();
    EXPECT_EQ(Watched("speaking"), nullptr);
    EXPECT_EQ(Watched("queue"), nlohmann::json({"Kept."}));

    // The frame services tell it of a completed scene load.
    platform::Engine engine(0.05);
    platform::WireFrameServices(engine, {.audio = true});
    Speech::Speak("Page three.", {}, 128, Speech::EndsWithScene);
    ASSERT_TRUE(engine.hooks.sceneChanged);
    engine.hooks.sceneChanged();
    // No frame has run since the first scene change, so "Kept." is still waiting and not yet
    // speaking. Only "Page three." is gone, which shows that the hook reaches the service.
    EXPECT_EQ(Watched("queue"), nlohmann::json({"Kept."}));
}

TEST_F(SpeechServiceTest, TheMusicGivesWayWhileItSpeaksAndComesBackAfterOnItsOwnVolume) {
    Audio::SetGroupGains([](MixGroup g) { return g == MixGroup::Speech ? 0.8f : g == MixGroup::Music ? 0.5f : 1.0f; });
    Voice* music = Audio::CreateVoice();
    music->clip = platform::AudioClip::FromSamples("music", std::vector<float>(8000, 0.25f), 1, 8000);
    // The clip is one second long and the test runs for longer, so without the loop the music
    // would end before its gain is checked for the last time.
    music->loop = true;
    music->group = MixGroup::Music;
    music->Play();
    Frame(0.02);
    EXPECT_FLOAT_EQ(music->mixGain, 0.5f);

    SpeechVoice voice;
    voice.volume = 0.5f;
    Speech::Speak("The rain goes on over the canal and the lamps.", voice);
    // Down to kMusicDuck in a straight line over kDuckSeconds (0.1 s), a fifth of the way each 0.02 s.
    const float expected[] = {0.87f, 0.74f, 0.61f, 0.48f, 0.35f, 0.35f};
    for (float level : expected) {
        Frame(0.02);
        EXPECT_NEAR(Audio::duck(MixGroup::Music), level, 1e-5);
        // The duck multiplies the group's gain and does not replace it: at the bottom the music is
        // at 0.5 * 0.35 = 0.175.
        EXPECT_NEAR(music->mixGain, 0.5f * level, 1e-5);
    }
    const Voice* said = SpeechVoiceOf();
    ASSERT_NE(said, nullptr);
    EXPECT_FLOAT_EQ(said->mixGain, 0.5f * 0.8f) << "its own volume times the Speech group's, never ducked";

    // Back over kReleaseSeconds (0.4 s) once nothing is left to say, from the frame that lets it go.
    FramesWhile("The rain goes on over the canal and the lamps.", 0.02);
    // The frame that frees the voice already counts for the release: 0.02 of 0.4 s is 0.05 of the
    // way, so 0.3825.
    EXPECT_NEAR(Audio::duck(MixGroup::Music), 0.35f + 0.65f * 0.05f, 1e-5);
    // With the frame above, ten frames make 0.2 s, and the level is 0.675.
    for (int i = 0; i < 9; ++i) Frame(0.02);
    EXPECT_NEAR(Audio::duck(MixGroup::Music), 0.35f + 0.65f * 0.5f, 1e-5) << "half way back after 0.2 s";
    // Nineteen frames are 0.95 of the way, so the level must still be just under 1; the twentieth,
    // below, reaches it exactly.
    for (int i = 0; i < 9; ++i) Frame(0.02);
    EXPECT_LT(Audio::duck(MixGroup::Music), 1.0f);
    Frame(0.02);
    EXPECT_FLOAT_EQ(Audio::duck(MixGroup::Music), 1.0f);
    EXPECT_FLOAT_EQ(music->mixGain, 0.5f);
}

TEST_F(SpeechServiceTest, InLockstepAnUtteranceStartsWholeInTheFrameItIsAskedForAndInRealTimeWithItsFirstSamples) {
    const std::string text = "The rain had not stopped for three days.";
    const size_t total = NullSpeech::Samples(text, {}).size();
    // Each poll hands out 500 samples, far fewer than a 0.05 s frame plays (1102): a slow synthesis.
    Speech::UseBackend(std::make_unique<NullSpeech>(500));
    Speech::Speak(text);
    Frame(0.05, true);
    const Voice* v = SpeechVoiceOf();
    ASSERT_NE(v, nullptr);
    // One poll gives only 500 samples, so a complete clip after a single frame shows that the
    // lockstep update went on until the synthesis was done.
    EXPECT_TRUE(v->clip->complete());
    EXPECT_EQ(static_cast<size_t>(v->clip->frames()), total) << "lockstep waited for all of it";
    EXPECT_NEAR(v->position(), 0.05 * NullSpeech::kSampleRate, 1e-6) << "and played this frame's time of it";
    // Clears the first half of the test, so the same text can start afresh with the other timing.
    Speech::StopAll();

    Speech::Speak(text);
    Frame(0.05, false);
    v = SpeechVoiceOf();
    ASSERT_NE(v, nullptr) << "started with what had come";
    EXPECT_FALSE(v->clip->complete());
    // Exactly one poll's worth: the real-time update takes what is there and does not wait for
    // more.
    EXPECT_EQ(v->clip->frames(), 500);
    EXPECT_TRUE(platform::FrameDemand::keepRunningRequested()) << "its synthesis is read every frame";
    // Played faster than it comes, it waits where it catches up and says everything, in order.
    int frames = 0;
    // The loop ends when the service lets this voice go. The pointer is compared before it is
    // followed, and 1000 frames bound a voice that never finishes.
    while (SpeechVoiceOf() == v && frames < 1000) {
        if (v->playing()) {
            // A playing voice may reach the last sample that has arrived but not pass it, or it
            // would play sound that does not exist yet.
            EXPECT_LE(v->position(), static_cast<double>(v->clip->frames()));
        }
        Frame(0.05, false);
        ++frames;
    }
    // Each frame brings at most 500 samples and the first 500 came before the loop, so at least
    // total / 500 - 1 more frames are needed.
    EXPECT_GE(frames, static_cast<int>(total / 500) - 1) << "it could not end before its last samples came";
    EXPECT_EQ(Watched("speaking"), nullptr);
}

TEST_F(SpeechServiceTest, InRealTimeTheLoopComesBackForTheEndOfAnUtteranceWithoutRunningEveryFrame) {
    Speech::Speak("Rain on the canal.");
    Frame(0.05, false);
    ASSERT_NE(SpeechVoiceOf(), nullptr);
    // The duck takes 0.1 s, two frames of 0.05 s, so this second frame still moves the music and
    // asks for another. From the third on nothing changes until the speech ends.
    Frame(0.05, false);
    EXPECT_TRUE(platform::FrameDemand::keepRunningRequested()) << "the music is still going down";
    Frame(0.05, false);
    EXPECT_FALSE(platform::FrameDemand::keepRunningRequested()) << "all of it is in: nothing to read each frame";
    const double end = platform::FrameDemand::nextWake();
    // The wake is an absolute time on the unscaled clock. Three frames have played 0.15 s, as the
    // voice was heard from its first frame, so the rest of the text lies ahead.
    EXPECT_NEAR(end, platform::Time::unscaledTime + Seconds("Rain on the canal.") - 0.15, 1e-3);
    // The frame its voice ends in asks for one more, in which the service lets it go.
    while (platform::Time::unscaledTime + 0.05 < end) Frame(0.05, false);
    Frame(0.05, false);
    EXPECT_TRUE(platform::FrameDemand::keepRunningRequested());
    Frame(0.05, false);
    EXPECT_EQ(Watched("speaking"), nullptr);
}

TEST_F(SpeechServiceTest, ARefusedVoiceIsNotSpokenAndTheLogSaysWhy) {
    struct Case {
        SpeechVoice voice;
        const char* says;
    };
    // Each case spoils one field and keeps the others valid, so the message must name that field.
    // NAN has a row of its own because it compares false with both limits: a check for "below or
    // above" alone would let it through.
    const Case cases[] = {
        {{"en; rm -rf /", "", 1, 50, 1}, "voice name \"en; rm -rf /\" is not one"},
        {{"", "", 1, 50, 1}, "voice name \"\" is not one"},
        {{"en", "f3 --stdout", 1, 50, 1}, "voice variant \"f3 --stdout\" is not one"},
        {{"en", "f-3", 1, 50, 1}, "voice variant \"f-3\" is not one"},
        {{"en", "", 0.4f, 50, 1}, "rate 0.400000 is outside 0.500000 to 2.500000"},
        {{"en", "", 2.6f, 50, 1}, "rate 2.600000 is outside"},
        {{"en", "", NAN, 50, 1}, "rate nan is outside"},
        {{"en", "", 1, -1, 1}, "pitch -1 is outside 0 to 99"},
        {{"en", "", 1, 100, 1}, "pitch 100 is outside"},
        {{"en", "", 1, 50, 1.5f}, "volume 1.500000 is outside 0 to 1"},
    };
    std::vector<std::string> lines;
    // The observer holds `lines` by reference, so it has to be taken off before that vector goes
    // out of scope.
    platform::Log::SetObserver([&](platform::Log::Level, const std::string& line) { lines.push_back(line); });
    for (const Case& c : cases) {
        lines.clear();
        EXPECT_EQ(Speech::Speak("Hello there", c.voice), 0u) << c.says;
        // One line for each refusal, holding both the reason and the text that was not spoken.
        ASSERT_EQ(lines.size(), 1u) << c.says;
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("\"Hello there\" is not spoken"), std::string::npos) << lines[0];
    }
    platform::Log::SetObserver(nullptr);
    EXPECT_EQ(Speech::Speak(" \n\t "), 0u) << "a blank text says nothing";
    EXPECT_EQ(Watched("queue"), nlohmann::json::array());
    // The ends of the ranges belong to them: rate 2.5, pitch 99 and volume 0 are accepted.
    EXPECT_NE(Speech::Speak("Fine", {"en-gb", "f3", 2.5f, 99, 0}), 0u);
}

TEST_F(SpeechServiceTest, WithoutEspeakNothingIsSpokenTheLogSaysWhyOnceAndTheTraceSaysUnavailable) {
    support_test::TempDir empty;
    // Searching an empty folder gives the same result whether or not the machine has espeak-ng.
    Speech::UseBackend(std::make_unique<platform::EspeakSpeech>(empty.path().c_str()));
    int warnings = 0;
    platform::Log::SetObserver([&](platform::Log::Level level, const std::string& line) {
        if (level == platform::Log::Level::Warning && line.find("espeak-ng is not installed") != std::string::npos) ++warnings;
    });
    EXPECT_EQ(Speech::Speak("Hello"), 0u);
    EXPECT_EQ(Speech::Speak("Hello again"), 0u);
    platform::Log::SetObserver(nullptr);
    // Both calls are refused with 0, but only the first may warn, or a game that speaks often
    // would fill its log.
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(Speech::available());
    EXPECT_NE(Speech::unavailableReason().find("install the espeak-ng package"), std::string::npos);
    EXPECT_EQ(Watched("available"), false);
    EXPECT_EQ(Watched("queue"), nlohmann::json::array());
}

// A text long enough that espeak-ng is still at it when the test acts.
std::string LongText() {
    std::string text;
    // 68 bytes each time, 4080 in all.
    for (int i = 0; i < 60; ++i) text += "The rain had not stopped for three days, and the city looked drawn. ";
    return text;
}

class SpeechProcessTest : public SpeechServiceTest {
protected:
    void SetUp() override {
        Speech::UseBackend(std::make_unique<platform::EspeakSpeech>());
        // A skip in SetUp also keeps the test body from running, so the tests of this fixture may
        // take the program for granted.
        if (!Speech::available()) GTEST_SKIP() << Speech::unavailableReason();
    }
    // Real-time frames until espeak-ng is at work on the utterance being spoken (a loaded machine or a
    // sanitizer build takes a while to start it; the long text keeps it at work for seconds).
    int RunningProcess() {
        // Gives up after 10000 tries of at least 1 ms each and returns 0, which callers must treat
        // as a failure. Both a voice and a process are required, so the caller acts while the
        // speech is heard and still being made.
        for (int i = 0; i < 10000; ++i) {
            Frame(0.01, false);
            if (SpeechVoiceOf() && Speech::synthesisProcess() > 0) return Speech::synthesisProcess();
            ::usleep(1000);
        }
        return 0;
    }
};

TEST_F(SpeechProcessTest, StoppingQuittingAndResettingEachLeaveNoEspeakProcess) {
    const struct {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers.
        void (*end)();
    } ways[] = {
        {"StopAll", [] { Speech::StopAll(); }},
        {"Stop", [] { Speech::Stop(Speech::speakingId()); }},
        {"an interrupting utterance", [] { Speech::Speak("Stop.", {}, 128, Speech::Interrupt); }},
        {"a quit", [] {
             platform::Application::Quit();
             // The service acts on the quit in its Update, so one has to run before the process is
             // checked.
             Speech::Update(false);
         }},
        {"Reset", [] { Speech::Reset(); }},
    };
    for (const auto& way : ways) {
        // Undoes the quit of an earlier round, which would otherwise end this round's speech in
        // its first update. The new backend below gives each way the same start.
        platform::Engine::ClearQuit();
        Speech::UseBackend(std::make_unique<platform::EspeakSpeech>());
        Speech::Speak(LongText());
        const int pid = RunningProcess();
        ASSERT_GT(pid, 0) << way.name << ": speaking while espeak-ng is still at work";
        way.end();
        // Checked at once, with no frame or wait in between, so each way has to kill and reap
        // before it returns.
        EXPECT_FALSE(ProcessExists(pid)) << way.name << " ends the process and reaps it";
        EXPECT_TRUE(!Speech::speaking() || *Speech::speaking() == "Stop.") << way.name;
    }
    platform::Engine::ClearQuit();
}

TEST_F(SpeechProcessTest, TheNextUtteranceIsSynthesisedWhileOneSpeaksAndStoppingItEndsThatProcess) {
    Speech::Speak("Rain.");
    // The id is kept to stop this one while it is still waiting in the queue.
    const uint64_t next = Speech::Speak(LongText());
    Frame(0.01, false);
    for (int i = 0; i < 200 && !SpeechVoiceOf(); ++i) {
        ::usleep(1000);
        Frame(0.01, false);
    }
    ASSERT_EQ(Watched("speaking"), "Rain.");
    int pid = 0;
    for (int i = 0; i < 200 && pid == 0; ++i) {
        ::usleep(1000);
        // Steps of 1 ms keep "Rain." from ending: all 200 of them play only 0.2 s, while real time
        // passes in the sleep for espeak-ng to start.
        Frame(0.001, false);
        // Once "Rain." is wholly in, the process at work is the queued one's.
        const Voice* v = SpeechVoiceOf();
        pid = v && v->clip->complete() ? Speech::synthesisProcess() : 0;
    }
    ASSERT_GT(pid, 0) << "the queued one is being synthesised";
    EXPECT_EQ(Watched("speaking"), "Rain.");
    // Stopping a waiting utterance must end its early synthesis as well, without touching the
    // voice that is playing.
    Speech::Stop(next);
    EXPECT_FALSE(ProcessExists(pid));
    EXPECT_EQ(Watched("speaking"), "Rain.") << "what is being said goes on";
}

}  // namespace

namespace {

TEST_F(SpeechServiceTest, ALongTextIsCutToTheUtteranceLimitAtAWordAndAShortOneIsSpokenWhole) {
    std::string words;
    while (words.size() < 3 * Speech::kMaxUtteranceBytes) words += "lighthouse ";
    // One byte short of the limit, so the first two-byte letter added below has its first byte
    // inside and its second outside. The cut must drop the whole letter, or the text would end in
    // broken UTF-8.
    std::string letters(Speech::kMaxUtteranceBytes - 1, 'a');
    letters += "\xc3\xa9\xc3\xa9";  // a two-byte letter across the limit
    struct Case {
        std::string text;
        size_t bytes;
    };
    // A text of exactly the limit stays whole. "lighthouse " is 11 bytes, so the cut keeps the
    // whole words that fit and drops the last space: a limit of 100 would keep 9 words, 99 bytes,
    // less the space, 98.
    const Case cases[] = {
        {"The lamp is lit.", 16},
        {std::string(Speech::kMaxUtteranceBytes, 'x'), Speech::kMaxUtteranceBytes},
        {words, Speech::kMaxUtteranceBytes - Speech::kMaxUtteranceBytes % 11 - 1},
        {letters, Speech::kMaxUtteranceBytes - 1},
    };
    for (const Case& c : cases) {
        const std::string bounded = Speech::Bounded(c.text);
        EXPECT_EQ(bounded.size(), c.bytes) << c.text.substr(0, 20);
        // Compares only as much of the original as was kept: Bounded may shorten the text but not
        // change or trim its start.
        EXPECT_EQ(c.text.compare(0, bounded.size(), bounded), 0) << "the start of the text";
        // Clears the previous case, so that this text is the one spoken in the very next frame.
        Speech::StopAll();
        ASSERT_NE(Speech::Speak(c.text), 0u);
        Frame();
        ASSERT_NE(Speech::speaking(), nullptr);
        EXPECT_EQ(*Speech::speaking(), bounded) << "what the backend is asked to say";
    }
}

}  // namespace
