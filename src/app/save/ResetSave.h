#pragma once
// Makes a fresh save game current (in memory only) when switched on, then removes its own object.
#include "platform/core/Component.h"

class ResetSave : public platform::Component {
    PLATFORM_COMPONENT(ResetSave)
public:
    void OnEnable() override;
};
