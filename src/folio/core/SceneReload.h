#pragma once
// A scene loaded again in place while the author edits it (`folio run --reload`): the reader stays on the
// step they were reading, and the chapter's opening (the advance on start, the fade in, the return to the
// last step after a backward arrival) does not play again. Whoever reloads marks the load; the scene's
// parts read the mark in their first frame; the mark is dropped once that frame is over.
#include <string>

namespace Inkwell::Folio {

class SceneReload {
public:
    // The next load of `sceneName` is a reload.
    static void Mark(const std::string& sceneName);
    // Whether the scene starting now (the running one, by name) is being reloaded.
    static bool Resuming(const std::string& sceneName);
    // Whether the running scene is being reloaded.
    static bool ResumingActiveScene();
    // The reloaded scene has had its first frame.
    static void Clear();
    static const std::string& markedScene();
};

}  // namespace Inkwell::Folio
