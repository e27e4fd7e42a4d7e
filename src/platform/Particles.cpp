// Particles.cpp: emitters, simulation and the effect pool.
#include "platform/Particles.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scenes.h"

namespace pv
{

ParticleSystem::ParticleSystem() = default;

float ParticleSystem::Duration() const
{
    float d = 0;
    for (const Emitter& e : emitters) d = std::max(d, e.delay + e.lifetimeMax);
    return d;
}

bool ParticleSystem::IsAlive() const
{
    if (!alive) return false;
    const Engine& e = Engine::Current();
    return e.options.drawing || e.time.time - playedAt < Duration();
}

void ParticleSystem::Play()
{
    particles.clear();
    emitted.assign(emitters.size(), false);
    elapsed = 0;
    alive = true;
    playedAt = Time::time();
    for (size_t k = 0; k < emitters.size(); ++k)
        if (emitters[k].delay <= 0) Emit(static_cast<int>(k));
}

void ParticleSystem::Emit(int index)
{
    emitted[static_cast<size_t>(index)] = true;
    Engine& e = Engine::Current();
    if (!e.options.drawing) return; // headless: only the lifetime matters
    RandomSource& r = e.cosmeticRandom;
    const Emitter& em = emitters[static_cast<size_t>(index)];
    const Vector3 origin = gameObject->Position();
    for (int n = 0; n < em.count; ++n)
    {
        Particle p;
        p.emitter = index;
        const float a = r.Range(em.angleMin, em.angleMax) * kPi / 180.0f;
        const float speed = r.Range(em.speedMin, em.speedMax);
        const float spawnAngle = r.Range(0.0f, 2 * kPi), spawnDist = r.Range(0.0f, em.spawnRadius);
        p.position = origin + Vector3{std::cos(spawnAngle) * spawnDist, std::sin(spawnAngle) * spawnDist, 0};
        p.velocity = {std::cos(a) * speed, std::sin(a) * speed, 0};
        p.age = 0;
        p.life = r.Range(em.lifetimeMin, em.lifetimeMax);
        p.size = r.Range(em.sizeMin, em.sizeMax);
        p.rotation = r.Range(0.0f, 360.0f);
        p.spin = r.Range(em.spinMin, em.spinMax);
        particles.push_back(p);
    }
}

void ParticleSystem::Update()
{
    if (!alive) return;
    const float dt = Time::deltaTime();
    elapsed += dt;
    for (size_t k = 0; k < emitters.size(); ++k)
        if (!emitted[k] && elapsed >= emitters[k].delay) Emit(static_cast<int>(k));
    for (Particle& p : particles)
    {
        const Emitter& em = emitters[static_cast<size_t>(p.emitter)];
        p.age += dt;
        p.velocity.y -= em.gravity * dt;
        const float keep = std::max(0.0f, 1 - em.drag * dt);
        p.velocity = p.velocity * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.life; });
    if (elapsed >= Duration()) alive = false;
}

// ---- pool ---------------------------------------------------------------------------------

namespace
{

// The scene's pool: its root object and, by path, its copies in the order they were made (the
// order of the root's children), so that Spawn finds the first one at rest among its own.
struct PoolIndex
{
    Handle<GameObject> root; // gone with the scene, and the copies with it
    std::unordered_map<std::string, std::vector<Handle<PooledEffect>>> copies;
    // The list the last spawn used, and its path: bursts come in runs of one colour (a line's
    // pieces), and comparing the path is cheaper than hashing it.
    std::string lastPath;
    std::vector<Handle<PooledEffect>>* lastCopies = nullptr;

    std::vector<Handle<PooledEffect>>& CopiesOf(const std::string& path)
    {
        if (lastCopies && path == lastPath) return *lastCopies;
        lastCopies = &copies[path]; // the map's entries stay where they are as others join
        lastPath = path;
        return *lastCopies;
    }
};

PoolIndex& Pool()
{
    static PoolIndex pool;
    if (!pool.root)
    {
        pool.copies.clear();
        pool.lastCopies = nullptr;
        GameObject* found = GameObject::Find("EffectPool");
        pool.root = found ? found : GameObject::Create("EffectPool");
        // A pool found in the scene may hold copies already.
        for (auto& c : pool.root->Children())
            if (auto* pe = c->GetComponent<PooledEffect>()) pool.copies[pe->path].push_back(pe);
    }
    return pool;
}

} // namespace

GameObject* EffectPool::Spawn(const std::string& path, Vector3 worldPosition, float rotation)
{
    PoolIndex& pool = Pool();
    auto& copies = pool.CopiesOf(path);
    PooledEffect* pooled = nullptr;
    for (const Handle<PooledEffect>& h : copies)
        if (PooledEffect* pe = h.Get(); pe && !pe->gameObject->activeSelf())
        {
            pooled = pe;
            break;
        }
    if (!pooled)
    {
        GameObject* made = Templates::Instantiate(path, pool.root.Get());
        pooled = made->AddComponent<PooledEffect>();
        pooled->path = path;
        made->GetComponentsInChildren<ParticleSystem>(pooled->systems, true);
        copies.push_back(pooled);
    }
    GameObject* effect = pooled->gameObject;
    effect->SetActive(true);
    effect->SetPosition(worldPosition);
    effect->localRotation = rotation;
    float duration = 0;
    const bool drawing = Engine::Current().options.drawing; // headless nothing is emitted: no updates
    for (ParticleSystem* s : pooled->systems)
    {
        s->SetReceivesUpdates(drawing);
        s->Play();
        duration = std::max(duration, s->Duration());
    }
    pooled->SetReceivesUpdates(true);
    pooled->timeLeft = duration;
    return effect;
}

int EffectPool::PooledCount(const std::string& path)
{
    GameObject* root = GameObject::Find("EffectPool");
    if (!root) return 0;
    int n = 0;
    for (auto& c : root->Children())
        if (auto* pe = c->GetComponent<PooledEffect>(); pe && pe->path == path) ++n;
    return n;
}

void PooledEffect::Update()
{
    timeLeft -= Time::deltaTime();
    if (!(timeLeft > 0)) Rest();
}

[[gnu::noinline]] void PooledEffect::Rest()
{
    // At rest in the pool: off the frame's lists until it is spawned again.
    gameObject->SetActive(false);
    for (ParticleSystem* s : systems) s->SetReceivesUpdates(false);
    SetReceivesUpdates(false);
}

} // namespace pv
