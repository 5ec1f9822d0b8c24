#pragma once
// Writes the save game when its object is destroyed: its scene is unloaded, or the app ends.
#include "platform/core/Component.h"

class AutoSave : public platform::Component {
    PLATFORM_COMPONENT(AutoSave)
public:
    void OnDestroy() override;
};
