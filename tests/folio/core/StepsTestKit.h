#pragma once
// Scenes built in code, a fixed-step engine and a fresh process-wide state for the step model, the scene
// driver, the pages and the save system.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "CodeScenes.h"
#include "folio/core/SavedReading.h"
#include "folio/core/FolioCore.h"
#include "folio/core/FolioEventManager.h"
#include "folio/core/PageHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/Routines.h"
#include "platform/core/SceneManager.h"
#include "platform/base/Time.h"
#include "platform/system/Device.h"
#include "platform/system/Files.h"
#include "platform/system/Prefs.h"
#include "platform/core/ProcessState.h"

namespace steps_test {

using CodeScenes = support_test::CodeScenes;

// Every announcement, in order.
struct Announcements {
    std::vector<std::pair<int, int>> heard;
    Inkwell::Folio::FolioEventManager::SubscriptionId id = 0;
    // The handler points to this struct, so the struct must neither move nor die while subscribed.
    void Listen() {
        id = Inkwell::Folio::FolioEventManager::Subscribe([this](int o, int n) { heard.emplace_back(o, n); });
    }
};

class StepsTest : public ::testing::Test {
protected:
    // Starts the fixture again within a test (one row of a table after another), from the process state a new
    // test would have.
    void Restart() {
        TearDown();
        platform::ProcessState::ResetAll();
        SetUp();
    }
    void SetUp() override {
        platform::SceneManager::SetSource(&scenes);
        platform::Device::SetType(platform::DeviceType::Desktop);
        static std::mt19937_64 rng{std::random_device{}()};
        dataDir = std::filesystem::temp_directory_path() / ("folio-steps-" + std::to_string(rng()));
        std::filesystem::create_directories(dataDir);
        platform::Files::SetDataDirectory(dataDir.string());
        platform::Prefs::Open(dataDir.string());
    }
    void TearDown() override {
        platform::SceneManager::UnloadAll();
        platform::Routines::Clear();
        platform::SceneManager::SetSource(nullptr);
        Inkwell::Folio::FolioEventManager::ClearSubscribers();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame();
    }
    void Load(const std::string& name) {
        ASSERT_TRUE(platform::SceneManager::LoadSceneAsync(name));
    }
    std::string SavePath(const std::string& base) const { return (dataDir / "Saves" / (base + ".brume")).string(); }

    CodeScenes scenes;
    // Sixty frames make one second of engine time.
    platform::Engine engine{1.0 / 60.0};
    std::filesystem::path dataDir;
};

}  // namespace steps_test
