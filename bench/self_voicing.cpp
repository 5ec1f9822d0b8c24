// What self-voicing costs the frame on the bundled comic's second chapter (balloons, speakers, sound
// captions), with the speech service on its null backend so that only the reader's own work is timed:
// a frame with nothing new to say (it looks at the screen's texts and the menus every frame while on),
// and the frame of a beat (the step's description, its captions and speakers, each line asked for). No
// GL: the null render device.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/voice/SelfVoicing.h"
#include "folio/core/FolioCore.h"
#include "folio/core/FolioScene.h"
#include "platform/FrameServices.h"
#include "platform/content/Comic.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/speech/Speech.h"
#include "platform/speech/null/NullSpeech.h"
#include "platform/system/Display.h"
#include "platform/system/Files.h"
#include "platform/system/Prefs.h"

using namespace platform;

namespace {

class Chapter {
public:
    bool Open(benchmark::State& state) {
        std::string error;
        if (!Comic::Open(FOLIO_BUNDLED_COMIC, error, false)) {
            state.SkipWithError(error.c_str());
            return false;
        }
        data_ = std::filesystem::temp_directory_path() / "folio-bench-self-voicing";
        std::filesystem::create_directories(data_);
        Files::SetDataDirectory(data_.string());
        Prefs::Open(data_.string());
        Display::Reset(1280, 720);
        Speech::UseBackend(std::make_unique<NullSpeech>());
        WireFrameServices(engine_, FrameServices{.audio = true});
        SelfVoicing::Install();
        SelfVoicing::ForceOn();
        SceneManager::LoadSceneAsync("SecondScene");
        for (int i = 0; i < 30; ++i) engine_.RunFrame();
        if (!Inkwell::Folio::FolioCore::scene) {
            state.SkipWithError("the chapter did not open");
            return false;
        }
        return true;
    }
    ~Chapter() {
        Speech::Reset();
        SceneManager::UnloadAll();
        Comic::Close();
        std::filesystem::remove_all(data_);
    }
    Engine& engine() { return engine_; }

private:
    Engine engine_{1.0 / 60.0};
    std::filesystem::path data_;
};

// LateUpdate with nothing new: the screen's texts, the menus and the focus looked at once.
void BM_VoicerStillFrame(benchmark::State& state) {
    Chapter c;
    if (!c.Open(state)) return;
    SelfVoicing* voicer = SelfVoicing::Install();
    for (auto _ : state) voicer->LateUpdate();
    state.counters["linesAsked"] = static_cast<double>(SelfVoicing::lines);
}

// The frame of a beat: the step changes, and its lines are worked out and asked for (and cut off by the
// next one, as a reader stepping on quickly would).
void BM_VoicerBeat(benchmark::State& state) {
    Chapter c;
    if (!c.Open(state)) return;
    SelfVoicing* voicer = SelfVoicing::Install();
    const int steps = Inkwell::Folio::FolioCore::scene->stepCount;
    int step = 0;
    const long before = SelfVoicing::lines;
    for (auto _ : state) {
        step = (step + 1) % steps;
        Inkwell::Folio::FolioCore::targetStep = step;
        voicer->LateUpdate();
    }
    state.counters["linesPerBeat"] =
        static_cast<double>(SelfVoicing::lines - before) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_VoicerStillFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VoicerBeat)->Unit(benchmark::kMicrosecond);
