// Scheduler.h: where started routines live between their waits. The engine's frame calls
// ResumeDue for each phase (fixed step and fixed seconds, end of a fixed step, next frame and
// seconds, end of frame) and
// StopOrphans after removing objects. Look next: Engine.cpp for the frame order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Routine.h"

namespace pv
{

class Scheduler;

// A started routine. Tasks come from a pool kept for the program's life (a RoutineHandle may
// outlive its engine); generation counts the uses of the slot.
struct RoutineTask
{
    uint64_t id = 0;
    uint32_t generation = 0;
    Scheduler* scheduler = nullptr;
    Routine::Handle root;
    Routine::Handle current;
    LifeToken owner;
    const void* starter = nullptr; // the component that started it, for StopAllCoroutines
    bool hasOwner = false;
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
    WaitKind wait = WaitKind::None;
    double wakeTime = 0;
    int64_t wakeStep = 0; // FixedSeconds: the fixed step it resumes in
    int64_t waitFrame = -1;
    uint64_t waitSerial = 0; // phase serial at the moment the wait began
    std::vector<TaskRef> waiters;
    TaskRef Ref() { return {this, generation}; }
};

class Scheduler
{
public:
    ~Scheduler();
    RoutineHandle Start(Routine routine, LifeToken owner, bool hasOwner, const void* starter = nullptr);
    // Resumes every routine waiting on this phase; routines started meanwhile wait for the next.
    // A phase nothing waits for has nothing to resume (a routine whose object was removed is
    // stopped right after the removal, StopOrphans), and routines waiting for seconds count only
    // once the first of them is due: most phases of most frames end here, inline.
    void ResumeDue(WaitKind phase)
    {
        bool timedDue = false;
        if (phase == WaitKind::NextFrame && waiting[static_cast<size_t>(WaitKind::Seconds)] > 0)
            timedDue = now + 1e-7 >= earliestWake;
        if (phase == WaitKind::FixedStep && waiting[static_cast<size_t>(WaitKind::FixedSeconds)] > 0)
            timedDue = fixedStep >= earliestWakeStep;
        if (waiting[static_cast<size_t>(phase)] > 0 || timedDue) Visit(phase, timedDue);
        else if (finishedSinceCompact > 0) Compact();
    }
    void StopOrphans();
    void StopAll();
    // Stops the routines that starter started while it belongs to owner.
    void StopStartedBy(const void* starter, const LifeToken& owner);
    size_t Count() const { return tasks.size(); }
    // A routine waits for the next frame, the end of a frame or a fixed step: the next frame has work.
    bool WaitsForFrames() const;
    // When the first routine waiting for seconds is due (on the fixed clock, about when); infinity
    // when none waits for seconds.
    double NextWake() const;

    uint64_t phaseSerial = 1; // raised at the start of each phase
    double now = 0;
    int64_t frame = -1; // the frame in progress, or the last one run; -1 before the first
    int64_t fixedStep = 0; // the fixed step in progress, or the last one run; 0 before the first
    double fixedStepLength = 0.02;
    // The rules wait for the same few spans again and again: the last one's whole steps.
    struct FixedSpan
    {
        double seconds = -1, step = -1;
        int64_t steps = 1;
    };
    FixedSpan lastFixedSpan;

    // Resumes the task where it waits; a task whose owner is gone is stopped instead.
    void Resume(RoutineTask& task);
    void Stop(RoutineTask& task);
    // Sets what the task waits for, keeping the count of the waiting by kind.
    void SetWait(RoutineTask& task, WaitKind kind);
    // A wait for seconds begins: when it is due.
    void NoteWake(double wakeTime, int64_t wakeStep)
    {
        earliestWake = std::min(earliestWake, wakeTime);
        earliestWakeStep = std::min(earliestWakeStep, wakeStep);
    }
    const std::vector<RoutineTask*>& Tasks() const { return tasks; }

private:
    // A phase's visit of the routines. Only visits raise the phase serial: a wait begun between
    // two visits has a serial below the next one's either way.
    void Visit(WaitKind phase, bool timedDue);
    void ResumeWaiting(RoutineTask& task);
    void Finish(RoutineTask& task);
    void Compact();
    std::vector<RoutineTask*> tasks; // in start order
    size_t finishedSinceCompact = 0;
    size_t waiting[9] = {}; // tasks by what they wait for (WaitKind)
    // No routine waiting for seconds wakes before these (a bound, made exact again by each visit
    // of the phase): a frame whose timed waits are not due yet visits none of them.
    double earliestWake = 0;
    int64_t earliestWakeStep = 0;
    // LifeToken::Ended() when StopOrphans last began: every routine whose owner went before then
    // is stopped, so a visit need not ask each task about its owner until an object goes again.
    uint64_t endedSeen = ~uint64_t{0};
    uint64_t nextId = 1;
};

// The running engine's (Engine.h defines it, inline: every wait asks for it).
inline Scheduler& CurrentScheduler();

} // namespace pv
