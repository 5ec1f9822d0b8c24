/*
 * Tracks the enabled canvases in one list and drives their refresh and drawing in sortingOrder.
 * OnEnable adds a canvas and installs DrawAll and AnyCoversScreen as the graphics layer's
 * callbacks; OnDisable and the destructor take the canvas out. Layout, change detection and
 * batching happen in each canvas's own CanvasBatcher, to which Refresh and Draw forward while the
 * canvas is active.
 */
#include "platform/ui/widgets/Canvas.h"

#include <algorithm>

#include "platform/core/FrameDemand.h"
#include "platform/core/Object.h"
#include "platform/reflect/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/system/Display.h"
#include "platform/ui/widgets/CanvasBatcher.h"
#include "platform/RegisterTypes.h"

namespace platform {

const ComponentType& Canvas::Type() {
    static const auto type = ComponentType::Of<Canvas>("Canvas", {
        {"renderMode", &Canvas::renderMode},
        {"worldCamera", &Canvas::worldCamera},
        {"sortingOrder", &Canvas::sortingOrder},
        {"scaleFactor", &Canvas::scaleFactor},
        {"size", &Canvas::size},
    });
    return type;
}

namespace {
std::vector<Canvas*>& Live() {
    static std::vector<Canvas*> live;
    return live;
}
long lastDraws = 0;
long rebuildsSoFar = 0;
}  // namespace

Canvas::Canvas() : batcher_(std::make_unique<CanvasBatcher>()) {}
// The copy gets an empty batcher, because the other's holds pointers to the other's graphics.
// scaleFactor and size are outputs, which the next refresh writes.
Canvas::Canvas(const Canvas& other)
    : Component(other),
      renderMode(other.renderMode),
      worldCamera(other.worldCamera),
      sortingOrder(other.sortingOrder),
      batcher_(std::make_unique<CanvasBatcher>()) {}
Canvas::~Canvas() { std::erase(Live(), this); }

// A ScreenSpaceCamera canvas without a camera falls back to the whole screen.
Rect Canvas::pixelRect() const {
    if (renderMode == RenderMode::ScreenSpaceCamera)
        if (const Camera* cam = worldCamera.get()) return cam->pixelRect();
    return {0, 0, static_cast<float>(Display::screenWidth()), static_cast<float>(Display::screenHeight())};
}

const Camera* Canvas::eventCamera() const {
    return renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
}

bool Canvas::Refresh() {
    if (!isActiveAndEnabled()) return false;
    const bool changed = batcher_->Refresh(*this);
    if (changed) ++rebuildsSoFar;
    return changed;
}

void Canvas::Draw() {
    if (isActiveAndEnabled()) batcher_->Draw();
}

const std::vector<Graphic*>& Canvas::graphicsInOrder() const { return batcher_->order; }

bool Canvas::graphicAlive(size_t i) const {
    return i < batcher_->lifetimes.size() && batcher_->lifetimes[i]->alive;
}

bool Canvas::ClipAt(size_t i, Rect& clip) const {
    if (i >= batcher_->entries.size() || batcher_->entries[i].clip < 0) return false;
    clip = batcher_->clips[static_cast<size_t>(batcher_->entries[i].clip)];
    return true;
}

// Builds a new list, so a canvas switched on or off while a caller loops does not disturb that
// loop. The sort is stable: orders 1, 0, 0 come out as second, third, first.
std::vector<Canvas*> Canvas::AllInDrawOrder() {
    std::vector<Canvas*> out;
    for (Canvas* c : Live())
        if (c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

bool Canvas::RefreshAll() {
    bool changed = false;
    for (Canvas* c : AllInDrawOrder()) changed |= c->Refresh();
    return changed;
}

void Canvas::DrawAll() {
    const auto canvases = AllInDrawOrder();
    for (Canvas* c : canvases) c->Refresh();
    long draws = 0;
    for (Canvas* c : canvases) {
        // The batcher's counter is a running total, so this frame's share is the difference around
        // Draw.
        const long before = c->batcher_->drawCalls();
        c->Draw();
        draws += c->batcher_->drawCalls() - before;
    }
    lastDraws = draws;
}

bool Canvas::AnyCoversScreen() {
    // As the canvases will draw this frame (DrawAll refreshes them again, finding nothing changed).
    bool covered = false;
    // There is no early exit: the remaining canvases are refreshed even after one is found to
    // cover the screen.
    for (Canvas* c : AllInDrawOrder()) {
        c->Refresh();
        covered |= c->batcher_->coversScreen();
    }
    return covered;
}

long Canvas::lastDrawCalls() { return lastDraws; }
long Canvas::batchRebuilds() { return rebuildsSoFar; }

void Canvas::OnEnable() {
    // A second entry would have the canvas refreshed and drawn twice a frame.
    if (std::find(Live().begin(), Live().end(), this) == Live().end()) Live().push_back(this);
    Graphics::SetCanvasDrawer(&Canvas::DrawAll, &Canvas::AnyCoversScreen);
    Refresh();
}

void Canvas::OnDisable() {
    std::erase(Live(), this);
    // A disabled canvas no longer refreshes, so the frame that removes it from the screen has to
    // be requested here.
    FrameDemand::Redraw();
}

void Canvas::LateUpdate() { Refresh(); }

}  // namespace platform

void platform::RegisterCanvas() {
    ::platform::ComponentRegistry::Add(Canvas::Type());
}
