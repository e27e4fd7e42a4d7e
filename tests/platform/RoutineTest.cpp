// Timed routines on virtual time: each kind of wait, start order, children, stopping.
#include <gtest/gtest.h>

#include <stdexcept>
#include <limits>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/CountedShare.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"

using namespace pv;

namespace
{

std::vector<std::string> trace;

Routine Waits(std::string name, WaitAwaiter wait, int times)
{
    trace.push_back(name + ":start");
    for (int k = 0; k < times; ++k)
    {
        co_await wait;
        trace.push_back(name + ":" + std::to_string(Time::frameCount()));
    }
}

struct Host : Component
{
};

struct Fixture : ::testing::Test
{
    Engine engine;
    GameObject* owner = GameObject::Create("owner");
    Host* host = owner->AddComponent<Host>();
    void SetUp() override { trace.clear(); }
};

} // namespace

TEST_F(Fixture, StartedRoutineRunsAtOnceToItsFirstWait)
{
    host->StartCoroutine(Waits("a", WaitNextFrame(), 1));
    ASSERT_EQ(trace, (std::vector<std::string>{"a:start"}));
}

TEST_F(Fixture, NextFrameResumesOnTheFollowingFrames)
{
    host->StartCoroutine(Waits("a", WaitNextFrame(), 3)); // started before frame 0
    engine.Steps(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:start", "a:0", "a:1", "a:2"}));
}

TEST_F(Fixture, RoutinesWaitingOnOneFrameResumeInStartOrder)
{
    host->StartCoroutine(Waits("a", WaitSeconds(0.1), 1));
    host->StartCoroutine(Waits("b", WaitNextFrame(), 1));
    host->StartCoroutine(Waits("c", WaitSeconds(0.1), 1));
    engine.Steps(10);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:start", "b:start", "c:start", "b:0", "a:5", "c:5"}));
}

TEST_F(Fixture, WaitSecondsCountsVirtualTime)
{
    host->StartCoroutine(Waits("a", WaitSeconds(0.5), 2));
    engine.Steps(61);
    // Time at frame k is (k + 1) / 60: 0.5 s is reached in frame 29, one second in frame 59.
    EXPECT_EQ(trace, (std::vector<std::string>{"a:start", "a:29", "a:59"}));
}

TEST_F(Fixture, EndOfFrameAndFixedStep)
{
    host->StartCoroutine(Waits("end", WaitEndOfFrame(), 2));
    host->StartCoroutine(Waits("fixed", WaitFixedStep(), 2));
    engine.Step();
    engine.Step();
    // At 60 frames a second the 0.02 s fixed step runs in frames 1 and 2, not in frame 0.
    EXPECT_EQ(trace, (std::vector<std::string>{"end:start", "fixed:start", "end:0", "fixed:1", "end:1"}));
}

TEST_F(Fixture, AwaitingARoutineRunsItInPlace)
{
    auto parent = []() -> Routine {
        trace.push_back("parent:before");
        co_await Waits("child", WaitNextFrame(), 2);
        trace.push_back("parent:after:" + std::to_string(Time::frameCount()));
    };
    host->StartCoroutine(parent());
    EXPECT_EQ(trace, (std::vector<std::string>{"parent:before", "child:start"}));
    engine.Steps(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"parent:before", "child:start", "child:0", "child:1", "parent:after:1"}));
}

TEST_F(Fixture, AwaitingARunningRoutineByHandle)
{
    RoutineHandle worker = host->StartCoroutine(Waits("worker", WaitSeconds(0.2), 1));
    auto waiter = [](RoutineHandle h) -> Routine {
        co_await h;
        trace.push_back("waiter:" + std::to_string(Time::frameCount()));
    };
    host->StartCoroutine(waiter(worker));
    EXPECT_TRUE(worker.Running());
    engine.Steps(20);
    EXPECT_FALSE(worker.Running());
    EXPECT_EQ(trace, (std::vector<std::string>{"worker:start", "worker:11", "waiter:11"}));
}

TEST_F(Fixture, RemovingTheOwnerStopsTheRoutineForGood)
{
    struct Guard
    {
        bool* destroyed;
        ~Guard() { *destroyed = true; }
    };
    bool destroyed = false;
    auto body = [](bool* flag) -> Routine {
        Guard g{flag};
        for (;;)
        {
            co_await WaitNextFrame();
            trace.push_back("tick");
        }
    };
    RoutineHandle h = host->StartCoroutine(body(&destroyed));
    engine.Steps(2);
    Destroy(owner, 0);
    engine.Step(); // still ticks in the frame the removal happens at the end of
    const size_t ticks = trace.size();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(h.Running());
    engine.Steps(5);
    EXPECT_EQ(trace.size(), ticks);
    EXPECT_EQ(ticks, 3u);
}

TEST_F(Fixture, StopFromOutsideAndFromWithin)
{
    RoutineHandle a = host->StartCoroutine(Waits("a", WaitNextFrame(), 5));
    engine.Step();
    a.Stop();
    engine.Steps(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:start", "a:0"}));

    auto selfStop = [](RoutineHandle* self) -> Routine {
        co_await WaitNextFrame();
        self->Stop();
        trace.push_back("after stop");
        co_await WaitNextFrame();
        trace.push_back("never");
    };
    RoutineHandle b;
    b = host->StartCoroutine(selfStop(&b));
    engine.Steps(3);
    EXPECT_EQ(trace.back(), "after stop");
    EXPECT_FALSE(b.Running());
}

namespace
{
// A component whose routine waits on another routine and writes into the component when it
// resumes: under the address checker, a resume after the component is freed is caught.
struct Follower : Component
{
    int resumed = 0;
    Routine Follow(RoutineHandle leader)
    {
        co_await leader;
        ++resumed;
        trace.push_back("follower resumed");
    }
};
} // namespace

TEST_F(Fixture, AWaiterWhoseOwnerIsGoneIsDestroyedNeverResumed)
{
    GameObject* leaderObject = GameObject::Create("leader");
    RoutineHandle leader =
        leaderObject->AddComponent<Host>()->StartCoroutine(Waits("leader", WaitSeconds(100), 1));
    auto* follower = GameObject::Create("follower")->AddComponent<Follower>();
    RoutineHandle following = follower->StartCoroutine(follower->Follow(leader));
    engine.Step();
    // Both owners go in one removal: the leader stops first and must not wake its follower.
    Destroy(leaderObject);
    Destroy(follower->gameObject);
    engine.Steps(2);
    EXPECT_FALSE(leader.Running());
    EXPECT_FALSE(following.Running());
    EXPECT_EQ(trace, (std::vector<std::string>{"leader:start"}));
    EXPECT_EQ(engine.scheduler.Count(), 0u);
}

TEST_F(Fixture, AWaiterResumesWhenTheRoutineItWaitsOnStopsOrLosesItsOwner)
{
    auto* follower = GameObject::Create("follower")->AddComponent<Follower>();

    RoutineHandle stopped = host->StartCoroutine(Waits("stopped", WaitSeconds(100), 1));
    follower->StartCoroutine(follower->Follow(stopped));
    stopped.Stop();
    EXPECT_EQ(follower->resumed, 1); // at once, inside the call that stopped it

    GameObject* leaderObject = GameObject::Create("leader");
    RoutineHandle orphaned =
        leaderObject->AddComponent<Host>()->StartCoroutine(Waits("orphaned", WaitSeconds(100), 1));
    follower->StartCoroutine(follower->Follow(orphaned));
    Destroy(leaderObject);
    engine.Step();
    EXPECT_EQ(follower->resumed, 2); // at the end of the frame its leader was removed in
}

TEST_F(Fixture, ARoutineWhoseOwnerGoesOutsideTheFramesRemovalsStopsAtTheNextVisit)
{
    Destroy(GameObject::Create("other"));
    engine.Step(); // a removal at the end of a frame, after which the routines of gone owners stop
    auto* follower = GameObject::Create("follower")->AddComponent<Follower>();
    RoutineHandle gone = host->StartCoroutine(Waits("gone", WaitSeconds(100), 1));
    follower->StartCoroutine(follower->Follow(gone));
    GameObject::Create("ticker")->AddComponent<Host>()->StartCoroutine(Waits("tick", WaitNextFrame(), 1));
    engine.world.RemoveNow(owner); // at once, between frames
    EXPECT_EQ(follower->resumed, 0);
    engine.Step();
    EXPECT_FALSE(gone.Running());
    EXPECT_EQ(follower->resumed, 1); // at the frame's first visit, not at some later removal
    EXPECT_EQ(trace, (std::vector<std::string>{"gone:start", "tick:start", "follower resumed", "tick:1"}));
}

TEST_F(Fixture, StopAllCoroutinesStopsOnlyTheCallingComponentsRoutines)
{
    Host* other = owner->AddComponent<Host>();
    host->StartCoroutine(Waits("mine", WaitNextFrame(), 3));
    other->StartCoroutine(Waits("other", WaitNextFrame(), 3));
    engine.Step();
    host->StopAllCoroutines();
    engine.Steps(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"mine:start", "other:start", "mine:0", "other:0", "other:1",
                                               "other:2"}));
}

TEST_F(Fixture, AnExceptionThrownOutOfARoutineEndsTheGameWithItsMessage)
{
    // Thrown in a child awaited in place: nothing is passed up to the parent.
    auto parent = []() -> Routine
    {
        auto child = []() -> Routine
        {
            co_await WaitNextFrame();
            throw std::runtime_error("the board has no cell 99");
        };
        co_await child();
        trace.push_back("parent went on");
    };
    EXPECT_DEATH(
        {
            host->StartCoroutine(parent());
            engine.Step();
        },
        "a timed routine threw: the board has no cell 99");
}

TEST_F(Fixture, ACountHeldInARoutineComesDownHoweverItEnds)
{
    struct Counter : Component
    {
        int busy = 0;
        Routine Work(int frames)
        {
            CountedShare working(this, busy);
            for (int k = 0; k < frames; ++k) co_await WaitNextFrame();
        }
    };
    auto* counter = owner->AddComponent<Counter>();
    counter->StartCoroutine(counter->Work(2));
    RoutineHandle stopped = counter->StartCoroutine(counter->Work(100));
    auto parent = [](Counter* c) -> Routine { co_await c->Work(100); };
    RoutineHandle withChild = host->StartCoroutine(parent(counter));
    EXPECT_EQ(counter->busy, 3);
    engine.Steps(3);
    EXPECT_EQ(counter->busy, 2); // the short one finished
    stopped.Stop();
    EXPECT_EQ(counter->busy, 1);
    withChild.Stop(); // the child awaited in place stops with its parent
    EXPECT_EQ(counter->busy, 0);
}

// What a window at rest asks the engine: how long nothing needs a frame.
TEST_F(Fixture, TheTimeToTheNextWorkIsTheFirstDueWaitAndNoneWhileAnythingMoves)
{
    EXPECT_EQ(engine.SecondsToNextWork(), std::numeric_limits<double>::infinity());
    host->StartCoroutine(Waits("slow", WaitSeconds(2), 1));
    engine.Steps(30);
    EXPECT_NEAR(engine.SecondsToNextWork(), 1.5, 0.02);
    Destroy(GameObject::Create("leaving"), 0.25);
    EXPECT_NEAR(engine.SecondsToNextWork(), 0.25, 0.02);

    // An endless loop keeps every frame busy until it is held; any other animation always does.
    GameObject* marker = GameObject::Create("marker");
    Tweens::MoveBy(marker, {0, 1, 0}, 1).SetLoops(-1, LoopType::PingPong);
    EXPECT_EQ(engine.SecondsToNextWork(), 0);
    engine.tweens.holdEndless = true;
    engine.Steps(10);
    const Vector3 held = marker->Position();
    EXPECT_GT(engine.SecondsToNextWork(), 0);
    engine.Steps(10);
    EXPECT_EQ(marker->Position().y, held.y);
    Tweens::MoveBy(GameObject::Create("once"), {1, 0, 0}, 1);
    EXPECT_EQ(engine.SecondsToNextWork(), 0);
    engine.tweens.holdEndless = false;
    engine.Steps(10);
    EXPECT_NE(marker->Position().y, held.y);

    host->StartCoroutine(Waits("frames", WaitNextFrame(), 5));
    engine.tweens.Clear();
    EXPECT_EQ(engine.SecondsToNextWork(), 0);
}

// The fixed clock: seconds counted in whole fixed steps, the end of a step after the animations
// that run on the steps, and both on the same steps whatever the frame rate.
TEST(FixedClock, WaitsAndAnimationsKeepTheSameStepsAtAnyFrameRate)
{
    EXPECT_EQ(FixedStepsOf(0.1, 0.02f), 5); // the step is a float: not six
    EXPECT_EQ(FixedStepsOf(0.11, 0.02f), 6);
    EXPECT_EQ(FixedStepsOf(0, 0.02f), 1);

    std::vector<std::string> first;
    for (const int fps : {20, 30, 60, 144})
    {
        EngineOptions options;
        options.fps = fps;
        Engine engine(options);
        Host* host = GameObject::Create("owner")->AddComponent<Host>();
        GameObject* piece = GameObject::Create("piece");
        std::vector<std::string> steps;
        auto at = [&steps](const std::string& what)
        { steps.push_back(what + ":" + std::to_string(Time::fixedStepCount())); };
        auto rules = [&]() -> Routine
        {
            co_await WaitFixedSeconds(0.1);
            at("waited");
            // Made inside a step, the animation takes that step as its first.
            Tweens::MoveTo(piece, {1, 0, 0}, 0.1f)
                .SetFixed()
                .OnStart([&] { at("start"); })
                .OnComplete([&] { at("done"); });
            co_await WaitEndOfFixedStep();
            at("end of step");
            co_await WaitFixedSeconds(0.09);
            at("waited again");
            co_await WaitEndOfFixedStep();
            at("end of step");
        };
        host->StartCoroutine(rules());
        // Between its steps the animation is shown where it stands by then, never past its end.
        float shown = 0;
        bool movedBetweenSteps = false;
        while (engine.time.fixedStepCount < 20)
        {
            const uint64_t before = engine.time.fixedStepCount;
            engine.Step();
            EXPECT_GE(piece->Position().x, shown) << fps;
            EXPECT_LE(piece->Position().x, 1.0f) << fps;
            if (engine.time.fixedStepCount == before && piece->Position().x > shown) movedBetweenSteps = true;
            shown = piece->Position().x;
        }
        EXPECT_EQ(piece->Position().x, 1.0f) << fps;
        EXPECT_EQ(movedBetweenSteps, fps > 50) << fps; // below 50 frames a second every frame steps
        if (first.empty())
        {
            first = steps;
            EXPECT_EQ(steps, (std::vector<std::string>{"waited:5", "start:5", "end of step:5", "done:9",
                                                       "waited again:10", "end of step:10"}));
        }
        else
            EXPECT_EQ(steps, first) << fps;
    }
}
