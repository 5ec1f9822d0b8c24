/*
 * Builds the thumbnail strip under the renderer's canvas and turns clicks on it into step jumps.
 * Update calls InitializeMenu until the canvas's "Menu" child is found; from then on each frame
 * fits the root to the screen and eases the strip toward the place isOpen asks for, so opening and
 * closing only set the flag and swap the icon. A button stores no step of its own: its sibling
 * index picks the entry in thumbnails, so the children of the content must stay in the order of
 * that list.
 */
#include "folio/menu/FolioThumbnailMenu.h"

#include <algorithm>
#include <cmath>

#include "folio/core/FolioCore.h"
#include "folio/core/FolioScene.h"
#include "folio/render/FolioRenderer.h"
#include "platform/content/Templates.h"
#include "platform/core/FrameDemand.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/base/Time.h"
#include "platform/reflect/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/system/Display.h"
#include "platform/base/Log.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/events/UiEvent.h"
#include "platform/ui/layout/CanvasScaler.h"
#include "platform/ui/layout/LayoutGroup.h"
#include "platform/ui/layout/RectLayout.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/Image.h"
#include "platform/ui/widgets/RawImage.h"
#include "platform/reflect/Instantiate.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {

using platform::Object;
using platform::Vector2;

const platform::FieldTable& ThumbnailMenuItem::Fields() {
    static const platform::FieldTable table("ThumbnailMenuItem", {
        {"thumbnail", &ThumbnailMenuItem::thumbnail},
        {"step", &ThumbnailMenuItem::step},
        {"instantTransition", &ThumbnailMenuItem::instantTransition},
    });
    return table;
}

// The static local is built on the first call, so registering the type does not depend on the
// order in which globals of different files are initialised.
const platform::ComponentType& FolioThumbnailMenu::Type() {
    static const auto type = platform::ComponentType::Of<FolioThumbnailMenu>("FolioThumbnailMenu", {
        {"eventSystemPrefab", &FolioThumbnailMenu::eventSystemPrefab},
        {"useThumbnailMenu", &FolioThumbnailMenu::useThumbnailMenu},
        {"useMenuToggleButton", &FolioThumbnailMenu::useMenuToggleButton},
        {"openMenuIcon", &FolioThumbnailMenu::openMenuIcon},
        {"closeMenuIcon", &FolioThumbnailMenu::closeMenuIcon},
        {"menuHeight", &FolioThumbnailMenu::menuHeight},
        {"menuPadding", &FolioThumbnailMenu::menuPadding},
        {"thumbnails", &FolioThumbnailMenu::thumbnails},
        {"isOpen", &FolioThumbnailMenu::isOpen},
        {"buttonPrefab", &FolioThumbnailMenu::buttonPrefab},
        {"_menuRoot", &FolioThumbnailMenu::_menuRoot, platform::FieldRole::Internal},
        {"_menu", &FolioThumbnailMenu::_menu, platform::FieldRole::Internal},
        {"_menuToggle", &FolioThumbnailMenu::_menuToggle, platform::FieldRole::Internal},
        {"_menuToggleImage", &FolioThumbnailMenu::_menuToggleImage, platform::FieldRole::Internal},
        {"_menuPositionTarget", &FolioThumbnailMenu::_menuPositionTarget, platform::FieldRole::Internal},
        {"_menuContent", &FolioThumbnailMenu::_menuContent, platform::FieldRole::Internal},
        {"_foregroundCamera", &FolioThumbnailMenu::_foregroundCamera, platform::FieldRole::Internal},
    });
    return type;
}

namespace {

// An empty asset gives null without trying a load, so callers have to be ready for a null picture.
std::shared_ptr<platform::Texture> Picture(const platform::Asset& asset) {
    if (asset.empty()) return nullptr;
    return platform::Texture::Load(asset.resolved);
}

}  // namespace

// True as soon as InitializeMenu has stored the root, even if the content or the button template
// then turns out to be missing. That keeps Update from repeating the setup every frame.
bool FolioThumbnailMenu::Built() const { return _menuRoot.get() != nullptr; }

// The height left between the paddings sets the size, and the width follows the picture's aspect.
// With menuHeight 200 and menuPadding 10, c is 180, so a 1600 by 900 picture gets a button of 320
// by 180.
Vector2 FolioThumbnailMenu::ButtonSize(float width, float height) const {
    const float c = menuHeight - 2.0f * static_cast<float>(menuPadding);
    // A picture without a height has no aspect: it is drawn square.
    const float aspect = height > 0.0f && width > 0.0f ? width / height : 1.0f;
    return {aspect * c, c};
}

// A bad index or a null picture gives 0 by 0, which ButtonSize turns into a square button.
Vector2 FolioThumbnailMenu::PictureSize(size_t index) const {
    if (index >= thumbnails.size()) return {0, 0};
    const auto picture = Picture(thumbnails[index].thumbnail);
    if (!picture) return {0, 0};
    return {static_cast<float>(picture->sourceWidth()), static_cast<float>(picture->sourceHeight())};
}

void FolioThumbnailMenu::InitializeMenu() {
    FolioRenderer* renderer = FolioCore::folioRenderer.get();
    Object* canvas = renderer ? renderer->targetCanvas.get() : nullptr;
    Object* root = canvas ? canvas->FindChild("Menu") : nullptr;
    if (!root) {
        // Update comes back here every frame while the child is missing; the remembered name keeps
        // the log to a single warning.
        if (warnedAbout_ != "Menu") {
            warnedAbout_ = "Menu";
            platform::Log::Warning(object().path() + ": FolioThumbnailMenu: the renderer's canvas has no child \"Menu\"; "
                                   "there is no thumbnail menu");
        }
        return;
    }

    // 1. Pointer events need an event system.
    if (!platform::SceneManager::Find("EventSystem"))
        if (const Object* prefab = platform::Templates::Find(eventSystemPrefab)) platform::Instantiate(*prefab);

    // 2. The strip starts hidden below its anchor.
    _menuRoot.reset(root);
    _menu.reset(root->FindChild("ThumbnailMenu"));
    // Target and strip both begin at the closed place, so a closed menu starts at rest. If isOpen
    // is already set, Update slides the strip up from here.
    _menuPositionTarget.y = -menuHeight;
    if (Object* strip = _menu.get(); strip && strip->rect)
        strip->rect->anchoredPosition = {_menuPositionTarget.x, -menuHeight};

    // 3. Points are tested through the foreground camera, a sibling of the canvas.
    _foregroundCamera.reset();
    // The root's parent is the canvas, and the parent of that is the holder searched for the
    // camera. The reference was cleared just before, so when no camera is found the point tests
    // get a null one.
    if (Object* holder = root->parent() ? root->parent()->parent() : nullptr)
        if (Object* fg = holder->FindChild("Foreground Camera")) _foregroundCamera.reset(fg->GetComponent<platform::Camera>());

    // 4. The toggle.
    Object* toggle = root->FindChild("MenuButton");
    _menuToggle.reset(toggle ? toggle->GetComponent<platform::Button>() : nullptr);
    _menuToggleImage.reset(toggle ? toggle->GetComponent<platform::Image>() : nullptr);
    if (platform::Button* b = _menuToggle.get()) {
        // The listener holds a Ref rather than a bare this and checks it at each click, because
        // the button's callback may be called after the component is gone.
        platform::Ref<FolioThumbnailMenu> self(this);
        b->onClick.AddListener([self] {
            if (FolioThumbnailMenu* m = self.get()) m->ToggleMenu();
        });
    }
    if (useMenuToggleButton)
        UpdateMenuToggleSprite();
    else if (toggle)
        toggle->SetActive(false);

    // 5. Buttons left under the content by authoring go.
    _menuContent.reset(root->FindChild("ThumbnailMenu/Viewport/Content"));
    // The loop below ends only because each DestroyImmediate lowers childCount at once. Children
    // left in place would shift the sibling indices by which the new buttons find their
    // thumbnails.
    Object* content = _menuContent.get();
    if (!content) {
        platform::Log::Warning(object().path() + ": FolioThumbnailMenu: \"Menu/ThumbnailMenu/Viewport/Content\" is missing");
        return;
    }
    while (content->childCount() > 0) platform::DestroyImmediate(content->child(0));

    // 6. One button per item, in order.
    const Object* prefab = platform::Templates::Find(buttonPrefab);
    if (!prefab) {
        platform::Log::Warning(object().path() + ": FolioThumbnailMenu: no template \"" + buttonPrefab + "\"");
    } else {
        // Zero when there is no scene, which turns the range check below off.
        const int stepCount = FolioCore::scene ? FolioCore::scene->stepCount : 0;
        for (size_t i = 0; i < thumbnails.size(); ++i) {
            const ThumbnailMenuItem& item = thumbnails[i];
            // With 12 steps, 0 to 11 pass, while 12 or -1 is logged. The warning does not skip the
            // item: its button is still made.
            if (stepCount > 0 && (item.step < 0 || item.step >= stepCount))
                platform::Log::Warning(object().path() + ": FolioThumbnailMenu: thumbnail " + std::to_string(i) +
                                       " jumps to step " + std::to_string(item.step) + ", beyond the chapter's " +
                                       std::to_string(stepCount) + " steps; it lands on the nearest end");
            Object* button = platform::Instantiate(*prefab, content);
            if (!button) continue;
            if (auto* picture = button->GetComponentInChildren<platform::RawImage>(true))
                picture->SetTexture(Picture(item.thumbnail));
            if (auto* b = button->GetComponent<platform::Button>()) {
                platform::Ref<FolioThumbnailMenu> self(this);
                platform::Ref<Object> pressed(button);
                // The index is read when the click comes, not captured while building, so it
                // follows the button's present place among its siblings.
                b->onClick.AddListener([self, pressed] {
                    FolioThumbnailMenu* m = self.get();
                    Object* o = pressed.get();
                    if (m && o) m->JumpTo(o->siblingIndex());
                });
            }
        }
    }

    // 7.
    SetMenuHeightAndPadding(menuHeight);
    FollowScreen();
}

// Blends the width and height ratios by matchWidthHeight. A 1600 by 900 screen against a reference
// of 800 by 600 gives 2 and 1.5, and so 1.75 at a match of 0.5.
float FolioThumbnailMenu::ScreenScale() const {
    const FolioRenderer* renderer = FolioCore::folioRenderer.get();
    if (!renderer) return 1.0f;
    const platform::Vector2 ref = renderer->referenceScreenSize;
    if (!(ref.x > 0) || !(ref.y > 0)) return 1.0f;
    const float w = static_cast<float>(platform::Display::screenWidth()) / ref.x;
    const float h = static_cast<float>(platform::Display::screenHeight()) / ref.y;
    const float s = w + (h - w) * std::clamp(renderer->matchWidthHeight, 0.0f, 1.0f);
    // FollowScreen divides by a value made from this scale, so a zero, tiny or non-finite result,
    // as from a display of no size, becomes 1.
    return std::isfinite(s) && s > 1e-4f ? std::min(s, 1e4f) : 1.0f;
}

void FolioThumbnailMenu::FollowScreen() {
    Object* root = _menuRoot.get();
    Object* canvasObject = root ? root->parent() : nullptr;
    if (!root || !root->rect || !canvasObject) return;
    // The canvas's own pixels: the screen's, or fewer under a scaler of its own.
    const platform::Rect area = [&] {
        if (const auto* c = canvasObject->GetComponent<platform::Canvas>()) return c->pixelRect();
        return platform::Rect{0, 0, static_cast<float>(platform::Display::screenWidth()),
                              static_cast<float>(platform::Display::screenHeight())};
    }();
    float canvasScale = 1.0f;
    if (const auto* scaler = canvasObject->GetComponent<platform::CanvasScaler>(); scaler && scaler->enabled())
        canvasScale = scaler->ScaleFor({area.width, area.height});
    // The canvas already applies its own scale to what lies under it, so the root adds only the
    // rest: a wanted 1.5 on a canvas scaled by 2 gives k = 0.75.
    const float k = ScreenScale() / canvasScale;
    const platform::Vector2 parent{area.width / canvasScale, area.height / canvasScale};
    // Stretched over the canvas and scaled about its centre, the root still covers the canvas exactly, and
    // everything under it is laid out in reference pixels.
    platform::RectTransform& rt = *root->rect;
    // With a parent 800 wide and k = 0.5, sizeDelta is 800: the root is laid out 1600 wide and
    // drawn at half that, which is 800 again.
    const platform::Vector2 sizeDelta = parent * (1.0f / k - 1.0f);
    const platform::Vector3 scale{k, k, 1.0f};
    // Unchanged inputs give the same floats, so exact comparison works here. Without this return,
    // the call from Update would ask for a redraw every frame.
    if (rt.anchorMin == platform::Vector2{0, 0} && rt.anchorMax == platform::Vector2{1, 1} &&
        rt.pivot == platform::Vector2{0.5f, 0.5f} && rt.anchoredPosition == platform::Vector2{0, 0} &&
        rt.sizeDelta == sizeDelta && root->transform.localScale == scale)
        return;
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = {0, 0};
    rt.sizeDelta = sizeDelta;
    root->transform.localScale = scale;
    platform::FrameDemand::Redraw();
}

void FolioThumbnailMenu::ToggleMenu() {
    isOpen = !isOpen;
    UpdateMenuToggleSprite();
}

void FolioThumbnailMenu::SetMenuOpen(bool menuIsOpen) {
    isOpen = menuIsOpen;
    UpdateMenuToggleSprite();
}

void FolioThumbnailMenu::UpdateMenuToggleSprite() {
    platform::Image* image = _menuToggleImage.get();
    if (!image) return;
    // When the icon has no picture the present sprite stays, but the colour, the enabled state and
    // the redraw below still apply.
    if (auto picture = Picture(isOpen ? closeMenuIcon : openMenuIcon)) image->SetSprite(picture);
    image->SetColor({1, 1, 1, 1});
    image->SetEnabled(true);
    platform::FrameDemand::Redraw();
}

bool FolioThumbnailMenu::ScreenPointIsInsideMenu(Vector2 point) const {
    const platform::Camera* camera = _foregroundCamera.get();
    // An overlay canvas is seen through no camera at all.
    if (const Object* root = _menuRoot.get())
        if (const Object* canvas = root->parent())
            if (const auto* c = canvas->GetComponent<platform::Canvas>(); c && c->renderMode == platform::RenderMode::ScreenSpaceOverlay)
                camera = nullptr;
    // Closed and slid away, the strip is out of sight: only its top edge still touches the screen's bottom row,
    // and a click there is the comic's.
    const Object* strip = _menu.get();
    // An open strip counts wherever its slide has got to. A closing one counts until it is within
    // half a unit of its end: with menuHeight 200 it still takes points at -150, but not at
    // -199.5.
    const bool stripInSight = strip && strip->activeInHierarchy() &&
                              (isOpen || (strip->rect && strip->rect->anchoredPosition.y > -menuHeight + 0.5f));
    if (stripInSight && platform::RectangleContainsScreenPoint(*strip, point, camera)) return true;
    // The toggle counts whether the menu is open or closed, but not while it is hidden or
    // disabled.
    if (const platform::Button* toggle = _menuToggle.get(); toggle && toggle->isActiveAndEnabled() &&
                                                            platform::RectangleContainsScreenPoint(toggle->object(), point, camera))
        return true;
    return false;
}

// The height given here goes to the strip alone, since ButtonSize reads menuHeight. Buttons and
// strip fit each other when both values agree, as in the call from InitializeMenu.
void FolioThumbnailMenu::SetMenuHeightAndPadding(float height, float /*unused*/) {
    if (Object* strip = _menu.get(); strip && strip->rect) strip->rect->sizeDelta.y = height;
    Object* content = _menuContent.get();
    if (!content) return;
    // Stops at the shorter of the two, as children and thumbnails are paired by index.
    for (size_t i = 0; i < content->childCount() && i < thumbnails.size(); ++i) {
        const Vector2 picture = PictureSize(i);
        if (Object* button = content->child(i); button->rect) button->rect->sizeDelta = ButtonSize(picture.x, picture.y);
    }
    if (auto* row = content->GetComponent<platform::HorizontalLayoutGroup>()) {
        const platform::RectOffset p{menuPadding, menuPadding, menuPadding, menuPadding};
        row->SetPadding(p);
    }
}

// Takes the pressed button from the event system's current selection, whereas the listeners added
// in InitializeMenu carry their own. With nothing selected it does nothing.
void FolioThumbnailMenu::HandleThumbnailButton() {
    platform::EventSystem* events = platform::EventSystem::current();
    const Object* pressed = events ? events->currentSelectedGameObject() : nullptr;
    if (pressed) JumpTo(pressed->siblingIndex());
}

// Both click paths end here. The index is a place among siblings and need not belong to a
// thumbnail, so one outside the list is ignored.
void FolioThumbnailMenu::JumpTo(int index) {
    if (index < 0 || index >= static_cast<int>(thumbnails.size())) return;
    // A chapter that is asking or leaving does not jump: the question or the load owns the step now.
    if (const FolioScene* s = FolioCore::scene.get(); s && (s->nextSceneCalled || s->leavingScene)) return;
    const ThumbnailMenuItem& item = thumbnails[static_cast<size_t>(index)];
    FolioCore::SetTargetStep(item.step);
    // Putting the interpolated step on the target as well leaves no distance to glide, so the jump
    // shows at once.
    if (item.instantTransition) FolioCore::SetInterpolatedStep(static_cast<float>(item.step));
    platform::FrameDemand::Redraw();
}

void FolioThumbnailMenu::Update() {
    // The root may be stored within this very call, in which case the rest of Update already works
    // on it in the same frame.
    if (!Built() && FolioCore::folioRenderer) InitializeMenu();
    Object* root = _menuRoot.get();
    if (!root) return;
    if (root->activeSelf() != useThumbnailMenu) root->SetActive(useThumbnailMenu);
    FollowScreen();
    // Worked out anew each frame, so a change to isOpen or menuHeight takes effect without a
    // further call.
    _menuPositionTarget.y = isOpen ? 0.0f : -menuHeight;

    if (platform::Button* toggle = _menuToggle.get()) {
        Object& o = toggle->object();
        const bool wanted = useThumbnailMenu && useMenuToggleButton;
        if (wanted && !o.activeSelf())
            o.SetActive(true);
        else if (!wanted && o.activeSelf())
            o.SetActive(false);
    }

    if (Object* strip = _menu.get(); strip && strip->rect) {
        // A reference, so the steps below move the strip itself.
        Vector2& at = strip->rect->anchoredPosition;
        const Vector2 left = _menuPositionTarget - at;
        if (left.x != 0.0f || left.y != 0.0f) {
            // Each frame covers deltaTime * 8 of the distance left: at 1/60 s that is about 13%,
            // taking 200 units to about 173. The clamp keeps a frame longer than 1/8 s from
            // carrying the strip past its target.
            const float t = std::clamp(platform::Time::deltaTime * 8.0f, 0.0f, 1.0f);
            at += left * t;
            // Close enough to stand still: a still strip costs nothing.
            if (std::abs(_menuPositionTarget.x - at.x) < 0.01f && std::abs(_menuPositionTarget.y - at.y) < 0.01f)
                at = _menuPositionTarget;
            // The next part of the slide needs another frame, hence the request to keep running
            // beside the redraw.
            platform::FrameDemand::Redraw();
            platform::FrameDemand::KeepRunning();
        }
    }
    // Last among its siblings, above the captions; moved only when something came after it.
    if (const Object* canvas = root->parent(); canvas && root->siblingIndex() + 1 != static_cast<int>(canvas->childCount()))
        root->SetSiblingIndex(9999);
}

}  // namespace Inkwell::Folio

// The handlers are registered under strings kept apart from the method names, so renaming a method
// in C++ leaves its registered name as it was.
void Inkwell::Folio::RegisterFolioThumbnailMenu() {
    ::platform::ComponentRegistry::Add(FolioThumbnailMenu::Type());
    ::platform::UiHandlerRegistry::AddAll<FolioThumbnailMenu>({{"ToggleMenu", &FolioThumbnailMenu::ToggleMenu},
                                                   {"HandleThumbnailButton", &FolioThumbnailMenu::HandleThumbnailButton}});
}
