#pragma once
// One scene at a time, replaced by name at the next frame boundary; objects marked to survive live in
// a persistent scene beside it.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Scene.h"

namespace platform {

// Where scenes come from (the comic's content, or a test's own builder).
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual bool HasScene(const std::string& name) const = 0;
    // A new, not yet live scene; null when it cannot be built at all.
    virtual std::unique_ptr<Scene> BuildScene(const std::string& name) = 0;
};

class SceneManager {
public:
    static void SetSource(SceneSource* source);
    static SceneSource* source();

    // Asks for `name` to replace the running scene at the next frame boundary. False (and a log line)
    // when the source has no such scene.
    static bool LoadSceneAsync(const std::string& name);
    static bool loadPending();

    // Builds `name` now, before its load is asked for (while the scene before it fades out), so the frame
    // that switches scenes only makes it live; from the next frame on its components warm up a few at a time
    // (StepPreparation). A later LoadSceneAsync of the same name takes it. False (and a log line) when the
    // source has no such scene. Preparing another scene drops the one prepared before.
    static bool PrepareScene(const std::string& name);
    static const std::string& preparedSceneName();
    // Engine step: warms the prepared scene's components for at most `budgetMs` milliseconds. True while
    // some are left.
    static bool StepPreparation(double budgetMs = 6.0);
    const static std::string& pendingSceneName();

    // The running scene. While the old scene is being torn down during a load it is still the active one.
    static Scene* ActiveScene();
    static const std::string& ActiveSceneName();
    static Scene& Persistent();

    // Engine step: finish a requested load. Returns true when a scene was replaced.
    static bool CompletePendingLoad();

    // An object by path from a root of the active or persistent scene, or else the first by name.
    static Object* Find(std::string_view nameOrPath);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        if (Scene* s = ActiveScene())
            if (T* t = s->FindComponent<T>(includeInactive)) return t;
        return Persistent().FindComponent<T>(includeInactive);
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        if (Scene* s = ActiveScene()) out = s->FindComponents<T>(includeInactive);
        for (T* t : Persistent().FindComponents<T>(includeInactive)) out.push_back(t);
        return out;
    }

    static void MoveToPersistent(Object& root);
    // Tears down every scene (shutdown, tests).
    static void UnloadAll();
};

}  // namespace platform
