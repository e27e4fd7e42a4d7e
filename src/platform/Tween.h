// Tween.h: value animations. Move, scale or rotate an object, fade a sprite or animate a number
// over a time with an easing curve; move along a Catmull-Rom path through way points; punch
// scale and shake; loops and ping-pong; a name by which an object's animations are stopped;
// start and completion callbacks. An animation captures its start values and calls its start
// callback on the first frame it advances, never inside the call that created it.
//
// An animation that SetFixed() puts on the fixed clock advances with the fixed steps, by whole
// steps: it starts, ends and calls back on the same step at any frame rate, and between its steps
// each frame shows it where it stands by then. The game's rules time their animations so.
//
// An animation dies with the object it moves or writes to: once that object is removed it stops
// quietly, without its completion. Its completion callback runs only when it plays to the end; a
// count that waits on it is held with Hold(CountedShare(...)) and comes down however it ends.
//
//   Tweens::MoveTo(item, target, 0.2f).SetEase(Ease::EaseOutBack).OnComplete([=] { ... });
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/CountedShare.h"
#include "platform/GameObject.h"

namespace pv
{

enum class LoopType : uint8_t
{
    None,
    Restart,
    PingPong,
};

// A callback kept inside its animation. The capture is built in place, since an animation stays at
// one address from Make until it is swept: setting one allocates nothing, and clearing one whose
// capture has nothing to destroy is two stores. A capture too large for the space is kept on the
// heap instead.
template <class... Args> class TweenCallback
{
public:
    TweenCallback() = default;
    TweenCallback(const TweenCallback&) = delete;
    TweenCallback& operator=(const TweenCallback&) = delete;
    ~TweenCallback() { Reset(); }

    explicit operator bool() const { return call != nullptr; }
    void operator()(Args... args) { call(space, args...); }

    template <class F> void Set(F&& f)
    {
        using Fn = std::decay_t<F>;
        Reset();
        if constexpr (std::is_same_v<Fn, std::nullptr_t>)
            return;
        else
        {
            if constexpr (std::is_constructible_v<bool, const Fn&>)
                if (!static_cast<bool>(f)) return; // an empty std::function or a null pointer
            if constexpr (sizeof(Fn) <= kSpace && alignof(Fn) <= alignof(void*))
            {
                ::new (static_cast<void*>(space)) Fn(std::forward<F>(f));
                call = [](void* s, Args... a) { (*std::launder(static_cast<Fn*>(s)))(a...); };
                if constexpr (!std::is_trivially_destructible_v<Fn>)
                    destroy = [](void* s) { std::destroy_at(std::launder(static_cast<Fn*>(s))); };
            }
            else
            {
                using Boxed = std::unique_ptr<Fn>;
                ::new (static_cast<void*>(space)) Boxed(std::make_unique<Fn>(std::forward<F>(f)));
                call = [](void* s, Args... a) { (**std::launder(static_cast<Boxed*>(s)))(a...); };
                destroy = [](void* s) { std::destroy_at(std::launder(static_cast<Boxed*>(s))); };
            }
        }
    }

    void Reset()
    {
        call = nullptr;
        if (destroy)
        {
            void (*d)(void*) = destroy;
            destroy = nullptr;
            d(space);
        }
    }

private:
    static constexpr size_t kSpace = 24; // a piece and a handle, or three pointers
    void (*call)(void*, Args...) = nullptr;
    void (*destroy)(void*) = nullptr; // null while the capture has nothing to destroy
    alignas(void*) unsigned char space[kSpace];
};

// The fields a frame's visit reads come first, in the first two cache lines of the animation (its
// storage is aligned to them); its name, callbacks other than the update, path and held share after.
class alignas(64) Tween
{
public:
    Tween& SetEase(Ease e) { ease = e; return *this; }
    Tween& SetDelay(float seconds) { delay = seconds; return *this; }
    // Written into the animation itself (a long one into the string it keeps for that).
    Tween& SetName(std::string_view n)
    {
        if (n.size() < kLongName)
        {
            n.copy(nameText, n.size());
            nameSize = static_cast<uint8_t>(n.size());
        }
        else
        {
            longName.assign(n);
            nameSize = kLongName;
        }
        return *this;
    }
    // loops: how many times to play (-1 for ever); PingPong plays forth and back as two plays.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart) { loops = count; loopType = type; return *this; }
    template <class F> Tween& OnStart(F&& f)
    {
        onStart.Set(std::forward<F>(f));
        return *this;
    }
    template <class F> Tween& OnUpdate(F&& f)
    {
        onUpdate.Set(std::forward<F>(f));
        return *this;
    }
    template <class F> Tween& OnComplete(F&& f)
    {
        onComplete.Set(std::forward<F>(f));
        return *this;
    }
    Tween& SetLocal(bool local_ = true) { local = local_; return *this; }
    // Advanced by the fixed steps rather than by the frames (see above).
    Tween& SetFixed() { fixed = true; return *this; }
    // Holds a share of a counter until the animation ends: completed (after its completion
    // callback), stopped, or its object removed.
    Tween& Hold(CountedShare share)
    {
        held = std::move(share);
        if (finished) held.Release();
        return *this;
    }
    // The same with the share made in place, as Hold(CountedShare(owner, counter)) (a share held
    // before is let go first).
    Tween& Hold(const Component* owner, int& counter)
    {
        std::destroy_at(&held);
        std::construct_at(&held, owner, counter);
        if (finished) held.Release();
        return *this;
    }

    bool IsPlaying() const { return !finished; }
    std::string_view Name() const
    {
        return nameSize == kLongName ? std::string_view(longName) : std::string_view(nameText, nameSize);
    }

    // Internals used by the tween system.
    // Ends the animation without its completion: stopped, or its object gone.
    void Kill()
    {
        finished = true;
        held.Release();
    }
    // What the animation writes: each kind captures its start values when it starts and applies
    // the eased progress to its object; Value writes through set.
    enum class Kind : uint8_t
    {
        None,
        Move,
        MoveBy,
        Path,
        Scale,
        Rotate,
        RotateBy,
        Punch,
        Shake,
        ShakeRotation,
        Value,
        Fade,
    };
    void Init();
    void Apply(float eased);

    GameObject* object = nullptr; // the target, used only while the handle says it exists
    Handle<GameObject> target;
    float duration = 0, delay = 0, elapsed = 0;
    int loops = 1;
    bool finished = false, started = false;
    bool fixed = false;
    bool local = false;
    bool hasTarget = false;
    Kind kind = Kind::None;
    LoopType loopType = LoopType::None;
    Ease ease = Ease::Linear;
    int64_t steps = 0; // fixed steps advanced
    float fromValue = 0, toValue = 0; // start and end of the kinds on one number
    Vector3 from, to;           // start and end (or base and amount) of the kinds on vectors
    TweenCallback<float> onUpdate;
    static constexpr uint8_t kLongName = 23; // the size of a name kept in longName
    uint8_t nameSize = 0;
    char nameText[kLongName - 1];
    std::string longName;
    CountedShare held;
    std::vector<Vector3> path;  // world points of a Path
    std::function<void(float)> set; // Value
    TweenCallback<> onStart, onComplete;
};

class TweenSystem
{
public:

    // Advances every animation of the frames created before this call; ones created meanwhile
    // start next frame. Those on the fixed clock are shown where they stand ahead seconds after
    // their last step, without their callbacks.
    void Advance(float dt, double ahead = 0);
    // One fixed step of the animations on the fixed clock, as Advance does for the others.
    void AdvanceFixed(double step);
    // Animations that loop for ever hold still while set (a window at rest); the others run on.
    bool holdEndless = false;
    // The animations that will advance on the next frame (endless ones not while held).
    size_t Moving() const;
    void Stop(GameObject* target, std::string_view name);
    void StopAll(GameObject* target);
    bool IsTweening(GameObject* target, std::string_view name = {}) const;
    size_t Count() const { return tweens.size() + incoming.size(); }
    void Clear();
    // A fresh animation of the object from the spare ones (an Object Pool: a move makes dozens).
    Tween& Make(GameObject* target, float time);

private:
    void TakeIncoming();
    void Sweep(); // the finished ones go back to the spares
    // Every animation lives in one of the blocks, at the same address from Make until it has
    // finished and been swept back to the spares (builders and callbacks hold it by reference).
    static constexpr size_t kBlock = 32;
    std::vector<std::unique_ptr<Tween[]>> blocks;
    std::vector<Tween*> tweens;
    std::vector<Tween*> fixedTweens; // those of tweens on the fixed clock, in the same order
    bool sweepDue = false;           // an animation has finished since the last sweep
    std::vector<Tween*> incoming;
    std::vector<Tween*> spare;
};

// Builders over the running engine's tween system. An animation of no object (null) does nothing.
struct Tweens
{
    static Tween& MoveTo(GameObject* o, Vector3 to, float time);     // world position (SetLocal for local)
    static Tween& MoveBy(GameObject* o, Vector3 delta, float time);
    static Tween& MovePath(GameObject* o, std::vector<Vector3> points, float time); // world points
    static Tween& ScaleTo(GameObject* o, Vector3 to, float time);
    static Tween& RotateTo(GameObject* o, float degrees, float time);
    static Tween& RotateBy(GameObject* o, float degrees, float time);
    static Tween& PunchScale(GameObject* o, Vector3 amount, float time);
    static Tween& Shake(GameObject* o, Vector3 amount, float time);
    // A rotation that swings about the start angle by up to degrees, dying out, and ends at the
    // start angle.
    static Tween& ShakeRotation(GameObject* o, float degrees, float time);
    // owner is the object whose state set writes into: the animation dies with it. Without one
    // nothing animates (the call is logged).
    static Tween& ValueTo(GameObject* owner, float from, float to, float time,
                          std::function<void(float)> set);
    // Alpha of every sprite, image and text on the object (not its children).
    static Tween& FadeTo(GameObject* o, float alpha, float time);
    static void Stop(GameObject* o, std::string_view name);
    static void StopAll(GameObject* o);
    static bool IsTweening(GameObject* o, std::string_view name = {});
};

} // namespace pv
