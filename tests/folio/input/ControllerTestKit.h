#pragma once
// The reader-input controller on a comic main object, driven by scripted device events, for the comic
// engine's tests and for the shell's tests of its bindings.
#include <utility>
#include <vector>

#include "../../platform/input/InputTestKit.h"
#include "folio/core/FolioCore.h"
#include "folio/core/FolioEventManager.h"
#include "folio/core/FolioScene.h"
#include "folio/core/SavedReading.h"
#include "folio/input/FolioController.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/input/actions/PlayerInput.h"

namespace controller_test {

using Inkwell::Folio::FolioController;
using Inkwell::Folio::FolioCore;
using Inkwell::Folio::FolioEventManager;
using Inkwell::Folio::FolioScene;
using platform::DeviceType;

inline void SetSwitches(bool inverseCameraPan, bool swipeToAdvance) {
    Inkwell::Folio::SavedReading::Current().inverseCameraPan = inverseCameraPan;
    Inkwell::Folio::SavedReading::Current().swipeToAdvance = swipeToAdvance;
}

// A comic main object with the step model, a switched-off scene driver (for its step count only) and
// the controller; optionally a player input of the named action set wired to the controller's handlers.
class ControllerTest : public input_test::InputTest {
protected:
    void TearDown() override {
        InputTest::TearDown();
        FolioEventManager::ClearSubscribers();
    }

    FolioController& Comic(DeviceType device, int stepCount = 30, const char* actionSet = nullptr) {
        platform::Device::SetType(device);
        Load([&, stepCount, actionSet](platform::Scene& s) {
            platform::Object* folio = s.CreateObject("Folio");
            hub = folio->AddComponent<FolioEventManager>();
            scene = folio->AddComponent<FolioScene>();
            scene->stepCount = stepCount;
            scene->SetEnabled(false);
            controller = folio->AddComponent<FolioController>();
            if (actionSet) {
                platform::Object* inputObject = s.CreateObject("Input");
                auto* input = inputObject->AddComponent<platform::PlayerInput>();
                input->actions = actionSet;
                input->defaultActionMap = "Player";
                for (auto [action, handler] : std::vector<std::pair<const char*, const char*>>{
                         {"Player/Left", "FolioController.Left"},
                         {"Player/Right", "FolioController.Right"},
                         {"Player/MouseClick", "FolioController.MouseClick"},
                         {"Player/MouseClickRIght", "FolioController.MouseClickRight"},
                         {"Player/Pan", "FolioController.Cursor"},
                         {"Player/StickCursor", "FolioController.GamepadStickCursor"}})
                    input->events.push_back({action, folio, handler});
                playerInput = input;
            }
        });
        FolioCore::scene.reset(scene);
        FolioCore::eventManager.reset(hub);
        return *controller;
    }

    // Records every announcement.
    std::vector<std::pair<int, int>>& Listen() {
        FolioEventManager::Subscribe([this](int o, int n) { heard.emplace_back(o, n); });
        return heard;
    }

    FolioController* controller = nullptr;
    FolioScene* scene = nullptr;
    FolioEventManager* hub = nullptr;
    platform::PlayerInput* playerInput = nullptr;
    std::vector<std::pair<int, int>> heard;
};

}  // namespace controller_test
