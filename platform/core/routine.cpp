/*
 * Runs coroutines as tasks that sleep until a time, a frame or a condition. Start runs a routine
 * at once up to its first wait; the awaiters record in the task what it waits for, and Resume
 * continues those that are due. Nested routines share one task, whose current handle is the
 * innermost suspended coroutine. Stopping only marks a task finished; Compact frees the frames
 * later, when no routine is being resumed.
 */
#include "platform/core/routine.h"

#include <algorithm>
#include <exception>

#include "platform/core/behaviour.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace platform {

coro::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    coro::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // A finished child hands control straight to its awaiting parent, but not when the task was
    // stopped or failed meanwhile: then the parent must not run again.
    if (p.continuation && p.task && !p.task->finished) {
        p.task->current = p.continuation;
        return p.continuation;
    }
    if (p.task) p.task->finished = true;
    return coro::noop_coroutine();
}

// Rethrowing recovers the exception's type for the log. The finished flag then makes the final
// awaiter skip the parent, so the exception does not travel up to it.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("routine stopped by an exception: {}", e.what());
    } catch (...) {
        Log::Error("routine stopped by an exception");
    }
    // The whole routine ends, awaiting parents included.
    if (task) task->finished = true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        // The source gives up the frame, or both destructors would destroy it.
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

coro::coroutine_handle<> Routine::await_suspend(coro::coroutine_handle<promise_type> parent) noexcept {
    RoutineTask* task = parent.promise().task;
    handle_.promise().task = task;
    handle_.promise().continuation = parent;
    // The innermost coroutine becomes the one to resume; returning its handle starts it at once,
    // without a trip through the scheduler.
    if (task) task->current = handle_;
    return handle_;
}

namespace {

RoutineTask* Suspend(coro::coroutine_handle<Routine::promise_type> h, RoutineTask::WaitKind kind) {
    RoutineTask* task = h.promise().task;
    if (!task) return nullptr;
    task->current = h;
    task->waitKind = kind;
    // Resume compares this with the current frame, so a routine that waits does not continue
    // within the same frame, not even for a wait of 0 seconds.
    task->suspendedFrame = task->scheduler->time().frameCount;
    return task;
}

}  // namespace

void Wait::await_suspend(coro::coroutine_handle<Routine::promise_type> h) const noexcept {
    if (RoutineTask* t = Suspend(h, RoutineTask::WaitKind::Scaled))
        t->wakeTime = t->scheduler->time().time + seconds;
}

void WaitUnscaled::await_suspend(coro::coroutine_handle<Routine::promise_type> h) const noexcept {
    if (RoutineTask* t = Suspend(h, RoutineTask::WaitKind::Unscaled))
        t->wakeTime = t->scheduler->time().unscaledTime + seconds;
}

void NextFrame::await_suspend(coro::coroutine_handle<Routine::promise_type> h) const noexcept {
    Suspend(h, RoutineTask::WaitKind::Frame);
}

void WaitUntil::await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
    // The condition is first tested by Resume in a later frame, even if it already holds now.
    if (RoutineTask* t = Suspend(h, RoutineTask::WaitKind::Until)) t->until = predicate;
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    if (!routine.valid()) return {};
    auto task = std::make_unique<RoutineTask>();
    task->id = nextId_++;
    task->scheduler = this;
    task->owner = owner;
    // The key stays comparable after owner reads as null, and tells a task whose owner is gone
    // from one started without an owner.
    task->ownerKey = owner;
    task->root = std::move(routine);
    // Must be set before the first resume: the awaiters and nested routines find the task through
    // the promise.
    task->root.handle_.promise().task = task.get();
    task->current = task->root.handle_;
    RoutineTask& ref = *task;
    tasks_.push_back(std::move(task));
    // Taken before Run, which may free the task if the routine ends without waiting.
    const RoutineHandle handle{ref.id};
    Run(ref);
    return handle;
}

void RoutineScheduler::Run(RoutineTask& task) {
    // Cleared first, so that what is found afterwards was set by the wait reached during this
    // resume.
    task.waitKind = RoutineTask::WaitKind::None;
    task.running = true;
    // A nonzero depth means coroutine frames may be on the call stack. Stop and nested runs then
    // only mark tasks, so a routine can stop itself without its frame being destroyed under it.
    ++resumeDepth_;
    task.current.resume();
    --resumeDepth_;
    task.running = false;
    if (task.root.handle_.done()) task.finished = true;
    if (resumeDepth_ == 0) Compact();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& t : tasks_)
        if (t->id == handle.id) t->finished = true;
    if (resumeDepth_ == 0) Compact();
}

void RoutineScheduler::StopAllOwnedBy(const Behaviour* owner) {
    for (auto& t : tasks_)
        if (t->ownerKey == owner) t->finished = true;
    if (resumeDepth_ == 0) Compact();
}

void RoutineScheduler::StopAll() {
    for (auto& t : tasks_)
        t->finished = true;
    if (resumeDepth_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (const auto& t : tasks_)
        if (t->id == handle.id) return !t->finished;
    return false;
}

int RoutineScheduler::runningCount() const {
    return static_cast<int>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->finished; }));
}

void RoutineScheduler::Resume() {
    ++resumeDepth_;
    // Routines started during this phase are appended and wait for a later frame.
    const size_t count = tasks_.size();
    // By index, since a routine that starts another may make tasks_ reallocate. The tasks
    // themselves are held by pointer and stay put.
    for (size_t i = 0; i < count; ++i) {
        RoutineTask& task = *tasks_[i];
        if (task.finished) continue;
        if (task.ownerKey && !task.owner) {
            task.finished = true;
            continue;
        }
        if (task.suspendedFrame >= time_.frameCount) continue;
        bool due = false;
        switch (task.waitKind) {
            case RoutineTask::WaitKind::Scaled:
                // The slack absorbs rounding in summed frame times: ten steps of 0.1 give
                // 0.9999999999999999, which must still end a wait of 1 second on that frame.
                due = time_.time >= task.wakeTime - 1e-9;
                break;
            case RoutineTask::WaitKind::Unscaled:
                due = time_.unscaledTime >= task.wakeTime - 1e-9;
                break;
            case RoutineTask::WaitKind::Frame:
                due = true;
                break;
            case RoutineTask::WaitKind::Until:
                due = !task.until || task.until();
                break;
            case RoutineTask::WaitKind::None:
                due = false;
                break;
        }
        if (due) Run(task);
    }
    --resumeDepth_;
    Compact();
}

void RoutineScheduler::Compact() {
    // Destroying a frame may run destructors that stop other routines; collect first.
    std::vector<std::unique_ptr<RoutineTask>> dead;
    // Stable, so the surviving routines keep resuming in the order they were started.
    auto it = std::stable_partition(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->finished; });
    for (auto d = it; d != tasks_.end(); ++d)
        dead.push_back(std::move(*d));
    tasks_.erase(it, tasks_.end());
    // Keeps a Stop called from those destructors from entering Compact again; the tasks it marks
    // are freed by the next Compact.
    ++resumeDepth_;
    dead.clear();
    --resumeDepth_;
}

}  // namespace platform
