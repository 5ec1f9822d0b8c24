/*
 * Builds a small tree of canvas objects once, then compares it each frame with the shared record
 * in AuthorTools and changes only what differs. Install makes the tree and runs one forced
 * Refresh; after that LateUpdate handles the key and calls Refresh(false). Refresh reads the scene
 * name and the comic engine's step counters, composes the HUD's words through HudLines and writes
 * them back to AuthorTools::hudText. The error travels one way: it is read from AuthorTools and
 * never changed here.
 */
#include "app/author/AuthorOverlay.h"

#include <cmath>
#include <cstdio>

#include "app/author/AuthorTools.h"
#include "folio/core/FolioCore.h"
#include "platform/base/Time.h"
#include "platform/core/FrameDemand.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/layout/RectLayout.h"
#include "platform/ui/layout/CanvasScaler.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/Image.h"

namespace {
using platform::Object;
using platform::Vector2;

constexpr const char* kFont = "DejaVu Sans Mono";

platform::Image* Panel(Object& o, platform::Color color) {
    auto* img = o.AddComponent<platform::Image>();
    img->color = color;
    img->raycastTarget = false;  // the reader's clicks go through to the comic
    return img;
}

platform::Text* Label(platform::Scene& scene, Object* parent, int size, platform::TextAnchor alignment,
                      Vector2 inset) {
    // The anchors span the whole parent, so the size is relative to it: an inset of {8, 4} in the
    // 224 x 44 HUD leaves a text box of 208 x 36.
    Object* o =
        platform::CreateRectObject(scene, parent, "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset.x, -2 * inset.y});
    auto* t = o->AddComponent<platform::Text>();
    t->font = kFont;
    t->fontSize = size;
    t->color = {0.96f, 0.96f, 0.92f, 1};
    t->alignment = alignment;
    t->raycastTarget = false;
    return t;
}
}  // namespace

const platform::ComponentType& AuthorOverlay::Type() {
    static const auto type = platform::ComponentType::Of<AuthorOverlay>("AuthorOverlay", {});
    return type;
}

AuthorOverlay* AuthorOverlay::Install() {
    platform::Scene& scene = platform::SceneManager::Persistent();
    // An overlay that already stands in the persistent scene is returned untouched, so a repeated
    // call adds no second tree.
    if (Object* there = scene.FindPath(kObjectName))
        if (auto* overlay = there->GetComponent<AuthorOverlay>()) return overlay;
    Object* root = scene.CreateObject(kObjectName);
    auto* overlay = root->AddComponent<AuthorOverlay>();

    // Canvas pixels of a 1280 x 720 reference screen, following the screen's height: as small on every
    // screen, in proportion.
    Object* canvas = platform::CreateRectObject(scene, root, "Canvas", {0, 0}, {1, 1}, {0.5f, 0.5f});
    canvas->AddComponent<platform::Canvas>()->sortingOrder = kSortingOrder;
    auto* scaler = canvas->AddComponent<platform::CanvasScaler>();
    scaler->matchWidthOrHeight = 1;

    // Made before the error panel and the HUD, which have to appear over this opaque fill.
    Object* backdrop = platform::CreateRectObject(scene, canvas, "Backdrop", {0, 0}, {1, 1}, {0.5f, 0.5f});
    Panel(*backdrop, {0.07f, 0.07f, 0.09f, 1});

    // Across the top, clear of the corners where the comic keeps its buttons.
    Object* error = platform::CreateRectObject(scene, canvas, "Error", {0.08f, 1}, {0.92f, 1}, {0.5f, 1}, {0, -84}, {0, 132});
    Panel(*error, {0.30f, 0.05f, 0.06f, 0.92f});
    overlay->errorText_.reset(Label(scene, error, 17, platform::TextAnchor::UpperLeft, {16, 12}));

    // The bottom-right corner, where a comic seldom letters anything.
    Object* hud = platform::CreateRectObject(scene, canvas, "HUD", {1, 0}, {1, 0}, {1, 0}, {-8, 8}, {224, 44});
    Panel(*hud, {0, 0, 0, 0.62f});
    overlay->hudText_.reset(Label(scene, hud, 13, platform::TextAnchor::MiddleLeft, {8, 4}));

    overlay->canvas_.reset(canvas);
    overlay->hud_.reset(hud);
    overlay->error_.reset(error);
    overlay->backdrop_.reset(backdrop);
    // Forced, so that a HUD that is already on gets its words even if no redraw has been
    // requested, and the parts with nothing to show are switched off at once.
    overlay->Refresh(true);
    return overlay;
}

// Both buffers are bounded by snprintf, so an overlong number is cut and never overruns. An empty
// scene with 6.42, 7 and 16.7 gives "(no scene)", then on the next line "step 6.42 → 7   16.7 ms".
std::string AuthorOverlay::HudLines(const std::string& scene, float current, int target, double frameMs) {
    char steps[96];
    std::snprintf(steps, sizeof steps, "step %.2f \u2192 %d", static_cast<double>(current), target);
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.1f ms", frameMs);
    return (scene.empty() ? std::string("(no scene)") : scene) + "\n" + steps + "   " + ms;
}

void AuthorOverlay::LateUpdate() {
    // The key is handled before Refresh, so the press takes effect in the same pass.
    if (platform::Input::GetKeyDown("f3")) AuthorTools::ToggleHud();
    Refresh(false);
}

void AuthorOverlay::Refresh(bool force) {
    const bool hudOn = AuthorTools::hud();
    const bool errorOn = !AuthorTools::errorText.empty();
    std::string hudText;
    if (hudOn) {
        const std::string scene = platform::SceneManager::ActiveSceneName();
        const float current = Inkwell::Folio::FolioCore::interpolatedStep;
        const int target = Inkwell::Folio::FolioCore::targetStep;
        // A fixed frame time of 0 keeps this string equal for as long as the scene and the rounded
        // steps are: 6.421 and 6.424 both print as 6.42 and count as no change.
        const std::string steps = HudLines(scene, current, target, 0);
        // The frame time changes every frame: it is written only into frames that draw anyway, so the HUD
        // never keeps a still screen drawing. The steps and the scene are written when they change.
        const bool drawing = platform::FrameDemand::redrawRequested();
        // The last test covers a HUD that was just switched on: while it was off the shared text
        // was stored as empty, yet hudSteps_ may still equal the current steps.
        if (force || drawing || steps != hudSteps_ || AuthorTools::hudText.empty()) {
            hudSteps_ = steps;
            hudText = HudLines(scene, current, target, platform::Time::unscaledDeltaTime * 1000.0);
        } else {
            // Keeping the previous words, old frame time included, makes the comparison before
            // SetText find nothing to change.
            hudText = AuthorTools::hudText;
        }
    }
    // Stored on every pass, so the record becomes empty as soon as the HUD is off.
    AuthorTools::hudText = hudText;

    // The canvas is on while either part is. Each switch is compared before it is set, so a pass
    // without changes calls no SetActive, and a null reference is skipped.
    if (Object* o = canvas_.get(); o && o->activeSelf() != (hudOn || errorOn)) o->SetActive(hudOn || errorOn);
    if (Object* o = hud_.get(); o && o->activeSelf() != hudOn) o->SetActive(hudOn);
    if (Object* o = error_.get(); o && o->activeSelf() != errorOn) o->SetActive(errorOn);
    // The flag counts only together with an error text; alone it darkens nothing.
    const bool dark = errorOn && AuthorTools::errorWithoutPicture;
    if (Object* o = backdrop_.get(); o && o->activeSelf() != dark) o->SetActive(dark);
    // Words are set only while their panel is on. A hidden panel keeps its old ones, which are
    // replaced in the same pass that shows it again.
    if (platform::Text* t = hudText_.get(); t && hudOn && t->text != hudText) t->SetText(hudText);
    if (platform::Text* t = errorText_.get(); t && errorOn && t->text != AuthorTools::errorText)
        t->SetText(AuthorTools::errorText);
}
