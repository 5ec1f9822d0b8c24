#pragma once
// Writes the save game when its object is destroyed: its scene is unloaded, or the app ends (also when
// the app is ended from under it, its display gone).
#include "platform/core/Component.h"

class AutoSave : public platform::Component {
    PLATFORM_COMPONENT(AutoSave)
public:
    void Awake() override;
    void OnDestroy() override;

private:
    int lastChance_ = 0;
};
