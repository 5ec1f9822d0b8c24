/*
 * Holds one asker for the whole process beside its owner's shared lifetime; a later registration
 * replaces the earlier pair, and lookups give null once that lifetime is no longer alive.
 */
#include "folio/core/ChapterQuestion.h"

namespace Inkwell::Folio {
namespace {
struct Registration {
    std::shared_ptr<platform::Lifetime> owner;
    ChapterQuestion* asker = nullptr;
};
Registration& Registered() {
    static Registration r;
    return r;
}
}  // namespace

ChapterQuestion* ChapterQuestion::Current() {
    const Registration& r = Registered();
    // The shared record outlives the owner, so its flag can be read before the raw pointer is
    // handed out.
    return r.owner && r.owner->alive ? r.asker : nullptr;
}

void ChapterQuestion::Register(const platform::Tracked& owner, ChapterQuestion& asker) {
    Registered() = {owner.lifetime(), &asker};
}

void ChapterQuestion::Clear() { Registered() = {}; }

const char* Describe(ChapterWay way) {
    switch (way) {
        case ChapterWay::BackToMainMenu: return "going back to the main menu";
        case ChapterWay::BackToPreviousChapter: return "going back a chapter";
        case ChapterWay::OnToNextChapter: return "going on to the next chapter";
    }
    return "changing chapters";
}

}  // namespace Inkwell::Folio
