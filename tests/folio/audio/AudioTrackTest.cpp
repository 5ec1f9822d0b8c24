// Audio tracks: the script lookups, when a track starts its clip, where it reads the script while the
// eased step trails a jump, and the volume its voice settles at.
#include "SoundTestKit.h"
#include "folio/audio/AudioTrack.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"

using namespace Inkwell::Folio;
using sound_test::SoundTest;

namespace {

InstrumentState State(const std::string& id, int step, float volume) { return {id, step, volume}; }

class AudioTrackTest : public SoundTest {
protected:
    // A chapter of `steps` steps and one track, configured by `setup` before the scene goes live.
    AudioTrack* OpenTrack(int steps, std::function<void(AudioTrack&)> setup) {
        // Filled in by the callback below and returned right after, so Open has to run the
        // callback before it returns. The track belongs to the scene, and the pointer is good only
        // while that scene is open.
        AudioTrack* out = nullptr;
        Open("Chapter", [&, steps](platform::Scene& s) {
            Chapter(s, steps);
            out = s.CreateObject("Track")->AddComponent<AudioTrack>();
            setup(*out);
        });
        return out;
    }
    // Moves the target one step (announced, direction recorded) and puts the eased step at rest on it.
    void Step(bool forward) {
        forward ? FolioCore::IncrementStep() : FolioCore::DecrementStep();
        FolioCore::interpolatedStep = static_cast<float>(FolioCore::targetStep);
        Frames(1);
    }
    // Assigns both steps directly instead of going through IncrementStep or DecrementStep, so a
    // test can take up a starting place without making a move in either direction.
    void StandOn(int step) {
        FolioCore::targetStep = step;
        FolioCore::interpolatedStep = static_cast<float>(step);
        Frames(1);
    }
};

TEST_F(AudioTrackTest, ScriptEntriesResolveThroughHoldAndDisplayPrefixes) {
    struct Case {
        const char* name;
        std::vector<std::string> script;
        std::vector<const char*> expected;  // per index from -1 to the script's length (nullptr: none)
    };
    // In HoldSkipsUnknownEntries, "Thunder" names no state and gives none at its own index, yet
    // the Hold after it looks further back and finds "Rain". An id that itself contains ") " loses
    // its start when written bare: "a) b" is read as "b", which no state has, while "0) a) b"
    // yields "a) b".
    const std::vector<Case> cases = {
        {"PrefixedStateHeldTwice", {"1) Rain", "Hold", "Hold"}, {nullptr, "Rain", "Rain", "Rain", nullptr}},
        {"HoldFirstIsNone", {"Hold", "Wind", "Hold"}, {nullptr, nullptr, "Wind", "Wind", nullptr}},
        {"HoldSkipsUnknownEntries", {"Rain", "Thunder", "Hold"}, {nullptr, "Rain", nullptr, "Rain", nullptr}},
        {"IdWithParenthesisNeedsAPrefix", {"a) b", "0) a) b"}, {nullptr, nullptr, "a) b", nullptr}},
    };
    for (const Case& c : cases) {
        AudioTrack track;
        track.states = {State("Rain", 0, 0), State("Wind", 1, 1), State("a) b", 2, 1)};
        track.stateScript = c.script;
        // Runs one index past each end of the script to show that both give none. The expected
        // list starts at index -1, hence the i + 1 below.
        for (int i = -1; i <= static_cast<int>(c.script.size()); ++i) {
            InstrumentState* s = track.GetStateAtScriptIndex(i);
            const char* want = c.expected[static_cast<size_t>(i + 1)];
            if (!want)
                EXPECT_EQ(s, nullptr) << c.name << " at " << i;
            else
                EXPECT_TRUE(s && s->id == want) << c.name << " at " << i << " wanted " << want;
        }
    }
    // The text up to and including the first ") " is cut, and only once, so "1) a) b" keeps its
    // second parenthesis. Without the space after it, a parenthesis is part of the id.
    for (auto [id, clean] : std::vector<std::pair<std::string, std::string>>{
             {"3) Rain", "Rain"}, {"1) a) b", "a) b"}, {"Rain", "Rain"}, {") x", "x"}, {"no)space", "no)space"}})
        EXPECT_EQ(AudioTrack::GetCleanIdFromId(id), clean) << id;
}

TEST_F(AudioTrackTest, AOneShotStartsOnlyWhenTheReaderArrivesMovingForward) {
    struct Case {
        const char* name;
        int from;
        bool forward;
        bool starts;
    };
    for (const Case c : {Case{"ForwardOntoItsStep", 2, true, true}, Case{"BackwardOntoItsStep", 4, false, false},
                         Case{"ForwardPastItsStep", 3, true, false}}) {
        // The clip lasts 5 seconds, far longer than a case runs. In ForwardPastItsStep a start
        // made while merely standing on step 3 would still be sounding on step 4 and fail the
        // check.
        AudioTrack* track = OpenTrack(8, [](AudioTrack& t) {
            t.clip = sound_test::Tone(5);
            t.states = {State("none", 0, 0), State("ding", 3, 1), State("hush", 5, 0)};
            t.stateScript = {"none", "Hold", "Hold", "ding", "Hold", "hush"};
        });
        StandOn(c.from);
        Step(c.forward);
        platform::AudioSource* voice = track->source.get();
        // A track that has started nothing may have no voice at all, so the pointer is tested
        // first.
        EXPECT_EQ(voice != nullptr && voice->isPlaying(), c.starts) << c.name;
        if (c.starts && voice) {
            // The mark is kept in FolioCore and not on the track, which is why it holds back other
            // one-shots at the same step too.
            EXPECT_EQ(FolioCore::lastPlayedStep, 3) << c.name;
            // Once started at a step, no one-shot starts again there until the step changes.
            voice->Stop();
            Frames(2);
            EXPECT_FALSE(track->source->isPlaying()) << c.name;
        }
    }
}

TEST_F(AudioTrackTest, TheScriptPositionStaysWithinAStepOfTheEasedStepAfterAJump) {
    AudioTrack* track = OpenTrack(30, [](AudioTrack& t) {
        t.startIndex = 1;
        t.clip = sound_test::Tone(5);
        t.states = {State("a", 1, 0), State("b", 2, 0), State("c", 20, 0)};
        t.stateScript = std::vector<std::string>(20, "Hold");
    });
    StandOn(2);
    // The target leaps to 10 while the eased step is still at 2. The track must follow the eased
    // step, or it would pass over the states in between.
    FolioCore::SetTargetStep(10);
    struct Case {
        float eased;
        int scriptIndex;
    };
    // The eased step is rounded up to the step being approached and the start index 1 is taken
    // off: 2.3 gives 3 - 1 = 2, while exactly 2.0 gives 2 - 1 = 1. Index 9, which belongs to the
    // target, is reached only once the eased step has passed 9.
    for (const Case c : {Case{2.3f, 2}, Case{2.0f, 1}, Case{3.0f, 2}, Case{3.5f, 3}, Case{9.9f, 9}, Case{10.0f, 9}}) {
        FolioCore::interpolatedStep = c.eased;
        Frames(1);
        EXPECT_EQ(track->scriptIndex, c.scriptIndex) << "eased step " << c.eased;
    }
}

TEST_F(AudioTrackTest, AContinuousTrackStartsAgainOnlyWhenTheReaderReentersItsRangeForward) {
    AudioTrack* track = OpenTrack(8, [](AudioTrack& t) {
        t.doesLoop = true;
        t.clip = sound_test::Tone(0.5);
        t.states = {State("before", 0, 0), State("on", 2, 1), State("off", 4, 0)};
        t.stateScript = {"before", "Hold", "on", "Hold", "off", "Hold"};
    });
    StandOn(1);
    Step(true);
    platform::AudioSource* first = track->source.get();
    ASSERT_TRUE(first && first->isPlaying());
    // Eight frames of 0.1 s outlast the clip, while the reader stays on step 2, inside the range.
    Frames(8);  // the half-second clip has ended
    EXPECT_FALSE(first->isPlaying());
    EXPECT_EQ(track->source.get(), first) << "no second start during the same stay";

    Step(false);  // out of the range, below it
    // Leaving the range clears the mark that prevented a second start; without this the step
    // forward below would stay silent.
    EXPECT_FALSE(track->alreadyPlayed);
    Step(true);
    platform::AudioSource* second = track->source.get();
    ASSERT_TRUE(second && second->isPlaying());
    // A new start makes a new voice and does not reuse the one that ended.
    EXPECT_NE(second, first);
}

Inkwell::Folio::SavedReading Volumes(float master, float music, float effect) {
    Inkwell::Folio::SavedReading r;
    r.masterVolume = master;
    r.musicVolume = music;
    r.effectVolume = effect;
    return r;
}

TEST_F(AudioTrackTest, TheVoiceSettlesAtMasterTimesStateTimesEffectVolume) {
    struct Case {
        const char* name;
        Inkwell::Folio::SavedReading settings;
        float stateVolume;
        float settled;
    };
    // Each settled value is master x state x effect: 0.5 x 1 x 0.5 = 0.25, then 1 x 0.5 x 1 = 0.5.
    // The third case sets the music volume to 0, so a track that used it would fall silent instead
    // of settling at 0.2.
    const std::vector<Case> cases = {
        {"HalfAndHalf", Volumes(0.5f, 0.5f, 0.5f), 1, 0.25f},
        {"FullFactors", Volumes(1, 0.5f, 1), 0.5f, 0.5f},
        {"MusicVolumeIsNotAFactor", Volumes(1, 0, 0.2f), 1, 0.2f},
        {"NoSettingsReadYetUsesTheDefaults", {}, 1, 0.25f},
    };
    for (const Case& c : cases) {
        // The settings are global, so each case replaces them before its track opens.
        Inkwell::Folio::SavedReading::Current() = c.settings;
        AudioTrack* track = OpenTrack(8, [&](AudioTrack& t) {
            t.doesLoop = true;
            t.clip = sound_test::Tone(20);
            t.states = {State("before", 0, 0), State("on", 1, c.stateVolume), State("end", 7, 0)};
            t.stateScript = {"before", "on", "Hold", "Hold", "Hold", "Hold", "Hold", "end"};
        });
        Step(true);
        platform::AudioSource* voice = track->source.get();
        ASSERT_TRUE(voice) << c.name;
        // The frame that starts the voice does not fade it yet; the first rise comes with the next
        // frame.
        EXPECT_FLOAT_EQ(voice->volume, 0.011f) << c.name << ": a new voice starts just above the stop level";
        Frames(1);
        // The gap closes at fadeTime x 0.75 = 3 per second: 30 % of it in a frame of 0.1 s.
        EXPECT_NEAR(voice->volume, 0.011f + 0.3f * (c.settled - 0.011f), 1e-5f) << c.name;
        // Each frame leaves 70 % of the gap, so after 60 more next to nothing remains. The
        // 20-second clip is still playing by then.
        Frames(60);
        EXPECT_NEAR(voice->volume, c.settled, 1e-4f) << c.name;
    }
}

TEST_F(AudioTrackTest, ALongFrameLandsOnTheAimInsteadOfOvershootingIt) {
    AudioTrack* track = OpenTrack(8, [](AudioTrack& t) {
        t.doesLoop = true;
        t.fadeTime = 40;  // 30 per second: a frame of 0.1 s would carry the voice three times past its aim
        t.clip = sound_test::Tone(20);
        t.states = {State("before", 0, 0), State("on", 1, 1), State("end", 7, 0)};
        t.stateScript = {"before", "on", "Hold", "Hold", "Hold", "Hold", "Hold", "end"};
    });
    Step(true);
    Frames(1);
    // One frame is enough: the step is capped at the aim, 0.25 under the default settings.
    // Uncapped, the voice would reach 0.011 + 3 x 0.239, about 0.73.
    EXPECT_NEAR(track->source->volume, 0.25f, 1e-6f);
}

TEST_F(AudioTrackTest, ItsPerFrameLineIsWrittenAtTheDebugLevelOnly) {
    OpenTrack(8, [](AudioTrack& t) {
        t.clip = sound_test::Tone(5);
        t.states = {State("none", 0, 0), State("ding", 3, 1), State("hush", 5, 0)};
        t.stateScript = {"none", "Hold", "Hold", "ding", "Hold", "hush"};
    });
    std::vector<std::pair<platform::Log::Level, std::string>> lines;
    // Set after the track is opened, so lines written while opening are not counted.
    platform::Log::SetObserver([&](platform::Log::Level l, const std::string& s) { lines.emplace_back(l, s); });
    StandOn(4);
    // The observer holds a reference to the local list, so it is removed before any check can end
    // the test early.
    platform::Log::SetObserver(nullptr);
    // StandOn runs a single frame, so one line means one per frame and nothing else logged beside
    // it.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, platform::Log::Level::Debug);
    // The reader's step, then the steps of the states on either side: "ding" at 3 and "hush" at 5.
    EXPECT_EQ(lines[0].second, "4  min: 3  max: 5");
}

// The clip is set and the only state has volume 1, so the missing second state is what keeps the
// track silent. No voice is created at all, rather than one at volume 0.
TEST_F(AudioTrackTest, ATrackWithoutTwoStatesStaysSilent) {
    AudioTrack* track = OpenTrack(8, [](AudioTrack& t) {
        t.doesLoop = true;
        t.clip = sound_test::Tone(5);
        t.states = {State("on", 0, 1)};
        t.stateScript = {"on", "Hold"};
    });
    Step(true);
    EXPECT_EQ(track->source.get(), nullptr);
}

}  // namespace
