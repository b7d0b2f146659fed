// Routines: resumable game logic written as C++20 coroutines.
//
//   Routine typeBriefing() {
//       co_await waitSeconds(0.1);      // game time: stands still at time scale 0
//       co_await waitRealSeconds(0.5);  // real time: goes on while the game is frozen
//       co_await nextFrame();           // one frame
//   }
//
// A routine runs at once when started, up to its first wait; after that the
// engine resumes it once a frame, after the frame steps and scheduled calls,
// when its wait is over. It never resumes on the frame it began waiting.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

enum class WaitKind { None, Frame, GameSeconds, RealSeconds, Until };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;                 // for the timed waits
    std::function<bool()> condition;      // for Until
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
};

// The awaitable behind every wait: it only records what it waits for.
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

inline WaitAwaiter nextFrame() { return {{WaitKind::Frame, 0.0, {}}}; }
inline WaitAwaiter waitSeconds(double s) { return {{WaitKind::GameSeconds, s, {}}}; }
inline WaitAwaiter waitRealSeconds(double s) { return {{WaitKind::RealSeconds, s, {}}}; }
inline WaitAwaiter waitUntil(std::function<bool()> condition) { return {{WaitKind::Until, 0.0, std::move(condition)}}; }

}  // namespace platform
