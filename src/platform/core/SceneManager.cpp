#include "platform/core/SceneManager.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Lifecycle.h"
#include "platform/base/Log.h"

namespace platform {
namespace {
struct State {
    SceneSource* source = nullptr;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::string pending;
    bool hasPending = false;
    bool building = false;                 // inside SceneSource::BuildScene
    std::vector<Ref<Object>> toCreate;     // survivors marked while their scene was being built
    std::unique_ptr<Scene> prepared;       // built ahead of its load, not live
    std::vector<Ref<Component>> toWarm;    // its components not warmed yet, in tree order
    size_t warmed = 0;
    std::vector<Ref<Object>> preparedSurvivors;  // marked to survive while it was built; created with it
};
State& S() {
    static State s;
    return s;
}
const std::string kNoName;

void CreateMarkedSurvivors() {
    // The list is moved out first, so marks added during activation cannot disturb the loop. A
    // marked object may be gone by now, which is why the ref is tested.
    auto marked = std::move(S().toCreate);
    S().toCreate.clear();
    for (auto& ref : marked)
        if (Object* o = ref.get(); o && o->activeInHierarchy()) Lifecycle::Activate(*o);
}
}  // namespace

void SceneManager::SetSource(SceneSource* source) { S().source = source; }
SceneSource* SceneManager::source() { return S().source; }

bool SceneManager::LoadSceneAsync(const std::string& name) {
    State& s = S();
    if (!s.source || !s.source->HasScene(name)) {
        Log::Error("no such scene: \"" + name + "\"");
        return false;
    }
    // A second request before the frame boundary overwrites the first, so the last name wins.
    s.pending = name;
    s.hasPending = true;
    return true;
}

bool SceneManager::loadPending() { return S().hasPending; }

namespace {
std::unique_ptr<Scene> Build(State& s, const std::string& name) {
    s.building = true;
    std::unique_ptr<Scene> next = s.source ? s.source->BuildScene(name) : nullptr;
    s.building = false;
    return next;
}
}  // namespace

// A prepared scene that will not be loaded goes, with what it marked to survive.
static void DropPrepared(State& s) {
    s.prepared.reset();
    s.toWarm.clear();
    s.warmed = 0;
    for (auto& ref : s.preparedSurvivors)
        if (Object* o = ref.get()) Lifecycle::DestroyNow(*o);
    s.preparedSurvivors.clear();
}

bool SceneManager::PrepareScene(const std::string& name) {
    State& s = S();
    if (s.prepared && s.prepared->name() == name) return true;
    if (!s.source || !s.source->HasScene(name)) {
        Log::Error("no such scene: \"" + name + "\"");
        return false;
    }
    DropPrepared(s);
    const size_t marked = s.toCreate.size();
    s.prepared = Build(s, name);
    // Its survivors wait for it, not for whichever load comes next.
    s.preparedSurvivors.assign(s.toCreate.begin() + static_cast<ptrdiff_t>(marked), s.toCreate.end());
    s.toCreate.resize(marked);
    if (!s.prepared) {
        Log::Error("scene \"" + name + "\" could not be loaded");
        return false;
    }
    s.prepared->ForEachObject([&](Object& o) {
        for (auto& c : o.components()) s.toWarm.emplace_back(c.get());
    });
    return true;
}

const std::string& SceneManager::preparedSceneName() { return S().prepared ? S().prepared->name() : kNoName; }

bool SceneManager::StepPreparation(double budgetMs) {
    State& s = S();
    if (!s.prepared || s.warmed >= s.toWarm.size()) return false;
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(budgetMs));
    // At least one a frame, so a slow machine still gets there.
    do {
        if (Component* c = s.toWarm[s.warmed].get()) c->WarmUp();
        ++s.warmed;
    } while (s.warmed < s.toWarm.size() && Clock::now() < until);
    return s.warmed < s.toWarm.size();
}
const std::string& SceneManager::pendingSceneName() { return S().pending; }

Scene* SceneManager::ActiveScene() { return S().active.get(); }

const std::string& SceneManager::ActiveSceneName() { return S().active ? S().active->name() : kNoName; }

Scene& SceneManager::Persistent() {
    State& s = S();
    if (!s.persistent) {
        s.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
        Lifecycle::MakeLive(*s.persistent);
    }
    return *s.persistent;
}

bool SceneManager::CompletePendingLoad() {
    State& s = S();
    if (!s.hasPending) return false;
    s.hasPending = false;
    const std::string name = s.pending;
    std::unique_ptr<Scene> next;
    if (s.prepared && s.prepared->name() == name) {
        next = std::move(s.prepared);
        s.toWarm.clear();
        s.warmed = 0;
        for (auto& ref : s.preparedSurvivors) s.toCreate.push_back(ref);
        s.preparedSurvivors.clear();
    } else {
        DropPrepared(s);  // another scene came first: the prepared one is stale
        next = Build(s, name);
    }
    if (!next) {
        CreateMarkedSurvivors();
        Log::Error("scene \"" + name + "\" could not be loaded");
        return false;
    }
    if (s.active) {
        // The old scene stays the active one while its objects hear that they are going.
        Lifecycle::DestroyScene(*s.active);
        s.active.reset();
    }
    s.active = std::move(next);
    // Survivors marked during the build are created with their scene, before its own objects.
    CreateMarkedSurvivors();
    Lifecycle::MakeLive(*s.active);
    return true;
}

Object* SceneManager::Find(std::string_view nameOrPath) {
    // Paths are tried in both scenes before names, so a path match in the persistent scene beats a
    // name match in the active one.
    State& s = S();
    for (Scene* scene : {s.active.get(), s.persistent.get()})
        if (scene)
            if (Object* o = scene->FindPath(nameOrPath)) return o;
    for (Scene* scene : {s.active.get(), s.persistent.get()})
        if (scene)
            if (Object* o = scene->FindNamed(nameOrPath)) return o;
    return nullptr;
}

void SceneManager::MoveToPersistent(Object& root) {
    State& s = S();
    Scene* from = root.scene();
    Scene& to = Persistent();
    if (!from || from == &to || root.parent()) return;
    auto& list = from->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &root; });
    if (it == list.end()) return;
    // Ownership leaves the list before the erase, which would otherwise destroy the object.
    std::unique_ptr<Object> moved = std::move(*it);
    list.erase(it);
    const bool wasLive = from->live();
    moved->SetSceneRecursive(&to);
    to.roots_.push_back(std::move(moved));
    // From a scene that is not live yet, the object has not been created: it is, with its scene, or now.
    if (!wasLive) {
        if (s.building)
            s.toCreate.emplace_back(&root);
        else if (root.activeInHierarchy())
            Lifecycle::Activate(root);
    }
}

void SceneManager::UnloadAll() {
    State& s = S();
    if (s.active) Lifecycle::DestroyScene(*s.active);
    s.active.reset();
    if (s.persistent) Lifecycle::DestroyScene(*s.persistent);
    s.persistent.reset();
    s.hasPending = false;
    s.pending.clear();
    s.toCreate.clear();
    s.prepared.reset();
    s.toWarm.clear();
    s.warmed = 0;
    s.preparedSurvivors.clear();
    Lifecycle::FlushDestroyQueue();
}

}  // namespace platform
