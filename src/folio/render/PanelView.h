#pragma once
// The panel view of small and upright screens. A comic is laid out for a landscape screen; on a screen
// narrower than 4:3 it is laid out on a landscape page as wide as the screen instead, and the screen shows
// that page zoomed and moved so that the panel each beat is about fills it, one panel at a time. Between
// two beats the view glides from the one panel's window to the other's as the step glides.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class Object;
class Scene;
}

namespace Inkwell::Folio {

class FolioScene;

// Screen = page × scale + offset.
struct ViewTransform {
    float scale = 1.0f;
    platform::Vector2 offset{0, 0};

    platform::Rect Apply(const platform::Rect& r) const {
        return {r.x * scale + offset.x, r.y * scale + offset.y, r.width * scale, r.height * scale};
    }
};

// True on a screen narrower than 4:3.
bool WantsPanelView(float screenWidth, float screenHeight);
// The landscape (16:9) page a comic is laid out on for such a screen: as wide as the screen.
platform::Rect PageForScreen(float screenWidth, float screenHeight);
// The view that shows `target` (page pixels) as large as the screen allows, centred on the screen.
ViewTransform FrameOnScreen(const platform::Rect& target, const platform::Rect& screen);

// The page-space window a panel object (Panel or SimplePanel) has at a whole step, without its margins
// (the gutter around it stays in view); none where it is hidden, off its page or off the page area.
std::optional<platform::Rect> WindowAtStep(const platform::Object& panel, int step, const platform::Rect& page,
                                           float resolutionScale);

// Which panel each beat is about: the chapter's `focusPanels` entry for the step where it names a panel
// shown then, else the panel whose window changed most from the step before (one coming into sight
// counts as the largest change); when none changed, the one before stays, or the largest in sight.
class FocusPanels {
public:
    // The panel object for `step`; null when no panel is in sight. Steps are worked out in order and
    // kept until the page, the scale or the scene changes.
    platform::Object* At(int step, const platform::Rect& page, float resolutionScale);
    void Forget() { steps_.clear(); }

private:
    platform::Object* Work(int step, const platform::Rect& page, float resolutionScale);

    std::vector<platform::Ref<platform::Object>> steps_;
    std::vector<platform::Ref<platform::Object>> candidates_;
    platform::Rect page_;
    float scale_ = 0;
    const platform::Scene* scene_ = nullptr;
};

// The object a `focusPanels` entry names (a path from the scene root, or a name), or null.
platform::Object* FindFocusEntry(const platform::Scene& scene, const std::string& entry);
// Whether an entry asks for the automatic choice.
bool IsAutomaticFocusEntry(const std::string& entry);

}  // namespace Inkwell::Folio
