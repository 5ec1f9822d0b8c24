// The instrument sequencer, the animation triggers on step changes and the menu soundtrack.
#include "SoundTestKit.h"
#include "folio/RegisterTypes.h"
#include "folio/core/SavedReading.h"
#include "folio/audio/AnimationSequencer.h"
#include "folio/audio/FolioSequencer.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"

using namespace Inkwell::Folio;
using sound_test::SoundTest;

namespace {

// Writes into the one current SavedReading that the code under test reads. Tests call it before
// opening a scene, so that the first frames already run with these volumes.
void SetVolumes(float master, float music, float effects) {
    Inkwell::Folio::SavedReading& r = Inkwell::Folio::SavedReading::Current();
    r.masterVolume = master;
    r.musicVolume = music;
    r.effectVolume = effects;
}

// Name and middle value are the same in every state made here, so the tests can tell states apart
// by volume alone.
InstrumentState Vol(float v) { return {"s", -1, v}; }

TEST(InstrumentStates, CurrentInsertAndDeleteFollowTheTargetStep) {
    struct Case {
        const char* name;
        std::vector<float> volumes;
        int target;
        enum { Insert, DeleteCurrent, DeleteAt } op;
        // Only the DeleteAt rows use index; Insert and DeleteCurrent take their place from the
        // target step.
        int index;
        std::vector<float> after;
    };
    // An insert at step 2 of {0.1, 0.2, 0.3} puts the new state at index 2 with the volume of
    // index 1. At step 0 there is no previous state, so the first one is copied. Past the end a
    // single state of volume 0 is appended, without filling the gap up to the step. Deletes
    // outside the list change nothing.
    const std::vector<Case> cases = {
        {"InsertCopiesThePreviousVolume", {0.1f, 0.2f, 0.3f}, 2, Case::Insert, 0, {0.1f, 0.2f, 0.2f, 0.3f}},
        {"InsertAtZeroCopiesTheFirst", {0.4f, 0.2f}, 0, Case::Insert, 0, {0.4f, 0.4f, 0.2f}},
        {"InsertIntoNothingIsSilent", {}, 0, Case::Insert, 0, {0}},
        {"InsertBeyondTheEndAppends", {0.5f}, 4, Case::Insert, 0, {0.5f, 0}},
        {"DeleteCurrent", {0.1f, 0.2f, 0.3f}, 1, Case::DeleteCurrent, 0, {0.1f, 0.3f}},
        {"DeleteCurrentOutOfRange", {0.1f}, 3, Case::DeleteCurrent, 0, {0.1f}},
        {"DeleteIndexPastTheEnd", {0.1f, 0.2f}, 0, Case::DeleteAt, 2, {0.1f, 0.2f}},
        {"DeleteIndex", {0.1f, 0.2f}, 0, Case::DeleteAt, 0, {0.2f}},
    };
    for (const Case& c : cases) {
        Instrument inst;
        for (float v : c.volumes) inst.states.push_back(Vol(v));
        // targetStep is static and read inside the calls below, so it has to be set before them.
        FolioCore::targetStep = c.target;
        if (c.op == Case::Insert) inst.InsertState();
        if (c.op == Case::DeleteCurrent) inst.DeleteCurrentState();
        if (c.op == Case::DeleteAt) inst.DeleteState(c.index);
        std::vector<float> got;
        for (auto& s : inst.states) got.push_back(s.volume);
        EXPECT_EQ(got, c.after) << c.name;
    }
    Instrument inst;
    inst.states = {Vol(0.1f), Vol(0.2f)};
    FolioCore::targetStep = 1;
    // The result points into the states vector itself, so it must not be kept across an insert or
    // a delete.
    EXPECT_EQ(inst.GetCurrentState(), &inst.states[1]);
    // Two states cover steps 0 and 1; a step equal to the size already gives null, as does a
    // negative one.
    FolioCore::targetStep = 2;
    EXPECT_EQ(inst.GetCurrentState(), nullptr);
    FolioCore::targetStep = -1;
    EXPECT_EQ(inst.GetCurrentState(), nullptr);
    // This test has no fixture to clean up after it, and would otherwise leave the static step at
    // -1 for the next one.
    FolioCore::ResetState();
}

class SequencerTest : public SoundTest {
protected:
    // The instruments are in place before the component sees its first frame, and Open has run
    // three frames by the time the pointer is returned. The scene owns the sequencer, so the
    // pointer is good only while that scene is loaded.
    FolioSequencer* OpenSequencer(std::vector<Instrument> instruments) {
        FolioSequencer* out = nullptr;
        Open("Chapter", [&](platform::Scene& s) {
            Chapter(s, 8);
            out = s.CreateObject("Sequencer")->AddComponent<FolioSequencer>();
            out->instruments = std::move(instruments);
        });
        return out;
    }
    // The position of a volume in the list is the step it applies to: {0, 0.8} is silent on step 0
    // and plays on step 1.
    static Instrument Make(bool loop, std::vector<float> volumes, double clipSeconds = 10) {
        Instrument i;
        i.doesLoop = loop;
        i.clip = sound_test::Tone(clipSeconds);
        for (float v : volumes) i.states.push_back(Vol(v));
        return i;
    }
};

TEST_F(SequencerTest, AContinuousInstrumentLoopsAndFadesAtTwicePerSecondToMasterTimesItsStateVolumeTimesEffects) {
    FolioSequencer* seq = OpenSequencer({Make(true, {0, 0.8f, 0.8f, 0})});
    FolioCore::IncrementStep();
    Frames(1);
    Instrument& inst = seq->instruments[0];
    platform::AudioSource* voice = inst.source.get();
    ASSERT_TRUE(voice && voice->isPlaying());
    EXPECT_TRUE(voice->loop);
    EXPECT_EQ(seq->globalTimeline.step, 1.0f);
    // The first frame has already moved the volume, so the expected curve starts from the measured
    // value.
    float v = voice->volume;
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        // Each frame closes a fifth of the gap to 0.8 x 0.25 = 0.2: a voice at 0.1 would go to
        // 0.12 and then to 0.136.
        v += (0.8f * 0.25f - v) * 0.2f;  // clamp(2 x 0.1 s, 0, 1); fresh settings: master 0.5 x effects 0.5
        EXPECT_NEAR(voice->volume, v, 1e-5f) << "frame " << i;
    }
    FolioCore::IncrementStep();
    FolioCore::IncrementStep();  // a silent state: fade down, then stop below 0.001
    // The voice is released later in this test, so from here on it is followed through a Ref and
    // not the raw pointer.
    platform::Ref<platform::AudioSource> held(voice);
    float last = voice->volume;
    int frames = 0;
    while (held && held->isPlaying() && frames < 100) {
        last = held->volume;
        Frames(1), ++frames;
    }
    EXPECT_LT(last, 0.001f) << "it fades down before it stops";
    // A fade towards 0 keeps 0.8 of the volume each frame. Even from the full 0.2 it takes 24
    // frames to get below 0.001 (0.2 x 0.8^24 is about 0.00094), so the bounds leave room on both
    // sides while ruling out a cut.
    EXPECT_GT(frames, 10);
    EXPECT_LT(frames, 40);
    Frames(1);
    EXPECT_FALSE(held) << "a looping voice that stopped is released, not left for the scene's end";
}

TEST_F(SequencerTest, AOneShotInstrumentPlaysAgainWheneverTheReaderArrivesAtItsStep) {
    FolioSequencer* seq = OpenSequencer({Make(false, {0, 0, 1, 0}, 0.2)});
    Instrument& inst = seq->instruments[0];
    std::vector<platform::AudioSource*> started;
    auto arrive = [&](bool forward) {
        forward ? FolioCore::IncrementStep() : FolioCore::DecrementStep();
        Frames(6);  // the 0.2 s clip plays out
        // Each start gives the instrument another source, so the number of different pointers is
        // the number of starts. A source still held from an earlier step is not counted twice.
        if (inst.source && std::find(started.begin(), started.end(), inst.source.get()) == started.end())
            started.push_back(inst.source.get());
    };
    arrive(true);   // 1
    arrive(true);   // 2: starts
    arrive(true);   // 3
    arrive(false);  // 2 again, from above: starts again
    EXPECT_EQ(started.size(), 2u);
    // Step 2 is the only one with a volume above 0; passing through 3 has not changed the record.
    EXPECT_EQ(inst.lastPlayedStep, 2);
}

TEST_F(SequencerTest, EveryInstrumentTakesTheMasterAndEffectVolumesAndIsSilentWhenEitherIsZero) {
    struct Case {
        const char* name;
        float master, effects;
    };
    for (const Case& c : {Case{"Defaults", 0.5f, 0.5f}, Case{"MasterOff", 0, 1}, Case{"EffectsOff", 1, 0}, Case{"Full", 1, 1}}) {
        SetVolumes(c.master, 0.5f, c.effects);
        // The one-shot clip lasts 20 s so that it is still sounding after the 6 s run below.
        FolioSequencer* seq = OpenSequencer({Make(true, {0, 0.8f}), Make(false, {0, 0.6f}, 20)});
        FolioCore::IncrementStep();
        // At a fifth of the gap per frame, 0.8^60 of it is left, about 0.0000015, far inside the
        // tolerance of 0.001.
        Frames(60);
        for (size_t i = 0; i < 2; ++i) {
            const Instrument& inst = seq->instruments[i];
            // With the defaults the aims are 0.5 x 0.8 x 0.5 = 0.2 and 0.5 x 0.6 x 0.5 = 0.15. The
            // music volume takes no part.
            const float aim = c.master * (i == 0 ? 0.8f : 0.6f) * c.effects;
            platform::AudioSource* voice = inst.source.get();
            // A setting of zero only silences: the source must still exist, unlike with a state of
            // volume 0, which ends a looping voice.
            ASSERT_TRUE(voice) << c.name << " " << inst.name;
            EXPECT_NEAR(voice->volume, aim, 1e-3f) << c.name << ", instrument " << i;
            if (aim == 0) {
                // The gain held by the underlying voice is checked as well, since the source's
                // volume field alone does not show what reaches the mix.
                EXPECT_LT(voice->voice()->mixGain, 0.001f) << c.name << ", instrument " << i << " is not heard";
            }
        }
    }
}

TEST_F(SequencerTest, AnInstrumentWithoutAClipIsSkipped) {
    Instrument silent = Make(true, {1, 1});
    silent.clip = {};
    // The instrument without a clip comes first, so the second one starts only if the sequencer
    // carries on after skipping it. Both have volume 1 on step 0, so no step change is needed.
    FolioSequencer* seq = OpenSequencer({silent, Make(true, {1, 1})});
    Frames(1);
    EXPECT_FALSE(seq->instruments[0].source);
    EXPECT_TRUE(seq->instruments[1].source);
}

class TriggerTest : public SoundTest {};

TEST_F(TriggerTest, TriggersFireOnTheirStepInTheirDirection) {
    struct Case {
        const char* name;
        FolioStepDirection direction;
        int from, to;
        bool fires;
    };
    using D = FolioStepDirection;
    // Forward means the new step is greater than the old one; everything else counts as backward.
    // That is why going from 5 to 5 fires a BackwardOnly trigger and not a ForwardOnly one.
    const std::vector<Case> cases = {
        {"BothForward", D::BothDirections, 4, 5, true},    {"BothBackward", D::BothDirections, 6, 5, true},
        {"ForwardOnlyForward", D::ForwardOnly, 4, 5, true}, {"ForwardOnlyBackward", D::ForwardOnly, 6, 5, false},
        {"BackwardOnlyBackward", D::BackwardOnly, 6, 5, true}, {"BackwardOnlyForward", D::BackwardOnly, 4, 5, false},
        {"BackwardOnlyOnTheSameStep", D::BackwardOnly, 5, 5, true}, {"ForwardOnlyOnTheSameStep", D::ForwardOnly, 5, 5, false},
        {"AnotherStep", D::BothDirections, 5, 6, false},
    };
    for (const Case& c : cases) {
        platform::Animator* machine = nullptr;
        AnimationSequencer* seq = nullptr;
        Open("Chapter", [&](platform::Scene& s) {
            Chapter(s, 10);
            platform::Object* door = s.CreateObject("Door");
            machine = door->AddComponent<platform::Animator>();
            seq = s.CreateObject("Triggers")->AddComponent<AnimationSequencer>();
            // Only the first trigger can be delivered. The second names an object without an
            // Animator and the third no object at all; both must be passed over without harm to
            // the first.
            seq->triggers = {{platform::Ref<platform::Object>(door), "Open", 5, c.direction},
                             {platform::Ref<platform::Object>(s.CreateObject("Plain")), "Open", 5, c.direction},
                             {platform::Ref<platform::Object>(), "Open", 5, c.direction}};
        });
        // Drops whatever was recorded while the scene settled, so that only the step change below
        // is judged.
        machine->triggers.clear();
        // Assigning the field directly sets the old step without announcing it; only SetTargetStep
        // does that.
        FolioCore::targetStep = c.from;
        FolioCore::SetTargetStep(c.to);  // announced to the sequencer, which subscribed on its first frame
        // No frame is run in between: the trigger has to be set during the announcement itself.
        const bool fired = std::find(machine->triggers.begin(), machine->triggers.end(), "Open") != machine->triggers.end();
        EXPECT_EQ(fired, c.fires) << c.name;
    }
}

TEST_F(TriggerTest, VirtualKeyframesMoveTheTriggersAfterTheStep) {
    AnimationSequencer seq;
    seq.triggers = {{{}, "a", 2, {}}, {{}, "b", 5, {}}, {{}, "c", 8, {}}};
    // Only steps greater than 5 move up, so the trigger on 8 goes to 9 and the one on 5 stays.
    seq.InsertVirtualKeyframe(5);
    EXPECT_EQ((std::vector<int>{seq.triggers[0].timelineStep, seq.triggers[1].timelineStep, seq.triggers[2].timelineStep}),
              (std::vector<int>{2, 5, 9}));
    // Steps greater than 1 move down by one: 2, 5 and 9 become 1, 4 and 8.
    seq.DeleteVirtualKeyframe(1);
    EXPECT_EQ((std::vector<int>{seq.triggers[0].timelineStep, seq.triggers[1].timelineStep, seq.triggers[2].timelineStep}),
              (std::vector<int>{1, 4, 8}));
}

TEST_F(TriggerTest, TheSubscriptionEndsWithTheSequencer) {
    Open("Chapter", [](platform::Scene& s) {
        Chapter(s, 10);
        s.CreateObject("Triggers")->AddComponent<AnimationSequencer>();
    });
    EXPECT_EQ(FolioEventManager::subscriberCount(), 1u);
    // Unloading destroys the sequencer, which must take its subscription with it, or the next step
    // change would call into a dead component. The count is read here because TearDown clears all
    // subscribers and would hide one left behind.
    platform::SceneManager::UnloadAll();
    EXPECT_EQ(FolioEventManager::subscriberCount(), 0u);
}

class SoundTrackTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        // The reader's volumes as the mix groups' gains, whatever a test before this one installed.
        Inkwell::Folio::RegisterVolumeSettings();
    }
    // The music as heard: its source's fades in the Music group, whose gain is the reader's volumes.
    static float Heard(const SoundTrack* track) {
        // The product below is what is heard only if the source really plays through the Music
        // group.
        EXPECT_EQ(track->audioSource->mixGroup, platform::MixGroup::Music);
        return track->audioSource->volume * platform::Audio::groupGain(platform::MixGroup::Music);
    }
    // A menu scene with its music.
    void Menu(platform::Scene& s, float volume) {
        platform::Object* music = s.CreateObject("Music");
        auto* voice = music->AddComponent<platform::AudioSource>();
        voice->clip = sound_test::Tone(30);
        voice->loop = true;
        voice->volume = volume;
        voice->playOnAwake = true;
        music->AddComponent<SoundTrack>()->audioSource.reset(voice);
    }
};

TEST_F(SoundTrackTest, OneSoundtrackOutlivesSceneChangesAndFadesOutOnRealTimeWhenTheComicStarts) {
    scenes.builders["Other"] = [](platform::Scene& s) { s.CreateObject("Nothing"); };
    Open("MainMenu", [this](platform::Scene& s) { Menu(s, 0.8f); });
    SoundTrack* first = SoundTrack::Instance();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->audioSource->isPlaying());

    Open("MainMenu", [this](platform::Scene& s) { Menu(s, 0.3f); });
    EXPECT_EQ(SoundTrack::Instance(), first) << "the second menu's soundtrack went at once";
    // The second soundtrack must be gone from the scenes as well, not merely passed over by
    // Instance.
    EXPECT_EQ(platform::SceneManager::FindObjectsOfType<SoundTrack>().size(), 1u);

    // This sets the reader's music volume. The 0.8 the menu gave its source does not enter the
    // result, which is the two settings alone.
    first->changeVolume(0.5f);
    EXPECT_NEAR(Heard(first), 0.25f, 1e-6f) << "music 0.5 x master 0.5";
    platform::Time::timeScale = 0;  // a paused comic: the fade runs on real time all the same
    first->IsGameStarting = true;
    platform::Ref<SoundTrack> ref(first);
    Open("Other", [](platform::Scene& s) { s.CreateObject("Nothing"); });
    // 0.25 x 0.9^n falls to 0.001 or below after 53 frames of 0.1 s, counting the three above: it goes
    // once it cannot be heard, never with a cut.
    Frames(49);
    ASSERT_TRUE(ref);
    // 0.25 x 0.9^52 is about 0.00104, just above the limit; the next frame makes it 0.00094 and
    // the soundtrack goes.
    EXPECT_NEAR(Heard(first), 0.25f * std::pow(0.9f, 52.0f), 1e-5f);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(SoundTrack::Instance(), nullptr);
    // The time scale is global and TearDown does not set it, so it is put back for the tests that
    // follow.
    platform::Time::timeScale = 1;
}

TEST_F(SoundTrackTest, TheMusicTakesTheMasterVolumeAndComesInWithItsScenesPicture) {
    SetVolumes(0, 0.8f, 0.5f);
    Open("MainMenu", [this](platform::Scene& s) { Menu(s, 0.8f); });
    SoundTrack* track = SoundTrack::Instance();
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(Heard(track), 0.0f) << "master 0: the music is silent";
    track->changeVolume(1);
    EXPECT_EQ(Heard(track), 0.0f) << "and stays so whatever the music slider says";

    // A scene whose fade covers the screen: the music rises as the cover lifts, and stays when it falls.
    SetVolumes(1, 0.8f, 0.5f);
    // Without this the new menu's soundtrack would meet an existing instance and be dropped as a
    // duplicate, as in the test above.
    SoundTrack::instance.reset();
    platform::Object* cover = nullptr;
    Open("Menu2", [&](platform::Scene& s) {
        Menu(s, 0.8f);
        cover = s.CreateObject("Cover");
        platform::Audio::SetSceneLevel(*cover, 0);  // covered from the start, as a scene's fade does
    });
    track = SoundTrack::Instance();
    ASSERT_NE(track, nullptr);
    std::vector<float> heard;
    for (float level : {0.0f, 0.25f, 0.5f, 1.0f, 0.0f}) {
        platform::Audio::SetSceneLevel(*cover, level);
        Frames(1);
        heard.push_back(Heard(track));
    }
    // The level multiplies master 1 x music 0.8, so 0.25 gives 0.2. The last entry shows that the
    // highest level reached is kept when the cover returns. The levels are 0 or powers of two,
    // which scale a float without rounding, so exact comparison works; a level such as 0.3 would
    // need a tolerance.
    EXPECT_EQ(heard, (std::vector<float>{0, 0.2f, 0.4f, 0.8f, 0.8f}));
}

}  // namespace
