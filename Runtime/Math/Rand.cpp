/*
 * Seeds the xorshift state and shapes its draws into ranges and directions; script draws share one
 * generator, so each draw shifts the results of later ones.
 */
#include "Runtime/Math/Rand.h"

#include <cmath>
#include <ctime>

namespace
{
const uint32_t kSeedMultiplier = 1812433253u;
const float kTwoPi = 6.2831855f;
}

Rand::Rand(uint32_t seed)
{
    m_Words[0] = seed;
    // The + 1 keeps seed 0 from giving an all-zero state, which xorshift could never leave.
    for (int i = 1; i < 4; ++i)
        m_Words[i] = m_Words[i - 1] * kSeedMultiplier + 1u;
}

float RangedRandomFloat(float t, float min, float max)
{
    // A larger t moves towards min: for 2 to 6, t = 0.25 gives 5.
    return min * t + max * (1.0f - t);
}

int RandomRangeInt(Rand& rand, int min, int max)
{
    const uint32_t low = static_cast<uint32_t>(min);
    const uint32_t high = static_cast<uint32_t>(max);
    if (min < max)
        return static_cast<int>(low + rand.Get() % (high - low));
    if (min > max)
        return static_cast<int>(low - rand.Get() % (low - high));
    return min;
}

Vector3f RandomOnUnitSphere(Rand& rand)
{
    // Equal slices of z cover equal areas of the sphere, so a uniform z spreads the points evenly.
    const float z = RandomRange(rand, -1.0f, 1.0f);
    const float angle = RandomRange(rand, 0.0f, kTwoPi);
    const float radius = std::sqrt(1.0f - z * z);
    return Vector3f(radius * std::cos(angle), radius * std::sin(angle), z);
}

// Seeded with the program's static data, before any script can draw.
namespace
{
Rand gScriptingRand(static_cast<uint32_t>(std::time(nullptr)));
}

Rand& GetScriptingRand()
{
    return gScriptingRand;
}
