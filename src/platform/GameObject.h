// GameObject.h: the object tree. Named objects with an active flag, ordered children, a local
// transform (position, rotation about z in degrees, scale) and components; weak handles to
// objects and components that may be removed. Look next: Component.h for behaviour,
// World.h for scenes, finding and removal.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/FreeLists.h"
#include "platform/Math.h"

namespace pv
{

class Component;
class GameObject;

// The component as a T, or null: Component.h defines it (a look-up table by class, no
// dynamic_cast on the way).
template <class T> T* ComponentAs(Component* c);
// A small number for each component class, handed out as classes are first used.
int NextComponentTypeId();
template <class T> int ComponentTypeId()
{
    static const int id = NextComponentTypeId();
    return id;
}

// Whether an object still exists, shared by the object and every handle to it. The game runs
// on one thread, so the count is a plain integer: copying a handle costs an increment, asking it
// a load. Blocks come from a free list and go back to it when the last holder lets go. An empty
// token holds the one block that is never alive (and never written), so asking any token is the
// load alone: the game asks its handles thousands of times a move.
class LifeToken
{
public:
    struct Block
    {
        uint32_t refs = 1;
        bool alive = true;
        Block* nextFree = nullptr;
    };

    LifeToken() = default;
    static LifeToken Make();
    LifeToken(const LifeToken& o) : block(o.block)
    {
        if (block != &none) ++block->refs;
    }
    LifeToken(LifeToken&& o) noexcept : block(o.block) { o.block = &none; }
    LifeToken& operator=(const LifeToken& o)
    {
        if (o.block != &none) ++o.block->refs;
        Drop();
        block = o.block;
        return *this;
    }
    LifeToken& operator=(LifeToken&& o) noexcept
    {
        if (this != &o)
        {
            Drop();
            block = o.block;
            o.block = &none;
        }
        return *this;
    }
    ~LifeToken() { Drop(); }

    bool Alive() const { return block->alive; }
    bool expired() const { return !Alive(); }
    // The object is gone: every holder sees it from now on.
    void End()
    {
        if (block != &none) block->alive = false;
        ++ended;
    }
    // Objects gone so far, anywhere: while it stands still, no owner of a routine has gone.
    static uint64_t Ended() { return ended; }
    void reset() { Drop(); }
    // The same object's token (or both empty).
    bool SameAs(const LifeToken& o) const { return block == o.block; }

private:
    void Drop()
    {
        if (block != &none && --block->refs == 0) Free(block);
        block = &none;
    }
    static void Free(Block* b);
    static inline uint64_t ended = 0;
    static inline Block none{0, false, nullptr};
    Block* block = &none;
};

// A weak reference to an object or component: it answers whether its target still exists.
template <class T> class Handle
{
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target)
    {
        if (target)
        {
            ptr = target;
            alive = target->AliveToken();
        }
    }
    T* Get() const { return alive.Alive() ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }
    void Reset() { *this = Handle(); }

private:
    T* ptr = nullptr;
    LifeToken alive;
};

class GameObject
{
public:
    explicit GameObject(std::string name_);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    // A move makes and removes objects by the dozen: their memory comes from free lists.
    static void* operator new(std::size_t size) { return TakeBlock(size); }
    static void operator delete(void* block, std::size_t size) noexcept { GiveBlock(block, size); }

    // Creates an object under parent, or at the root of the loaded scene when parent is null.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // Active object of the loaded scenes with this name, depth first in sibling order; or null.
    static GameObject* Find(std::string_view name);

    std::string name;
    Vector3 localPosition;
    Vector3 localScale{1, 1, 1};
    float localRotation = 0; // degrees about z, counter-clockwise

    // Activity.
    bool activeSelf() const { return active; }
    void SetActive(bool value)
    {
        if (active == value) return;
        active = value;
        ++hierarchyChanges;
    }
    // Asked of every component the frame updates: the answer is kept until some object's
    // activity or parent changes.
    bool ActiveInHierarchy() const
    {
        if (activeSeen != hierarchyChanges)
        {
            activeKept = ActiveUpTheTree();
            activeSeen = hierarchyChanges;
        }
        return activeKept;
    }

    // Hierarchy.
    GameObject* Parent() const { return parent; }
    void SetParent(GameObject* newParent, bool worldPositionStays = false);
    int ChildCount() const { return static_cast<int>(children.size()); }
    GameObject* GetChild(int index) const;
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children; }
    // Direct child by name (active or not), or a path "a/b/c" of children.
    GameObject* FindChild(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    bool IsChildOf(const GameObject* ancestor) const;

    // World transform.
    Vector3 Position() const;
    void SetPosition(Vector3 world);
    Vector3 LossyScale() const;
    float WorldRotation() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // A point in the parent's space in this object's own (InverseTransformPoint's last step).
    Vector3 FromParentSpace(Vector3 inParent) const;

    // Components.
    template <class T, class... Args> T* AddComponent(Args&&... args)
    {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned), CallbacksOf<T>(), ComponentTypeId<T>());
        return raw;
    }
    template <class T> T* GetComponent() const
    {
        for (auto& c : components)
            if (T* t = ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !active) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !active) return;
        for (auto& c : components)
            if (T* t = ComponentAs<T>(c.get())) out.push_back(t);
        for (auto& ch : children) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    // Makes the component at index, added as a T, a new T again in place and puts it back on the
    // world's lists as AddComponent does: the renewal of a kept copy of a template (World.h).
    // Null, with nothing changed, when the component there is not a T.
    template <class T> T* RenewComponent(size_t index)
    {
        if (ComponentTypeAt(index) != ComponentTypeId<T>()) return nullptr;
        T* raw = static_cast<T*>(components[index].get());
        std::destroy_at(raw);
        std::construct_at(raw);
        Reattach(raw, CallbacksOf<T>(), ComponentTypeId<T>());
        return raw;
    }
    // The same without making the component again, for a class whose constructor does nothing
    // but give its fields their first values: the engine's part of it is given a new component's
    // state (enabled, not started, receivesUpdates as T's constructor leaves it), reset(T&) gives
    // the class's own fields a new T's values, and it goes back on the world's lists.
    template <class T, class Reset> T* ReuseComponent(size_t index, bool receivesUpdates, Reset&& reset)
    {
        if (ComponentTypeAt(index) != ComponentTypeId<T>()) return nullptr;
        T* raw = static_cast<T*>(components[index].get());
        Refresh(raw, receivesUpdates);
        reset(*raw);
        Reattach(raw, CallbacksOf<T>(), ComponentTypeId<T>());
        return raw;
    }

    // Removal and scene survival (see World.h for the timing).
    bool IsRemoved() const { return !alive.Alive(); }
    bool persistent = false; // survives scene changes; set through DontDestroyOnLoad
    // Not 0: the object is a copy of a template that reuses its copies, and the world keeps it
    // under this key when it is removed instead of freeing it (World::TakeKept).
    int reuseKey = 0;

    const LifeToken& AliveToken() const { return alive; }

private:
    friend class World;
    void Attach(std::unique_ptr<Component> component, uint8_t callbacks, int typeId);
    // Attach's bookkeeping for a component already in the list, made new in place.
    void Reattach(Component* component, uint8_t callbacks, int typeId);
    // A removed component's engine state made a new one's (ReuseComponent).
    static void Refresh(Component* component, bool receivesUpdates);
    // The class the component at index was added as; -1 past the end.
    int ComponentTypeAt(size_t index) const;
    // Which of Start, Update and FixedUpdate T declares (itself or a base between it and
    // Component): a member T only inherits from Component has Component's member type.
    template <class T> static constexpr uint8_t CallbacksOf()
    {
        using Base = void (Component::*)();
        return (std::is_same_v<decltype(&T::Start), Base> ? 0 : 1) |
               (std::is_same_v<decltype(&T::Update), Base> ? 0 : 2) |
               (std::is_same_v<decltype(&T::FixedUpdate), Base> ? 0 : 4);
    }

    bool ActiveUpTheTree() const;
    // Raised by every change of an object's activity or parent, anywhere.
    static inline uint64_t hierarchyChanges = 1;
    bool active = true;
    mutable bool activeKept = true;
    mutable uint64_t activeSeen = 0;
    GameObject* parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    LifeToken alive;
};

} // namespace pv
