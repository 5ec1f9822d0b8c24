/*
 * Keeps one scene name as the reload mark: Mark replaces it, Resuming compares against it without
 * using it up, and Clear empties it.
 */
#include "folio/core/SceneReload.h"

#include "platform/core/SceneManager.h"

namespace Inkwell::Folio {
namespace {
std::string& Marked() {
    static std::string name;
    return name;
}
}  // namespace

void SceneReload::Mark(const std::string& sceneName) { Marked() = sceneName; }

// An empty mark means no reload is under way, so an empty scene name does not match it.
bool SceneReload::Resuming(const std::string& sceneName) { return !Marked().empty() && Marked() == sceneName; }

bool SceneReload::ResumingActiveScene() { return Resuming(platform::SceneManager::ActiveSceneName()); }

void SceneReload::Clear() { Marked().clear(); }

const std::string& SceneReload::markedScene() { return Marked(); }

}  // namespace Inkwell::Folio
