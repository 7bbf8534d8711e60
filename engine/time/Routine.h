#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// What a suspended routine waits for before the runner resumes it.
struct RoutineWait {
    enum class Kind { FRAME, SECONDS, UNSCALED_SECONDS, CONDITION };
    Kind kind = Kind::FRAME;
    double seconds = 0.0;
    std::function<bool()> condition;
};

// A routine: a C++20 coroutine resumed at most once per frame by the RoutineRunner.
// Inside one, co_await WaitFrame{}, WaitSeconds{s}, WaitUnscaledSeconds{s} or
// WaitUntil{predicate}. Started routines run at once up to their first wait.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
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

    bool IsValid() const { return static_cast<bool>(handle_); }
    bool IsDone() const { return !handle_ || handle_.done(); }
    // Runs up to the next wait (or the end). Rethrows what the routine threw.
    void Resume();
    const RoutineWait& Wait() const { return handle_.promise().wait; }

private:
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resume on the next frame.
struct WaitFrame {
    detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::FRAME, 0.0, {}}}; }
};
// Resume on the first frame at which this many seconds of scaled game time have passed
// (paused while the time scale is 0). Zero seconds resumes on the next frame.
struct WaitSeconds {
    float seconds;
    detail::WaitAwaiter operator co_await() const {
        return {{RoutineWait::Kind::SECONDS, seconds, {}}};
    }
};
// As WaitSeconds, on unscaled time: it runs on while the game is paused.
struct WaitUnscaledSeconds {
    float seconds;
    detail::WaitAwaiter operator co_await() const {
        return {{RoutineWait::Kind::UNSCALED_SECONDS, seconds, {}}};
    }
};
// Resume on the first later frame at which the predicate holds (tested once per frame).
struct WaitUntil {
    std::function<bool()> predicate;
    detail::WaitAwaiter operator co_await() const {
        return {{RoutineWait::Kind::CONDITION, 0.0, predicate}};
    }
};

}  // namespace engine
