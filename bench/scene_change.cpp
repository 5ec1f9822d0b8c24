// The longest frame of a chapter change on the bundled comic, drawn for real on the headless GL device, from
// the frame the change starts (the next scene is built and its pictures warm up while the fade runs) until
// the next scene has run half a second. Every frame of the fade counts too. Each iteration's time is that
// longest frame, so the median is the median longest frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "folio/core/FolioCore.h"
#include "folio/core/FolioScene.h"
#include "folio/render/RenderPathSetup.h"
#include "platform/audio/Audio.h"
#include "platform/content/Comic.h"
#include "platform/FrameServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Routines.h"
#include "platform/core/SceneManager.h"
#include "platform/base/Time.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/system/Display.h"
#include "platform/system/Files.h"
#include "platform/system/Prefs.h"
#include "platform/window/Window.h"

using namespace platform;

namespace {

class Session {
public:
    bool Open(benchmark::State& state) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        if (!Comic::Open(FOLIO_BUNDLED_COMIC, error, false)) {
            state.SkipWithError(error.c_str());
            return false;
        }
        data_ = std::filesystem::temp_directory_path() / "folio-bench-scene-change";
        std::filesystem::create_directories(data_);
        Files::SetDataDirectory(data_.string());
        Prefs::Open(data_.string());
        Display::Reset(1280, 720);
        GraphicsConfig cfg;
        cfg.headless = true;
        cfg.screenWidth = 1280;
        cfg.screenHeight = 720;
        cfg.comicRoot = Comic::current().root.string();
        if (!Window::Open(cfg)) {
            state.SkipWithError("no GL");
            return false;
        }
        Inkwell::Folio::ConfigureRenderPath();
        Audio::Open(AudioConfig{});
        WireFrameServices(engine_, FrameServices{}.Drawing());
        return true;
    }
    ~Session() {
        SceneManager::UnloadAll();
        Routines::Clear();
        Audio::Close();
        Window::Close();
        Material::ClearShared();
        Texture::ClearCache();
        Comic::Close();
        Prefs::Reset();
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
    }
    // One frame, finished on the GPU too, in milliseconds.
    double Frame() {
        const auto t0 = std::chrono::steady_clock::now();
        engine_.RunFrame();
        int w, h;
        Graphics::ReadScreen(px_, w, h);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    // Opens `scene` from nothing with every texture cold, and lets it settle.
    void Start(const std::string& scene, int frames) {
        SceneManager::UnloadAll();
        Routines::Clear();
        Texture::ClearCache();
        Prefs::SetString("SceneChangeDirection", "Forward");
        SceneManager::LoadSceneAsync(scene);
        for (int i = 0; i < frames; ++i) Frame();
    }
    // The longest of `frames` frames.
    double Longest(int frames) {
        double longest = 0;
        for (int i = 0; i < frames; ++i) longest = std::max(longest, Frame());
        return longest;
    }

private:
    Engine engine_{1.0 / 60.0};
    std::vector<uint8_t> px_;
    std::filesystem::path data_;
};

// The intro leads into the chapter: the heavy way, the chapter's panels, layers and pictures built.
void BM_IntroIntoChapter(benchmark::State& state) {
    Session s;
    if (!s.Open(state)) return;
    for (auto _ : state) {
        s.Start("IntroScene", 5);
        Texture::ClearCache();
        // What the intro does at its end: build the chapter, fade for two seconds, then load it.
        SceneManager::PrepareScene("FirstScene-Test");
        const double fading = s.Longest(120);
        SceneManager::LoadSceneAsync("FirstScene-Test");
        state.SetIterationTime(std::max(fading, s.Longest(30)) / 1000.0);
    }
}

// The chapter's last step leads on to the end scene: the chapter torn down and its save written.
void BM_ChapterOnToTheEnd(benchmark::State& state) {
    Session s;
    if (!s.Open(state)) return;
    for (auto _ : state) {
        s.Start("FirstScene-Test", 90);
        // Stand on the last step: the chapter leaves at once, its fade runs, then the load.
        Inkwell::Folio::FolioCore::SetTargetStep(19);
        Inkwell::Folio::FolioCore::SetInterpolatedStep(19.0f);
        double longest = 0;
        for (int i = 0; i < 300 && SceneManager::ActiveSceneName() == "FirstScene-Test"; ++i)
            longest = std::max(longest, s.Frame());
        state.SetIterationTime(std::max(longest, s.Longest(30)) / 1000.0);
    }
}

}  // namespace

BENCHMARK(BM_IntroIntoChapter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_ChapterOnToTheEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
