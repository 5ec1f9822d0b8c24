#pragma once
// What the chapter change needs of the shell: someone to ask the reader whether to change chapters, to hand
// the reader's input back when the chapter stays after all, and the fade that covers a change. The shell's
// in-comic menu registers itself while it lives; without one, nobody is asked.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Ref.h"

namespace Inkwell::Folio {

class ScreenFade;

// Where a chapter change leads. The shell words the question (its texts are locale keys of its own).
enum class ChapterWay { BackToMainMenu, BackToPreviousChapter, OnToNextChapter };
// "going back to the main menu", for log lines.
const char* Describe(ChapterWay way);

class ChapterQuestion {
public:
    virtual ~ChapterQuestion() = default;
    // Asks whether to take `way`; exactly one of yes and no is called with the answer. `lastScene` is the
    // way into the end scene, which the asker may take without a question; `leadOn` selects yes as the
    // question opens (the way on to the next chapter, so the advance key leads on).
    virtual void AskSceneChange(std::function<void()> yes, std::function<void()> no, ChapterWay way, bool lastScene,
                                bool leadOn) = 0;
    // The chapter stays (a no, a page opened beside it, a scene that would not load): reading goes on.
    virtual void ResumeReading() = 0;
    // The fade that covers a scene change, if the asker has one.
    virtual ScreenFade* SceneFade() = 0;

    // The registered asker, or null once `owner` of its registration is gone.
    static ChapterQuestion* Current();
    static void Register(const platform::Tracked& owner, ChapterQuestion& asker);
    static void Clear();
};

}  // namespace Inkwell::Folio
