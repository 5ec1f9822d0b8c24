#include "platform/core/Routines.h"

#include "platform/core/FrameDemand.h"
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
// Routines executing right now (a routine may start another, so this nests). Stopping one of these from
// inside must not destroy a frame that is still running: it is marked and destroyed once it suspends.
struct Running {
    Routine::Handle handle;
    bool stopped = false;
};
std::vector<Running>& RunningStack() {
    static std::vector<Running> stack;
    return stack;
}

// Resumes `h` (its first run, or a step) and says whether it was stopped while it ran.
template <class Fn>
bool RunTracked(Routine::Handle h, Fn run) {
    RunningStack().push_back({h, false});
    run();
    const bool stopped = RunningStack().back().stopped;
    RunningStack().pop_back();
    return stopped;
}

bool MarkIfRunning(Routine::Handle h) {
    for (auto& r : RunningStack())
        if (r.handle == h) {
            r.stopped = true;
            return true;
        }
    return false;
}
}  // namespace

void Routines::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    // Listed before its first run so that it can be stopped from inside (its object switched off or destroyed).
    Entries().push_back({Ref<Component>(&owner), &owner, h});
    Ref<Component> ref(&owner);
    const bool stopped = RunTracked(h, [&] { h.resume(); });
    // Its first run may have changed anything on stage (a routine done already has no promise to ask).
    if (stopped || h.done() || !h.promise().offStage) FrameDemand::Redraw();
    if (stopped || h.done() || !ref || !ref->object().activeInHierarchy()) {
        for (auto& e : Entries())
            if (e.handle == h) e.handle = {};
        h.destroy();
        return;
    }
    Routine::DeclareWake(h);
}

void Routines::StopAll(const Component& owner) {
    for (auto& e : Entries()) {
        if (e.ownerKey == &owner && e.handle) {
            auto h = e.handle;
            e.handle = {};
            if (!MarkIfRunning(h)) h.destroy();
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
        if (!h.done() && !Routine::Due(h)) {
            Routine::DeclareWake(h);
            continue;
        }
        bool ended = false;
        const bool offStage = h.promise().offStage;
        const bool stopped = RunTracked(h, [&] { ended = Routine::Step(h); });
        if (!offStage) FrameDemand::Redraw();  // a routine that ran may have changed anything on stage
        if (stopped) {
            h.destroy();  // stopped from inside itself; already unlisted
        } else if (ended) {
            entries[i].handle = {};
            h.destroy();
        } else {
            Routine::DeclareWake(h);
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
