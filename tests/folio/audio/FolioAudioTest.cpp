// Voices started by the comic: how PlayClip sets them up and releases them, and the fades.
#include "SoundTestKit.h"
#include "folio/audio/FolioAudio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"

using namespace Inkwell::Folio;
using platform::AudioSource;
using sound_test::SoundTest;

namespace {

// A component that runs the fade routines it is given.
class FadeRunner : public platform::Component {};

// Each test starts from a settled scene with one object in it, because Open runs three frames
// before SetUp goes on. The scene owns that object and its runner, so both raw pointers go stale
// once the object is destroyed or the scene is unloaded.
class FolioAudioTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        Open("Scene", [this](platform::Scene& s) {
            parent = s.CreateObject("Player");
            parent->transform.SetPosition({1, 2, 3});
            runner = parent->AddComponent<FadeRunner>();
        });
    }
    platform::Object* parent = nullptr;
    FadeRunner* runner = nullptr;
};

TEST_F(FolioAudioTest, PlayClipMakesAQuietVoiceUnderItsParentAndReleasesItAfterTheClip) {
    AudioSource* voice = FolioAudio::PlayClip(sound_test::Tone(0.5, 8000, "rain"), parent, 1, 0.8f, 0, 0);
    ASSERT_NE(voice, nullptr);
    platform::Object& o = voice->object();
    EXPECT_EQ(o.parent(), parent);
    // With a start of 0, rfind can match only at index 0, which makes this a prefix test.
    EXPECT_EQ(o.name.rfind("rain", 0), 0u) << o.name;
    EXPECT_GT(o.name.size(), 4u) << "the clip name and a random number";
    EXPECT_EQ(o.transform.position(), platform::Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(voice->volume, FolioAudio::kStartVolume) << "the volume argument is not applied";
    EXPECT_EQ(voice->priority, 1);
    EXPECT_TRUE(voice->isPlaying());
    // The object is destroyed during the frames below, so its end is read through a Ref, which
    // then turns false. The raw voice pointer and the reference o must not be used after that.
    platform::Ref<platform::Object> ref(&o);
    Frames(14);  // 0.5 s of clip and 1 s more, less a frame
    EXPECT_TRUE(ref) << "still there just before its release";
    EXPECT_FALSE(voice->isPlaying()) << "the clip has ended";
    // Two more frames make 1.6 s in all, past the 1.5 s at which the object is due to go.
    Frames(2);
    EXPECT_FALSE(ref) << "released a second after the clip";
}

TEST_F(FolioAudioTest, ADelayInSamplesStartsTheVoiceLater) {
    // The fifth argument is the start sample and the sixth the delay. The clip has 16000 samples
    // at 8000 Hz, so starting at 800 leaves 1.9 s of sound, and the voice is still playing when
    // the last checks come, 0.1 s after the delay.
    AudioSource* voice = FolioAudio::PlayClip(sound_test::Tone(2), parent, 1, 1, 800, 44100);  // one second
    ASSERT_NE(voice, nullptr);
    Frames(5);
    EXPECT_TRUE(voice->isPlaying()) << "waiting counts as playing";
    EXPECT_EQ(voice->voice()->state(), platform::Voice::State::Scheduled);
    Frames(6);
    EXPECT_EQ(voice->voice()->state(), platform::Voice::State::Playing);
    EXPECT_GT(voice->voice()->position(), 800.0) << "from its start sample on";
}

TEST_F(FolioAudioTest, ALoopingClipPlaysOnAndIsNeverReleasedByItself) {
    AudioSource* voice = FolioAudio::PlayLoopingClip(sound_test::Tone(0.3), parent, 1);
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->loop);
    // Three seconds is ten lengths of the clip, and well past the 1.3 s after which PlayClip would
    // have released a voice with this clip.
    Frames(30);
    EXPECT_TRUE(voice->isPlaying());
    EXPECT_FLOAT_EQ(voice->volume, FolioAudio::kStartVolume);
}

TEST_F(FolioAudioTest, FadesRunOnScaledTimeAndAnOutFadeStopsTheVoice) {
    struct Case {
        const char* name;
        Fade fade;
        float start;
        std::vector<float> volumes;  // after each frame, the first step at once
        bool stopsAtEnd;
    };
    // An In fade counts up from 0 and an Out fade down from 1, whatever the volume was before.
    // Each step is 0.1 / 0.5 = 0.2, so from a start of 0.4 the first values are 0.2 and 0.8, not
    // 0.6 and 0.2.
    const std::vector<Case> cases = {
        {"InOverHalfASecond", Fade::In, 0.4f, {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f}, false},
        {"OutOverHalfASecond", Fade::Out, 0.4f, {0.8f, 0.6f, 0.4f, 0.2f, 0.0f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        AudioSource* voice = FolioAudio::PlayLoopingClip(sound_test::Tone(1), parent, 1);
        voice->SetVolume(c.start);
        runner->StartRoutine(FolioAudio::FadeAudio(platform::Ref<AudioSource>(voice), 0.5f, c.fade));
        // Values are read before each frame is run. The Out voice must therefore still be playing
        // at both entries of 0.0, and is found stopped only after the last frame.
        for (size_t i = 0; i < c.volumes.size(); ++i) {
            EXPECT_NEAR(voice->volume, c.volumes[i], 1e-5f) << c.name << " step " << i;
            EXPECT_TRUE(voice->isPlaying()) << c.name << " step " << i;
            Frames(1);
        }
        EXPECT_EQ(voice->isPlaying(), !c.stopsAtEnd) << c.name;
    }
}

TEST_F(FolioAudioTest, AnOutFadeOfTwoSecondsStopsTheVoiceOnceItsVolumeIsZero) {
    AudioSource* voice = FolioAudio::PlayLoopingClip(sound_test::Tone(1), parent, 1);
    // Each step takes off 0.1 / 2 = 0.05, the first one at once, so 19 frames bring the volume to
    // 0 and the twentieth stops the voice.
    runner->StartRoutine(FolioAudio::FadeAudio(platform::Ref<AudioSource>(voice), 2, Fade::Out));
    int frames = 0;
    float lastHeard = 1;
    // The volume is sampled before each frame, so lastHeard ends as the value just before the
    // stop. The cap of 100 makes a voice that never stops fail the count instead of hanging the
    // test.
    while (voice->isPlaying() && frames < 100) {
        lastHeard = voice->volume;
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 20);
    EXPECT_FLOAT_EQ(lastHeard, 0.0f) << "it played on until its volume was 0";
}

TEST_F(FolioAudioTest, FadeToTargetsAndBadTimes) {
    struct Case {
        const char* name;
        float time, target;
        float afterOneFrame;
    };
    // The first row moves by 0.1 / 1 of the gap from a starting volume of 0.011: 0.011 + 0.0489 =
    // 0.0599. A time of zero, below zero or NaN sets the target at once, and the target itself is
    // held to 0..1, with NaN taken as 0.
    for (const Case c : {Case{"OneSecondToHalf", 1, 0.5f, 0.011f + 0.1f * (0.5f - 0.011f)},
                         Case{"ZeroTimeJumps", 0, 0.7f, 0.7f}, Case{"NegativeTimeJumps", -3, 0.7f, 0.7f},
                         Case{"NaNTimeJumps", NAN, 0.7f, 0.7f}, Case{"TargetAboveOneIsOne", 0, 1000, 1},
                         Case{"NaNTargetIsSilence", 0, NAN, 0}}) {
        AudioSource* voice = FolioAudio::PlayLoopingClip(sound_test::Tone(1), parent, 1);
        runner->StartRoutine(FolioAudio::FadeAudioTo(platform::Ref<AudioSource>(voice), c.time, c.target));
        // No frame has run since StartRoutine, so this is the step the routine takes as it is
        // started.
        EXPECT_NEAR(voice->volume, c.afterOneFrame, 1e-5f) << c.name;
        Frames(3);
        EXPECT_TRUE(std::isfinite(voice->volume)) << c.name;
    }
}

TEST_F(FolioAudioTest, AVoiceGoesWithItsParent) {
    AudioSource* voice = FolioAudio::PlayLoopingClip(sound_test::Tone(1), parent, 1);
    platform::Ref<AudioSource> ref(voice);
    // Without this count, the check for an empty list at the end would also pass if the voice had
    // never been registered.
    ASSERT_EQ(platform::Audio::voices().size(), 1u);
    platform::Destroy(parent);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(platform::Audio::voices().empty());
}

}  // namespace
