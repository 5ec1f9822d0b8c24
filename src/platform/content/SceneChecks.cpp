/*
 * Holds the registered scene and comic checks and runs them in the order they were added, passing
 * each the same report. The report asks the content marks to place a finding on its object or
 * field and appends it to the caller's list; a warning differs from an error only by a flag. The
 * registries last for the whole process and take no lock.
 */
#include "platform/content/SceneChecks.h"

#include "platform/core/Object.h"
#include "platform/reflect/Registry.h"

namespace platform {
namespace {
// Built on first use, so Add can be called from another file's static initialisers whatever their
// order.
std::vector<SceneCheck>& Checks() {
    static std::vector<SceneCheck> v;
    return v;
}
std::vector<ComicCheck>& WholeComicChecks() {
    static std::vector<ComicCheck> v;
    return v;
}
ContentError AsWarning(ContentError e) {
    e.warning = true;
    return e;
}
}  // namespace

void ContentReport::Warning(const Object& object, std::string message) {
    out_.push_back(AsWarning(marks_.At(object, std::move(message))));
}
void ContentReport::Warning(const Component& component, std::string_view field, std::string message) {
    out_.push_back(AsWarning(marks_.At(component, field, std::move(message))));
}
void ContentReport::Error(const Object& object, std::string message) {
    out_.push_back(marks_.At(object, std::move(message)));
}
void ContentReport::Error(const Component& component, std::string_view field, std::string message) {
    out_.push_back(marks_.At(component, field, std::move(message)));
}

bool SceneChecks::Add(SceneCheck check) {
    Checks().push_back(check);
    // The constant result lets a call initialise a static variable.
    return true;
}

void SceneChecks::Run(const Scene& scene, ContentReport& report) {
    for (SceneCheck c : Checks()) c(scene, report);
}

// Null also comes back for an entry whose scene pointer was left null; with equal names the first
// wins.
const Scene* ComicScenes::Find(std::string_view name) const {
    for (const Entry& e : scenes)
        if (e.name == name) return e.scene;
    return nullptr;
}

bool ComicScenes::AllWhole() const {
    for (const Entry& e : scenes)
        if (!e.whole) return false;
    return true;
}

bool ComicChecks::Add(ComicCheck check) {
    WholeComicChecks().push_back(check);
    return true;
}

void ComicChecks::Run(const ComicScenes& comic, ContentReport& report) {
    for (ComicCheck c : WholeComicChecks()) c(comic, report);
}

const Component* FindComponentNamed(const Object& object, const std::string& typeName) {
    // A component with no type is skipped, and the first match is returned.
    for (auto& c : object.components())
        if (c->type() && c->type()->name() == typeName) return c.get();
    return nullptr;
}

}  // namespace platform
