// Tween.cpp: the animation system and its builders.
#include "platform/Tween.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Render.h"

namespace pv
{

Tween& TweenSystem::Add(std::unique_ptr<Tween> tween)
{
    incoming.push_back(std::move(tween));
    return *incoming.back();
}

namespace
{

// Where an animation stands run seconds after its delay: its eased progress, and whether it has
// played to the end.
float Progress(const Tween& t, float run, bool& done)
{
    done = false;
    if (t.duration <= 0)
    {
        done = true;
        return Evaluate(t.ease, 1);
    }
    const float plays = run / t.duration;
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

// Plays the animation to its elapsed time: its start, its value, its end.
void Play(Tween& t)
{
    if (t.elapsed < t.delay) return;
    if (!t.started)
    {
        t.started = true;
        if (t.init) t.init();
        if (t.onStart) t.onStart();
        if (t.finished) return;
        if (t.hasTarget && !t.target)
        {
            t.Kill();
            return;
        }
    }
    bool done = false;
    const float eased = Progress(t, t.elapsed - t.delay, done);
    if (t.apply) t.apply(eased);
    if (t.onUpdate) t.onUpdate(eased);
    if (done)
    {
        t.finished = true;
        if (t.onComplete) t.onComplete();
        t.held.Release();
    }
}

} // namespace

void TweenSystem::Advance(float dt, double ahead)
{
    for (auto& t : incoming) tweens.push_back(std::move(t));
    incoming.clear();
    const size_t n = tweens.size();
    for (size_t k = 0; k < n; ++k)
    {
        Tween& t = *tweens[k];
        if (t.finished) continue;
        if (t.hasTarget && !t.target)
        {
            t.Kill(); // its object is gone: drop it quietly
            continue;
        }
        if (holdEndless && t.loops < 0) continue;
        if (t.fixed)
        {
            // Shown where it stands now; its steps alone move it on and call back.
            bool done = false;
            const float run = static_cast<float>(t.elapsed + ahead) - t.delay;
            if (t.started && run > 0 && t.apply) t.apply(Progress(t, run, done));
            continue;
        }
        t.elapsed += dt;
        Play(t);
    }
    std::erase_if(tweens, [](const std::unique_ptr<Tween>& t) { return t->finished; });
}

void TweenSystem::AdvanceFixed(double step)
{
    for (auto& t : incoming) tweens.push_back(std::move(t));
    incoming.clear();
    const size_t n = tweens.size();
    for (size_t k = 0; k < n; ++k)
    {
        Tween& t = *tweens[k];
        if (!t.fixed || t.finished) continue;
        if (t.hasTarget && !t.target)
        {
            t.Kill();
            continue;
        }
        if (holdEndless && t.loops < 0) continue;
        // Counted in whole steps, so that no sum of float steps falls short of the duration.
        t.elapsed = static_cast<float>(static_cast<double>(++t.steps) * step + 1e-6);
        Play(t);
    }
    std::erase_if(tweens, [](const std::unique_ptr<Tween>& t) { return t->finished; });
}

size_t TweenSystem::Moving() const
{
    size_t n = 0;
    for (auto* list : {&tweens, &incoming})
        for (auto& t : *list)
            if (!t->finished && !(holdEndless && t->loops < 0)) ++n;
    return n;
}

void TweenSystem::Stop(GameObject* target, std::string_view name)
{
    for (auto* list : {&tweens, &incoming})
        for (auto& t : *list)
            if (t->hasTarget && t->target.Get() == target && t->name == name) t->Kill();
}

void TweenSystem::StopAll(GameObject* target)
{
    for (auto* list : {&tweens, &incoming})
        for (auto& t : *list)
            if (t->hasTarget && t->target.Get() == target) t->Kill();
}

bool TweenSystem::IsTweening(GameObject* target, std::string_view name) const
{
    for (auto* list : {&tweens, &incoming})
        for (auto& t : *list)
            if (!t->finished && t->hasTarget && t->target.Get() == target && (name.empty() || t->name == name))
                return true;
    return false;
}

// ---- builders ---------------------------------------------------------------------------

static Tween& New(GameObject* o, float time)
{
    auto t = std::make_unique<Tween>();
    t->target = Handle<GameObject>(o);
    t->hasTarget = o != nullptr;
    t->duration = time;
    if (!o) t->Kill(); // nothing to animate: it ends at once, without its callbacks
    return Engine::Current().tweens.Add(std::move(t));
}

Tween& Tweens::MoveTo(GameObject* o, Vector3 to, float time)
{
    Tween& t = New(o, time);
    auto from = std::make_shared<Vector3>();
    Tween* self = &t;
    t.init = [o, from, self] { *from = self->local ? o->localPosition : o->Position(); };
    t.apply = [o, from, to, self](float e) {
        const Vector3 p = Vector3::Lerp(*from, to, e);
        if (self->local) o->localPosition = p;
        else o->SetPosition(p);
    };
    return t;
}

Tween& Tweens::MoveBy(GameObject* o, Vector3 delta, float time)
{
    Tween& t = New(o, time);
    auto from = std::make_shared<Vector3>();
    t.init = [o, from] { *from = o->localPosition; };
    t.apply = [o, from, delta](float e) { o->localPosition = *from + delta * e; };
    return t;
}

Tween& Tweens::MovePath(GameObject* o, std::vector<Vector3> points, float time)
{
    Tween& t = New(o, time);
    auto path = std::make_shared<std::vector<Vector3>>(std::move(points));
    Tween* self = &t;
    t.apply = [o, path, self](float e) {
        const Vector3 p = CatmullRom(path->data(), static_cast<int>(path->size()), e);
        if (self->local) o->localPosition = p;
        else o->SetPosition(p);
    };
    return t;
}

Tween& Tweens::ScaleTo(GameObject* o, Vector3 to, float time)
{
    Tween& t = New(o, time);
    auto from = std::make_shared<Vector3>();
    t.init = [o, from] { *from = o->localScale; };
    t.apply = [o, from, to](float e) { o->localScale = Vector3::Lerp(*from, to, e); };
    return t;
}

Tween& Tweens::RotateTo(GameObject* o, float degrees, float time)
{
    Tween& t = New(o, time);
    auto from = std::make_shared<float>();
    t.init = [o, from] { *from = o->localRotation; };
    t.apply = [o, from, degrees](float e) { o->localRotation = Lerp(*from, degrees, e); };
    return t;
}

Tween& Tweens::RotateBy(GameObject* o, float degrees, float time)
{
    Tween& t = New(o, time);
    auto from = std::make_shared<float>();
    t.init = [o, from] { *from = o->localRotation; };
    t.apply = [o, from, degrees](float e) { o->localRotation = *from + degrees * e; };
    return t;
}

Tween& Tweens::PunchScale(GameObject* o, Vector3 amount, float time)
{
    Tween& t = New(o, time);
    auto base = std::make_shared<Vector3>();
    t.init = [o, base] { *base = o->localScale; };
    t.apply = [o, base, amount](float e) {
        // A damped spring: two and a half swings fading out, back to the base scale at the end.
        const float wave = std::sin(e * kPi * 5) * (1 - e);
        o->localScale = *base + amount * wave;
    };
    return t;
}

Tween& Tweens::Shake(GameObject* o, Vector3 amount, float time)
{
    Tween& t = New(o, time);
    auto base = std::make_shared<Vector3>();
    t.init = [o, base] { *base = o->localPosition; };
    t.apply = [o, base, amount](float e) {
        // Deterministic jitter: it never draws from the game's random source.
        const float fade = 1 - e;
        const float a = std::sin(e * 97.0f) * fade, b = std::sin(e * 131.0f + 1.3f) * fade;
        o->localPosition = *base + Vector3{amount.x * a, amount.y * b, 0};
        if (e >= 1) o->localPosition = *base;
    };
    return t;
}

Tween& Tweens::ShakeRotation(GameObject* o, float degrees, float time)
{
    Tween& t = New(o, time);
    auto base = std::make_shared<float>();
    t.init = [o, base] { *base = o->localRotation; };
    t.apply = [o, base, degrees](float e) {
        const float fade = 1 - std::min(1.0f, std::max(0.0f, e));
        o->localRotation = *base + degrees * std::sin(e * kPi * 6) * fade;
    };
    return t;
}

Tween& Tweens::ValueTo(GameObject* owner, float from, float to, float time, std::function<void(float)> set)
{
    Tween& t = New(owner, time);
    if (!owner)
    {
        // Nothing would stop it writing into whatever set captured once that is freed.
        Log::Write("a value animation without the object it writes to is not run");
        return t;
    }
    t.apply = [from, to, set = std::move(set)](float e) { set(Lerp(from, to, e)); };
    return t;
}

Tween& Tweens::FadeTo(GameObject* o, float alpha, float time)
{
    Tween& t = New(o, time);
    auto from = std::make_shared<float>(1.0f);
    t.init = [o, from] { *from = GetAlpha(o); };
    t.apply = [o, from, alpha](float e) { SetAlpha(o, Lerp(*from, alpha, e)); };
    return t;
}

void Tweens::Stop(GameObject* o, std::string_view name) { Engine::Current().tweens.Stop(o, name); }
void Tweens::StopAll(GameObject* o) { Engine::Current().tweens.StopAll(o); }
bool Tweens::IsTweening(GameObject* o, std::string_view name) { return Engine::Current().tweens.IsTweening(o, name); }

} // namespace pv
