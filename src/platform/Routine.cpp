// Routine.cpp: the coroutine plumbing and the scheduler that resumes routines by phase.
#include "platform/Routine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <string>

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
    return {WaitKind::FixedSeconds,
            static_cast<double>(FixedStepsOf(seconds, CurrentScheduler().fixedStepLength))};
}

void WaitAwaiter::await_suspend(Routine::Handle h) const noexcept
{
    RoutineTask* task = h.promise().task;
    if (!task) return; // a routine never started: it simply stays suspended
    Scheduler& s = CurrentScheduler();
    task->current = h;
    task->wait = kind;
    task->waitSerial = s.phaseSerial;
    task->waitFrame = s.frame;
    if (kind == WaitKind::FixedSeconds)
    {
        task->wakeStep = s.fixedStep + static_cast<int64_t>(seconds);
        task->wakeTime = s.now + seconds * s.fixedStepLength; // an estimate, for a window at rest
    }
    else
        task->wakeTime = s.now + seconds;
}

bool RoutineHandle::Running() const
{
    auto t = task.lock();
    return t && !t->finished;
}

void RoutineHandle::Stop() const
{
    if (auto t = task.lock()) CurrentScheduler().Stop(*t);
}

void RoutineHandle::await_suspend(Routine::Handle waiter) const noexcept
{
    RoutineTask* self = waiter.promise().task;
    auto target = task.lock();
    if (!self || !target) return;
    self->current = waiter;
    self->wait = WaitKind::OtherRoutine;
    Scheduler& s = CurrentScheduler();
    self->waitSerial = s.phaseSerial;
    self->waitFrame = s.frame;
    target->waiters.push_back(self->weak_from_this());
}

RoutineTask::~RoutineTask()
{
    if (root) root.destroy();
}

Scheduler::~Scheduler() { StopAll(); }

RoutineHandle Scheduler::Start(Routine routine, std::weak_ptr<void> owner, bool hasOwner, const void* starter)
{
    if (!routine.Valid()) return {};
    auto t = std::make_shared<RoutineTask>();
    t->id = nextId++;
    t->root = routine.Release();
    t->current = t->root;
    t->root.promise().task = t.get();
    t->owner = std::move(owner);
    t->hasOwner = hasOwner;
    t->starter = starter;
    tasks.push_back(t);
    Resume(*t);
    return RoutineHandle(t);
}

void Scheduler::Resume(RoutineTask& task)
{
    if (task.finished || task.running) return;
    if (task.hasOwner && task.owner.expired())
    {
        Finish(task); // its object is freed: the routine is destroyed where it waits
        return;
    }
    auto keep = task.shared_from_this();
    task.running = true;
    task.wait = WaitKind::None;
    task.current.resume();
    task.running = false;
    if (task.root.done() || task.stopRequested) Finish(task);
}

void Scheduler::Finish(RoutineTask& task)
{
    if (task.finished) return;
    task.finished = true;
    if (task.root)
    {
        auto root = task.root;
        task.root = {};
        task.current = {};
        root.destroy();
    }
    auto waiters = std::move(task.waiters);
    for (auto& w : waiters)
        if (auto t = w.lock())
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

void Scheduler::ResumeDue(WaitKind phase)
{
    const uint64_t serial = ++phaseSerial;
    const size_t n = tasks.size();
    for (size_t k = 0; k < n; ++k)
    {
        RoutineTask& t = *tasks[k];
        if (t.finished || t.running) continue;
        if (t.hasOwner && t.owner.expired())
        {
            Stop(t);
            continue;
        }
        if (t.waitSerial >= serial) continue;
        bool due = false;
        switch (t.wait)
        {
            case WaitKind::Seconds:
                due = phase == WaitKind::NextFrame && t.waitFrame < frame && now + 1e-7 >= t.wakeTime;
                break;
            case WaitKind::NextFrame: due = phase == WaitKind::NextFrame && t.waitFrame < frame; break;
            case WaitKind::EndOfFrame: due = phase == WaitKind::EndOfFrame; break;
            case WaitKind::FixedStep: due = phase == WaitKind::FixedStep; break;
            case WaitKind::FixedSeconds:
                due = phase == WaitKind::FixedStep && fixedStep >= t.wakeStep;
                break;
            case WaitKind::FixedStepEnd: due = phase == WaitKind::FixedStepEnd; break;
            default: break;
        }
        if (due) Resume(t);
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
    const size_t n = tasks.size();
    for (size_t k = 0; k < n; ++k)
    {
        RoutineTask& t = *tasks[k];
        if (!t.finished && t.hasOwner && t.owner.expired()) Stop(t);
    }
    Compact();
}

void Scheduler::StopStartedBy(const void* starter, const std::shared_ptr<void>& owner)
{
    // Stopping one can wake another that starts more: only the tasks there now are visited.
    const size_t n = tasks.size();
    for (size_t k = 0; k < n; ++k)
    {
        RoutineTask& t = *tasks[k];
        if (!t.finished && t.hasOwner && t.starter == starter && !t.owner.owner_before(owner) &&
            !owner.owner_before(t.owner))
            Stop(t);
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
    tasks.clear();
}

void Scheduler::Compact()
{
    std::erase_if(tasks, [](const std::shared_ptr<RoutineTask>& t) { return t->finished && !t->running; });
}

} // namespace pv
