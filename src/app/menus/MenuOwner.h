#pragma once
// The menu that owns a scene's menu input (the main menu, or the in-comic menu): the input actions reach its
// public handlers, which forward each to a replaceable slot. A panel shown over the owner writes its own
// handlers into the slots and the owner writes its own back when the panel closes, so only the topmost panel
// ever reacts. The owner also plays the click sound for every menu of its scene and switches the action map.
#include <functional>
#include <string>

#include "app/menus/ButtonMenu.h"
#include "app/menus/HandlerSlot.h"
#include "app/menus/MenuNavigation.h"
#include "platform/input/actions/CallbackContext.h"

#include "platform/audio/AudioClipRef.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/actions/PlayerInput.h"

class MenuOwner : public ButtonMenu, public InputSlots {
public:
    using Context = platform::CallbackContext;

    // Content.
    platform::Ref<platform::PlayerInput> inputSystem;
    platform::Ref<platform::AudioSource> src;
    platform::AudioClipRef uiClickClip;
    // State.
    platform::Vector3 selectionMoveDirection{0, 0, 0};
    std::string currentActionMap;
    bool uiSoundDelay = false;
    int uiClicksPlayed = 0;  // clicks that sounded, for traces

    static constexpr double kClickLockout = 0.05;

    // Public handlers, connected to the actions of the UI map.
    void Submit(const Context& context);
    void SubmitMouse(const Context& context);
    void TriggerMenu(const Context& context);
    void Left(const Context& context);
    void Right(const Context& context);
    void MoveUp(const Context& context);
    void MoveDown(const Context& context);
    void ScrollUI(const Context& context);
    void StickUi(const Context& context);

    // At most one click per 0.05 s, and only for the started phase of a press.
    void PlayUIClick(bool started) override;
    // The menus' click at master x effect volume, on `source` when there is one.
    static void PlayClickSound(platform::AudioSource* source, const platform::AudioClipRef& clip,
                               const char* name = "ui click");
    // Every button slot and every input slot but mouse submit do nothing from now on: the scene is being left.
    void DisableActionMappingsForLoad();
    void PauseGame();
    void UnpauseGame();

    // A panel writes its handlers into the input slots after this, so the owner knows whose they are.
    void LendSlots(const ButtonMenu& panel);
    // A panel going away (hidden or destroyed) takes its handlers with it: the owner's own come back, or
    // do-nothing ones before the owner has started. A panel that no longer holds the slots changes nothing.
    void ReturnSlots(const ButtonMenu& panel);
    bool slotsLentTo(const ButtonMenu& panel) const { return slotHolder_ == &panel; }
    // The menu the reader's keys move now: the panel holding the slots, else this menu while it is shown;
    // null when no menu has them (the comic is being read).
    ButtonMenu* FocusedMenu() const;
    // Whether this menu, while it has the keys, covers the scene under it (the in-comic pause menu does,
    // the main menu is the scene).
    virtual bool coversScene() const { return false; }
    // Whether this menu is shown and takes the keys itself.
    virtual bool ownMenuShown() const { return true; }

    // Switches the scene's current action map and tells the cursor rule.
    void SwitchActionMap(const std::string& mapName);
    std::string activeActionMapName() const;

    template <class Menu>
    static std::vector<platform::Field> OwnerFields() {
        auto fields = NavigationFields<Menu>();
        std::vector<platform::Field> more = {
            {"inputSystem", static_cast<decltype(inputSystem) Menu::*>(&MenuOwner::inputSystem)},
            {"src", static_cast<decltype(src) Menu::*>(&MenuOwner::src)},
            {"uiClickClip", static_cast<platform::AudioClipRef Menu::*>(&MenuOwner::uiClickClip)},
            {"selectionMoveDirection",
             static_cast<platform::Vector3 Menu::*>(&MenuOwner::selectionMoveDirection)},
            {"currentActionMap", static_cast<std::string Menu::*>(&MenuOwner::currentActionMap)},
            {"uiSoundDelay", static_cast<bool Menu::*>(&MenuOwner::uiSoundDelay)},
            {"uiClicksPlayed", static_cast<int Menu::*>(&MenuOwner::uiClicksPlayed)},
        };
        fields.insert(fields.end(), more.begin(), more.end());
        return fields;
    }

protected:
    // Up, down, the wheel and the stick of the owner's own menu; the wheel and the stick act only while
    // `shown` says the menu is shown.
    void InstallMoveHandlers(MenuNavigation::StickRule stickRule, std::function<bool()> shown);
    // One step of the owner's own navigation: previous, next, or activating the selected button.
    void Step(MenuNavigation::StickMove move);
    // The main menu's continue button can be hidden; navigation never selects a hidden first button.
    virtual bool firstButtonHidden() const { return false; }
    // The scene's player input when content names none.
    platform::PlayerInput* Input();
    virtual void ClearButtonSlots() = 0;
    // The owner's own nine input handlers; each owner's version begins with OwnSlots.
    virtual void InstallInputHandlers() = 0;
    void OwnSlots();
    // Writes a panel's slot: a do-nothing handler for the slots a panel does not use.
    static void Nothing(const Context&) {}

private:
    platform::Routine UISoundDelay();
    void ClearInputSlots(bool mouseSubmitToo);
    // Identity only, never followed: the panel whose handlers the input slots hold, or null.
    const ButtonMenu* slotHolder_ = nullptr;
    // The same panel, followed only while it lives (a panel destroyed without handing them back reads
    // as none).
    platform::Ref<ButtonMenu> holder_;
    bool ownHandlersInstalled_ = false;
};
