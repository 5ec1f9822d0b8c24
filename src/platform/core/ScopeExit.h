#pragma once
// Runs an action once when it goes out of scope, so that every way out of a function closes what it
// opened. A guard may be declared empty and given its action when the thing it closes opens: guards
// declared in a row then close in one fixed order (the last declared first), whichever of them opened.
#include <functional>
#include <utility>

namespace platform {

class ScopeExit {
public:
    ScopeExit() = default;
    explicit ScopeExit(std::function<void()> action) : action_(std::move(action)) {}
    ~ScopeExit() { Run(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

    // Gives the guard its action; one it already held runs first.
    void Set(std::function<void()> action) {
        Run();
        action_ = std::move(action);
    }
    // Runs the action now rather than at the end of the scope.
    void Run() {
        if (!action_) return;
        auto action = std::move(action_);
        action_ = nullptr;
        action();
    }
    bool armed() const { return static_cast<bool>(action_); }

private:
    std::function<void()> action_;
};

}  // namespace platform
