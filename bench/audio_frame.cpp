// One frame of the comic's sound logic: 64 voices fading (a fade routine each), 20 continuous audio
// tracks fading toward their state and a sequencer of 10 looping instruments, on the silent backend
// (the logic alone) and on OpenAL Soft's loopback device (with its mixing).
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "folio/audio/AudioTrack.h"
#include "folio/audio/FolioAudio.h"
#include "folio/audio/FolioSequencer.h"
#include "folio/core/FolioCore.h"
#include "folio/core/FolioEventManager.h"
#include "folio/core/FolioScene.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/FrameServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Routines.h"
#include "platform/core/SceneManager.h"
#include "platform/base/Time.h"

using namespace Inkwell::Folio;

namespace {

// The 40 steps serve as the scene's stepCount and as the number of states each track and
// instrument gets, so every step has an entry to fade toward.
constexpr int kVoices = 64, kTracks = 20, kInstruments = 10, kSteps = 40;
constexpr double kDt = 1.0 / 60;

// Longer than a run (kFrames frames), so no track's voice ends before the run does.
constexpr long kFrames = 3000;
// Mono sine at 8000 samples a second and amplitude 0.3. The phase moves 0.1 radian a sample, so it
// sounds at about 127 Hz; Tone(2) gives 16000 samples.
platform::AudioClipRef Tone(double seconds) {
    std::vector<float> s(static_cast<size_t>(seconds * 8000));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * std::sin(0.1f * i);
    return platform::AudioClipRef(platform::AudioClip::FromSamples("tone", std::move(s), 1, 8000));
}

// Adds no behaviour: it gives the fade routines a component to run on and the 64 voices an object
// to belong to.
class Fader : public platform::Component {};

class Source : public platform::SceneSource {
public:
    bool HasScene(const std::string& name) const override { return name == "Bench"; }
    std::unique_ptr<platform::Scene> BuildScene(const std::string& name) override {
        auto scene = std::make_unique<platform::Scene>(name);
        platform::Object* folio = scene->CreateObject("Folio");
        folio->AddComponent<FolioCore>();
        folio->AddComponent<FolioEventManager>();
        auto* driver = folio->AddComponent<FolioScene>();
        driver->stepCount = kSteps;
        driver->advanceOnStart = false;
        // 3000 frames at 1/60 second last 50 seconds, so the clip is 60 seconds long. It is built
        // once and shared by all tracks and instruments.
        const platform::AudioClipRef clip = Tone(kFrames * kDt + 10);
        for (int t = 0; t < kTracks; ++t) {
            auto* track = scene->CreateObject("Track " + std::to_string(t))->AddComponent<AudioTrack>();
            track->doesLoop = true;
            track->clip = clip;
            for (int s = 0; s < kSteps; ++s) {
                // Step 0 is silent, odd steps have volume 1.0 and the other even steps 0.3, so
                // neighbouring states differ in volume.
                track->states.push_back({"s" + std::to_string(s), s, s == 0 ? 0.0f : 0.3f + 0.7f * (s % 2)});
                // Every third entry is a "Hold": the script begins "0) s0", "1) s1", "Hold", "3)
                // s3".
                track->stateScript.push_back(s % 3 == 2 ? "Hold" : std::to_string(s) + ") s" + std::to_string(s));
            }
        }
        auto* seq = scene->CreateObject("Sequencer")->AddComponent<FolioSequencer>();
        for (int i = 0; i < kInstruments; ++i) {
            Instrument inst;
            inst.doesLoop = true;
            inst.clip = clip;
            // Neighbouring instruments go opposite ways: at step 1 instrument 0 has volume 0.8 and
            // instrument 1 has 0.2, and at step 2 they swap.
            for (int s = 0; s < kSteps; ++s) inst.states.push_back({"v", s, 0.2f + 0.6f * ((s + i) % 2)});
            seq->instruments.push_back(std::move(inst));
        }
        fader = scene->CreateObject("Voices")->AddComponent<Fader>();
        return scene;
    }
    Fader* fader = nullptr;
};

void SoundFrames(benchmark::State& state, platform::AudioConfig::Output output) {
    Source source;
    // These services keep static state that both benchmarks of this process share, so each run
    // clears it before it opens its own output.
    platform::SceneManager::UnloadAll();
    platform::Routines::Clear();
    platform::Time::Reset();
    platform::Audio::Reset();
    FolioCore::ResetState();
    platform::SceneManager::SetSource(&source);
    platform::AudioConfig config;
    config.output = output;
    config.wavFile = "/dev/null";
    platform::Audio::Open(config);
    platform::Engine engine(kDt);
    platform::WireFrameServices(engine, {.audio = true});
    platform::SceneManager::LoadSceneAsync("Bench");
    // The scene must be built before the voices start, because source.fader is null until
    // BuildScene has run.
    for (int i = 0; i < 3; ++i) engine.RunFrame();

    // Long fades, so every voice changes its volume every frame of the run.
    const platform::AudioClipRef clip = Tone(2);
    for (int v = 0; v < kVoices; ++v) {
        auto* voice = FolioAudio::PlayLoopingClip(clip, &source.fader->object(), 1);
        source.fader->StartRoutine(FolioAudio::FadeAudioTo(platform::Ref<platform::AudioSource>(voice), 1e6f, v % 2));
    }
    // Leaves the silent step 0. The glide position is set by hand to match the new step.
    FolioCore::IncrementStep();
    FolioCore::interpolatedStep = 1;
    long frame = 0;
    for (auto _ : state) {
        // Back and forth over steps 1 and 2: the tracks stay in their range and keep fading.
        if (++frame % 120 == 0) {
            // Frame 120 goes from step 1 to 2 and frame 240 goes back, so the direction changes
            // every two simulated seconds.
            frame % 240 ? FolioCore::IncrementStep() : FolioCore::DecrementStep();
            FolioCore::interpolatedStep = static_cast<float>(FolioCore::targetStep);  // no reader input here
        }
        engine.RunFrame();
    }
    // Read before the reset below, while the run's voices still exist.
    state.counters["voices"] = static_cast<double>(platform::Audio::voices().size());
    platform::SceneManager::UnloadAll();
    platform::Routines::Clear();
    platform::Audio::Reset();
    // The source lives on this function's stack, so the manager must let go of it before the
    // return.
    platform::SceneManager::SetSource(nullptr);
}

void BM_SoundFrameLogic(benchmark::State& state) { SoundFrames(state, platform::AudioConfig::Output::Null); }
void BM_SoundFrameMixed(benchmark::State& state) { SoundFrames(state, platform::AudioConfig::Output::Loopback); }

}  // namespace

// The fixed iteration count ties the run to the clip length; with a count chosen by the library, a
// run could outlast the clip.
BENCHMARK(BM_SoundFrameLogic)->Unit(benchmark::kMillisecond)->Iterations(kFrames);
BENCHMARK(BM_SoundFrameMixed)->Unit(benchmark::kMillisecond)->Iterations(kFrames);
