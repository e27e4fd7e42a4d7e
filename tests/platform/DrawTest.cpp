// What gets drawn: layers and order, masks, particles and the effect pool.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Particles.h"
#include "platform/Render.h"
#include "platform/Scenes.h"

using namespace pv;

namespace
{
// Builds small scenes and checks the draw commands BuildDrawList makes from them, then how
// EffectPool hands out copies of registered effects. Sprite makes an object whose name is also its
// picture, so a test can read the drawing order back from the picture names in the list. The
// effect tests register a template, spawn copies of it and step the engine past their lifetimes,
// after which a copy at rest may be handed out again.
SpriteRenderer* Sprite(const char* name, Vector3 at, const char* layer, int order)
{
    GameObject* o = GameObject::Create(name);
    o->localPosition = at;
    auto* s = o->AddComponent<SpriteRenderer>();
    s->picture = name;
    s->sortingLayer = layer;
    s->sortingOrder = order;
    return s;
}
} // namespace

TEST(Draw, WorldByLayerAndOrderThenCanvases)
{
    Engine e;
    SortingLayers::Set({"Default", "Tile", "Item"});
    GameObject::Create("Main Camera")->AddComponent<Camera>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject::Create("ui", canvas)->AddComponent<Image>()->picture = "ui";
    // The sprites are made in the reverse of the order expected, and the tile has the highest
    // sorting order of the three: only the layer, and within it the order, can put them right.
    Sprite("item-front", {}, "Item", 1);
    Sprite("item", {}, "Item", 0);
    Sprite("tile", {1, 0, 0}, "Tile", 5);
    DrawList list;
    BuildDrawList(list);
    std::vector<std::string> order;
    for (auto& d : list.commands) order.push_back(*d.picture);
    EXPECT_EQ(order, (std::vector<std::string>{"tile", "item", "item-front", "ui"}));
    EXPECT_FLOAT_EQ(list.commands[0].cx, 360 + 80); // one world unit is 80 reference units

    // From the named layer on, the world passes over the interface.
    SortingLayers::SetFirstAboveInterface("Item");
    // The same list is filled again; four names expected below, not eight, show that building
    // replaces the earlier commands.
    BuildDrawList(list);
    order.clear();
    for (auto& d : list.commands) order.push_back(*d.picture);
    EXPECT_EQ(order, (std::vector<std::string>{"tile", "ui", "item", "item-front"}));
    SortingLayers::SetFirstAboveInterface("");
    SortingLayers::Set({"Default"});
}

TEST(Draw, MaskedSpritesShowOnlyOverMasks)
{
    Engine e;
    GameObject::Create("Main Camera")->AddComponent<Camera>();
    for (float x : {0.0f, 1.0f})
    {
        GameObject* cell = GameObject::Create("cell");
        cell->localPosition = {x, 0, 0};
        cell->AddComponent<SpriteMask>()->size = {1, 1};
    }
    // Halfway between the cells at 0 and 1 the sprite touches both masks, so its one command
    // carries two clips.
    Sprite("between", {0.5f, 0, 0}, "Default", 0)->visibleInsideMask = true;
    // Three units up there is no mask, so this sprite gets no command at all, while the unmasked
    // one in the same place is drawn.
    Sprite("above", {0, 3, 0}, "Default", 0)->visibleInsideMask = true;
    Sprite("free", {0, 3, 0}, "Default", 0);
    DrawList list;
    BuildDrawList(list);
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_EQ(*list.commands[0].picture, "between");
    EXPECT_EQ(list.commands[0].clipCount, 2);
    EXPECT_EQ(*list.commands[1].picture, "free");
}

TEST(Effects, PooledEffectsAreReused)
{
    EngineOptions o;
    o.drawing = true;
    Engine e(o);
    Templates::Register("Effects/Test Burst", [] {
        GameObject* g = GameObject::Create("Test Burst");
        auto* ps = g->AddComponent<ParticleSystem>();
        Emitter em;
        em.picture = "Effects/Particles/crumb_blue";
        em.count = 12;
        // Equal bounds leave nothing to chance: the particles end together after half a second.
        em.lifetimeMin = em.lifetimeMax = 0.5f;
        ps->emitters.push_back(em);
        return g;
    });
    GameObject* a = EffectPool::Spawn("Effects/Test Burst", {1, 1, 0});
    e.Step();
    EXPECT_EQ(a->GetComponent<ParticleSystem>()->Live().size(), 12u);
    DrawList list;
    BuildDrawList(list);
    EXPECT_EQ(list.commands.size(), 12u);
    GameObject* b = EffectPool::Spawn("Effects/Test Burst", {2, 1, 0}); // the first is busy
    EXPECT_NE(a, b);
    // Forty frames of 1/60 s are about 0.67 s, past the 0.5 s lifetime, so both copies are at
    // rest.
    e.Steps(40);
    EXPECT_FALSE(a->activeSelf());
    GameObject* c = EffectPool::Spawn("Effects/Test Burst", {0, 0, 0});
    // Either copy will do here; what matters is the count below, which stays at two because no
    // third copy was made.
    EXPECT_TRUE(c == a || c == b);
    EXPECT_EQ(EffectPool::PooledCount("Effects/Test Burst"), 2);
}

TEST(Effects, ASpawnTakesTheFirstMadeCopyAtRestOfItsOwnPath)
{
    Engine e; // headless: only the bursts' lifetimes count
    for (const char* path : {"Effects/Test Short", "Effects/Test Other"})
        Templates::Register(path,
                            []
                            {
                                GameObject* g = GameObject::Create("Test");
                                Emitter em;
                                // A lifetime of 0.2 s is 12 frames, so the 20 steps below outlast
                                // it.
                                em.lifetimeMin = em.lifetimeMax = 0.2f;
                                g->AddComponent<ParticleSystem>()->emitters.push_back(em);
                                return g;
                            });
    GameObject* a1 = EffectPool::Spawn("Effects/Test Short", {0, 0, 0});
    // Made between the two copies of the other path, so a pool that went by age alone would hand
    // it out in place of the second one.
    GameObject* b1 = EffectPool::Spawn("Effects/Test Other", {0, 0, 0});
    GameObject* a2 = EffectPool::Spawn("Effects/Test Short", {0, 0, 0});
    ASSERT_NE(a1, a2);
    e.Steps(20);
    ASSERT_FALSE(a1->activeSelf());
    ASSERT_FALSE(a2->activeSelf());
    // No frame passes between these spawns: the first makes a1 busy again, which leaves a2 for the
    // next.
    EXPECT_EQ(EffectPool::Spawn("Effects/Test Short", {1, 0, 0}), a1);
    EXPECT_EQ(EffectPool::Spawn("Effects/Test Short", {1, 0, 0}), a2);
    EXPECT_EQ(EffectPool::Spawn("Effects/Test Other", {1, 0, 0}), b1);
    // The copy was first spawned at the origin, so reuse must also move it to the new place.
    EXPECT_EQ(a1->Position(), (Vector3{1, 0, 0}));
    EXPECT_EQ(EffectPool::PooledCount("Effects/Test Short"), 2);
    // A new scene has a new pool: nothing of the old one is handed out.
    e.world.UnloadScene();
    GameObject* fresh = EffectPool::Spawn("Effects/Test Short", {0, 0, 0});
    // One, not three: the two copies of the unloaded scene no longer count.
    EXPECT_EQ(EffectPool::PooledCount("Effects/Test Short"), 1);
    EXPECT_TRUE(fresh->activeSelf());
}
