// Routine.cpp: the coroutine plumbing and the scheduler that resumes routines by phase.
#include "platform/Routine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/Engine.h"
#include "platform/FreeLists.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"

namespace pv
{

void Routine::promise_type::unhandled_exception()
{
    std::string what = "an exception that is not a std::exception";
    try
    {
        throw;
    }
    catch (const std::exception& e)
    {
        what = e.what();
    }
    catch (...)
    {
    }
    Log::Write("a timed routine threw: " + what);
    std::fprintf(stderr, "plumvale: a timed routine threw: %s\n", what.c_str());
    std::abort();
}

Routine& Routine::operator=(Routine&& o) noexcept
{
    if (this != &o)
    {
        if (handle) handle.destroy();
        handle = o.handle;
        o.handle = {};
    }
    return *this;
}

Routine::~Routine()
{
    if (handle) handle.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept
{
    handle.promise().task = parent.promise().task;
    handle.promise().continuation = parent;
    return handle; // run the child now, in place
}

int64_t FixedStepsOf(double seconds, double step)
{
    if (step <= 0) return 1;
    // The step is a float: 0.1 s is five steps of 0.02 s, not six.
    const double steps = std::ceil(seconds / step - 1e-3);
    return std::max<int64_t>(1, static_cast<int64_t>(steps));
}

WaitAwaiter WaitFixedSeconds(double seconds)
{
    Scheduler::FixedSpan& last = CurrentScheduler().lastFixedSpan;
    const double step = CurrentScheduler().fixedStepLength;
    if (seconds != last.seconds || step != last.step) last = {seconds, step, FixedStepsOf(seconds, step)};
    return {WaitKind::FixedSeconds, static_cast<double>(last.steps)};
}

void WaitAwaiter::await_suspend(Routine::Handle h) const noexcept
{
    RoutineTask* task = h.promise().task;
    if (!task) return; // a routine never started: it simply stays suspended
    Scheduler& s = CurrentScheduler();
    task->current = h;
    s.SetWait(*task, kind);
    task->waitSerial = s.phaseSerial;
    task->waitFrame = s.frame;
    if (kind == WaitKind::FixedSeconds)
    {
        task->wakeStep = s.fixedStep + static_cast<int64_t>(seconds);
        task->wakeTime = s.now + seconds * s.fixedStepLength; // an estimate, for a window at rest
        s.NoteWake(std::numeric_limits<double>::infinity(), task->wakeStep);
    }
    else if (kind == WaitKind::Seconds) // the other waits have no time to wake at
    {
        task->wakeTime = s.now + seconds;
        s.NoteWake(task->wakeTime, std::numeric_limits<int64_t>::max());
    }
}

// ---- pools ------------------------------------------------------------------------------

namespace
{

struct TaskPool
{
    std::vector<std::unique_ptr<RoutineTask>> all;
    std::vector<RoutineTask*> free;
};

TaskPool& Tasks()
{
    static TaskPool& pool = *new TaskPool;
    return pool;
}

RoutineTask* TakeTask()
{
    TaskPool& pool = Tasks();
    if (pool.free.empty())
    {
        pool.all.push_back(std::make_unique<RoutineTask>());
        return pool.all.back().get();
    }
    RoutineTask* t = pool.free.back();
    pool.free.pop_back();
    return t;
}

void GiveBack(RoutineTask* t)
{
    if (t->root) t->root.destroy(); // a routine still waiting when its scheduler goes
    if (t->scheduler) t->scheduler->SetWait(*t, WaitKind::None);
    ++t->generation; // references to this use of the slot see nothing from now on
    t->id = 0;
    t->scheduler = nullptr;
    t->root = {};
    t->current = {};
    t->owner.reset();
    t->starter = nullptr;
    t->hasOwner = t->running = t->stopRequested = false;
    t->finished = true;
    t->wait = WaitKind::None;
    t->wakeTime = 0;
    t->wakeStep = 0;
    t->waitFrame = -1;
    t->waitSerial = 0;
    t->waiters.clear();
    Tasks().free.push_back(t);
}

} // namespace

void* Routine::promise_type::operator new(std::size_t size)
{
    return TakeBlock(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept
{
    GiveBlock(frame, size);
}

RoutineTask* TaskRef::Get() const { return task && task->generation == generation ? task : nullptr; }

bool RoutineHandle::Running() const
{
    RoutineTask* t = task.Get();
    return t && !t->finished;
}

void RoutineHandle::Stop() const
{
    if (RoutineTask* t = task.Get(); t && t->scheduler) t->scheduler->Stop(*t);
}

void RoutineHandle::await_suspend(Routine::Handle waiter) const noexcept
{
    RoutineTask* self = waiter.promise().task;
    RoutineTask* target = task.Get();
    if (!self || !target) return;
    self->current = waiter;
    Scheduler& s = CurrentScheduler();
    s.SetWait(*self, WaitKind::OtherRoutine);
    self->waitSerial = s.phaseSerial;
    self->waitFrame = s.frame;
    target->waiters.push_back(self->Ref());
}

Scheduler::~Scheduler() { StopAll(); }

RoutineHandle Scheduler::Start(Routine routine, LifeToken owner, bool hasOwner, const void* starter)
{
    if (!routine.Valid()) return {};
    RoutineTask* t = TakeTask();
    t->finished = false;
    t->id = nextId++;
    t->scheduler = this;
    t->root = routine.Release();
    t->current = t->root;
    t->root.promise().task = t;
    t->owner = std::move(owner);
    t->hasOwner = hasOwner;
    t->starter = starter;
    tasks.push_back(t);
    const TaskRef ref = t->Ref();
    Resume(*t);
    return RoutineHandle(ref);
}

void Scheduler::Resume(RoutineTask& task)
{
    if (task.finished || task.running) return;
    ResumeWaiting(task);
}

// A task neither finished nor running: resumed where it waits, or stopped when its owner is gone.
// Inline in the phases' visits, which have asked the first two questions already.
[[gnu::always_inline]] inline void Scheduler::ResumeWaiting(RoutineTask& task)
{
    if (task.hasOwner && !task.owner.Alive())
    {
        Finish(task); // its object is freed: the routine is destroyed where it waits
        return;
    }
    task.running = true;
    SetWait(task, WaitKind::None);
    task.current.resume();
    task.running = false;
    if (task.root.done() || task.stopRequested) Finish(task);
}

void Scheduler::Finish(RoutineTask& task)
{
    if (task.finished) return;
    task.finished = true;
    ++finishedSinceCompact;
    SetWait(task, WaitKind::None);
    if (task.root)
    {
        auto root = task.root;
        task.root = {};
        task.current = {};
        root.destroy();
    }
    auto waiters = std::move(task.waiters);
    task.waiters.clear();
    for (const TaskRef& w : waiters)
        if (RoutineTask* t = w.Get())
            if (!t->finished && t->wait == WaitKind::OtherRoutine) Resume(*t);
}

void Scheduler::Stop(RoutineTask& task)
{
    if (task.finished) return;
    if (task.running)
    {
        task.stopRequested = true;
        return;
    }
    Finish(task);
}

void Scheduler::SetWait(RoutineTask& task, WaitKind kind)
{
    if (task.wait != WaitKind::None) --waiting[static_cast<size_t>(task.wait)];
    task.wait = kind;
    if (kind != WaitKind::None) ++waiting[static_cast<size_t>(kind)];
}

void Scheduler::Visit(WaitKind phase, bool timedDue)
{
    const uint64_t serial = ++phaseSerial;
    // The visit finds the timed waits again; those that begin meanwhile note their own.
    if (timedDue)
    {
        if (phase == WaitKind::NextFrame) earliestWake = std::numeric_limits<double>::infinity();
        else earliestWakeStep = std::numeric_limits<int64_t>::max();
    }
    const bool ownersMayBeGone = LifeToken::Ended() != endedSeen;
    // What a task waits for, as a bit: most tasks wait for something else (another routine,
    // seconds not due, another phase), and while no owner can be gone that alone turns them away.
    // The due timed waits are visited with their phase (the next frame, the fixed step).
    auto bit = [](WaitKind k) { return 1u << static_cast<unsigned>(k); };
    unsigned visited = bit(phase);
    if (timedDue && phase == WaitKind::NextFrame) visited |= bit(WaitKind::Seconds);
    if (timedDue && phase == WaitKind::FixedStep) visited |= bit(WaitKind::FixedSeconds);
    if (ownersMayBeGone) visited = ~0u;
    // A loop for each phase, with the phase a constant in it: whether a task is due is a compare
    // or two of what it waits for.
    auto visit = [&](auto phaseConstant)
    {
        constexpr WaitKind p = decltype(phaseConstant)::value;
        const size_t n = tasks.size();
        for (size_t k = 0; k < n; ++k)
        {
            RoutineTask& t = *tasks[k];
            if (!(visited >> static_cast<unsigned>(t.wait) & 1u)) continue;
            if (t.finished || t.running) continue;
            if (ownersMayBeGone && t.hasOwner && !t.owner.Alive())
            {
                Stop(t);
                continue;
            }
            bool due = false;
            if (t.waitSerial < serial)
            {
                if constexpr (p == WaitKind::NextFrame)
                    due = t.waitFrame < frame && (t.wait == WaitKind::NextFrame ||
                                                  (t.wait == WaitKind::Seconds && now + 1e-7 >= t.wakeTime));
                else if constexpr (p == WaitKind::FixedStep)
                    due = t.wait == WaitKind::FixedStep ||
                          (t.wait == WaitKind::FixedSeconds && fixedStep >= t.wakeStep);
                else
                    due = t.wait == p;
            }
            // Those left waiting for seconds give the next visit its time.
            if (due)
                ResumeWaiting(t);
            else if constexpr (p == WaitKind::NextFrame)
            {
                if (timedDue && t.wait == WaitKind::Seconds) NoteWake(t.wakeTime, earliestWakeStep);
            }
            else if constexpr (p == WaitKind::FixedStep)
            {
                if (timedDue && t.wait == WaitKind::FixedSeconds) NoteWake(earliestWake, t.wakeStep);
            }
        }
    };
    switch (phase)
    {
        case WaitKind::NextFrame:
            visit(std::integral_constant<WaitKind, WaitKind::NextFrame>{});
            break;
        case WaitKind::FixedStep:
            visit(std::integral_constant<WaitKind, WaitKind::FixedStep>{});
            break;
        case WaitKind::EndOfFrame:
            visit(std::integral_constant<WaitKind, WaitKind::EndOfFrame>{});
            break;
        case WaitKind::FixedStepEnd:
            visit(std::integral_constant<WaitKind, WaitKind::FixedStepEnd>{});
            break;
        default:
            break; // no routine waits for another phase of the frame
    }
    Compact();
}

bool Scheduler::WaitsForFrames() const
{
    for (const auto& t : tasks)
        if (!t->finished && (t->wait == WaitKind::NextFrame || t->wait == WaitKind::EndOfFrame ||
                             t->wait == WaitKind::FixedStep || t->wait == WaitKind::FixedStepEnd))
            return true;
    return false;
}

double Scheduler::NextWake() const
{
    double first = std::numeric_limits<double>::infinity();
    for (const auto& t : tasks)
        if (!t->finished && (t->wait == WaitKind::Seconds || t->wait == WaitKind::FixedSeconds))
            first = std::min(first, t->wakeTime);
    return first;
}

void Scheduler::StopOrphans()
{
    endedSeen = LifeToken::Ended();
    const size_t n = tasks.size();
    for (size_t k = 0; k < n; ++k)
    {
        RoutineTask& t = *tasks[k];
        if (!t.finished && t.hasOwner && !t.owner.Alive()) Stop(t);
    }
    Compact();
}

void Scheduler::StopStartedBy(const void* starter, const LifeToken& owner)
{
    // Stopping one can wake another that starts more: only the tasks there now are visited.
    const size_t n = tasks.size();
    for (size_t k = 0; k < n; ++k)
    {
        RoutineTask& t = *tasks[k];
        if (!t.finished && t.hasOwner && t.starter == starter && t.owner.SameAs(owner)) Stop(t);
    }
}

void Scheduler::StopAll()
{
    // Routines of routines: stopping one can wake another, so repeat until all are done.
    for (int pass = 0; pass < 8; ++pass)
    {
        bool any = false;
        for (size_t k = 0; k < tasks.size(); ++k)
            if (!tasks[k]->finished)
            {
                tasks[k]->waiters.clear();
                Stop(*tasks[k]);
                any = true;
            }
        if (!any) break;
    }
    // What is left never ends by itself: its frame goes with the task.
    size_t w = 0;
    for (RoutineTask* t : tasks)
        if (t->running) tasks[w++] = t;
        else GiveBack(t);
    tasks.resize(w);
}

void Scheduler::Compact()
{
    if (finishedSinceCompact == 0) return;
    finishedSinceCompact = 0;
    size_t w = 0;
    for (size_t r = 0; r < tasks.size(); ++r)
    {
        RoutineTask* t = tasks[r];
        if (t->finished && !t->running)
            GiveBack(t);
        else
        {
            if (t->finished) ++finishedSinceCompact; // still on the stack: the next compaction
            tasks[w++] = t;
        }
    }
    tasks.resize(w);
}

} // namespace pv
