#pragma once
// Scenes built in code on a fixed-step engine whose frames end by advancing the audio service (silent
// unless a test gives it a backend), with fresh step, settings and audio state.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CodeScenes.h"
#include "folio/core/SavedReading.h"
#include "folio/audio/SoundTrack.h"
#include "folio/core/FolioCore.h"
#include "folio/core/FolioEventManager.h"
#include "folio/core/FolioScene.h"
#include "folio/core/PageHandler.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipRef.h"
#include "platform/FrameServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Routines.h"
#include "platform/core/SceneManager.h"
#include "platform/base/Time.h"

namespace sound_test {

constexpr double kDt = 0.1;

// A tone of `seconds` at `rate`, mono.
inline platform::AudioClipRef Tone(double seconds, int rate = 8000, const std::string& name = "tone") {
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(6.2831853f * 440.0f * i / rate);
    return platform::AudioClipRef(platform::AudioClip::FromSamples(name, std::move(s), 1, rate));
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Random::Seed(1);
        platform::SceneManager::SetSource(&scenes);
        platform::WireFrameServices(engine, {.audio = true});
    }
    void TearDown() override {
        platform::SceneManager::UnloadAll();
        platform::Routines::Clear();
        platform::SceneManager::SetSource(nullptr);
        Inkwell::Folio::FolioEventManager::ClearSubscribers();
        platform::Audio::Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame();
    }
    // Builds `name` with `build`, loads it and runs the frames a chapter takes to settle on step 0.
    void Open(const std::string& name, std::function<void(platform::Scene&)> build) {
        scenes.builders[name] = std::move(build);
        ASSERT_TRUE(platform::SceneManager::LoadSceneAsync(name));
        Frames(3);
    }
    // The comic's main object with a chapter of `steps` steps.
    static platform::Object* Chapter(platform::Scene& s, int steps) {
        platform::Object* folio = s.CreateObject("Folio");
        folio->AddComponent<Inkwell::Folio::FolioCore>();
        folio->AddComponent<Inkwell::Folio::FolioEventManager>();
        auto* driver = folio->AddComponent<Inkwell::Folio::FolioScene>();
        driver->stepCount = steps;
        driver->advanceOnStart = false;
        return folio;
    }

    support_test::CodeScenes scenes;
    platform::Engine engine{kDt};
};

}  // namespace sound_test
