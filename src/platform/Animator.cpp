// Animator.cpp: states, triggers and the sampling of a state's clip each frame.
#include "platform/Animator.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"

namespace pv
{

AnimationKey AnimationKey::Scale(std::optional<Vector3> from, Vector3 to, float duration, Ease ease, float delay)
{
    return {Property::Scale, {}, from, to, delay, duration, ease};
}

AnimationKey AnimationKey::Move(std::optional<Vector3> from, Vector3 to, float duration, Ease ease, float delay)
{
    return {Property::Position, {}, from, to, delay, duration, ease};
}

AnimationKey AnimationKey::Fade(std::optional<float> from, float to, float duration, Ease ease, float delay)
{
    // An alpha travels in x so that all three kinds of key share one Vector3 path. An absent start
    // stays absent, which makes Sample read the target's alpha when the key begins.
    std::optional<Vector3> f;
    if (from) f = Vector3{*from, 0, 0};
    return {Property::Alpha, {}, f, {to, 0, 0}, delay, duration, ease};
}

// The latest end among the keys, not their sum: one key of 0.4 s and another of 0.3 s delayed by
// 0.2 s give 0.5. An empty clip gives 0.
float AnimationClip::Length() const
{
    float length = 0;
    for (const AnimationKey& k : keys) length = std::max(length, k.delay + k.duration);
    return length;
}

void Animator::AddState(const std::string& name, AnimationClip clip, const std::string& next)
{
    if (int k = IndexOf(name); k >= 0)
    {
        // Replaced in place, so the indices of the other states, and current, stay valid.
        states[k] = {name, std::move(clip), next};
        if (k == current)
        {
            // The state being played has a new clip, so a sleeping animator must return to the
            // update list and sample again.
            Wake();
            resting = false;
        }
    }
    else states.push_back({name, std::move(clip), next});
}

void Animator::AddTransition(const std::string& from, const std::string& trigger, const std::string& to)
{
    transitions.push_back({from, trigger, to});
}

int Animator::IndexOf(const std::string& name) const
{
    for (size_t k = 0; k < states.size(); ++k)
        if (states[k].name == name) return static_cast<int>(k);
    return -1;
}

const std::string& Animator::CurrentStateName() const
{
    static const std::string none;
    if (current >= 0) return states[current].name;
    return states.empty() ? none : states[0].name;
}

// Before the first update there is no state to leave, so the default one is entered first.
// Transitions are tried in the order they were added: one from any state, added earlier, wins over
// a later one for this very state.
void Animator::SetTrigger(const std::string& trigger)
{
    if (current < 0 && !states.empty()) Enter(0);
    const std::string& now = CurrentStateName();
    for (const Transition& t : transitions)
        if (t.trigger == trigger && (t.from.empty() || t.from == now))
        {
            Play(t.to);
            return;
        }
}

void Animator::Play(const std::string& state)
{
    if (int k = IndexOf(state); k >= 0) Enter(k);
}

// While asleep no frame adds to stateTime, so the time slept is added here: 0.5 s on falling
// asleep at time 10 reads as 2.5 at time 12.
float Animator::StateTime() const
{
    return asleep ? stateTime + static_cast<float>(Time::time() - asleepAt) : stateTime;
}

void Animator::Wake()
{
    if (!asleep) return;
    // Must come before asleep is cleared, because StateTime counts the slept time only while that
    // flag is set.
    stateTime = StateTime();
    asleep = false;
    SetResting(false);
}

// Every key gets a fresh run, so starting values are read anew even when the same state is entered
// again. Sampling at once applies the keys without delay now, not at the next update.
void Animator::Enter(int index)
{
    Wake();
    current = index;
    stateTime = 0;
    runs.assign(states[index].clip.keys.size(), KeyRun{});
    resting = false;
    Sample();
}

void Animator::Update()
{
    if (current < 0)
    {
        if (states.empty()) return;
        Enter(0);
    }
    stateTime += Time::deltaTime();
    if (!resting) Sample();
    const State& s = states[current];
    // Tested after Sample, so the clip's end values are applied before the next state begins. Time
    // beyond the clip's length is dropped, as Enter starts from 0.
    if (!s.next.empty() && stateTime >= s.clip.Length()) Play(s.next);
    else if (resting && s.next.empty())
    {
        // Nothing moves until a state is entered: it leaves the frame's update list, keeping its
        // place in the frame's order for when it wakes (the time of the frames after this one is
        // counted from here).
        asleep = true;
        asleepAt = Time::time();
        SetResting(true);
    }
}

void Animator::Sample()
{
    const AnimationClip& clip = states[current].clip;
    // Stays true only if every key had ended before this call, so resting begins one sample after
    // the last key finishes.
    bool ended = true;
    for (size_t k = 0; k < clip.keys.size() && k < runs.size(); ++k)
    {
        const AnimationKey& key = clip.keys[k];
        KeyRun& run = runs[k];
        // A finished key writes no more, which leaves its property free for later keys or other
        // code.
        if (run.ended) continue;
        ended = false;
        if (stateTime < key.delay) continue;
        GameObject* target = key.path.empty() ? gameObject : gameObject->FindChild(key.path);
        // The key stays unfinished while its child is missing, so the animator does not rest and
        // looks again at the next sample.
        if (!target) continue;
        if (!run.begun)
        {
            // The start is taken once, when the delay is over, so a key without a from continues
            // from whatever value earlier keys have left.
            run.begun = true;
            if (key.from) run.from = *key.from;
            else if (key.property == AnimationKey::Property::Scale) run.from = target->localScale;
            else if (key.property == AnimationKey::Property::Position) run.from = target->localPosition;
            else run.from = {GetAlpha(target), 0, 0};
        }
        // With a delay of 0.2 and a duration of 0.4, a state time of 0.3 gives 0.25. A duration of
        // 0 jumps straight to the end and avoids dividing by zero.
        const float progress = key.duration > 0 ? Clamp01((stateTime - key.delay) / key.duration) : 1;
        const Vector3 value = Vector3::Lerp(run.from, key.to, Evaluate(key.ease, progress));
        switch (key.property)
        {
            case AnimationKey::Property::Scale: target->localScale = value; break;
            case AnimationKey::Property::Position: target->localPosition = value; break;
            case AnimationKey::Property::Alpha: SetAlphaInChildren(target, value.x); break;
        }
        if (progress >= 1) run.ended = true;
    }
    resting = ended && runs.size() >= clip.keys.size();
}

} // namespace pv
