#include "platform/input/actions/ActionSystem.h"

#include <algorithm>
#include <vector>

#include "platform/input/actions/InputAction.h"

namespace platform {
namespace {
std::vector<InputActionAsset*> assets;
std::vector<InputUserHook*> users;

// Every map counts, not only the enabled one: the arrows that move through a menu must not drag the
// comic behind it either, and a key should not change meaning as maps switch.
bool BoundToAnAction(int keyIndex) {
    for (const InputActionAsset* a : assets)
        for (const InputBinding* b : a->bindings())
            if (b->control.control == Control::Key && b->control.keyIndex == keyIndex) return true;
    return false;
}

void Listen() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Input::SetDeviceListener(&ActionSystem::OnDeviceChange);
    Input::SetKeyClaim(&BoundToAnAction);
}

template <class T>
bool Has(const std::vector<T*>& list, T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}
}  // namespace

void ActionSystem::Track(InputActionAsset& asset) {
    Listen();
    if (!Has(assets, &asset)) assets.push_back(&asset);
}

void ActionSystem::Untrack(InputActionAsset& asset) {
    assets.erase(std::remove(assets.begin(), assets.end(), &asset), assets.end());
}

void ActionSystem::AddUser(InputUserHook& user) {
    Listen();
    if (!Has(users, &user)) users.push_back(&user);
}

void ActionSystem::RemoveUser(InputUserHook& user) {
    users.erase(std::remove(users.begin(), users.end(), &user), users.end());
}

void ActionSystem::OnDeviceChange(const DeviceChange& change) {
    if (change.used) {
        // A hook may add or remove users while it runs, so the loop walks a copy. One removed
        // midway is skipped, and one added midway waits for the next change.
        const auto snapshot = users;
        for (InputUserHook* u : snapshot)
            if (Has(users, u)) u->OnDeviceUsed(change);
    }
    // Handlers may switch maps, create or drop action sets: walk a copy and skip what has gone.
    const auto snapshot = assets;
    // Enabled is tested at each set's turn, so a set switched off by an earlier handler no longer
    // gets this change.
    for (InputActionAsset* a : snapshot)
        if (Has(assets, a) && a->enabled()) a->OnDeviceChange(change);
}

}  // namespace platform
