#pragma once
// Routes every device change to the action sets in use, after the players have had the chance to
// switch to the device's control scheme.
#include "platform/input/Input.h"

namespace platform {

class InputActionAsset;

// Something that follows the device in use (a player-input component).
class InputUserHook {
public:
    virtual ~InputUserHook() = default;
    // Before the actions hear of the change.
    virtual void OnDeviceUsed(const DeviceChange& change) = 0;
};

class ActionSystem {
public:
    static void Track(InputActionAsset& asset);
    static void Untrack(InputActionAsset& asset);
    static void AddUser(InputUserHook& user);
    static void RemoveUser(InputUserHook& user);
    static void OnDeviceChange(const DeviceChange& change);
};

}  // namespace platform
