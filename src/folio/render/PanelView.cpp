/*
 * Works out which part of a comic page a narrow screen should show at each step, and the zoom and
 * shift that bring it there. WindowAtStep gives one panel's visible rectangle at one step, after
 * page visibility, frame script and clipping; FocusPanels compares those rectangles between
 * neighbouring steps to choose the panel a step is about. Its choices are cached in step order,
 * because a step where nothing moved falls back on the choice before it. FrameOnScreen then turns
 * a chosen rectangle into a scale and an offset.
 */
#include "folio/render/PanelView.h"

#include <algorithm>
#include <cmath>

#include "folio/core/FolioCore.h"
#include "folio/core/FolioScene.h"
#include "folio/core/PageHandler.h"
#include "folio/core/StateScript.h"
#include "folio/panels/FrameState.h"
#include "folio/panels/Panel.h"
#include "folio/panels/SimplePanel.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace Inkwell::Folio {

using platform::Object;
using platform::Rect;

// Compares by cross-multiplying, so no division by the height is needed: 1024x768 gives 3072 <
// 3072 and stays with the normal layout, 1000x768 gives 3000 < 3072 and switches. A zero or
// negative size never switches.
bool WantsPanelView(float screenWidth, float screenHeight) {
    return screenWidth > 0 && screenHeight > 0 && screenWidth * 3 < screenHeight * 4;
}

Rect PageForScreen(float screenWidth, float screenHeight) {
    (void)screenHeight;
    // Rounded to whole pixels: a width of 1080 gives 607.5, which becomes a page height of 608.
    return {0, 0, screenWidth, std::round(screenWidth * 9.0f / 16.0f)};
}

// The smaller of the two ratios is taken so that the whole target fits, and the offset then puts
// its centre on the screen's centre. A target {100, 50, 200, 100} on an 800x600 screen gets scale
// min(4, 6) = 4 and offset (-400, -100), which lands it at {0, 100, 800, 400}.
ViewTransform FrameOnScreen(const Rect& target, const Rect& screen) {
    ViewTransform v;
    // Written as negated comparisons so that NaN sizes are caught too; the result is then the
    // identity view.
    if (!(target.width > 0) || !(target.height > 0)) return v;
    const float k = std::min(screen.width / target.width, screen.height / target.height);
    if (!std::isfinite(k) || k <= 0) return v;
    v.scale = k;
    v.offset = {screen.x + screen.width * 0.5f - (target.x + target.width * 0.5f) * k,
                screen.y + screen.height * 0.5f - (target.y + target.height * 0.5f) * k};
    return v;
}

namespace {

// Pages switch whole groups of panels on and off by step: the page holding the step is on, and the one
// next to it on the side of the half of the page the step is in.
bool OnPageAt(const Object& o, int step) {
    const PageHandler* handler = PageHandler::_handler.get();
    // Without a page handler no panel is switched by page, so each one counts as on.
    if (!handler) return true;
    const auto& pages = handler->comicPages;
    const int count = static_cast<int>(pages.size());
    int mine = -1;
    for (int i = 0; i < count && mine < 0; ++i)
        if (const Object* p = pages[static_cast<size_t>(i)].pageObject.get())
            for (const Object* up = &o; up; up = up->parent())
                if (up == p) {
                    mine = i;
                    break;
                }
    // An object under none of the page objects does not follow the page switching.
    if (mine < 0) return true;
    for (int c = 0; c < count; ++c) {
        const ComicPage& page = pages[static_cast<size_t>(c)];
        if (!page.Holds(step)) continue;
        if (mine == c) return true;
        // For a page of steps 4 to 9 the middle is 6 in whole numbers: at steps 4 to 6 the page
        // before is on as well, at 7 to 9 the page after.
        const int middle = (page.minIndex + page.maxIndex) / 2;
        return step > middle ? mine == c + 1 : mine == c - 1;
    }
    // No page holds this step, so the pages give no reason to hide anything.
    return true;
}

// The state a frame script gives a whole script index; "Hold" keeps the key state before it.
const FrameState* FrameStateAt(const Panel& panel, int index) {
    if (index < 0 || index >= static_cast<int>(panel.frameStateScript.size())) return nullptr;
    while (index >= 0 && IsHoldEntry(panel.frameStateScript[static_cast<size_t>(index)])) --index;
    // The script has nothing but holds up to this index, so there is no key state to keep.
    if (index < 0) return nullptr;
    const std::string_view id = CleanId(panel.frameStateScript[static_cast<size_t>(index)]);
    for (const FrameState& s : panel.frameStates)
        if (s.id == id) return &s;
    return nullptr;
}

// Sums the differences of position and size in pixels: a window moved 30 to the right and made 10
// wider scores 40.
double Change(const Rect& a, const Rect& b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.width - b.width) + std::abs(a.height - b.height);
}

}  // namespace

std::optional<Rect> WindowAtStep(const Object& o, int step, const Rect& page, float resolutionScale) {
    if (!OnPageAt(o, step)) return std::nullopt;
    std::optional<Rect> r;
    if (const Panel* panel = o.GetComponent<Panel>(); panel && panel->enabled()) {
        // Scripts are indexed from the panel's own start: with startIndex 5, step 7 reads entry 2.
        // A step before the start gives a negative index and so no window.
        const FrameState* state = FrameStateAt(*panel, step - panel->startIndex);
        if (!state) return std::nullopt;
        FrameState scratch = *state;  // GetRect leaves its working values in the state
        r = scratch.GetRectInArea(page, resolutionScale, false);
    } else if (const SimplePanel* simple = o.GetComponent<SimplePanel>(); simple && simple->enabled()) {
        // Its grid cell, as the simple panel places it.
        const float cw = page.width / simple->gridSize.x, ch = page.height / simple->gridSize.y;
        const Rect& g = simple->gridPosition;
        // Grid rows count from the page's high-y end: on a page 900 high with 3 rows, a cell at y
        // 0 and height 1 runs from 600 to 900.
        r = Rect{page.x + cw * g.x, page.y + page.height - ch * g.y - ch * g.height, cw * g.width, ch * g.height};
    }
    // The 2 pixel minimum is tested on the full window, before it is clipped to the page.
    if (!r || !PanelWindowVisible(*r, page) || r->width < 2 || r->height < 2) return std::nullopt;
    // Only the part on the page is framed.
    const float x0 = std::max(r->xMin(), page.xMin()), x1 = std::min(r->xMax(), page.xMax());
    const float y0 = std::max(r->yMin(), page.yMin()), y1 = std::min(r->yMax(), page.yMax());
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

bool IsAutomaticFocusEntry(const std::string& entry) { return entry.empty() || entry == "auto"; }

Object* FindFocusEntry(const platform::Scene& scene, const std::string& entry) {
    if (IsAutomaticFocusEntry(entry)) return nullptr;
    // A path match wins over a bare name, so an object sharing its name with others can still be
    // picked by its path.
    if (Object* o = scene.FindPath(entry)) return o;
    return scene.FindNamed(entry);
}

Object* FocusPanels::At(int step, const Rect& page, float resolutionScale) {
    const FolioScene* driver = FolioCore::scene.get();
    const platform::Scene* scene = driver ? driver->object().scene() : nullptr;
    if (!scene || step < 0) return nullptr;
    // Cached choices hold for one scene, page size and scale only. A change of any of them drops
    // the steps and the candidates together, since the old candidates belong to the old scene and
    // the old choices to the old sizes.
    if (scene != scene_ || page.width != page_.width || page.height != page_.height || resolutionScale != scale_) {
        steps_.clear();
        candidates_.clear();
        for (Panel* p : scene->FindComponents<Panel>(true)) candidates_.emplace_back(&p->object());
        scene_ = scene;
        page_ = page;
        scale_ = resolutionScale;
    }
    // Bounded: a step far past the chapter is worked out as its last.
    const int last = std::max(driver->stepCount, 1);
    // With a stepCount of 40, step 55 is answered as step 40. The cap also bounds the loop below,
    // which fills each step up to the one asked for.
    step = std::min(step, last);
    while (static_cast<int>(steps_.size()) <= step)
        steps_.emplace_back(Work(static_cast<int>(steps_.size()), page, resolutionScale));
    return steps_[static_cast<size_t>(step)].get();
}

// Must be called for steps in ascending order with the earlier results already in steps_, as At
// does, because the fallback reads the entry for step - 1. A chapter's own entry wins only if its
// panel has a window at this step; otherwise the automatic choice runs.
Object* FocusPanels::Work(int step, const Rect& page, float s) {
    const FolioScene* driver = FolioCore::scene.get();
    if (driver && step < static_cast<int>(driver->focusPanels.size()))
        if (Object* named = FindFocusEntry(*scene_, driver->focusPanels[static_cast<size_t>(step)]))
            if (WindowAtStep(*named, step, page, s)) return named;

    Object* best = nullptr;
    double bestChange = 0;
    Object* largest = nullptr;
    double largestArea = 0;
    for (const platform::Ref<Object>& ref : candidates_) {
        Object* o = ref.get();
        if (!o) continue;
        const std::optional<Rect> now = WindowAtStep(*o, step, page, s);
        if (!now) continue;
        const std::optional<Rect> before = step > 0 ? WindowAtStep(*o, step - 1, page, s) : std::nullopt;
        // Both windows are clipped to the page, so a move can score at most twice the page's width
        // plus height. A panel coming into sight starts from that limit and adds its own size: on
        // a 1600x900 page, an 800x450 panel scores 5000 + 1250 = 6250. Among several new panels
        // the one with the largest width plus height therefore leads.
        const double change = before ? Change(*before, *now) : 2.0 * (page.width + page.height) + now->width + now->height;
        // The half pixel margin keeps rounding noise from counting as movement, and leaves near
        // ties with the earlier candidate.
        if (change > bestChange + 0.5) {
            best = o;
            bestChange = change;
        }
        const double area = static_cast<double>(now->width) * now->height;
        if (area > largestArea) {
            largest = o;
            largestArea = area;
        }
    }
    if (best) return best;
    // Nothing moved: the beat is still about the panel before, if it is still in sight.
    if (step > 0)
        if (Object* previous = steps_[static_cast<size_t>(step - 1)].get(); previous && WindowAtStep(*previous, step, page, s))
            return previous;
    // Still null when no candidate has a window at this step.
    return largest;
}

}  // namespace Inkwell::Folio
