/*
 * Registers the panel pass and, in Awake, gathers what its drawing half works with: the material,
 * the camera on its own object and the comic's background camera.
 */
#include "folio/render/PanelEffects.h"

#include "folio/core/FolioCore.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/reflect/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {

const platform::ComponentType& PanelEffects::Type() {
    static const auto type = platform::ComponentType::Of<PanelEffects>("PanelEffects", {
        {"matteColor", &PanelEffects::matteColor, platform::FieldRole::Output},
        {"borderColor", &PanelEffects::borderColor, platform::FieldRole::Output},
        {"border", &PanelEffects::border, platform::FieldRole::Output},
        {"_camera", &PanelEffects::_camera, platform::FieldRole::Internal},
        {"_backgroundCamera", &PanelEffects::_backgroundCamera, platform::FieldRole::Internal},
    });
    return type;
}

void PanelEffects::Awake() {
    _material = platform::Material::FromShaderName("Hidden/PanelShader");
    _camera.reset(GetComponent<platform::Camera>());
    // Cleared first, so it stays null if the core object, its child or that child's camera is
    // missing. SetPassParameters then does not set "_BackgroundColor", and the material keeps the
    // value it had. The lookup runs only here, so a background camera added later is not picked
    // up.
    _backgroundCamera.reset();
    if (const FolioCore* core = platform::SceneManager::FindObjectOfType<FolioCore>(true))
        if (const platform::Object* bg = core->object().FindChild("Background Camera"))
            _backgroundCamera.reset(bg->GetComponent<platform::Camera>());
}

}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterPanelEffects() {
    ::platform::ComponentRegistry::Add(PanelEffects::Type());
}
