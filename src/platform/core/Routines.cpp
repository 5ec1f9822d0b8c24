#include "platform/core/Routines.h"

#include "platform/core/Object.h"

namespace platform {
namespace {
struct Entry {
    Ref<Component> owner;
    const Component* ownerKey;
    Routine::Handle handle;
};
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
// The routine being resumed: stopping it from inside itself must not destroy a running frame.
Routine::Handle running;
bool runningStopped = false;
}  // namespace

void Routines::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    h.resume();
    if (h.done()) {
        h.destroy();
        return;
    }
    Entries().push_back({Ref<Component>(&owner), &owner, h});
}

void Routines::StopAll(const Component& owner) {
    auto& entries = Entries();
    for (auto& e : entries) {
        if (e.ownerKey == &owner && e.handle) {
            auto h = e.handle;
            e.handle = {};
            if (h == running)
                runningStopped = true;
            else
                h.destroy();
        }
    }
}

void Routines::ResumeDue() {
    auto& entries = Entries();
    // Routines started while resuming others wait for the next frame: only walk what is here now.
    const size_t n = entries.size();
    for (size_t i = 0; i < n && i < entries.size(); ++i) {
        Routine::Handle h = entries[i].handle;
        if (!h) continue;
        Component* owner = entries[i].owner.get();
        if (!owner || !owner->object().activeInHierarchy()) {
            entries[i].handle = {};
            h.destroy();
            continue;
        }
        running = h;
        runningStopped = false;
        const bool ended = Routine::Step(h);
        running = {};
        if (runningStopped) {
            h.destroy();  // stopped from inside itself; already unlisted
        } else if (ended) {
            entries[i].handle = {};
            h.destroy();
        }
    }
    std::erase_if(entries, [](const Entry& e) { return !e.handle; });
}

size_t Routines::count() {
    size_t n = 0;
    for (auto& e : Entries()) n += e.handle ? 1 : 0;
    return n;
}

void Routines::Clear() {
    auto& entries = Entries();
    for (auto& e : entries)
        if (e.handle) e.handle.destroy();
    entries.clear();
}

}  // namespace platform
