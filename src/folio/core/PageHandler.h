#pragma once
// The chapter's pages: only the current page and its nearer neighbour are switched on.
#include <vector>

#include "folio/core/ComicPage.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Inkwell::Folio {

class PageHandler : public platform::Component {
    PLATFORM_COMPONENT(PageHandler)
public:
    // The single registered page handler; reads as none once its object is gone.
    static inline platform::Ref<PageHandler> _handler;

    std::vector<ComicPage> comicPages;
    int currentPageIndex = 0;

    // Registers this handler, or removes its object when another one is live.
    void Awake() override;

    void InitializePagesOnSceneStartup();
    // Called by the step operations with the new target step.
    void IncrementingTimelineIndex(int timelineIndex);
    void DecrementingTimelineIndex(int timelineIndex);

private:
    void MakeCurrent(int index, int step);
    void BalanceNeighbours(int step);
    void SetPageActive(int index, bool on);
};

}  // namespace Inkwell::Folio
