// World.h: the loaded scene's objects, the registered components, finding by name, delayed
// removal and scene survival. Removal is always delayed to the end of a frame: an object asked
// to go is still there, and still found, until the frame that its delay runs out in ends.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"

namespace pv
{

// Closes the holes (null entries) that removals leave in a list of the frame's, once they are
// half of it or at once with anyHole, keeping the order; place(entry, index) records where each
// entry now stands.
template <class T, class Place> void CloseHoles(std::vector<T*>& list, size_t& holes, bool anyHole, Place place)
{
    if (holes == 0 || (!anyHole && holes * 2 < list.size())) return;
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r)
        if (T* entry = list[r])
        {
            place(*entry, w);
            list[w++] = entry;
        }
    list.resize(w);
    holes = 0;
}

// Adds an entry at the end of such a list, its holes closed first when they are half of it;
// returns the entry's place.
template <class T, class Place> size_t JoinList(std::vector<T*>& list, size_t& holes, T* entry, Place place)
{
    CloseHoles(list, holes, false, place);
    list.push_back(entry);
    return list.size() - 1;
}

// Leaves a hole where the entry stands in such a list (nothing when it is not there).
template <class T> void LeaveList(std::vector<T*>& list, size_t& holes, size_t slot, const T* entry)
{
    if (slot < list.size() && list[slot] == entry)
    {
        list[slot] = nullptr;
        ++holes;
    }
}

class World
{
public:
    ~World();
    void AddRoot(std::unique_ptr<GameObject> object);
    // Puts an object that is in no list (a kept copy just taken) last under parent, or last at the
    // root when parent is null: where SetParent(parent, false) puts one made at the root.
    void AddUnder(std::unique_ptr<GameObject> object, GameObject* parent);
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots; }
    GameObject* Find(std::string_view name) const;

    void Register(Component* component);
    void Unregister(Component* component);
    // Puts a registered component on the frame's lists, or takes it off, by its receivesUpdates.
    void Resubscribe(Component* component);
    // Takes a component off the update list, or puts it back where its order puts it
    // (Component::SetResting).
    void Rest(Component* component);
    void Wake(Component* component);

    void Destroy(GameObject* object, double delay, double now);
    // Removes every object whose removal is due; returns true when anything was removed.
    bool RemoveDue(double now);
    void RemoveNow(GameObject* object);
    // An object with a reuseKey, removed without children, is kept instead of freed: it has had
    // its OnDestroy, its components are off every list, its handles see it gone, and it waits
    // switched off and out of the scene. TakeKept gives the last one kept under the key back as
    // a new object would be (a new life, active, at the origin, scale 1, unrotated, no parent),
    // its components as they were, for the template to make new (GameObject::RenewComponent);
    // null when none is kept.
    std::unique_ptr<GameObject> TakeKept(int key);
    // Removes every root object that does not survive scene changes.
    void UnloadScene();
    void Clear();

    void UpdateComponents();
    void FixedUpdateComponents();
    void BroadcastPause(bool paused);
    void BroadcastQuit();
    size_t ComponentCount() const { return components.size() - holes; }
    size_t PendingRemovals() const { return pending.size(); }
    // When the first delayed removal is due; infinity when none is pending.
    double NextRemoval() const;

  private:
    friend class GameObject;
    std::unique_ptr<GameObject> Detach(GameObject* object);
    // Closes the lists' holes when they are due (components: once half of the list; the update
    // lists: any), inline in the frames that have none to close.
    void Compact()
    {
        if ((holes > 0 && holes * 2 >= components.size()) || updatableHoles > 0 || fixedHoles > 0)
            CompactLists();
    }
    void CompactLists();
    // Joins the update list at its end, the latest in its order.
    void JoinUpdates(Component* component);
    template <class F> void ForEachComponent(F&& f);
    template <class F> void ForEachIn(std::vector<Component*>& list, F&& f);

    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<Component*> components;
    size_t holes = 0;
    // The components that take Start and Update, and those that take FixedUpdate, in the same
    // order: most of a scene's components only draw, and a frame need not visit them. A
    // component with a Start but no Update leaves the first list once it has started.
    std::vector<Component*> updatables;
    size_t updatableHoles = 0;
    std::vector<Component*> fixedUpdatables;
    size_t fixedHoles = 0;
    uint64_t updateOrders = 0; // handed out as components join the update list
    // The pass over the update list under way (null between passes): a component coming back
    // into the list moves its place and its end.
    size_t* passAt = nullptr;
    size_t* passEnd = nullptr;
    struct Pending
    {
        Handle<GameObject> object;
        double due;
    };
    std::vector<Pending> pending;
    double earliestDue = 0;           // no pending removal is due before this (most frames remove nothing)
    std::vector<Pending> due;         // kept from frame to frame: no allocation per removal
    std::vector<GameObject*> scratch; // the subtree being removed
    std::vector<std::vector<std::unique_ptr<GameObject>>> kept; // by reuse key
    bool removing = false;
};

// Facade over the running engine's world.
void Destroy(GameObject* object, double delay = 0);
void Destroy(Component* componentOwner, double delay = 0);
// Switches the object off at once and removes it at the end of the frame: none of its components
// runs again (no Start, Update, FixedUpdate or notification) and finding no longer sees it. For
// an object that must never have taken part, such as a later copy of a single instance.
void Discard(GameObject* object);
void DontDestroyOnLoad(GameObject* object);

} // namespace pv
