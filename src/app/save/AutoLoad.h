#pragma once
// Loads the save game and the settings when its object is created; writes default settings on a first start.
#include "platform/core/Component.h"

class AutoLoad : public platform::Component {
    PLATFORM_COMPONENT(AutoLoad)
public:
    bool loaded = false;
    bool settingsLoaded = false;

    void Awake() override;
};
