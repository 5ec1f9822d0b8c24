/*
 * Wraps one shared action asset so that callers reach its maps and actions by typed accessors
 * instead of names. The constructor looks them up once and keeps raw pointers into the asset;
 * Player(), UI() and Paused() return small views that read those pointers through the owning
 * object. SetCallbacks on a view connects a receiver to its map, and Hooks remembers the
 * registrations for removal. The views and the forwarding methods are usable only until Dispose,
 * which releases the asset.
 */
#pragma once
// The comic's action set, built from its tables: the maps Player, UI and Paused, their actions and
// bindings, and the control schemes. Gravemoor is the typed accessor over one copy of it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/actions/InputAction.h"

class Gravemoor {
public:
    using Context = platform::CallbackContext;
    using Action = platform::InputAction;
    using ActionMap = platform::InputActionMap;

    // Receives the Player map's callbacks. Each On method runs for the started, performed and
    // canceled phases alike, so an implementation that should act once per press has to tell them
    // apart by the context. Backlog, BacklogWheel and AutoRead have no method here.
    struct IPlayerActions {
        virtual ~IPlayerActions() = default;
        virtual void OnLeft(const Context& context) = 0;
        virtual void OnRight(const Context& context) = 0;
        virtual void OnPan(const Context& context) = 0;
        virtual void OnTriggerMenu(const Context& context) = 0;
        virtual void OnMouseClick(const Context& context) = 0;
        virtual void OnMouseClickRIght(const Context& context) = 0;
        virtual void OnStickCursor(const Context& context) = 0;
    };
    // The same contract for the UI map, with one method for each of its nine actions.
    struct IUIActions {
        virtual ~IUIActions() = default;
        virtual void OnScrollWheel(const Context& context) = 0;
        virtual void OnUIStick(const Context& context) = 0;
        virtual void OnLeft(const Context& context) = 0;
        virtual void OnRight(const Context& context) = 0;
        virtual void OnTriggerMenu(const Context& context) = 0;
        virtual void OnSubmit(const Context& context) = 0;
        virtual void OnSubmitMouse(const Context& context) = 0;
        virtual void OnMoveUp(const Context& context) = 0;
        virtual void OnMoveDown(const Context& context) = 0;
    };
    // Empty because the Paused map has no actions to report; it gives that map the same
    // registration call as the others.
    struct IPausedActions {
        virtual ~IPausedActions() = default;
    };

    // A new action set from the built-in tables; every map and action is looked up by name, and a
    // missing one throws platform::InputActionNotFound.
    Gravemoor();
    ~Gravemoor();
    // A copy would share the asset and the hook ids, and its destructor would disable the set
    // under the original.
    Gravemoor(const Gravemoor&) = delete;
    Gravemoor& operator=(const Gravemoor&) = delete;
    // Detaches the Player and UI receivers, disables the set and drops this object's share of it.
    // A second call does nothing, but the accessors must not be used afterwards, since asset is
    // null.
    void Dispose();

    // The built-in definition alone.
    static std::shared_ptr<platform::InputActionAsset> CreateDefaultAsset();
    // The built-in definition with the reader's own controls (ReaderBindings) in force: what a
    // player-input component naming "Gravemoor" gets. Each such set follows later changes of them.
    static std::shared_ptr<platform::InputActionAsset> CreateAsset();
    // Puts the reader's current controls in force in every live set made by CreateAsset, at once.
    static void ApplyReaderBindings();
    // Forgets the live sets (a fresh process).
    static void ResetLiveAssets();

    std::shared_ptr<platform::InputActionAsset> asset;

    // Whole-set operations.
    const std::optional<platform::InputBindingMask>& bindingMask() const { return asset->bindingMask(); }
    void SetBindingMask(std::optional<platform::InputBindingMask> mask) { asset->SetBindingMask(std::move(mask)); }
    const std::optional<std::vector<platform::DeviceId>>& devices() const { return asset->devices(); }
    void SetDevices(std::optional<std::vector<platform::DeviceId>> d) { asset->SetDevices(std::move(d)); }
    const std::vector<platform::InputControlScheme>& controlSchemes() const { return asset->controlSchemes(); }
    std::vector<const platform::InputBinding*> bindings() const { return asset->bindings(); }
    bool Contains(const Action* action) const { return asset->Contains(action); }
    std::vector<Action*> allActions() const { return asset->allActions(); }
    void Enable() { asset->Enable(); }
    void Disable() { asset->Disable(); }
    // The way to actions without an accessor, for example Player/Backlog; by default a name that
    // isn't found gives null instead of throwing.
    Action* FindAction(const std::string& nameOrId, bool throwIfNotFound = false) const {
        return asset->FindAction(nameOrId, throwIfNotFound);
    }
    int FindBinding(const platform::InputBindingMask& mask, Action*& action) const {
        return asset->FindBinding(mask, action);
    }

    // Per-map views.
    class PlayerActions {
    public:
        // A view holds just a pointer to its Gravemoor, so it's cheap to copy but must not outlive
        // it.
        explicit PlayerActions(Gravemoor& w) : w_(&w) {}
        Action& Left() const { return *w_->playerLeft_; }
        Action& Right() const { return *w_->playerRight_; }
        Action& Pan() const { return *w_->playerPan_; }
        Action& TriggerMenu() const { return *w_->playerTriggerMenu_; }
        Action& MouseClick() const { return *w_->playerMouseClick_; }
        Action& MouseClickRIght() const { return *w_->playerMouseClickRIght_; }
        Action& StickCursor() const { return *w_->playerStickCursor_; }
        ActionMap& Get() const { return *w_->player_; }
        void Enable() const { Get().Enable(); }
        void Disable() const { Get().Disable(); }
        bool enabled() const { return Get().enabled(); }
        operator ActionMap&() const { return Get(); }
        void SetCallbacks(IPlayerActions* instance) const;

    private:
        Gravemoor* w_;
    };
    class UIActions {
    public:
        explicit UIActions(Gravemoor& w) : w_(&w) {}
        Action& ScrollWheel() const { return *w_->uiScrollWheel_; }
        Action& UIStick() const { return *w_->uiUIStick_; }
        Action& Left() const { return *w_->uiLeft_; }
        Action& Right() const { return *w_->uiRight_; }
        Action& TriggerMenu() const { return *w_->uiTriggerMenu_; }
        Action& Submit() const { return *w_->uiSubmit_; }
        Action& SubmitMouse() const { return *w_->uiSubmitMouse_; }
        Action& MoveUp() const { return *w_->uiMoveUp_; }
        Action& MoveDown() const { return *w_->uiMoveDown_; }
        ActionMap& Get() const { return *w_->ui_; }
        void Enable() const { Get().Enable(); }
        void Disable() const { Get().Disable(); }
        bool enabled() const { return Get().enabled(); }
        operator ActionMap&() const { return Get(); }
        void SetCallbacks(IUIActions* instance) const;

    private:
        Gravemoor* w_;
    };
    class PausedActions {
    public:
        explicit PausedActions(Gravemoor& w) : w_(&w) {}
        ActionMap& Get() const { return *w_->paused_; }
        void Enable() const { Get().Enable(); }
        void Disable() const { Get().Disable(); }
        bool enabled() const { return Get().enabled(); }
        operator ActionMap&() const { return Get(); }
        void SetCallbacks(IPausedActions* instance) const;

    private:
        Gravemoor* w_;
    };

    // Each call makes a new view. A receiver set through one stays set after the view is gone,
    // because it's stored in the Gravemoor.
    PlayerActions Player() { return PlayerActions(*this); }
    UIActions UI() { return UIActions(*this); }
    PausedActions Paused() { return PausedActions(*this); }

    // The control schemes by name, their indices found on first use.
    const platform::InputControlScheme& KeyboardMouseScheme();
    const platform::InputControlScheme& GamepadScheme();
    const platform::InputControlScheme& TouchScheme();
    const platform::InputControlScheme& JoystickScheme();
    const platform::InputControlScheme& XRScheme();

private:
    // Hooks one handler per action to its three phases, remembering how to unhook it.
    struct Hooks {
        // Keeps the ids returned when the handler was added to each phase, which are needed to
        // remove exactly these handlers again.
        struct Entry {
            Action* action;
            int started, performed, canceled;
        };
        std::vector<Entry> entries;
        void Hook(Action& action, std::function<void(const Context&)> handler);
        void Unhook();
    };
    const platform::InputControlScheme& Scheme(int& cache, const char* name);

    // Pointers into the asset, not owned. The action pointers have no initial value and are set in
    // the constructor's body, so nothing may read them before that.
    ActionMap* player_ = nullptr;
    Action *playerLeft_, *playerRight_, *playerPan_, *playerTriggerMenu_, *playerMouseClick_,
        *playerMouseClickRIght_, *playerStickCursor_;
    ActionMap* ui_ = nullptr;
    Action *uiScrollWheel_, *uiUIStick_, *uiLeft_, *uiRight_, *uiTriggerMenu_, *uiSubmit_, *uiSubmitMouse_,
        *uiMoveUp_, *uiMoveDown_;
    ActionMap* paused_ = nullptr;

    // Not owned: a Player or UI receiver has to stay alive until it's replaced, detached with null
    // or Dispose has run.
    IPlayerActions* playerCallbacks_ = nullptr;
    IUIActions* uiCallbacks_ = nullptr;
    IPausedActions* pausedCallbacks_ = nullptr;
    // One list per map, so that changing one map's receiver leaves the other's handlers in place.
    Hooks playerHooks_, uiHooks_;

    // A value of -1 means not looked up yet. Scheme() stores the index it finds, which stays right
    // only while the asset's scheme list keeps its order.
    int keyboardMouseSchemeIndex_ = -1;
    int gamepadSchemeIndex_ = -1;
    int touchSchemeIndex_ = -1;
    int joystickSchemeIndex_ = -1;
    int xrSchemeIndex_ = -1;
};
