// Component.h: behaviour attached to an object. The engine calls Awake when the component is
// added, Start before its first Update, Update every frame, FixedUpdate every fixed step, and
// the application notifications; OnDestroy when its object is removed. Timed routines started
// here belong to this component and stop when its object is removed (Routine.h).
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Routine.h"

namespace pv
{

class GameObject;

class Component
{
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    // As objects: from free lists, by the size of the class made (the virtual destructor gives it).
    static void* operator new(std::size_t size) { return TakeBlock(size); }
    static void operator delete(void* block, std::size_t size) noexcept { GiveBlock(block, size); }

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    GameObject* gameObject = nullptr;
    bool enabled = true;
    bool IsActiveAndEnabled() const;

    // Whether the frame visits this component (Start, Update, FixedUpdate); a pooled object at
    // rest can leave the frame's lists and come back when it is used again.
    void SetReceivesUpdates(bool value);

protected:
    // A component with nothing to do for a while (an animator at rest) leaves the frame's update
    // list without losing its place in its order: back, it is updated where it stood, in this
    // very frame when the frame's pass has not reached that place yet.
    void SetResting(bool value);

public:
    RoutineHandle StartCoroutine(Routine routine);
    // Stops the routines this component started; other components' routines go on.
    void StopAllCoroutines();

    LifeToken AliveToken() const;
    // The class it was added as (ComponentTypeId), -1 before it is added.
    int TypeId() const { return typeId; }

protected:
    bool receivesUpdates = true; // false for components without Start, Update or FixedUpdate (drawing)

private:
    friend class World;
    friend class GameObject;
    bool started = false;
    int typeId = -1;
    int slot = -1;       // place in the world's component list
    int updateSlot = -1; // place in the world's list of components that take Start and Update
    int fixedSlot = -1;  // place in the world's list of components that take FixedUpdate
    uint64_t updateOrder = 0; // when it joined the update list, which keeps this order
    bool parked = false;      // off the update list by SetResting, to come back in its place
    // Which of Start, Update and FixedUpdate the component's class overrides (set when it is
    // added): a frame visits only the components that have something to do.
    enum Callbacks : uint8_t
    {
        kStart = 1,
        kUpdate = 2,
        kFixedUpdate = 4,
    };
    uint8_t callbacks = kStart | kUpdate | kFixedUpdate;
};

// Whether a component's class derives from T is asked of dynamic_cast once per class and kept.
template <class T> T* ComponentAs(Component* c)
{
    if constexpr (!std::is_base_of_v<Component, T>)
        return dynamic_cast<T*>(c); // an interface beside Component
    else
    {
        const int id = c->TypeId();
        if (id == ComponentTypeId<T>()) return static_cast<T*>(c);
        if constexpr (std::is_final_v<T>) return nullptr;
        else
        {
            if (id < 0) return dynamic_cast<T*>(c);
            // By class id, -1 not asked yet; kept past static destruction (components may go then).
            static std::vector<int8_t>& derives = *new std::vector<int8_t>();
            if (static_cast<size_t>(id) >= derives.size()) derives.resize(static_cast<size_t>(id) + 1, -1);
            int8_t& known = derives[static_cast<size_t>(id)];
            if (known < 0) known = dynamic_cast<T*>(c) ? 1 : 0;
            return known ? static_cast<T*>(c) : nullptr;
        }
    }
}

} // namespace pv
