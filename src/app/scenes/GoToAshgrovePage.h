#pragma once
// The credits' link to the studio: highlighted while the pointer is over it, opening the studio's web
// page (the comic's studioUrl, http or https only) in the system browser when pressed.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Object;
}

class GoToAshgrovePage : public platform::Component {
    PLATFORM_COMPONENT(GoToAshgrovePage)
public:
    // Content: the object to highlight while the pointer is over it.
    platform::Ref<platform::Object> butt;

    void Hover();
    void HoverExit();
    void GoToPage();
};
