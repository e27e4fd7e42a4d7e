// Value animations on virtual time: timing, curves, callbacks, loops, paths, named stop, and how
// long an animation and the counts it holds live.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/CountedShare.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"

using namespace pv;

TEST(Curves, KnownValues)
{
    struct Case
    {
        Ease ease;
        float t, expected;
    };
    // Worked by formula, SmoothStep at 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625, and
    // EaseOutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75. The last two rows put t outside 0 to 1 and
    // expect the value of the nearer end.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},   {Ease::SmoothStep, 0.5f, 0.5f}, {Ease::SmoothStep, 0.25f, 0.15625f},
        {Ease::EaseOutBack, 0, 0},      {Ease::EaseOutBack, 1, 1},      {Ease::EaseInQuad, 0.5f, 0.25f},
        {Ease::EaseOutQuad, 0.5f, 0.75f}, {Ease::Linear, 2, 1},         {Ease::Linear, -1, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5) << static_cast<int>(c.ease) << " at " << c.t;
    // The table's ends, 0 and 1, say nothing of the shape between them, so the highest of 101
    // samples is taken.
    float peak = 0;
    for (int k = 0; k <= 100; ++k) peak = std::max(peak, Evaluate(Ease::EaseOutBack, k / 100.0f));
    EXPECT_GT(peak, 1.05f); // it overshoots before it settles
}

TEST(Curves, CatmullRomPassesThroughItsPoints)
{
    // The parameter runs over the whole path, not one segment: four points make three segments, so
    // 1/3 falls on the second point, (1, 2).
    const Vector3 pts[] = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
    EXPECT_EQ(CatmullRom(pts, 4, 0), pts[0]);
    EXPECT_EQ(CatmullRom(pts, 4, 1), pts[3]);
    const Vector3 mid = CatmullRom(pts, 4, 1.0f / 3);
    EXPECT_NEAR(mid.x, 1, 1e-5);
    EXPECT_NEAR(mid.y, 2, 1e-5);
}

TEST(Tweens, MoveReachesItsTargetOnTime)
{
    Engine e;
    GameObject* o = GameObject::Create("o");
    bool done = false;
    Tweens::MoveTo(o, {6, 0, 0}, 0.5f).OnComplete([&] { done = true; });
    // Fifteen frames of 1/60 s are 0.25 s, half the duration, and with the default curve half the
    // way: 3 of 6.
    e.Steps(15);
    EXPECT_NEAR(o->localPosition.x, 3, 1e-4);
    EXPECT_FALSE(done);
    e.Steps(15);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(o->localPosition.x, 6);
}

TEST(Tweens, StartCallbackRunsOnTheFirstFrameTheAnimationAdvances)
{
    Engine e;
    GameObject* o = GameObject::Create("o");
    std::vector<uint64_t> starts;
    // A chain: each completion starts the next; every start lands on a later frame.
    Tweens::ScaleTo(o, {2, 2, 1}, 0).OnStart([&] { starts.push_back(Time::frameCount()); }).OnComplete([&] {
        Tweens::ScaleTo(o, {3, 3, 1}, 0).OnStart([&] { starts.push_back(Time::frameCount()); });
    });
    EXPECT_TRUE(starts.empty()); // not inside the creating call
    // The first animation lasts no time, so it starts and completes in frame 0; the one its
    // completion creates waits for frame 1. The third step shows that neither start is reported
    // twice.
    e.Steps(3);
    EXPECT_EQ(starts, (std::vector<uint64_t>{0, 1}));
    EXPECT_EQ(o->localScale.x, 3);

    std::vector<uint64_t> delayed;
    Tweens::MoveTo(o, {1, 1, 0}, 0.1f).SetDelay(0.1f).OnStart([&] { delayed.push_back(Time::frameCount()); });
    // Three frames have gone by, so the delayed animation is first advanced in frame 3. Its 0.1 s
    // delay takes six frames, 3 to 8, and the start is reported in the sixth.
    e.Steps(10);
    EXPECT_EQ(delayed, (std::vector<uint64_t>{8}));
}

TEST(Tweens, CallbacksLetGoOfTheirCapturesOnceTheAnimationHasEnded)
{
    Engine e;
    GameObject* o = GameObject::Create("o");
    auto small = std::make_shared<int>(0);
    auto large = std::make_shared<int>(0);
    std::array<int, 8> padding{1, 2, 3, 4, 5, 6, 7, 8}; // too large to be kept inside the animation
    Tweens::MoveTo(o, {1, 0, 0}, 0.1f)
        .OnStart([small] { ++*small; })
        .OnComplete([large, padding] { *large += padding[7]; })
        .OnUpdate(std::function<void(float)>()); // an empty one is never called
    Tweens::MoveTo(o, {1, 0, 0}, 1).SetName("cut").OnComplete([large] { ++*large; });
    // small is held here and by one callback, large here and by the completions of two animations.
    EXPECT_EQ(small.use_count(), 2);
    EXPECT_EQ(large.use_count(), 3);
    e.Steps(10);
    Tweens::Stop(o, "cut");
    e.Step();
    // The first animation ended after six frames and added padding[7], which is 8. The second was
    // stopped, so its completion did not run; otherwise large would read 9. Both ways of ending
    // must release the captures.
    EXPECT_EQ(*small, 1);
    EXPECT_EQ(*large, 8);
    EXPECT_EQ(small.use_count(), 1);
    EXPECT_EQ(large.use_count(), 1);
}

TEST(Tweens, NamedStopCancelsWithoutCompletion)
{
    Engine e;
    GameObject* o = GameObject::Create("o");
    bool completedA = false, completedB = false;
    Tweens::MoveTo(o, {10, 0, 0}, 1).SetName("slide").OnComplete([&] { completedA = true; });
    Tweens::RotateTo(o, 90, 1).SetName("spin").OnComplete([&] { completedB = true; });
    // A lookup by the opening words of this name must fail, and a stop by the full name must leave
    // the other animations running.
    const std::string longName = "a name longer than the animation keeps in itself";
    Tweens::ScaleTo(o, {2, 2, 1}, 1).SetName(longName);
    e.Steps(10);
    EXPECT_TRUE(Tweens::IsTweening(o, longName));
    EXPECT_FALSE(Tweens::IsTweening(o, "a name longer"));
    Tweens::Stop(o, longName);
    EXPECT_FALSE(Tweens::IsTweening(o, longName));
    EXPECT_TRUE(Tweens::IsTweening(o, "spin"));
    Tweens::Stop(o, "slide");
    const float x = o->localPosition.x;
    e.Steps(60);
    EXPECT_FALSE(completedA);
    EXPECT_TRUE(completedB);
    EXPECT_EQ(o->localPosition.x, x);
    EXPECT_FLOAT_EQ(o->localRotation, 90);
}

TEST(Tweens, PingPongLoopsAndPunchReturnsHome)
{
    Engine e;
    GameObject* o = GameObject::Create("o");
    // One leg takes 30 frames: x is 1 after 30, 0.5 on the way back after 45 and 0 after 60. With
    // -1 loops it is still running after both legs.
    Tweens::MoveTo(o, {1, 0, 0}, 0.5f).SetLoops(-1, LoopType::PingPong);
    e.Steps(30);
    EXPECT_NEAR(o->localPosition.x, 1, 1e-4);
    e.Steps(15);
    EXPECT_NEAR(o->localPosition.x, 0.5f, 1e-4);
    e.Steps(15);
    EXPECT_NEAR(o->localPosition.x, 0, 1e-4);
    EXPECT_TRUE(Tweens::IsTweening(o));

    GameObject* p = GameObject::Create("p");
    // The two effects write to different properties, so they can share an object. Both last 24
    // frames; after 35 the scale and position must be exactly what they were at the start.
    Tweens::PunchScale(p, {0.3f, 0.3f, 0}, 0.4f);
    Tweens::Shake(p, {0.2f, 0.2f, 0}, 0.4f);
    e.Steps(5);
    EXPECT_NE(p->localScale.x, 1);
    e.Steps(30);
    EXPECT_FLOAT_EQ(p->localScale.x, 1);
    EXPECT_EQ(p->localPosition, Vector3());
}

TEST(Tweens, AnimationsOfARemovedObjectStopQuietly)
{
    Engine e;
    GameObject* o = GameObject::Create("o");
    bool completed = false;
    Tweens::MoveTo(o, {1, 0, 0}, 0.2f).OnComplete([&] { completed = true; });
    e.Step();
    // The object goes after one of the animation's twelve frames, so the completion would show if
    // the animation were allowed to play on.
    Destroy(o);
    e.Steps(30);
    EXPECT_FALSE(completed);
    EXPECT_EQ(e.tweens.Count(), 0u);
}

TEST(Tweens, PathAndNumber)
{
    Engine e;
    GameObject* o = GameObject::Create("o");
    Tweens::MovePath(o, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 0.5f);
    float value = 0;
    Tweens::ValueTo(o, 10, 20, 0.5f, [&](float v) { value = v; });
    e.Steps(15);
    EXPECT_NEAR(o->localPosition.x, 1, 1e-4);
    EXPECT_NEAR(o->localPosition.y, 1, 1e-4);
    EXPECT_NEAR(value, 15, 1e-4);
    e.Steps(15);
    EXPECT_EQ(o->localPosition, (Vector3{2, 0, 0}));
    EXPECT_FLOAT_EQ(value, 20);
}

TEST(Tweens, AValueAnimationDiesWithTheObjectItWritesInto)
{
    Engine e;
    struct Meter : Component
    {
        float shown = 0;
        void Start() override
        {
            // The callback writes through this, so the animation is bound to the meter's own
            // object and ends with it.
            Tweens::ValueTo(gameObject, 0, 100, 1, [this](float v) { shown = v; });
        }
    };
    Meter* meter = GameObject::Create("meter")->AddComponent<Meter>();
    e.Steps(30);
    // The value grows by 100 / 60, about 1.67, a frame, so the tolerance of 2 allows for one
    // frame's difference in when the animation begins.
    EXPECT_NEAR(meter->shown, 50, 2);
    Destroy(meter->gameObject);
    e.Steps(60); // under the address checker, a write into the freed meter is caught
    EXPECT_EQ(e.tweens.Count(), 0u);

    // Without the object it writes to, nothing would ever stop it: it is refused.
    float value = 0;
    bool completed = false;
    Tweens::ValueTo(nullptr, 0, 1, 0.1f, [&](float v) { value = v; }).OnComplete([&] { completed = true; });
    e.Steps(10);
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(e.log.Contains("a value animation without the object it writes to is not run"));
    // The flag is used again here to record a start, which must not come either.
    Tweens::MoveTo(nullptr, {1, 0, 0}, 0.1f).OnStart([&] { completed = true; }); // nothing to move
    e.Steps(10);
    EXPECT_FALSE(completed);
    EXPECT_EQ(e.tweens.Count(), 0u);
}

TEST(Tweens, AHeldCountComesDownHoweverTheAnimationEnds)
{
    struct Case
    {
        const char* what;
        void (*end)(GameObject* piece); // null: the animation plays to its end
        int frames;                     // after which the count is down
    };
    // A stop brings the count down inside the call itself, so no frame runs before the check; a
    // removed object is given two frames. The half-second play has ten of its 30 frames behind it
    // by then, so 30 more are ample.
    const Case cases[] = {
        {"completed", nullptr, 30},
        {"stopped by name", [](GameObject* p) { Tweens::Stop(p, "fall"); }, 0},
        {"all stopped", [](GameObject* p) { Tweens::StopAll(p); }, 0},
        {"its object removed", [](GameObject* p) { Destroy(p); }, 2},
    };
    struct Counter : Component
    {
        int busy = 0;
    };
    for (const Case& c : cases)
        for (const bool inPlace : {false, true}) // the share handed over, or made by the animation
        {
            SCOPED_TRACE(std::string(c.what) + (inPlace ? ", made in place" : ""));
            Engine e;
            auto* counter = GameObject::Create("counter")->AddComponent<Counter>();
            GameObject* piece = GameObject::Create("piece");
            int completions = 0;
            Tween& fall = Tweens::MoveTo(piece, {0, -1, 0}, 0.5f).SetName("fall");
            if (inPlace) fall.Hold(counter, counter->busy);
            else fall.Hold(CountedShare(counter, counter->busy));
            // Adding busy instead of 1 leaves completions at 0 if the share was given back before
            // the callback.
            fall.OnComplete([&] { completions += counter->busy; }); // still counted in its completion
            EXPECT_EQ(counter->busy, 1);
            e.Steps(10);
            EXPECT_EQ(counter->busy, 1);
            if (c.end) c.end(piece);
            e.Steps(c.frames);
            EXPECT_EQ(counter->busy, 0);
            EXPECT_EQ(completions, c.end ? 0 : 1);
            // More frames after the end would expose a second release, which would take the count
            // to -1.
            e.Steps(40);
            EXPECT_EQ(counter->busy, 0);
        }
}

TEST(Tweens, AHeldCountWhoseOwnerIsGoneIsLeftAlone)
{
    Engine e;
    struct Counter : Component
    {
        int busy = 0;
    };
    auto* counter = GameObject::Create("counter")->AddComponent<Counter>();
    GameObject* piece = GameObject::Create("piece");
    // The count belongs to another object than the one animated. The piece survives, so the
    // animation runs its full 30 frames and then gives up a share whose owner is gone.
    Tweens::ScaleTo(piece, Vector3::zero(), 0.5f).Hold(CountedShare(counter, counter->busy));
    e.Step();
    Destroy(counter->gameObject);
    e.Steps(60); // the animation ends after its counter was freed: nothing is written there
    EXPECT_EQ(e.tweens.Count(), 0u);
}
