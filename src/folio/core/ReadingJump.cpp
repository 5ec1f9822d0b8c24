#include "folio/core/ReadingJump.h"

#include "folio/core/FolioCore.h"
#include "folio/core/PageHandler.h"
#include "platform/base/Time.h"
#include "platform/core/FrameDemand.h"
#include "platform/core/SceneManager.h"
#include "platform/system/Prefs.h"

namespace Inkwell::Folio {
namespace {
struct Pending {
    std::string scene;
    int step = 0;
};
std::optional<Pending>& ThePending() {
    static std::optional<Pending> pending;
    return pending;
}
// The scene a jump landed in and the frame it did, so the scene's other parts starting that frame know.
struct Landed {
    std::string scene;
    long frame = -1;
};
Landed& TheLanded() {
    static Landed landed;
    return landed;
}
}  // namespace

void ReadingJump::Settle(int step) {
    const int old = FolioCore::targetStep;
    // As the step operations do: the new step's sound may play, the direction is the way the reader went.
    FolioCore::lastPlayedStep = -1;
    FolioCore::lastChangeDirection = step >= old ? LastChangeDirection::forward : LastChangeDirection::backward;
    FolioCore::SetTargetStep(step);
    FolioCore::SetInterpolatedStep(static_cast<float>(FolioCore::targetStep));
    if (PageHandler* pages = PageHandler::_handler.get()) pages->InitializePagesOnSceneStartup();
    platform::FrameDemand::Redraw();
}

bool ReadingJump::To(const std::string& scene, int step) {
    if (FolioCore::scene && platform::SceneManager::ActiveSceneName() == scene) {
        Settle(step);
        return true;
    }
    Expect(scene, step);
    if (platform::SceneManager::LoadSceneAsync(scene)) return true;
    ThePending().reset();
    return false;
}

void ReadingJump::Expect(const std::string& scene, int step) {
    ThePending() = Pending{scene, step};
    // The chapter opens facing forward, whichever way the last one was left.
    platform::Prefs::SetString("SceneChangeDirection", "Forward");
}

std::optional<int> ReadingJump::Take(const std::string& scene) {
    auto& p = ThePending();
    if (!p || p->scene != scene) return std::nullopt;
    const int step = p->step;
    p.reset();
    TheLanded() = {scene, platform::Time::frameCount};
    return step;
}

bool ReadingJump::Landing(const std::string& scene) {
    const auto& p = ThePending();
    if (p && p->scene == scene) return true;
    return TheLanded().scene == scene && TheLanded().frame == platform::Time::frameCount;
}

void ReadingJump::ResetState() {
    ThePending().reset();
    TheLanded() = {};
}

}  // namespace Inkwell::Folio
