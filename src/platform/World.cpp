// World.cpp: objects, components and removal. Also the GameObject and Component members that
// need the world.
#include "platform/World.h"

#include <algorithm>
#include <limits>

#include "platform/Component.h"
#include "platform/CountedShare.h"
#include "platform/Engine.h"
#include "platform/FreeLists.h"

namespace pv
{

// ---- LifeToken ----------------------------------------------------------------------------

namespace
{
// Blocks are made in chunks and kept for the program's life: a handle may outlive its engine.
struct LifePool
{
    // Each chunk is an array of its own, so growing this vector moves the pointers to the chunks
    // and not the blocks that tokens point at.
    std::vector<std::unique_ptr<LifeToken::Block[]>> chunks;
    LifeToken::Block* free = nullptr;
};
LifePool& Lives()
{
    // Never freed: handles held by static objects let go after every destructor has run.
    static LifePool& pool = *new LifePool;
    return pool;
}
} // namespace

// Takes the head of the free list, first making a chunk of 1024 blocks when the list is empty. The
// block starts with one reference, that of the token returned.
LifeToken LifeToken::Make()
{
    LifePool& pool = Lives();
    if (!pool.free)
    {
        constexpr size_t kChunk = 1024;
        pool.chunks.push_back(std::make_unique<Block[]>(kChunk));
        Block* chunk = pool.chunks.back().get();
        // Links the new blocks in order, 0 to 1 and so on up to 1022 to 1023. The last links to
        // null, which is what later asks for another chunk.
        for (size_t k = 0; k < kChunk; ++k) chunk[k].nextFree = k + 1 < kChunk ? &chunk[k + 1] : nullptr;
        pool.free = chunk;
    }
    LifeToken t;
    t.block = pool.free;
    pool.free = t.block->nextFree;
    t.block->refs = 1;
    t.block->alive = true;
    t.block->nextFree = nullptr;
    return t;
}

void LifeToken::Free(Block* b)
{
    LifePool& pool = Lives();
    b->nextFree = pool.free;
    pool.free = b;
}

// ---- GameObject -------------------------------------------------------------------------

GameObject::GameObject(std::string name_) : name(std::move(name_)), alive(LifeToken::Make()) {}

GameObject::~GameObject()
{
    // Children go first, so their destructors run while this object and its components still
    // exist.
    children.clear();
    components.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent)
{
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = owned.get();
    if (parent)
    {
        raw->parent = parent;
        parent->children.push_back(std::move(owned));
    }
    else
        Engine::Current().world.AddRoot(std::move(owned));
    return raw;
}

GameObject* GameObject::Find(std::string_view name) { return Engine::Current().world.Find(name); }

bool GameObject::ActiveUpTheTree() const
{
    for (const GameObject* o = this; o; o = o->parent)
        if (!o->active) return false;
    return true;
}

GameObject* GameObject::GetChild(int index) const
{
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return children[index].get();
}

// Walks down one name per slash, so a/b is child b of child a. The first child with a matching
// name is taken, and others of that name are not tried even if the rest of the path fails under
// it. An empty path gives this object. Inactive children match too, unlike in World::Find.
GameObject* GameObject::FindChild(std::string_view path) const
{
    const GameObject* at = this;
    while (!path.empty())
    {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : at->children)
            if (c->name == part)
            {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

int GameObject::GetSiblingIndex() const
{
    const auto& list = parent ? parent->children : Engine::Current().world.Roots();
    for (size_t k = 0; k < list.size(); ++k)
        if (list[k].get() == this) return static_cast<int>(k);
    return 0;
}

void GameObject::SetSiblingIndex(int index)
{
    auto& world = Engine::Current().world;
    auto& list = parent ? parent->children : world.roots;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
    if (it == list.end()) return;
    auto owned = std::move(*it);
    list.erase(it);
    // The object is already out, so the index counts among the others: in A B C D, moving B to 2
    // goes through A C D and ends as A C B D.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(owned));
}

bool GameObject::IsChildOf(const GameObject* ancestor) const
{
    for (const GameObject* o = parent; o; o = o->parent)
        if (o == ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays)
{
    // Going under itself or its own descendant would make a loop that the walks up the parents
    // never leave.
    if (newParent == parent || newParent == this || (newParent && newParent->IsChildOf(this))) return;
    Vector3 world, scale;
    float rotation = 0;
    if (worldPositionStays)
    {
        // Read before Detach, which clears parent and with it the old chain of transforms.
        world = Position();
        scale = LossyScale();
        rotation = WorldRotation();
    }
    auto owned = Engine::Current().world.Detach(this);
    if (!owned) return;
    parent = newParent;
    ++hierarchyChanges;
    if (newParent)
        newParent->children.push_back(std::move(owned));
    else
        Engine::Current().world.roots.push_back(std::move(owned));
    if (worldPositionStays)
    {
        SetPosition(world);
        const Vector3 ps = parent ? parent->LossyScale() : Vector3::one();
        // The world scale is divided by the new parent's: 3 under a parent of 2 gives 1.5. An axis
        // where the parent's scale is 0 gets 0 rather than a division by zero.
        localScale = {ps.x != 0 ? scale.x / ps.x : 0, ps.y != 0 ? scale.y / ps.y : 0, ps.z != 0 ? scale.z / ps.z : 0};
        localRotation = rotation - (parent ? parent->WorldRotation() : 0);
    }
}

// Turns around the z axis and leaves z alone: (1, 0) turned by 90 degrees is (0, 1).
static inline Vector3 Rotate(Vector3 v, float degrees)
{
    if (degrees == 0) return v;
    const float r = degrees * kPi / 180.0f, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// Climbs from this object to the root, and at each step scales, then rotates, then moves. For a
// parent at (5, 0), rotated by 90 and scaled by 2, the local point (10, 0) becomes (20, 0), then
// (0, 20), then (5, 20).
Vector3 GameObject::TransformPoint(Vector3 local) const
{
    Vector3 p = local;
    for (const GameObject* o = this; o; o = o->parent)
    {
        p = {p.x * o->localScale.x, p.y * o->localScale.y, p.z * o->localScale.z};
        p = Rotate(p, o->localRotation) + o->localPosition;
    }
    return p;
}

Vector3 GameObject::Position() const { return parent ? parent->TransformPoint(localPosition) : localPosition; }

// InverseTransformPoint's step from an object's parent's space into its own.
static inline Vector3 FromParent(const GameObject& o, Vector3 inParent)
{
    // TransformPoint's steps undone in the opposite order: (5, 20) less (5, 0), turned back by 90
    // and then halved, is (10, 0) again.
    const Vector3 p = Rotate(inParent - o.localPosition, -o.localRotation);
    // Most objects are at scale 1, where the division changes nothing.
    if (o.localScale.x == 1 && o.localScale.y == 1 && o.localScale.z == 1) return p;
    return {o.localScale.x != 0 ? p.x / o.localScale.x : 0, o.localScale.y != 0 ? p.y / o.localScale.y : 0,
            o.localScale.z != 0 ? p.z / o.localScale.z : 0};
}

Vector3 GameObject::InverseTransformPoint(Vector3 world) const
{
    // The recursion reaches the root first, so the outermost transform is undone before the inner
    // ones.
    return FromParent(*this, parent ? parent->InverseTransformPoint(world) : world);
}

Vector3 GameObject::FromParentSpace(Vector3 inParent) const { return FromParent(*this, inParent); }

void GameObject::SetPosition(Vector3 world) { localPosition = parent ? parent->InverseTransformPoint(world) : world; }

// Scales are multiplied axis by axis and the rotations between them are ignored, so under a
// rotated parent with unequal scales the result is an approximation.
Vector3 GameObject::LossyScale() const
{
    Vector3 s = localScale;
    for (const GameObject* o = parent; o; o = o->parent) s = {s.x * o->localScale.x, s.y * o->localScale.y, s.z * o->localScale.z};
    return s;
}

float GameObject::WorldRotation() const
{
    float r = 0;
    for (const GameObject* o = this; o; o = o->parent) r += o->localRotation;
    return r;
}

int NextComponentTypeId()
{
    static int next = 0;
    return next++;
}

void GameObject::Attach(std::unique_ptr<Component> component, uint8_t callbacks, int typeId)
{
    Component* raw = component.get();
    // These fields are set before Register, which reads callbacks to choose the lists. Awake comes
    // last, so it finds its object set and the component registered.
    raw->gameObject = this;
    raw->typeId = typeId;
    raw->callbacks = callbacks;
    if (components.empty()) components.reserve(4); // most objects have a few
    components.push_back(std::move(component));
    Engine::Current().world.Register(raw);
    raw->Awake();
}

void GameObject::Reattach(Component* component, uint8_t callbacks, int typeId)
{
    component->gameObject = this;
    component->typeId = typeId;
    component->callbacks = callbacks;
    Engine::Current().world.Register(component);
    component->Awake();
}

void GameObject::Refresh(Component* component, bool receivesUpdates)
{
    // Off every list since its object's removal (World::RemoveNow): only the flags differ.
    component->enabled = true;
    component->receivesUpdates = receivesUpdates;
    component->started = false;
    component->updateOrder = 0;
    component->parked = false;
}

int GameObject::ComponentTypeAt(size_t index) const
{
    return index < components.size() ? components[index]->TypeId() : -1;
}

// ---- Component --------------------------------------------------------------------------

Component::Component() = default;

Component::~Component()
{
    // RemoveNow unregisters first and leaves slot at -1. This is for a component destroyed while
    // still registered, whose entry in the lists would dangle.
    if (slot >= 0 && Engine::HasCurrent()) Engine::Current().world.Unregister(this);
}

void Component::SetReceivesUpdates(bool value)
{
    if (receivesUpdates == value) return;
    receivesUpdates = value;
    // Resubscribe gives the component a new place at the end of the update order, while SetResting
    // keeps the old one.
    if (slot >= 0 && Engine::HasCurrent()) Engine::Current().world.Resubscribe(this);
}

void Component::SetResting(bool value)
{
    // Set even when the component is on no list, so that a later Register goes by it. Fixed
    // updates stop through this flag as well, since Rest only takes the component off the update
    // list.
    receivesUpdates = !value;
    if (slot < 0 || !Engine::HasCurrent()) return;
    if (value) Engine::Current().world.Rest(this);
    else Engine::Current().world.Wake(this);
}

bool Component::IsActiveAndEnabled() const { return enabled && gameObject && gameObject->ActiveInHierarchy(); }

RoutineHandle Component::StartCoroutine(Routine routine)
{
    return Engine::Current().scheduler.Start(std::move(routine), gameObject->AliveToken(), true, this);
}

void Component::StopAllCoroutines()
{
    Engine::Current().scheduler.StopStartedBy(this, gameObject->AliveToken());
}

LifeToken Component::AliveToken() const { return gameObject ? gameObject->AliveToken() : LifeToken(); }

// ---- CountedShare ----------------------------------------------------------------------

CountedShare::CountedShare(const Component* owner, int& counter_)
{
    // Without an owner, or with one already removed, the count is left alone.
    if (!owner) return;
    alive = owner->AliveToken();
    if (alive.expired()) return;
    counter = &counter_;
    ++counter_;
}

// ---- World ------------------------------------------------------------------------------

World::~World() { Clear(); }

void World::AddRoot(std::unique_ptr<GameObject> object)
{
    object->parent = nullptr;
    roots.push_back(std::move(object));
}

void World::AddUnder(std::unique_ptr<GameObject> object, GameObject* parent)
{
    if (!parent) return AddRoot(std::move(object));
    object->parent = parent;
    ++GameObject::hierarchyChanges;
    parent->children.push_back(std::move(object));
}

static GameObject* FindIn(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view name)
{
    for (auto& o : list)
    {
        // Skips the whole subtree, so an active child of an inactive object is not found. The
        // search is depth first: an object's descendants come before its next sibling.
        if (!o->activeSelf()) continue;
        if (o->name == name) return o.get();
        if (auto* f = FindIn(o->Children(), name)) return f;
    }
    return nullptr;
}

GameObject* World::Find(std::string_view name) const { return FindIn(roots, name); }

static void AddTo(std::vector<Component*>& list, Component* component, int& slot)
{
    slot = static_cast<int>(list.size());
    list.push_back(component);
}

static void RemoveFrom(std::vector<Component*>& list, size_t& listHoles, Component* component, int& slot)
{
    if (slot >= 0 && slot < static_cast<int>(list.size()) && list[static_cast<size_t>(slot)] == component)
    {
        // Emptied, not erased: a pass may be walking the list, and erasing would shift the later
        // entries away from their recorded slots. CompactLists closes the hole later.
        list[static_cast<size_t>(slot)] = nullptr;
        ++listHoles;
    }
    slot = -1;
}

void World::JoinUpdates(Component* component)
{
    AddTo(updatables, component, component->updateSlot);
    // The number only grows, so a list filled by appending is in updateOrder. Wake relies on that
    // to put a rested component back.
    component->updateOrder = ++updateOrders;
    component->parked = false;
}

void World::Register(Component* component)
{
    component->slot = static_cast<int>(components.size());
    components.push_back(component);
    if (!component->receivesUpdates) return;
    // A FixedUpdate waits for the Start that the update list runs.
    if (component->callbacks) JoinUpdates(component);
    if (component->callbacks & Component::kFixedUpdate) AddTo(fixedUpdatables, component, component->fixedSlot);
}

void World::Resubscribe(Component* component)
{
    RemoveFrom(updatables, updatableHoles, component, component->updateSlot);
    RemoveFrom(fixedUpdatables, fixedHoles, component, component->fixedSlot);
    if (!component->receivesUpdates) return;
    // A started component with neither callback has nothing left to do on the update list, so it
    // stays off. One with only a FixedUpdate joins, and UpdateComponents takes it off again.
    if (component->callbacks & (Component::kUpdate | Component::kFixedUpdate) || !component->started)
        if (component->callbacks) JoinUpdates(component);
    if (component->callbacks & Component::kFixedUpdate) AddTo(fixedUpdatables, component, component->fixedSlot);
}

void World::Rest(Component* component)
{
    if (component->updateSlot < 0) return;
    RemoveFrom(updatables, updatableHoles, component, component->updateSlot);
    // updateOrder is left as it is: it is the place that Wake brings back.
    component->parked = true;
}

void World::Wake(Component* component)
{
    if (!component->parked) return;
    component->parked = false;
    if (component->slot < 0 || component->updateSlot >= 0) return;
    // Before the first that joined the list after it (the list is in that order, holes aside).
    size_t at = 0;
    while (at < updatables.size() &&
           (!updatables[at] || updatables[at]->updateOrder < component->updateOrder))
        ++at;
    updatables.insert(updatables.begin() + static_cast<std::ptrdiff_t>(at), component);
    for (size_t k = at; k < updatables.size(); ++k)
        if (updatables[k]) updatables[k]->updateSlot = static_cast<int>(k);
    // The pass under way keeps to the components it had, and reaches this one only if it had not
    // passed its place.
    if (passAt)
    {
        // In a pass at index 3 of 5, an insert at 2 moves the pass to index 4 of 6, and the woken
        // component waits for the next pass. An insert at 4 leaves the index at 3 and makes the
        // end 6, so the woken one still gets its turn.
        if (at <= *passAt) ++*passAt;
        if (at < *passEnd) ++*passEnd;
    }
}

void World::Unregister(Component* component)
{
    RemoveFrom(updatables, updatableHoles, component, component->updateSlot);
    RemoveFrom(fixedUpdatables, fixedHoles, component, component->fixedSlot);
    if (component->slot < 0 || component->slot >= static_cast<int>(components.size())) return;
    if (components[component->slot] == component)
    {
        components[component->slot] = nullptr;
        ++holes;
    }
    component->slot = -1;
}

// A list's holes closed, with slot the member that holds a component's place in that list.
static void CompactList(std::vector<Component*>& list, size_t& listHoles, int Component::*slot, bool anyHole)
{
    CloseHoles(list, listHoles, anyHole, [slot](Component& c, size_t at) { c.*slot = static_cast<int>(at); });
}

void World::CompactLists()
{
    // The update lists are short and visited every frame (or fixed step): any hole is closed.
    CompactList(components, holes, &Component::slot, false);
    CompactList(updatables, updatableHoles, &Component::updateSlot, true);
    CompactList(fixedUpdatables, fixedHoles, &Component::fixedSlot, true);
}

template <class F> void World::ForEachComponent(F&& f)
{
    const size_t n = components.size();
    for (size_t k = 0; k < n && k < components.size(); ++k)
    {
        Component* c = components[k];
        if (c && c->enabled && c->gameObject->ActiveInHierarchy()) f(c);
    }
}

template <class F> void World::ForEachIn(std::vector<Component*>& list, F&& f)
{
    // Taken at the start, so a component that joins at the end during the pass waits for the next
    // one. Wake shifts n and k through the two pointers when it inserts.
    size_t n = list.size();
    size_t k = 0;
    const bool updates = &list == &updatables;
    if (updates)
    {
        passAt = &k;
        passEnd = &n;
    }
    for (; k < n && k < list.size(); ++k)
    {
        Component* c = list[k];
        if (c && c->receivesUpdates && c->enabled && c->gameObject->ActiveInHierarchy()) f(c);
    }
    if (updates) passAt = passEnd = nullptr;
}

void World::UpdateComponents()
{
    ForEachIn(updatables, [this](Component* c) {
        if (!c->started)
        {
            // Set before Start runs, so a Resubscribe from within it sees the component as
            // started.
            c->started = true;
            c->Start();
        }
        if (c->callbacks & Component::kUpdate) c->Update();
        else RemoveFrom(updatables, updatableHoles, c, c->updateSlot); // started: nothing more to do
    });
}

void World::FixedUpdateComponents()
{
    ForEachIn(fixedUpdatables, [](Component* c) {
        if (c->started) c->FixedUpdate();
    });
}

void World::BroadcastPause(bool paused)
{
    ForEachComponent([&](Component* c) { c->OnApplicationPause(paused); });
}

void World::BroadcastQuit()
{
    ForEachComponent([](Component* c) { c->OnApplicationQuit(); });
}

void World::Destroy(GameObject* object, double delay, double now)
{
    if (!object || object->IsRemoved()) return;
    const double due = now + (delay > 0 ? delay : 0);
    // The removal itself waits for RemoveDue, and a negative delay counts as 0. earliestDue holds
    // the least due time, so RemoveDue can return without walking pending.
    if (pending.empty() || due < earliestDue) earliestDue = due;
    pending.push_back({Handle<GameObject>(object), due});
}

std::unique_ptr<GameObject> World::Detach(GameObject* object)
{
    auto& list = object->parent ? object->parent->children : roots;
    // From the back: an object just made at the root and moved under its parent is the last one.
    auto it = std::find_if(list.rbegin(), list.rend(), [&](auto& p) { return p.get() == object; });
    if (it == list.rend()) return nullptr;
    auto owned = std::move(*it);
    // A reverse iterator's base is one past the element it shows, so the base of the next one is
    // the forward iterator to this element.
    list.erase(std::next(it).base());
    object->parent = nullptr;
    ++GameObject::hierarchyChanges;
    return owned;
}

static void CollectSubtree(GameObject* o, std::vector<GameObject*>& out)
{
    out.push_back(o);
    for (auto& c : o->Children()) CollectSubtree(c.get(), out);
}

// Calls OnDestroy first, then unregisters the components and ends the tokens, then detaches.
// OnDestroy can thus still reach the other objects of the subtree and their handles. Last, the
// object is kept for reuse or freed.
void World::RemoveNow(GameObject* object)
{
    if (!object || object->IsRemoved()) return;
    // OnDestroy may remove more at once: each removal has its own list, the outermost kept.
    std::vector<GameObject*> local;
    std::vector<GameObject*>& subtree = removing ? local : scratch;
    removing = true;
    subtree.clear();
    CollectSubtree(object, subtree);
    for (GameObject* o : subtree)
        for (size_t k = 0; k < o->components.size(); ++k) o->components[k]->OnDestroy();
    for (GameObject* o : subtree)
    {
        for (auto& c : o->components) Unregister(c.get());
        o->alive.End();
    }
    auto owned = Detach(object);
    // A pool's worth of copies per template at most: a template's copies seldom go in larger waves.
    constexpr size_t kMostKept = kReuseMemory ? 128 : 0;
    // Only an object with a positive key and no children is kept. The key is the index into kept,
    // which grows to fit: key 5 needs 6 lists.
    if (const int key = owned ? owned->reuseKey : 0; key > 0 && owned->children.empty())
    {
        if (kept.size() <= static_cast<size_t>(key)) kept.resize(static_cast<size_t>(key) + 1);
        if (auto& list = kept[static_cast<size_t>(key)]; list.size() < kMostKept)
        {
            owned->active = false; // a touch area stays on the engine's list until it is made new
            list.push_back(std::move(owned));
        }
    }
    // Already empty if the object was kept. Otherwise the object and its children are freed here,
    // before removing is cleared, so a removal asked for by a destructor still uses a list of its
    // own.
    owned.reset();
    if (&subtree == &scratch) removing = false;
}

std::unique_ptr<GameObject> World::TakeKept(int key)
{
    if (key <= 0 || static_cast<size_t>(key) >= kept.size() || kept[static_cast<size_t>(key)].empty())
        return nullptr;
    auto& list = kept[static_cast<size_t>(key)];
    std::unique_ptr<GameObject> o = std::move(list.back());
    list.pop_back();
    // RemoveNow ended the old token, so handles to the former life stay dead while new ones follow
    // this token.
    o->alive = LifeToken::Make();
    o->active = true;
    o->persistent = false;
    o->localPosition = {};
    o->localScale = {1, 1, 1};
    o->localRotation = 0;
    return o;
}

double World::NextRemoval() const
{
    double first = std::numeric_limits<double>::infinity();
    for (const Pending& p : pending)
        if (p.object) first = std::min(first, p.due);
    return first;
}

bool World::RemoveDue(double now)
{
    bool any = false;
    // The 1e-7 lets a removal count as due in spite of rounding in the times. Even with none due
    // the lists are compacted, since resting and unregistering leave holes.
    if (pending.empty() || earliestDue > now + 1e-7)
    {
        Compact();
        return false;
    }
    // Removing can ask for more removals (OnDestroy); a few rounds settle it.
    for (int round = 0; round < 16 && !pending.empty(); ++round)
    {
        // The due ones move out, the rest keep their order (lists kept from frame to frame).
        due.clear();
        size_t keep = 0;
        for (size_t k = 0; k < pending.size(); ++k)
        {
            if (!pending[k].object) continue;
            if (pending[k].due <= now + 1e-7) due.push_back(std::move(pending[k]));
            else if (keep != k) pending[keep++] = std::move(pending[k]);
            else ++keep;
        }
        pending.resize(keep);
        if (due.empty()) break;
        for (auto& p : due)
            if (GameObject* o = p.object.Get())
            {
                // Get gives null for an object that an earlier removal in this round took, such as
                // a child listed after its parent, so it is not removed twice.
                RemoveNow(o);
                any = true;
            }
    }
    due.clear();
    earliestDue = std::numeric_limits<double>::infinity();
    // Entries whose object is already gone count too. That can only make the time too early, which
    // costs a walk and misses nothing.
    for (const Pending& p : pending) earliestDue = std::min(earliestDue, p.due);
    Compact();
    return any;
}

void World::UnloadScene()
{
    // Gathered first, because RemoveNow takes objects out of roots, which would upset the walk
    // over it. Only a root's persistent flag is looked at, so a persistent child goes with its
    // root.
    std::vector<GameObject*> doomed;
    for (auto& r : roots)
        if (!r->persistent) doomed.push_back(r.get());
    for (GameObject* o : doomed) RemoveNow(o);
    Compact();
}

void World::Clear()
{
    while (!roots.empty()) RemoveNow(roots.back().get());
    // Emptied after the loop, because the removals there may themselves put objects into kept.
    kept.clear();
    pending.clear();
    Compact();
}

// ---- facade -----------------------------------------------------------------------------

void Destroy(GameObject* object, double delay)
{
    Engine& e = Engine::Current();
    e.world.Destroy(object, delay, e.time.time);
}

void Destroy(Component* componentOwner, double delay)
{
    // A component is not removed alone: its whole object goes.
    if (componentOwner) Destroy(componentOwner->gameObject, delay);
}

void Discard(GameObject* object)
{
    if (!object) return;
    // Inactive at once, since Destroy only queues the object until RemoveDue takes it.
    object->SetActive(false);
    Destroy(object);
}

void DontDestroyOnLoad(GameObject* object)
{
    if (!object) return;
    // UnloadScene looks only at roots, so the object moves to the root and keeps its place in the
    // world.
    if (object->Parent()) object->SetParent(nullptr, true);
    object->persistent = true;
}

} // namespace pv
