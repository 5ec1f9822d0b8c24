#pragma once
// What a scene change needs of a scene's full-screen fade: cover the screen, uncover it, and how long that
// takes. The shell's fade components implement it; a scene without one changes without a fade.
#include "platform/core/Object.h"

namespace Inkwell::Folio {

class ScreenFade {
public:
    virtual ~ScreenFade() = default;
    virtual void FadeOut() = 0;
    virtual void Uncover() = 0;
    // Seconds of real time one fade takes.
    virtual double fadeSeconds() const = 0;

    // The fade on `object`, if it carries one.
    static ScreenFade* On(platform::Object* object) {
        if (!object) return nullptr;
        for (auto& c : object->components())
            if (auto* fade = dynamic_cast<ScreenFade*>(c.get())) return fade;
        return nullptr;
    }
};

}  // namespace Inkwell::Folio
