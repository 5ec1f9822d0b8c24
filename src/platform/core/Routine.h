#pragma once
// Timed routines: C++20 coroutines owned by a component and resumed by the engine between frames.
//
//   platform::Routine Blink() {
//       co_await platform::WaitSeconds(0.5f);   // scaled time; stands still at time scale 0
//       co_await platform::WaitRealtime(1.0f);  // real time
//       co_await platform::NextFrame();
//       co_await Other();                      // runs a nested routine to its end
//   }
//   StartRoutine(Blink());
#include <coroutine>
#include <utility>

namespace platform {

enum class WaitKind { None, ScaledUntil, RealUntil, FrameAfter };

struct WaitCondition {
    WaitKind kind = WaitKind::None;
    double until = 0.0;   // time or unscaled time
    long frame = 0;       // resume once the frame count is past this
    bool Satisfied() const;
};

class Routine {
public:
    struct promise_type {
        WaitCondition wait;
        std::coroutine_handle<promise_type> child;   // nested routine being awaited
        std::coroutine_handle<promise_type> parent;  // who awaits this one
        bool offStage = false;                       // changes nothing that is drawn (OffStage)

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto parent = h.promise().parent;
                if (parent) return parent;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it at once and resumes the caller when it has ended.
    struct Awaiter {
        Routine& routine;
        Handle caller{};
        bool await_ready() const { return routine.done(); }
        std::coroutine_handle<> await_suspend(Handle c) {
            caller = c;
            routine.handle_.promise().parent = caller;
            caller.promise().child = routine.handle_;
            return routine.handle_;
        }
        void await_resume() {
            if (caller) caller.promise().child = {};
        }
    };
    Awaiter operator co_await() & { return Awaiter{*this}; }
    Awaiter operator co_await() && { return Awaiter{*this}; }

    // Resumes the innermost awaited routine if its wait is over. Returns true once the routine has ended.
    static bool Step(Handle root);
    // Whether the innermost awaited routine's wait is over (Step would resume it).
    static bool Due(Handle root);
    // Tells the frame loop when the routine next needs a frame (FrameDemand).
    static void DeclareWake(Handle root);

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitRealtime {
    double seconds;
    explicit WaitRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Awaited first in a routine that changes nothing on screen (a sound's fade): its runs ask for no redraw,
// so a still picture stays idle while it plays. Goes on at once.
struct OffStage {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const noexcept {
        h.promise().offStage = true;
        return false;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace platform
