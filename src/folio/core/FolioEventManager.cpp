#include "folio/core/FolioEventManager.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/reflect/Registry.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {
namespace {
struct Subscriber {
    FolioEventManager::SubscriptionId id;
    // Shared so that a handler which unsubscribes itself while it runs stays alive until it returns.
    std::shared_ptr<const TargetStepChanged> handler;  // empty once unsubscribed during an announcement
};
struct Subscribers {
    std::vector<Subscriber> list;
    FolioEventManager::SubscriptionId nextId = 1;
    int announcing = 0;      // nesting depth of HandleTargetStepChanged
    bool removed = false;    // entries were emptied while announcing
};
Subscribers& S() {
    static Subscribers s;
    return s;
}
}  // namespace

const platform::ComponentType& FolioEventManager::Type() {
    static const auto type = platform::ComponentType::Of<FolioEventManager>("FolioEventManager", {});
    return type;
}

FolioEventManager::SubscriptionId FolioEventManager::Subscribe(TargetStepChanged handler) {
    if (!handler) return 0;
    auto& s = S();
    const SubscriptionId id = s.nextId++;
    s.list.push_back({id, std::make_shared<const TargetStepChanged>(std::move(handler))});
    return id;
}

void FolioEventManager::Unsubscribe(SubscriptionId id) {
    auto& s = S();
    auto it = std::find_if(s.list.begin(), s.list.end(), [id](const Subscriber& e) { return e.id == id; });
    if (it == s.list.end()) return;
    if (s.announcing > 0) {
        // The list is being walked: empty the entry (it is not called any more) and compact afterwards.
        it->handler.reset();
        s.removed = true;
    } else {
        s.list.erase(it);
    }
}

size_t FolioEventManager::subscriberCount() {
    auto& s = S();
    return static_cast<size_t>(
        std::count_if(s.list.begin(), s.list.end(), [](const Subscriber& e) { return e.handler != nullptr; }));
}

void FolioEventManager::ClearSubscribers() {
    auto& s = S();
    if (s.announcing > 0) {
        for (auto& e : s.list) e.handler.reset();
        s.removed = true;
    } else {
        s.list.clear();
    }
}

void FolioEventManager::HandleTargetStepChanged(int oldStep, int newStep) {
    auto& s = S();
    if (s.list.empty()) return;
    ++s.announcing;
    // Those who subscribe during the announcement hear the next one.
    const size_t n = s.list.size();
    for (size_t i = 0; i < n; ++i) {
        // Indexed, not iterated: a handler may subscribe others, which can move the list.
        if (auto h = s.list[i].handler) (*h)(oldStep, newStep);
    }
    if (--s.announcing == 0 && s.removed) {
        std::erase_if(s.list, [](const Subscriber& e) { return !e.handler; });
        s.removed = false;
    }
}

}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterFolioEventManager() {
    ::platform::ComponentRegistry::Add(FolioEventManager::Type());
}
