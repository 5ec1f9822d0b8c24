#pragma once
// Delivery of the created / switched on / switched off / destroyed callbacks as objects change state.
#include <vector>

#include "platform/core/Object.h"

namespace platform {

class Scene;

class Lifecycle {
public:
    // The object (and its subtree) may have become active in a live scene.
    static void Activate(Object& object);
    // The object (and its subtree) may have stopped being active in its hierarchy.
    static void Deactivate(Object& object);
    static void EnableComponent(Component& c);
    static void DisableComponent(Component& c);
    static void MakeLive(Scene& scene);
    // Switches off and destroys the whole subtree, then frees it.
    static void DestroyNow(Object& object);
    static void DestroyNow(Component& component);
    static void DestroyScene(Scene& scene);

    // End-of-frame destruction queue.
    static void QueueDestroy(Object& object);
    static void QueueDestroy(Component& component);
    static void FlushDestroyQueue();

private:
    static void NotifyDestroyed(Object& object);
};

}  // namespace platform
