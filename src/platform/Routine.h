// Routine.h: timed routines as C++20 coroutines.
//
//   Routine Fade(Handle<Sprite> s) { for (...) { ...; co_await WaitEndOfFrame(); } }
//   component->StartCoroutine(Fade(sprite));
//
// A routine waits with co_await on WaitSeconds(s), WaitNextFrame(), WaitEndOfFrame(),
// WaitFixedStep(), WaitFixedSeconds(s), WaitEndOfFixedStep(), another Routine (run as a child,
// in place), a RoutineHandle of a routine already running or a WebRequest (Http.h). Starting a
// routine runs its body at once, up to its first wait, inside the call that starts it. Routines
// waiting on the same phase of a frame resume in the order they were started. Look next:
// Scheduler.h for the phases.
//
// Seconds on the fixed clock: WaitFixedSeconds(s) counts fixed steps (s rounded up to whole
// steps, one at least) and resumes with the routines waiting for a fixed step; WaitEndOfFixedStep()
// resumes at the end of the fixed step under way (the next one when none is), after the
// animations that run on fixed steps. A routine that waits only on these, on animations that run
// on fixed steps and on other such routines resumes on the same steps at any frame rate of five
// a second or more (below that a frame drops steps): the game's rules wait so, and only what
// merely shows waits on frames and frame seconds.
//
// Lifetime:
// - A routine belongs to the component that started it. It is stopped, never to resume again,
//   when that component's object is removed (at the end of the frame of the removal), when it is
//   stopped through its handle, or when the component calls StopAllCoroutines (which leaves other
//   components' routines alone). Stopping destroys the routine where it waits: its locals are
//   destroyed, so a CountedShare held there comes down.
// - A child routine awaited in place is part of its parent: it stops with it.
// - A routine waiting on another through its RoutineHandle resumes when that one ends, however
//   it ends: finished, stopped (inside the call that stops it) or stopped because its own owner
//   was removed (at the end of that frame). It does not learn which.
// - A routine whose owner is gone is never resumed, whatever it waits on, even when what it waits
//   on ends in the same removal: it is destroyed instead.
// - An exception that leaves a routine's body is a fault in the game, not a way to end a routine:
//   it is written to the log and to standard error with its message and the program aborts.
//   Nothing is passed to an awaiting routine. Catch inside the routine what it can recover from.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>

namespace pv
{

struct RoutineTask;

class Routine
{
public:
    struct promise_type
    {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter
        {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept
            {
                if (auto next = h.promise().continuation) return next;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Routine frames come from free lists by size: a frame is made at every start.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release()
    {
        auto h = handle;
        handle = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(handle); }

    // Awaiting a routine runs it as a child of the awaiting one, in place.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    Handle handle;
};

// A weak reference to a started routine's task: tasks are reused, and a reuse raises the task's
// generation, so a reference to an ended routine never sees the next one.
struct TaskRef
{
    RoutineTask* task = nullptr;
    uint32_t generation = 0;
    RoutineTask* Get() const; // the task while it is the one referred to, or null
};

// A weak reference to a started routine: whether it still runs, stopping it, waiting for it.
class RoutineHandle
{
public:
    RoutineHandle() = default;
    explicit RoutineHandle(TaskRef t) : task(t) {}
    bool Running() const;
    void Stop() const;
    explicit operator bool() const { return Running(); }

    bool await_ready() const noexcept { return !Running(); }
    void await_suspend(Routine::Handle waiter) const noexcept;
    void await_resume() const noexcept {}

private:
    TaskRef task;
};

enum class WaitKind : uint8_t
{
    None,
    Seconds,
    NextFrame,
    EndOfFrame,
    FixedStep,
    OtherRoutine,
    Response,     // the answer to a web request (Http.h)
    FixedSeconds, // a number of fixed steps
    FixedStepEnd, // the end of a fixed step, after its animations
};

struct WaitAwaiter
{
    WaitKind kind;
    double seconds = 0; // FixedSeconds: whole fixed steps
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

inline WaitAwaiter WaitSeconds(double seconds) { return {WaitKind::Seconds, seconds}; }
inline WaitAwaiter WaitNextFrame() { return {WaitKind::NextFrame}; }
inline WaitAwaiter WaitEndOfFrame() { return {WaitKind::EndOfFrame}; }
inline WaitAwaiter WaitFixedStep() { return {WaitKind::FixedStep}; }
WaitAwaiter WaitFixedSeconds(double seconds);
inline WaitAwaiter WaitEndOfFixedStep() { return {WaitKind::FixedStepEnd}; }
// The whole fixed steps of a span of seconds, rounded up (one at least).
int64_t FixedStepsOf(double seconds, double step);

} // namespace pv
