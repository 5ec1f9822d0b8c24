// The panel view's `focusPanels` on a chapter's FolioScene: each entry names the panel its step is about.
// A name that finds no panel, or a panel that is not drawn at that step, leaves the step to the reader's
// own choice (the panel whose window changed most), which is not what the author meant: warnings.
#include <string>
#include <vector>

#include "folio/core/FolioScene.h"
#include "folio/core/StateScript.h"
#include "folio/panels/Panel.h"
#include "folio/panels/SimplePanel.h"
#include "folio/render/PanelView.h"
#include "platform/content/SceneChecks.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/reflect/NearestName.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {
namespace {

void Names(const platform::Object& o, std::vector<std::string>& panels) {
    if (o.GetComponent<Panel>() || o.GetComponent<SimplePanel>()) panels.push_back(o.path());
    for (auto& c : o.children()) Names(*c, panels);
}

// Whether the panel's frame script gives it a state at the step ("Hold" keeps the one before).
bool DrawnAt(const Panel& p, int step) {
    int i = step - p.startIndex;
    if (i < 0 || i >= static_cast<int>(p.frameStateScript.size())) return false;
    while (i >= 0 && IsHoldEntry(p.frameStateScript[static_cast<size_t>(i)])) --i;
    if (i < 0) return false;
    const std::string_view id = CleanId(p.frameStateScript[static_cast<size_t>(i)]);
    for (const FrameState& s : p.frameStates)
        if (s.id == id) return true;
    return false;
}

void CheckFocusPanels(const platform::Scene& scene, platform::ContentReport& report) {
    const FolioScene* fs = scene.FindComponent<FolioScene>(true);
    if (!fs || fs->focusPanels.empty()) return;
    std::vector<std::string> panels;
    for (auto& r : scene.roots()) Names(*r, panels);
    const int n = static_cast<int>(fs->focusPanels.size());
    for (int step = 0; step < n; ++step) {
        const std::string& entry = fs->focusPanels[static_cast<size_t>(step)];
        if (IsAutomaticFocusEntry(entry)) continue;
        const std::string field = "focusPanels[" + std::to_string(step) + "]";
        if (step >= fs->stepCount) {
            report.Warning(*fs, field,
                           "expected one entry per step of the chapter's " + std::to_string(fs->stepCount) +
                               " steps, but step " + std::to_string(step) + " is past the last one: it is never "
                               "shown; remove the entries from step " + std::to_string(fs->stepCount) + " on");
            break;
        }
        const platform::Object* o = FindFocusEntry(scene, entry);
        const Panel* panel = o ? o->GetComponent<Panel>() : nullptr;
        if (!o || (!panel && !o->GetComponent<SimplePanel>())) {
            report.Warning(*fs, field,
                           "expected the path of a panel (an object with a Panel or SimplePanel), but \"" + entry +
                               "\" " + (o ? "has neither" : "names no object") + ": step " + std::to_string(step) +
                               " frames the panel whose window changed most instead; name the panel, or write "
                               "\"auto\"" + platform::DidYouMean(entry, panels));
            continue;
        }
        if (panel && !DrawnAt(*panel, step))
            report.Warning(*fs, field,
                           "expected a panel drawn at step " + std::to_string(step) + ", but \"" + entry +
                               "\"'s frameStateScript names no state there: the panel view frames the panel whose "
                               "window changed most instead; name a panel shown at that step, or write \"auto\"");
    }
}

}  // namespace
}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterFocusPanelsCheck() {
    ::platform::SceneChecks::Add(CheckFocusPanels);
}
