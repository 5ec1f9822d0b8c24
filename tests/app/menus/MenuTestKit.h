/*
 * Builds complete menu scenes in code and lets tests work them through input events. A test loads
 * one of the two scenes, runs some frames so that the components start, then sends keys and reads
 * the menu's state back through the accessors. Each event travels from an action of the player
 * input to a handler named as a type and method string. The accessors dereference what the loaded
 * scene holds, so a scene must be loaded first. Tests address buttons by index, which makes the
 * order in which a builder adds them part of the contract.
 */
#pragma once
// Code-built menu scenes driven by real key, wheel and stick events through the Gravemoor action set: a main
// menu scene (six buttons, selection image, overwrite popup) and a comic scene (in-comic menu with four buttons
// and its question panel, over a reader-input controller).
#include <string>

#include "../../platform/input/InputTestKit.h"
#include "FolioRun.h"
#include "app/input/Gravemoor.h"
#include "app/input/PlayerInputErrorWorkaround.h"
#include "app/menus/InGameMenu.h"
#include "app/menus/PopupOverrideSave.h"
#include "app/menus/QuestionPanel.h"
#include "app/menus/UiManager.h"
#include "app/save/SaveSystem.h"
#include "folio/core/FolioCore.h"
#include "folio/input/FolioController.h"
#include "platform/input/actions/PlayerInput.h"
#include "platform/audio/Audio.h"
#include "platform/system/Files.h"
#include "platform/ui/widgets/Button.h"
#include "platform/system/Prefs.h"
#include "platform/system/Application.h"
#include "platform/base/Log.h"
#include "platform/content/Comic.h"

namespace menu_test {

using namespace input_test;

// Action path first, handler method second. AddInput puts the owner's type name in front of the
// method, and both columns are needed because some names differ, as with UI/ScrollWheel and
// ScrollUI.
inline const char* kUiHandlers[][2] = {
    {"UI/Submit", "Submit"},       {"UI/SubmitMouse", "SubmitMouse"}, {"UI/TriggerMenu", "TriggerMenu"},
    {"UI/Left", "Left"},           {"UI/Right", "Right"},             {"UI/MoveUp", "MoveUp"},
    {"UI/MoveDown", "MoveDown"},   {"UI/ScrollWheel", "ScrollUI"},    {"UI/UIStick", "StickUi"},
};

// A canvas element: an object with a rect at (x, y) under `parent`.
inline platform::Object* Element(platform::Scene& s, const std::string& name, platform::Object* parent, float x,
                                 float y) {
    // The rect is assigned before the position is written through it, so the order of these lines
    // matters.
    platform::Object* o = s.CreateObject(name, parent);
    o->rect = platform::RectTransform{};
    o->rect->anchoredPosition = {x, y};
    return o;
}

// The player input of a scene, with the UI map's actions connected to `owner` (a type name).
inline platform::PlayerInput* AddInput(platform::Scene& s, const std::string& defaultMap, platform::Object* target,
                                       const std::string& owner) {
    // The input sits on an object of its own and reaches the menu only through the target
    // reference and the handler strings.
    platform::Object* o = s.CreateObject("Input");
    auto* input = o->AddComponent<platform::PlayerInput>();
    input->actions = "Gravemoor";
    input->defaultActionMap = defaultMap;
    // With the owner "UiManager" the first entry becomes "UiManager.Submit". A handler renamed in
    // the menu class has to be renamed in the table too, as the compiler can't check these
    // strings.
    for (auto& [action, handler] : kUiHandlers)
        input->events.push_back({action, platform::Ref<platform::Object>(target), owner + "." + handler});
    o->AddComponent<PlayerInputErrorWorkaround>();
    return input;
}

// GoogleTest makes a new fixture for every test, so the temporary data directory and the click
// counters start afresh each time.
class MenuTest : public InputTest {
protected:
    // The data directory is redirected before SaveSystem looks for its own, so that the check
    // already sees the temporary path. If the asset can't be created, the fatal assertion ends
    // this function and GoogleTest skips the test body.
    void SetUp() override {
        InputTest::SetUp();
        ASSERT_NE(Gravemoor::CreateAsset(), nullptr);
        platform::Files::SetDataDirectory(data.path().string());
        SaveSystem::CheckForDirectory();
    }
    // The time scale is static and outlives the scene, so it is put back to 1 in case a test
    // leaves another value behind for the next.
    void TearDown() override {
        InputTest::TearDown();
        platform::Time::timeScale = 1.0f;
    }

    // Presses and releases a key: the started callback in this frame, the cancel in the next.
    void Press(const std::string& key) {
        // The release gets a frame of its own, so one Press takes two frames and a second Press of
        // the same key starts with the key up.
        Frame({KeyDown(key)});
        Frame({KeyUp(key)});
    }
    // Lets every lockout run out (0.15 s and more).
    void Settle() { Frames(12); }

    // The main menu: Continue, New game, Credits, Store, Options, Exit; popup with No (0) and Yes (1).
    // `extra` adds more to the scene (an options panel).
    platform::Scene& LoadMainMenu(std::function<void(platform::Scene&)> extra = {}) {
        // Small target scenes under the names Credits, IntroScene and Chapter. The name of the
        // root object tells a test which one was loaded.
        source.builders["Credits"] = [](platform::Scene& s) { s.CreateObject("CreditsRoot"); };
        source.builders["IntroScene"] = [](platform::Scene& s) { s.CreateObject("IntroRoot"); };
        source.builders["Chapter"] = [](platform::Scene& s) { s.CreateObject("ChapterRoot"); };
        return Load(
            [extra](platform::Scene& s) {
                platform::Object* canvas = Element(s, "Canvas", nullptr, 0, 0);
                platform::Object* menuObject = s.CreateObject("Menu");
                AddInput(s, "UI", menuObject, "UiManager");
                auto* menu = menuObject->AddComponent<UiManager>();
                const char* names[] = {"Continue", "New", "Credits", "Store", "Options", "Exit"};
                // The rows run from y = 300 for Continue down to y = 0 for Exit. The loop index is
                // also the button's index in the menu, which makes Options number 4.
                for (int i = 0; i < 6; ++i) {
                    platform::Object* b = Element(s, names[i], canvas, 0, 300.0f - 60.0f * i);
                    b->AddComponent<platform::Button>();
                    menu->buttons.emplace_back(b);
                }
                platform::Object* image = Element(s, "Selection", canvas, 400, -400);
                // The image starts off and away from the buttons, so a test can tell when the menu
                // has shown and placed it.
                image->SetActive(false);
                menu->currentSelectionImage.reset(image);
                platform::Object* popupObject = Element(s, "Popup", canvas, 0, 0);
                auto* popup = popupObject->AddComponent<PopupOverrideSave>();
                // Unlike the six menu buttons, these two get no Button component here, so they
                // have no onClick to listen to.
                popup->buttons.emplace_back(Element(s, "No", popupObject, -100, 0));
                popup->buttons.emplace_back(Element(s, "Yes", popupObject, 100, 0));
                platform::Object* popupImage = Element(s, "PopupSelection", popupObject, 0, -200);
                popup->currentSelectionImage.reset(popupImage);
                menu->OverridePanel.reset(popupObject);
                // Runs last, so that the extra code can look up the menu, the canvas and the
                // finished button list.
                if (extra) extra(s);
            },
            "MainMenu");
    }
    UiManager& MainMenu() { return *UiManager::instance(); }
    // Counts the clicks of every main menu button, by index.
    std::vector<int>& CountClicks() {
        // The counters are sized before the listeners are added, and the caller gets a reference
        // to the member, so later clicks show up in it. Call this once per loaded scene: a second
        // call adds a second set of listeners and each click would count twice.
        clicks.assign(MainMenu().buttons.size(), 0);
        for (size_t i = 0; i < MainMenu().buttons.size(); ++i)
            MainMenu().buttons[i]->GetComponent<platform::Button>()->onClick.AddListener([this, i] { ++clicks[i]; });
        return clicks;
    }
    std::vector<int> clicks;
    PopupOverrideSave& Popup() {
        return *platform::SceneManager::ActiveScene()->FindNamed("Popup")->GetComponent<PopupOverrideSave>();
    }

    // A comic scene: in-comic menu with Continue, Menu, Options, Exit; question panel with No (0) and Yes (1).
    platform::Scene& LoadComic(std::function<void(platform::Scene&)> extra = {}) {
        source.builders["MainMenu"] = [](platform::Scene& s) { s.CreateObject("MainMenuRoot"); };
        return Load(
            [extra](platform::Scene& s) {
                platform::Object* folio = s.CreateObject("Folio");
                folio->AddComponent<Inkwell::Folio::FolioCore>();
                auto* reader = folio->AddComponent<Inkwell::Folio::FolioController>();
                platform::Object* menuObject = s.CreateObject("InGameMenu");
                platform::PlayerInput* input = AddInput(s, "Player", menuObject, "InGameMenu");
                // TriggerMenu is connected in the Player map as well as in the UI map, so the same
                // handler is reached whichever of the two maps is active.
                input->events.push_back({"Player/TriggerMenu", platform::Ref<platform::Object>(menuObject),
                                         "InGameMenu.TriggerMenu"});
                // Right in the Player map goes to the reader, while UI/Right from the table goes
                // to the menu. The active map thus decides who gets it.
                input->events.push_back(
                    {"Player/Right", platform::Ref<platform::Object>(folio), "FolioController.Right"});
                auto* menu = menuObject->AddComponent<InGameMenu>();
                menu->input.reset(reader);
                platform::Object* canvas = Element(s, "Canvas", nullptr, 0, 0);
                // The panel is not the object that carries the menu component, so hiding it leaves
                // the component and the target of the input events active.
                platform::Object* panel = Element(s, "Panel", canvas, 0, 0);
                menu->ContentPanel.reset(panel);
                const char* names[] = {"Continue", "ToMenu", "Options", "Exit"};
                for (int i = 0; i < 4; ++i)
                    menu->buttons.emplace_back(Element(s, names[i], panel, 0, 100.0f - 60.0f * i));
                menu->currentSelectionImage.reset(Element(s, "Selection", panel, 300, 300));
                // The same split as for the menu: the component sits on the outer object, and the
                // buttons and highlight belong to the content below it.
                platform::Object* questionObject = Element(s, "Question", canvas, 0, 0);
                auto* question = questionObject->AddComponent<QuestionPanel>();
                platform::Object* content = Element(s, "Content", questionObject, 0, 0);
                question->ContentPanel.reset(content);
                question->buttons.emplace_back(Element(s, "No", content, -100, 0));
                question->buttons.emplace_back(Element(s, "Yes", content, 100, 0));
                question->currentSelectionImage.reset(Element(s, "QuestionSelection", content, 0, -100));
                menu->_QuestionPanel.reset(questionObject);
                if (extra) extra(s);
            },
            "Comic");
    }
    InGameMenu& ComicMenu() { return *InGameMenu::_inGameMenu(); }
    QuestionPanel& Question() { return *ComicMenu().questionPanel(); }
    std::string ActiveMap() {
        // A scene without a player input gives an empty name instead of a null dereference.
        auto* input = platform::SceneManager::ActiveScene()->FindComponent<platform::PlayerInput>(true);
        return input ? input->currentActionMapName() : "";
    }

    support_test::TempDir data;
};

}  // namespace menu_test
