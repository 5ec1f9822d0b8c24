/*
 * Works out where the page lies on the screen each frame and lays out the active captions on it.
 * LateUpdate refreshes the rectangles first, then updates the captions and records the boxes of
 * the visible balloons. The panel view's zoom and offset are worked out on demand in View(), which
 * caches them and also notes which panels are shown. Awake readies the pool, while Start finds the
 * canvas and mask, so mask() and matteTexture are null before Start.
 */
#include "folio/render/FolioRenderer.h"

#include <cmath>

#include "folio/captions/Caption.h"
#include "folio/captions/CaptionPool.h"
#include "folio/captions/UIText.h"
#include "folio/core/FolioCore.h"
#include "folio/core/StateScript.h"
#include "folio/panels/FrameState.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/reflect/Registry.h"
#include "platform/render/ImmediateDraw.h"
#include "platform/render/Texture.h"
#include "platform/system/Display.h"
#include "platform/ui/widgets/Canvas.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {

using platform::Object;
using platform::Rect;

const platform::ComponentType& FolioRenderer::Type() {
    static const auto type = platform::ComponentType::Of<FolioRenderer>("FolioRenderer", {
        {"pooler", &FolioRenderer::pooler},
        {"referenceScreenSize", &FolioRenderer::referenceScreenSize},
        {"matchWidthHeight", &FolioRenderer::matchWidthHeight},
        {"screenRect", &FolioRenderer::screenRect, platform::FieldRole::Output},
        {"scaledScreenRect", &FolioRenderer::scaledScreenRect, platform::FieldRole::Output},
        {"panelView", &FolioRenderer::panelView, platform::FieldRole::Output},
        {"displayRect", &FolioRenderer::displayRect, platform::FieldRole::Output},
        {"viewScale", &FolioRenderer::viewScale, platform::FieldRole::Output},
        {"viewOffset", &FolioRenderer::viewOffset, platform::FieldRole::Output},
        {"focusPanel", &FolioRenderer::focusPanel, platform::FieldRole::Output},
        {"captions", &FolioRenderer::captions, platform::FieldRole::Output},
        {"activeCaptions", &FolioRenderer::activeCaptions, platform::FieldRole::Output},
        {"captionRects", &FolioRenderer::captionRects, platform::FieldRole::Output},
        {"targetCanvas", &FolioRenderer::targetCanvas},
        {"_maskSizeDelta", &FolioRenderer::_maskSizeDelta, platform::FieldRole::Internal},
    });
    return type;
}

namespace {

// Without a canvas component: the first object with a rect whose parent has none.
Object* FindRootRect(const Object& o) {
    // The search goes depth first and tests an object before its children, so the outermost rect
    // on a branch wins over the rects nested in it.
    if (o.rect && !(o.parent() && o.parent()->rect)) return const_cast<Object*>(&o);
    for (auto& c : o.children())
        if (Object* found = FindRootRect(*c)) return found;
    return nullptr;
}

Object* FindCanvas(const platform::Scene& scene) {
    if (platform::Canvas* canvas = scene.FindComponent<platform::Canvas>(true)) return &canvas->object();
    // The pool's own root is passed over, or a rect under it could be taken for the comic's
    // canvas.
    for (auto& root : scene.roots())
        if (root->name != CaptionPooler::kRootName)
            if (Object* found = FindRootRect(*root)) return found;
    return nullptr;
}

}  // namespace

void FolioRenderer::CalculateScreenRect() {
    const float w = static_cast<float>(platform::Display::screenWidth());
    const float h = static_cast<float>(platform::Display::screenHeight());
    displayRect = {0, 0, w, h};
    panelView = panelViewAllowed && WantsPanelView(w, h);
    screenRect = panelView ? PageForScreen(w, h) : displayRect;
    // View() resets the scale and offset in this case too, but it leaves focusPanel alone, so the
    // last framed panel has to be dropped here.
    if (!panelView) {
        viewScale = 1.0f;
        viewOffset = {0, 0};
        focusPanel.reset();
    }
    // With a scale of 2, a 1920 by 1080 screen rect gives a scaled one of 960 by 540.
    const float s = FolioCore::resolutionScale;
    // A scale that is not positive (a zero reference size) would make the scaled rect infinite.
    scaledScreenRect = s > 0 ? Rect{screenRect.x / s, screenRect.y / s, screenRect.width / s, screenRect.height / s}
                             : screenRect;
    // The balloons are placed on the screen, so the mask covers what is shown.
    const Rect& shown = shownRect();
    _maskSizeDelta = {shown.width - w, shown.height - h};
    if (Object* m = mask_.get(); m && m->rect) m->rect->sizeDelta = _maskSizeDelta;
}

const ViewTransform& FolioRenderer::View() {
    if (!panelView) {
        view_ = {};
        viewScale = 1.0f;
        viewOffset = {0, 0};
        return view_;
    }
    const float s = FolioCore::resolutionScale;
    // The cached view holds as long as the step, scale and both rectangles compare equal. A new
    // input to the work below must join ViewKey, or a change in it goes unnoticed.
    const ViewKey key{FolioCore::interpolatedStep, s, FolioCore::targetStep, screenRect, displayRect};
    if (viewKey_ && *viewKey_ == key) return view_;
    viewKey_ = key;

    // The two beats around the reader's place, as the panels choose them.
    const StepPosition at = CalculateStepPosition(0);
    int a = at.baseStep, b = at.baseStep + 1;
    float t = at.crossfade;
    // A negative crossfade means the place lies before the base step. At base step 5, -0.25 gives
    // beats 4 and 5 with t = 0.75, while +0.25 gives beats 5 and 6 with t = 0.25.
    if (at.crossfade < 0) {
        a = at.baseStep - 1;
        b = at.baseStep;
        t = at.crossfade + 1;
    }
    t = platform::Clamp01(t);
    // A NaN would spread into the whole target rectangle, so it falls back to the earlier beat.
    if (!std::isfinite(t)) t = 0;
    Object* fa = focus_.At(a, screenRect, s);
    Object* fb = focus_.At(b, screenRect, s);
    std::optional<Rect> ra = fa ? WindowAtStep(*fa, a, screenRect, s) : std::nullopt;
    std::optional<Rect> rb = fb ? WindowAtStep(*fb, b, screenRect, s) : std::nullopt;
    // A beat without a window borrows the other's, so the view holds still instead of gliding;
    // with neither, the whole page is framed. ra must be filled first, because rb falls back on
    // it.
    if (!ra) ra = rb ? *rb : screenRect;
    if (!rb) rb = *ra;
    const Rect target{platform::Lerp(ra->x, rb->x, t), platform::Lerp(ra->y, rb->y, t),
                      platform::Lerp(ra->width, rb->width, t), platform::Lerp(ra->height, rb->height, t)};
    view_ = FrameOnScreen(target, displayRect);
    // A glide counts as arrived as the step does (FolioCore::kArrived): a panel all but gone or not yet
    // come is not shown.
    shownA_.reset(t < 1 - FolioCore::kArrived ? fa : nullptr);
    // Reads shownA_ as just set above. When the earlier beat has no panel to show, the later one
    // is shown whatever t is, so an existing fb is not held back until the glide has begun.
    shownB_.reset(t > FolioCore::kArrived || !shownA_ ? fb : nullptr);
    // The focus changes over at the halfway point, and t = 0.5 already counts as the later beat.
    // It is null if that beat has no panel.
    focusPanel.reset(t < 0.5f ? fa : fb);
    viewScale = view_.scale;
    viewOffset = view_.offset;
    return view_;
}

// Uses the zoom as last published and does not call View() itself, so it is only as fresh as the
// latest View() or CalculateScreenRect().
float FolioRenderer::ShownScale() {
    const FolioRenderer* r = FolioCore::folioRenderer.get();
    return r && r->panelView ? FolioCore::resolutionScale * r->viewScale : FolioCore::resolutionScale;
}

bool FolioRenderer::ShowsInView(const Object& panel) {
    if (!panelView) return true;
    // Called for its side effect: it brings shownA_ and shownB_ up to date for the current step
    // before they are compared.
    View();
    return shownA_.get() == &panel || shownB_.get() == &panel;
}

void FolioRenderer::Awake() {
    // Captions placed before this object in the scene may have registered already; keep them.
    // The pool exists before any caption asks for a balloon.
    if (pooler)
        if (platform::Scene* scene = object().scene()) pooler->InitPoolForScene(*scene);
}

void FolioRenderer::OnDisable() {
    if (pooler) pooler->UnloadPool();
}

void FolioRenderer::UpdateInventory() {
    captions.clear();
    if (platform::Scene* scene = object().scene())
        for (Caption* c : scene->FindComponents<Caption>()) captions.emplace_back(c);
}

void FolioRenderer::ResetCanvas() {
    Object* canvas = targetCanvas.get();
    if (!canvas) return;
    std::vector<UIText*> balloons;
    canvas->GetComponentsInChildren<UIText>(balloons, true);
    // References are gathered before anything is destroyed, since destroying one object can take a
    // balloon nested under it along; its reference then reads null and is skipped.
    std::vector<platform::Ref<Object>> doomed;
    for (UIText* b : balloons) doomed.emplace_back(&b->object());
    for (auto& o : doomed)
        if (Object* obj = o.get()) platform::DestroyImmediate(obj);
}

// Adding a caption twice keeps its first place, so the switch-on order holds and LateUpdate
// handles it once.
void FolioRenderer::AddToActiveCaptions(Caption* caption) {
    if (!caption) return;
    for (auto& c : activeCaptions)
        if (c.get() == caption) return;
    activeCaptions.emplace_back(caption);
}

void FolioRenderer::RemoveFromActiveCaptions(Caption* caption) {
    // References to destroyed captions are swept out in the same pass, whichever caption is being
    // removed.
    std::erase_if(activeCaptions, [caption](const platform::Ref<Caption>& c) { return !c || c.get() == caption; });
}

// The whole list is rebuilt instead of appending the caption, so a repeated start leaves no
// duplicate.
void FolioRenderer::HandleCaptionStart(Caption*) { UpdateInventory(); }

void FolioRenderer::Start() {
    if (!targetCanvas)
        if (platform::Scene* scene = object().scene()) targetCanvas.reset(FindCanvas(*scene));
    Object* canvas = targetCanvas.get();
    Object* m = canvas ? canvas->FindChild("Mask") : nullptr;
    // Only a direct child of the canvas is accepted; a "Mask" found deeper down leaves mask()
    // null.
    mask_.reset(m && m->parent() == canvas ? m : nullptr);
    _maskSizeDelta = {0, 0};
    matteTexture = std::make_shared<platform::Texture>(1, 1);
    matteTexture->SetPixel(0, 0, platform::Color::White());
    matteTexture->Apply();
    UpdateInventory();
    ResetCanvas();
}

void FolioRenderer::RenderFrame(const FrameState* stateA, const FrameState* stateB, const Rect& drawRect,
                                float progress) {
    if (!stateA || !stateB) return;
    const platform::Color c = platform::BlendColor(stateA->matteColor, stateB->matteColor, progress);
    if (platform::SameColor(c, platform::Color::Clear())) return;
    RenderFrame(drawRect, c);
}

void FolioRenderer::RenderFrame(const Rect& drawRect, const platform::Color& color) {
    // Written as a negated test so that a NaN alpha is turned away along with zero and negative
    // ones.
    if (!(color.a > 0)) return;
    platform::ImmediateDraw::SetColor(color);
    const float screenHeight = static_cast<float>(platform::Display::screenHeight());
    // Flips the origin from bottom-left to top-left: on a screen 1080 high, a rect at y = 100 with
    // height 200 is drawn at y = 780.
    const Rect topLeft{drawRect.x, screenHeight - drawRect.y - drawRect.height, drawRect.width, drawRect.height};
    platform::ImmediateDraw::DrawTexture(topLeft, matteTexture.get());
}

void FolioRenderer::RenderSelection(const Rect& r) {
    platform::ImmediateDraw::SetColor({0.5f, 0.5f, 0.5f, 1});
    platform::Texture* t = matteTexture.get();
    platform::ImmediateDraw::DrawTexture({r.x, r.y, r.width, 1}, t);
    // The far edges lie one pixel inside the rectangle: for x = 10 and width 100 this line covers
    // column 109.
    platform::ImmediateDraw::DrawTexture({r.x + r.width - 1, r.y, 1, r.height}, t);
    platform::ImmediateDraw::DrawTexture({r.x, r.y + r.height - 1, r.width, 1}, t);
    platform::ImmediateDraw::DrawTexture({r.x, r.y, 1, r.height}, t);
    // Puts the draw colour back to white, so the grey does not tint what is drawn next.
    platform::ImmediateDraw::SetColor(platform::Color::White());
}

void FolioRenderer::LateUpdate() {
    CalculateScreenRect();
    // A caption never switches itself (or another) on or off from inside its update, but one may be
    // destroyed from outside between frames: walk a snapshot and skip the gone.
    const std::vector<platform::Ref<Caption>> active = activeCaptions;
    // Rebuilt from nothing each frame. Captions without a visible balloon add no entry, so an
    // index here does not match the same index in activeCaptions.
    captionRects.clear();
    for (auto& ref : active)
        if (Caption* c = ref.get()) {
            c->UpdateCaption();
            // A balloon faded out entirely is not lent at all; one still fading shows.
            if (const UIText* b = c->_uiText.get(); b && c->comp && c->comp->color.a > 0)
                if (const auto r = b->BoxScreenRect()) captionRects.push_back(*r);
        }
}

}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterFolioRenderer() {
    ::platform::ComponentRegistry::Add(FolioRenderer::Type());
}
