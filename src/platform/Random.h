// Random.h: the one seeded random source of the game. Every draw goes through it, so a run is
// fully determined by its seed. Whole numbers are drawn from [low, high), high excluded.
#pragma once

#include <cstdint>

namespace pv
{

class RandomSource
{
public:
    explicit RandomSource(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t NextU64();
    // Uniform whole number in [low, high); returns low when high <= low.
    int Range(int low, int high);
    // Uniform float in [low, high].
    float Range(float low, float high);
    // Uniform float in [0, 1].
    float Value();

private:
    uint64_t s[4] = {};
};

// The game's source, reached from everywhere (owned by the running Engine).
struct Random
{
    static RandomSource& Source();
    static int Range(int low, int high) { return Source().Range(low, high); }
    static float Range(float low, float high) { return Source().Range(low, high); }
    static float Value() { return Source().Value(); }
    // A seed for a freshly seeded generator, drawn from the game's source.
    static uint64_t NewSeed() { return Source().NextU64(); }
};

} // namespace pv
