// Animator.h: the animation controller. Named states, each playing a clip of keys (scale, move or
// fade of the object or of a child, over a time with an easing curve); named triggers that move
// from one state (or any) to another; a state may pass on to a next one when its clip ends.
// The first state added is the default, entered when the animator first updates.
//
//   animator->AddState("Open", {{AnimationKey::Scale({0, 0, 1}, {1, 1, 1}, 0.35f, Ease::EaseOutBack)}});
//   animator->AddTransition("", "Pressed", "Pressed");
//   animator->SetTrigger("Pressed");
//
// Look next: Tween.h for one-off animations that need no states.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace pv
{

class GameObject;

struct AnimationKey
{
    enum class Property
    {
        Scale,
        Position, // local position
        Alpha,    // every sprite, image and text of the target and its children; the value is in x
    } property = Property::Scale;
    std::string path;            // child path ("a/b") under the animator's object; empty for the object
    std::optional<Vector3> from; // set when the key begins; none: from the value it has then
    Vector3 to;
    float delay = 0;             // from the start of the state
    float duration = 0;
    Ease ease = Ease::Linear;

    static AnimationKey Scale(std::optional<Vector3> from, Vector3 to, float duration, Ease ease = Ease::Linear, float delay = 0);
    static AnimationKey Move(std::optional<Vector3> from, Vector3 to, float duration, Ease ease = Ease::Linear, float delay = 0);
    static AnimationKey Fade(std::optional<float> from, float to, float duration, Ease ease = Ease::Linear, float delay = 0);
    AnimationKey& Of(std::string childPath) { path = std::move(childPath); return *this; }
};

struct AnimationClip
{
    std::vector<AnimationKey> keys;
    float Length() const;
};

class Animator final : public Component
{
public:
    // next: the state entered when this state's clip has played to its end; empty to stay.
    void AddState(const std::string& name, AnimationClip clip, const std::string& next = {});
    // from: the state the trigger leaves, or empty for any state.
    void AddTransition(const std::string& from, const std::string& trigger, const std::string& to);
    // Moves along the first transition of this trigger from the current state; does nothing
    // when there is none.
    void SetTrigger(const std::string& trigger);
    // Enters the state now, restarting its clip; an unknown name does nothing.
    void Play(const std::string& state);
    // The current state's name; the default state's before the first update; empty without states.
    const std::string& CurrentStateName() const;
    bool IsInState(const std::string& name) const { return CurrentStateName() == name; }
    bool HasState(const std::string& name) const { return IndexOf(name) >= 0; }
    // Seconds the current state has played.
    float StateTime() const;

    void Update() override;

private:
    struct State
    {
        std::string name;
        AnimationClip clip;
        std::string next;
    };
    struct Transition
    {
        std::string from, trigger, to;
    };
    struct KeyRun
    {
        bool begun = false, ended = false;
        Vector3 from;
    };
    int IndexOf(const std::string& name) const;
    void Enter(int index);
    void Sample();

    std::vector<State> states;
    std::vector<Transition> transitions;
    std::vector<KeyRun> runs;
    int current = -1;
    float stateTime = 0;
    bool resting = false; // every key of the current clip has played to its end: nothing to sample
    // Resting in a state without a next one, the animator is passed over by the frame (in its
    // place on the frame's list) until a state is entered again; its state time runs on from
    // asleepAt.
    bool asleep = false;
    double asleepAt = 0;
    void Wake();
};

} // namespace pv
