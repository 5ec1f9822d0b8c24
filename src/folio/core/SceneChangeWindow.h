#pragma once
// How the chapter change reaches the reader: the in-comic menu asks the yes/no question (or, on the way
// into the end scene, runs the yes action at once) and owns the fade that covers the screen before a load.
// The menu registers itself here while it lives; the chapter change only knows this face of it.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class FadeIn;

namespace Inkwell::Folio {

class SceneChangeWindow {
public:
    using Action = std::function<void()>;
    virtual ~SceneChangeWindow() = default;

    // With `lastScene` false, shows `question` and later runs exactly one of `yes` and `no`; with it true,
    // asks nothing and runs `yes` at once.
    virtual void TriggerSceneChangeWindow(Action yes, Action no, const std::string& question, bool lastScene) = 0;
    // The fade the chapter change covers the screen with; none when the menu has none.
    virtual FadeIn* sceneChangeFade() = 0;

    // `window` belongs to `owner` and answers until that component is gone.
    static void Register(platform::Component& owner, SceneChangeWindow& window) {
        owner_.reset(&owner);
        window_ = &window;
    }
    static SceneChangeWindow* Current() { return owner_ ? window_ : nullptr; }

private:
    static inline platform::Ref<platform::Component> owner_;
    static inline SceneChangeWindow* window_ = nullptr;
};

}  // namespace Inkwell::Folio
