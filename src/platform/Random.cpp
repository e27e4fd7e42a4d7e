// Random.cpp: xoshiro256** seeded through splitmix64; unbiased bounded draws.
#include "platform/Random.h"

namespace pv
{

static uint64_t SplitMix(uint64_t& x)
{
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Needs k from 1 to 63: with 0 the right shift would be by 64, which is undefined.
static inline uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

void RandomSource::Seed(uint64_t seed)
{
    uint64_t x = seed;
    // SplitMix advances x, so the four words differ even for seed 0; an all-zero state would yield
    // zeros forever.
    for (auto& v : s) v = SplitMix(x);
}

uint64_t RandomSource::NextU64()
{
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int RandomSource::Range(int low, int high)
{
    if (high <= low) return low;
    // Widened first, so the span from INT_MIN to INT_MAX does not overflow. With span 6 the top 4
    // of the 2^64 values are redrawn.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low);
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t v;
    do v = NextU64();
    while (v >= limit);
    return static_cast<int>(low + static_cast<int64_t>(v % span));
}

float RandomSource::Value()
{
    // The top 24 bits fit a float exactly, and dividing by 2^24 - 1 makes 1 reachable.
    return static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1);
}

float RandomSource::Range(float low, float high) { return low + (high - low) * Value(); }

} // namespace pv
