/*
 * Follows the target step through the chapter's pages and switches page objects so that the
 * current page and one neighbour are ready. Startup clears the pages and looks the target step up
 * from the first page; after that, each step forward or back searches from currentPageIndex in its
 * own direction. All three end in MakeCurrent when they find a page, and it sets the index before
 * the neighbours are balanced around it.
 */
#include "folio/core/PageHandler.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/reflect/Registry.h"

#include "folio/core/FolioCore.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {

const platform::ComponentType& PageHandler::Type() {
    static const auto type = platform::ComponentType::Of<PageHandler>("PageHandler", {
        {"comicPages", &PageHandler::comicPages},
        {"currentPageIndex", &PageHandler::currentPageIndex, platform::FieldRole::Output},
    });
    return type;
}

namespace {
const platform::FieldTable& PageHandlerGlobals() {
    static const platform::FieldTable table("PageHandler", {{"_handler", &PageHandler::_handler}});
    return table;
}
}  // namespace

void PageHandler::Awake() {
    if (!_handler) {
        _handler.reset(this);
        return;
    }
    // The whole object goes, not just this component; a second Awake on the registered handler
    // changes nothing.
    if (_handler.get() != this) platform::Destroy(&object());
}

void PageHandler::SetPageActive(int index, bool on) {
    // Out-of-range indexes are ignored, so BalanceNeighbours may pass c - 1 = -1 on the first
    // page.
    if (index < 0 || index >= static_cast<int>(comicPages.size())) return;
    if (platform::Object* o = comicPages[static_cast<size_t>(index)].pageObject.get()) o->SetActive(on);
}

void PageHandler::InitializePagesOnSceneStartup() {
    currentPageIndex = 0;
    for (int i = 0; i < static_cast<int>(comicPages.size()); ++i) SetPageActive(i, false);
    const int t = FolioCore::targetStep;
    for (int i = 0; i < static_cast<int>(comicPages.size()); ++i) {
        if (comicPages[static_cast<size_t>(i)].Holds(t)) {
            MakeCurrent(i, t);
            return;
        }
    }
}

// The search starts at the current page, so a step still inside it keeps the page and only
// rebalances. If no page from here on holds the step, nothing changes.
void PageHandler::IncrementingTimelineIndex(int timelineIndex) {
    for (int i = currentPageIndex; i < static_cast<int>(comicPages.size()); ++i) {
        if (i >= 0 && comicPages[static_cast<size_t>(i)].Holds(timelineIndex)) {
            MakeCurrent(i, timelineIndex);
            return;
        }
    }
}

void PageHandler::DecrementingTimelineIndex(int timelineIndex) {
    const int last = static_cast<int>(comicPages.size()) - 1;
    // With no pages, last is -1 and the loop does not run.
    for (int i = std::min(currentPageIndex, last); i >= 0; --i) {
        if (comicPages[static_cast<size_t>(i)].Holds(timelineIndex)) {
            MakeCurrent(i, timelineIndex);
            return;
        }
    }
}

void PageHandler::MakeCurrent(int index, int step) {
    currentPageIndex = index;
    SetPageActive(index, true);
    BalanceNeighbours(step);
}

void PageHandler::BalanceNeighbours(int step) {
    const int c = currentPageIndex;
    const ComicPage& p = comicPages[static_cast<size_t>(c)];
    // With minIndex 4 and maxIndex 9 the middle is 6: steps 4 to 6 bring in the previous page, 7
    // to 9 the next.
    const int middle = (p.minIndex + p.maxIndex) / 2;  // truncates toward zero
    const int count = static_cast<int>(comicPages.size());
    if (step > middle) {
        // Second half: the next page comes into reach, the previous one goes.
        if (c + 1 >= count) return;
        SetPageActive(c + 1, true);
        SetPageActive(c - 1, false);
    } else {
        if (c - 1 < 0) return;
        SetPageActive(c - 1, true);
        SetPageActive(c + 1, false);
    }
}

}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterPageHandler() {
    ::platform::ComponentRegistry::Add(PageHandler::Type());
    ::platform::GlobalRegistry::Add(PageHandlerGlobals());
}
