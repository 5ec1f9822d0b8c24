#include "platform/core/ProcessState.h"

#include <algorithm>
#include <vector>

#include "platform/core/SceneManager.h"

namespace platform {
namespace {
std::vector<ProcessState::Reset>& Resets() {
    static std::vector<ProcessState::Reset> resets;
    return resets;
}
}  // namespace

void ProcessState::Add(Reset reset) {
    auto& all = Resets();
    if (std::find(all.begin(), all.end(), reset) == all.end()) all.push_back(reset);
}

void ProcessState::ResetAll() {
    // Objects first, while every record their callbacks touch still stands; then the records, the shell's
    // before the engine's that they are built on.
    SceneManager::UnloadAll();
    SceneManager::SetSource(nullptr);
    const auto& all = Resets();
    for (auto it = all.rbegin(); it != all.rend(); ++it) (*it)();
}

}  // namespace platform
