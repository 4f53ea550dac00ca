#pragma once
// Timed routines: C++20 coroutines run by the frame loop.
//
//   Routine Blink() { while (true) { Toggle(); co_await Wait(0.5f); } }
//   auto handle = StartRoutine(Blink());
//
// Starting a routine runs it up to its first wait before StartRoutine returns. A routine may
// co_await another Routine, which then runs to its end inside it. Waits are resumed in the
// frame's routine phase, never in the frame in which they began.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include "platform/core/coroutine.h"

#include "platform/core/object.h"

namespace platform {

class Behaviour;
struct Time;
struct RoutineTask;

class Routine {
  public:
    struct promise_type {
        RoutineTask* task = nullptr;
        coro::coroutine_handle<> continuation;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it as a step of the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> parent) noexcept;
    void await_resume() const noexcept {}

  private:
    friend class RoutineScheduler;
    explicit Routine(coro::coroutine_handle<promise_type> h) : handle_(h) {}
    coro::coroutine_handle<promise_type> handle_;
};

// Handle to a running routine; stopping a finished routine does nothing.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// co_await Wait(seconds): scaled game time.
struct Wait {
    explicit Wait(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

// co_await WaitUnscaled(seconds): real time, unaffected by the time scale.
struct WaitUnscaled {
    explicit WaitUnscaled(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

// co_await NextFrame(): resumes in the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

// co_await WaitUntil(predicate): checked once a frame in the routine phase.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

class RoutineScheduler;

struct RoutineTask {
    uint64_t id = 0;
    RoutineScheduler* scheduler = nullptr;
    Ref<Behaviour> owner;
    const Behaviour* ownerKey = nullptr;  // identity for stopping by owner, valid or not
    Routine root;
    coro::coroutine_handle<> current;
    enum class WaitKind { None, Scaled, Unscaled, Frame, Until } waitKind = WaitKind::None;
    double wakeTime = 0.0;
    int suspendedFrame = 0;
    std::function<bool()> until;
    bool running = false;
    bool finished = false;
};

class RoutineScheduler {
  public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine's first step now; it belongs to `owner` (may be null for engine routines).
    RoutineHandle Start(Behaviour* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAllOwnedBy(const Behaviour* owner);
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;
    int runningCount() const;

    // The routine phase of a frame: resumes every routine whose wait is over.
    void Resume();

    const Time& time() const { return time_; }

  private:
    void Run(RoutineTask& task);
    void Compact();

    const Time& time_;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    uint64_t nextId_ = 1;
    int resumeDepth_ = 0;
};

}  // namespace platform
