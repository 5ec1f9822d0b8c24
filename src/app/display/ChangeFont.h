#pragma once
// Gives every text element of its scene one font, once, when its object is created.
#include <string>

#include "platform/core/Component.h"

class ChangeFont : public platform::Component {
    PLATFORM_COMPONENT(ChangeFont)
public:
    // Content: a font family or a file under fonts/.
    std::string Font;

    void Awake() override;
};
