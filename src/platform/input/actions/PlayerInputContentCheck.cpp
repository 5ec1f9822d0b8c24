// A player-input component must name an action set that exists, and each of its events an action of
// that set and a registered handler; otherwise the reader silently ignores the key or button.
#include "platform/input/actions/ActionSets.h"
#include "platform/input/actions/InputHandlers.h"
#include "platform/input/actions/PlayerInput.h"
#include "platform/reflect/ContentChecks.h"
#include "platform/reflect/NearestName.h"
#include "platform/RegisterTypes.h"

namespace platform {
namespace {

// Lists every action as "Map/Action", the form an event's action is written in, so map "Player"
// with action "Jump" gives "Player/Jump". The list only feeds the suggestions in messages;
// FindAction decides whether a name is valid.
std::vector<std::string> ActionPaths(const InputActionAsset& asset) {
    std::vector<std::string> out;
    for (auto& map : asset.actionMaps())
        for (auto& action : map->actions()) out.push_back(map->name() + "/" + action->name());
    return out;
}

void CheckPlayerInput(const void* self, CheckContext& check) {
    const auto& p = *static_cast<const PlayerInput*>(self);
    // An empty name is no error here. It leaves asset null, which turns off the map and action
    // checks below, while handlers are still checked.
    std::shared_ptr<InputActionAsset> asset = p.actions.empty() ? nullptr : ActionSets::Create(p.actions);
    if (!p.actions.empty() && !asset) check.Error("actions", "expected the name of an action set, got \"" + p.actions + "\"");
    if (asset && !p.defaultActionMap.empty() && !asset->FindActionMap(p.defaultActionMap)) {
        std::vector<std::string> maps;
        for (auto& m : asset->actionMaps()) maps.push_back(m->name());
        check.Error("defaultActionMap", "expected an action map of " + p.actions + ", got \"" + p.defaultActionMap +
                                            "\"" + DidYouMean(p.defaultActionMap, maps));
    }
    // Node falls back to the whole mapping when "events" was left out, so the sequence test also
    // covers the missing field.
    const ContentNode& events = check.Node("events");
    if (!events.IsSequence()) return;
    // A FieldPath points at its parent, so this one needs a name and must outlive the item paths
    // built on it.
    const FieldPath eventsPath(check.at(), "events");
    const std::vector<std::string> actions = asset ? ActionPaths(*asset) : std::vector<std::string>{};
    const std::vector<std::string> handlers = InputHandlerRegistry::Names();
    // Loaded events and written nodes are paired by index, and the loop stops at the shorter of
    // the two.
    for (size_t i = 0; i < p.events.size() && i < events.size(); ++i) {
        const ActionConnection& e = p.events[i];
        const FieldPath at(eventsPath, i);
        const ContentNode* action = events[i].Find("action");
        if (asset && action && !asset->FindAction(e.action))
            check.load().Error(*action, FieldPath(at, "action"),
                               "expected an action of " + p.actions + " (Map/Action), got \"" + e.action + "\"" +
                                   DidYouMean(e.action, actions));
        const ContentNode* handler = events[i].Find("handler");
        // The first dot splits the name: "Menu.Open" gives "Menu" and "Open". The npos test must
        // come before the substr calls, since npos + 1 wraps to 0.
        const size_t dot = e.handler.find('.');
        if (handler && (dot == std::string::npos ||
                        !InputHandlerRegistry::Find(e.handler.substr(0, dot), e.handler.substr(dot + 1))))
            check.load().Error(*handler, FieldPath(at, "handler"),
                               "expected a handler as Component.Method, got \"" + e.handler + "\"" +
                                   NearHandlers(e.handler, handlers));
    }
}

}  // namespace
}  // namespace platform

void platform::RegisterPlayerInputContentCheck() {
    ::platform::ContentChecks::Add("PlayerInput", CheckPlayerInput);
}
