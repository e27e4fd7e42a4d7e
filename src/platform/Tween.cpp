// Tween.cpp: the animation system and its builders.
#include "platform/Tween.h"

#include <cmath>
#include <memory>

#include "platform/Engine.h"
#include "platform/Render.h"

namespace pv
{

Tween& TweenSystem::Make(GameObject* o, float time)
{
    if (spare.empty())
    {
        blocks.push_back(std::make_unique<Tween[]>(kBlock));
        Tween* block = blocks.back().get();
        for (size_t k = kBlock; k-- > 0;) spare.push_back(block + k); // the block's first comes first
    }
    Tween* t = spare.back();
    spare.pop_back();
    // Its handle is empty (fresh, or recycled): made in place rather than moved in.
    std::destroy_at(&t->target);
    std::construct_at(&t->target, o);
    t->object = o;
    t->hasTarget = o != nullptr;
    t->duration = time;
    if (!o) t->Kill(); // nothing to animate: it ends at once, without its callbacks
    incoming.push_back(t);
    return *t;
}

void TweenSystem::Clear()
{
    // Each animation lets go of what it holds in the order the lists keep, as if destroyed there.
    for (auto* list : {&tweens, &incoming, &spare})
        for (Tween* t : *list)
        {
            std::destroy_at(t);
            std::construct_at(t);
        }
    fixedTweens.clear();
    tweens.clear();
    incoming.clear();
    spare.clear();
    blocks.clear();
    sweepDue = false;
}

// Back to a fresh animation, keeping what it holds on the heap for the next use.
static void Recycle(Tween& t)
{
    t.target.Reset();
    t.object = nullptr;
    t.hasTarget = false;
    t.kind = Tween::Kind::None;
    t.nameSize = 0;
    t.duration = t.delay = t.elapsed = 0;
    t.ease = Ease::Linear;
    t.loops = 1;
    t.loopType = LoopType::None;
    t.local = false;
    t.fixed = false;
    t.steps = 0;
    t.started = t.finished = false;
    t.held.Release();
    t.from = t.to = Vector3{};
    t.fromValue = t.toValue = 0;
    t.path.clear();
    t.set = nullptr;
    t.onStart.Reset();
    t.onComplete.Reset();
    t.onUpdate.Reset();
}

void Tween::Init()
{
    GameObject* o = object;
    switch (kind)
    {
        case Kind::Move: from = local ? o->localPosition : o->Position(); break;
        case Kind::MoveBy:
        case Kind::Shake: from = o->localPosition; break;
        case Kind::Scale:
        case Kind::Punch: from = o->localScale; break;
        case Kind::Rotate:
        case Kind::RotateBy:
        case Kind::ShakeRotation: fromValue = o->localRotation; break;
        case Kind::Fade: fromValue = GetAlpha(o); break;
        case Kind::None:
        case Kind::Path:
        case Kind::Value: break;
    }
}

void Tween::Apply(float e)
{
    GameObject* o = object;
    switch (kind)
    {
        case Kind::Move:
        {
            const Vector3 p = Vector3::Lerp(from, to, e);
            if (local) o->localPosition = p;
            else o->SetPosition(p);
            break;
        }
        case Kind::MoveBy: o->localPosition = from + to * e; break;
        case Kind::Path:
        {
            const Vector3 p = CatmullRom(path.data(), static_cast<int>(path.size()), e);
            if (local) o->localPosition = p;
            else o->SetPosition(p);
            break;
        }
        case Kind::Scale: o->localScale = Vector3::Lerp(from, to, e); break;
        case Kind::Rotate: o->localRotation = Lerp(fromValue, toValue, e); break;
        case Kind::RotateBy: o->localRotation = fromValue + toValue * e; break;
        case Kind::Punch:
        {
            // A damped spring: two and a half swings fading out, back to the base scale at the end.
            const float wave = std::sin(e * kPi * 5) * (1 - e);
            o->localScale = from + to * wave;
            break;
        }
        case Kind::Shake:
        {
            // Deterministic jitter: it never draws from the game's random source.
            const float fade = 1 - e;
            const float a = std::sin(e * 97.0f) * fade, b = std::sin(e * 131.0f + 1.3f) * fade;
            o->localPosition = from + Vector3{to.x * a, to.y * b, 0};
            if (e >= 1) o->localPosition = from;
            break;
        }
        case Kind::ShakeRotation:
        {
            const float fade = 1 - std::min(1.0f, std::max(0.0f, e));
            o->localRotation = fromValue + toValue * std::sin(e * kPi * 6) * fade;
            break;
        }
        case Kind::Value:
            if (set) set(Lerp(fromValue, toValue, e));
            break;
        case Kind::Fade: SetAlpha(o, Lerp(fromValue, toValue, e)); break;
        case Kind::None: break;
    }
}

namespace
{

// An animation's value applied: the scalings of the clearings, the moves of the falls and the
// swap and the turns of the hint's pieces and the popups' stars (most of a move's animations)
// inline, the other kinds through Apply.
inline void Show(Tween& t, float e)
{
    if (t.kind == Tween::Kind::Scale)
        t.object->localScale = Vector3::Lerp(t.from, t.to, e);
    else if (t.kind == Tween::Kind::Move)
    {
        if (t.local) t.object->localPosition = Vector3::Lerp(t.from, t.to, e);
        else t.object->SetPosition(Vector3::Lerp(t.from, t.to, e));
    }
    else if (t.kind == Tween::Kind::Rotate)
        t.object->localRotation = Lerp(t.fromValue, t.toValue, e);
    else
        t.Apply(e);
}

// Where an animation stands run seconds after its delay: its eased progress, and whether it has
// played to the end.
inline float Progress(const Tween& t, float run, bool& done)
{
    done = false;
    if (t.duration <= 0)
    {
        done = true;
        return Evaluate(t.ease, 1);
    }
    const float plays = run / t.duration;
    if (t.loops == 1) // one play (nearly every animation): the sums below, without the loop count
    {
        // Both callers pass a run not below 0, so a linear one (the falls) is its plays as they
        // stand until the end, without the clamp of Evaluate.
        const bool linear = t.ease == Ease::Linear;
        if (plays >= 1)
        {
            done = true;
            return linear ? 1.0f : EvaluateCurve(t.ease, 1);
        }
        return linear ? plays : EvaluateCurve(t.ease, plays);
    }
    const int played = static_cast<int>(std::floor(plays));
    float progress;
    if (t.loops >= 0 && played >= t.loops)
    {
        done = true;
        const bool backwards = t.loopType == LoopType::PingPong && (t.loops % 2 == 0) && t.loops > 0;
        progress = backwards ? 0 : 1;
    }
    else
    {
        progress = plays - static_cast<float>(played);
        if (t.loopType == LoopType::PingPong && (played % 2 == 1)) progress = 1 - progress;
    }
    return Evaluate(t.ease, progress);
}

// The animation's first advance: its start values and its start callback; false when that
// ended it or removed its object.
bool Begin(Tween& t, bool& sweepDue)
{
    t.started = true;
    t.Init();
    if (t.onStart) t.onStart();
    if (t.finished)
    {
        sweepDue = true;
        return false;
    }
    if (!t.target)
    {
        t.Kill();
        sweepDue = true;
        return false;
    }
    return true;
}

void Complete(Tween& t, bool& sweepDue)
{
    t.finished = true;
    sweepDue = true;
    if (t.onComplete) t.onComplete();
    t.held.Release();
}

// Plays the animation to its elapsed time: its start, its value, its end. Small enough to be
// inlined in the two loops: its start and its end, once each, are calls. One that it ends marks
// the sweep due (one stopped by a callback is marked by the stop).
inline void Play(Tween& t, bool& sweepDue)
{
    if (t.elapsed < t.delay) return;
    if (!t.started && !Begin(t, sweepDue)) return;
    bool done = false;
    const float eased = Progress(t, t.elapsed - t.delay, done);
    Show(t, eased);
    if (t.onUpdate) t.onUpdate(eased);
    if (done) Complete(t, sweepDue);
}

} // namespace

void TweenSystem::TakeIncoming()
{
    for (Tween* t : incoming)
    {
        if (t->fixed) fixedTweens.push_back(t);
        tweens.push_back(t);
    }
    incoming.clear();
}

void TweenSystem::Advance(float dt, double ahead)
{
    if (!incoming.empty()) TakeIncoming(); // most frames make none
    const bool hold = holdEndless;         // set between frames only
    const size_t n = tweens.size();
    for (size_t k = 0; k < n; ++k)
    {
        Tween& t = *tweens[k];
        if (t.finished)
        {
            sweepDue = true;
            continue;
        }
        if (!t.target) // every animation that runs has an object (Make)
        {
            t.Kill(); // its object is gone: drop it quietly
            sweepDue = true;
            continue;
        }
        if (hold && t.loops < 0) continue;
        if (t.fixed)
        {
            // Shown where it stands now; its steps alone move it on and call back.
            bool done = false;
            const float run = static_cast<float>(t.elapsed + ahead) - t.delay;
            if (t.started && run > 0) Show(t, Progress(t, run, done));
            continue;
        }
        t.elapsed += dt;
        Play(t, sweepDue);
    }
    Sweep();
}

void TweenSystem::Sweep()
{
    if (!sweepDue) return; // most frames end no animation
    sweepDue = false;
    // The finished ones go back to the spares, the others keep their order; those on the fixed
    // clock are the same animations in the same order, so one pass compacts both lists.
    const size_t fixedCount = fixedTweens.size();
    size_t w = 0, fr = 0, fw = 0;
    for (size_t r = 0, n = tweens.size(); r < n; ++r)
    {
        Tween* t = tweens[r];
        const bool isFixed = fr < fixedCount && fixedTweens[fr] == t;
        fr += isFixed;
        if (t->finished)
        {
            Recycle(*t);
            spare.push_back(t);
            continue;
        }
        tweens[w++] = t;
        if (isFixed) fixedTweens[fw++] = t;
    }
    tweens.resize(w);
    fixedTweens.resize(fw);
}

void TweenSystem::AdvanceFixed(double step)
{
    if (!incoming.empty()) TakeIncoming();
    const bool hold = holdEndless;
    const size_t n = fixedTweens.size();
    for (size_t k = 0; k < n; ++k)
    {
        Tween& t = *fixedTweens[k];
        if (t.finished)
        {
            sweepDue = true;
            continue;
        }
        if (!t.target)
        {
            t.Kill();
            sweepDue = true;
            continue;
        }
        if (hold && t.loops < 0) continue;
        // Counted in whole steps, so that no sum of float steps falls short of the duration.
        t.elapsed = static_cast<float>(static_cast<double>(++t.steps) * step + 1e-6);
        Play(t, sweepDue);
    }
    Sweep();
}

size_t TweenSystem::Moving() const
{
    size_t n = 0;
    for (auto* list : {&tweens, &incoming})
        for (auto& t : *list)
            if (!t->finished && !(holdEndless && t->loops < 0)) ++n;
    return n;
}

// The searches by object compare the address the animation keeps beside its handle before they
// ask the handle (a load from elsewhere) whether the object is still there.
void TweenSystem::Stop(GameObject* target, std::string_view name)
{
    for (auto* list : {&tweens, &incoming})
        for (auto& t : *list)
            if ((t->object == target || !target) && t->hasTarget && t->target.Get() == target &&
                t->Name() == name)
            {
                t->Kill();
                sweepDue = true;
            }
}

void TweenSystem::StopAll(GameObject* target)
{
    for (auto* list : {&tweens, &incoming})
        for (auto& t : *list)
            if ((t->object == target || !target) && t->hasTarget && t->target.Get() == target)
            {
                t->Kill();
                sweepDue = true;
            }
}

bool TweenSystem::IsTweening(GameObject* target, std::string_view name) const
{
    for (auto* list : {&tweens, &incoming})
        for (auto& t : *list)
            if (!t->finished && (t->object == target || !target) && t->hasTarget &&
                t->target.Get() == target && (name.empty() || t->Name() == name))
                return true;
    return false;
}

// ---- builders ---------------------------------------------------------------------------

static Tween& New(GameObject* o, float time, Tween::Kind kind)
{
    Tween& t = Engine::Current().tweens.Make(o, time);
    if (o) t.kind = kind;
    return t;
}

Tween& Tweens::MoveTo(GameObject* o, Vector3 to, float time)
{
    Tween& t = New(o, time, Tween::Kind::Move);
    t.to = to;
    return t;
}

Tween& Tweens::MoveBy(GameObject* o, Vector3 delta, float time)
{
    Tween& t = New(o, time, Tween::Kind::MoveBy);
    t.to = delta;
    return t;
}

Tween& Tweens::MovePath(GameObject* o, std::vector<Vector3> points, float time)
{
    Tween& t = New(o, time, Tween::Kind::Path);
    t.path = std::move(points);
    return t;
}

Tween& Tweens::ScaleTo(GameObject* o, Vector3 to, float time)
{
    Tween& t = New(o, time, Tween::Kind::Scale);
    t.to = to;
    return t;
}

Tween& Tweens::RotateTo(GameObject* o, float degrees, float time)
{
    Tween& t = New(o, time, Tween::Kind::Rotate);
    t.toValue = degrees;
    return t;
}

Tween& Tweens::RotateBy(GameObject* o, float degrees, float time)
{
    Tween& t = New(o, time, Tween::Kind::RotateBy);
    t.toValue = degrees;
    return t;
}

Tween& Tweens::PunchScale(GameObject* o, Vector3 amount, float time)
{
    Tween& t = New(o, time, Tween::Kind::Punch);
    t.to = amount;
    return t;
}

Tween& Tweens::Shake(GameObject* o, Vector3 amount, float time)
{
    Tween& t = New(o, time, Tween::Kind::Shake);
    t.to = amount;
    return t;
}

Tween& Tweens::ShakeRotation(GameObject* o, float degrees, float time)
{
    Tween& t = New(o, time, Tween::Kind::ShakeRotation);
    t.toValue = degrees;
    return t;
}

Tween& Tweens::ValueTo(GameObject* owner, float from, float to, float time, std::function<void(float)> set)
{
    Tween& t = New(owner, time, Tween::Kind::Value);
    if (!owner)
    {
        // Nothing would stop it writing into whatever set captured once that is freed.
        Log::Write("a value animation without the object it writes to is not run");
        return t;
    }
    t.fromValue = from;
    t.toValue = to;
    t.set = std::move(set);
    return t;
}

Tween& Tweens::FadeTo(GameObject* o, float alpha, float time)
{
    Tween& t = New(o, time, Tween::Kind::Fade);
    t.fromValue = 1.0f;
    t.toValue = alpha;
    return t;
}

void Tweens::Stop(GameObject* o, std::string_view name) { Engine::Current().tweens.Stop(o, name); }
void Tweens::StopAll(GameObject* o) { Engine::Current().tweens.StopAll(o); }
bool Tweens::IsTweening(GameObject* o, std::string_view name) { return Engine::Current().tweens.IsTweening(o, name); }

} // namespace pv
