// Particles.h: bursts of small pictures (crumbs, sparkles, rings) and the pool that reuses the
// objects that show them. A ParticleSystem holds one or more emitters; Play() fires every
// emitter's burst at the object's position. Particles are simulated only when the engine draws
// (headless runs keep just the lifetime), and draw their randomness from the engine's cosmetic
// source, so effects never change a game's outcome. Look next: Render.cpp draws them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace pv
{

class GameObject;

struct Emitter
{
    std::string picture;
    int count = 10;
    float lifetimeMin = 0.4f, lifetimeMax = 0.7f;
    float speedMin = 1, speedMax = 3;     // world units per second
    float angleMin = 0, angleMax = 360;   // degrees, 0 = right, counter-clockwise
    float gravity = 0;                    // world units per second squared, downwards
    float drag = 0;                       // fraction of speed lost per second
    float sizeMin = 0.2f, sizeMax = 0.3f; // world units
    float endScale = 0.3f;                // size at the end of a life, relative
    float spinMin = 0, spinMax = 0;       // degrees per second
    float spawnRadius = 0;                // particles start within this distance
    Color startColor = Color::white(), endColor = Color(1, 1, 1, 0);
    float delay = 0;                      // seconds after Play
};

class ParticleSystem final : public Component
{
public:
    ParticleSystem();
    std::vector<Emitter> emitters;
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    void Play();
    bool IsAlive() const;
    void Update() override;

    struct Particle
    {
        int emitter;
        Vector3 position, velocity;
        float age, life, size, rotation, spin;
    };
    const std::vector<Particle>& Live() const { return particles; }
    float Duration() const;

private:
    void Emit(int index);
    std::vector<Particle> particles;
    std::vector<uint8_t> emitted; // bytes: set again at every play
    float elapsed = 0;
    bool alive = false;
    double playedAt = 0; // headless the particles are not simulated: only the time counts
};

// Effect objects by resource path, reused: Spawn takes an idle copy of the template or makes a
// new one, places it and plays its particle systems; when they are done it goes idle again.
struct EffectPool
{
    static GameObject* Spawn(const std::string& path, Vector3 worldPosition, float rotation = 0);
    static int PooledCount(const std::string& path);
};

// Keeps a pooled effect object's bookkeeping; added by EffectPool.
class PooledEffect final : public Component
{
public:
    std::string path;
    float timeLeft = 0;
    std::vector<ParticleSystem*> systems; // the copy's, found once when it is made
    void Update() override;

private:
    void Rest(); // apart from Update, which most frames leave at once
};

} // namespace pv
