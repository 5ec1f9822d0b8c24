#pragma once
// A comic scene reduced to what panels read: a renderer on "Folio", a scene driver on an inactive
// "Driver" (so its start sequence never moves the steps), and panels with cameras. Tests set the step
// values themselves.
#include <functional>
#include <string>
#include <vector>

#include "TestScene.h"
#include "folio/core/FolioCore.h"
#include "folio/core/FolioScene.h"
#include "folio/input/FolioController.h"
#include "folio/panels/Panel.h"
#include "folio/render/FolioRenderer.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/system/Display.h"

namespace folio_test {

// A window placed by its bottom-left corner and size, in pixels.
inline Inkwell::Folio::FrameState Box(const std::string& id, float x, float y, float w, float h) {
    using namespace Inkwell::Folio;
    FrameState f(id);
    f.SetHorizontalPosition(PositionType::Edge, x, PositionUnits::Pixels, PositionEdgeHorz::Left);
    f.SetVerticalPosition(PositionType::Edge, y, PositionUnits::Pixels, PositionEdgeVert::Bottom);
    f.SetSize(w, WidthUnits::Pixels, h, HeightUnits::Pixels);
    return f;
}

struct WorldOptions {
    int stepCount = 10;
    bool renderer = true;
    bool sceneDriver = true;
    bool controller = false;  // a reader-input controller with passive input off (both tilts 0)
};

class PanelWorld {
public:
    using PanelSetup = std::function<void(Inkwell::Folio::Panel&)>;

    explicit PanelWorld(std::vector<PanelSetup> panels, WorldOptions options = {})
        : run_([this, panels, options](platform::Scene& s) { Build(s, panels, options); }) {}

    // One frame at interpolated step t with target step T.
    void Step(float t, int T) {
        Inkwell::Folio::FolioCore::interpolatedStep = t;
        Inkwell::Folio::FolioCore::targetStep = T;
        run_.Frames(1);
    }
    Inkwell::Folio::Panel& panel(size_t i = 0) { return *panels_.at(i).get(); }
    platform::Camera& camera(size_t i = 0) { return *panel(i).object().GetComponent<platform::Camera>(); }
    platform::Scene& scene() { return run_.scene(); }

private:
    void Build(platform::Scene& s, const std::vector<PanelSetup>& setups, const WorldOptions& options) {
        using namespace Inkwell::Folio;
        platform::Object* folio = s.CreateObject("Folio");
        if (options.renderer) {
            auto* r = folio->AddComponent<FolioRenderer>();
            r->CalculateScreenRect();
            FolioCore::folioRenderer.reset(r);
        }
        if (options.controller) folio->AddComponent<FolioController>()->passiveInput = false;
        if (options.sceneDriver) {
            platform::Object* driver = s.CreateObject("Driver", folio);
            driver->SetActive(false);
            auto* d = driver->AddComponent<FolioScene>();
            d->stepCount = options.stepCount;
            FolioCore::scene.reset(d);
        }
        int n = 0;
        for (auto& setup : setups) {
            platform::Object* o = s.CreateObject("Panel " + std::to_string(++n));
            o->AddComponent<platform::Camera>();
            auto* p = o->AddComponent<Panel>();
            setup(*p);
            panels_.emplace_back(p);
        }
    }

    std::vector<platform::Ref<Inkwell::Folio::Panel>> panels_;
    SceneRun run_;
};

}  // namespace folio_test
