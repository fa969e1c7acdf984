#pragma once
// Rand: the xorshift generator (128 bits of state) scripts draw from, with
// the distributions the script interface derives from one draw: a float in
// [0, 1] with both ends reachable, a float range, an integer range and a
// point on the unit sphere. One generator serves the whole process
// (GetScriptingRand), seeded once from the calendar clock before any script
// runs; nothing reseeds it.
//
// Sections: the generator; distributions; the process's generator.

#include <cstdint>

#include "Runtime/Math/Vector3.h"

// ---- The generator ------------------------------------------------------------------------
struct RandState
{
    uint32_t x, y, z, w;

    bool operator==(const RandState& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const RandState& o) const { return !(*this == o); }
};

class Rand
{
public:
    // x is the seed; each further word is the previous one times 1812433253 plus 1.
    explicit Rand(uint32_t seed);

    // The next word; every draw advances the state.
    uint32_t Get()
    {
        const uint32_t t = m_Words[0] ^ (m_Words[0] << 11);
        m_Words[0] = m_Words[1];
        m_Words[1] = m_Words[2];
        m_Words[2] = m_Words[3];
        m_Words[3] = m_Words[3] ^ (m_Words[3] >> 19) ^ t ^ (t >> 8);
        return m_Words[3];
    }

    RandState GetState() const { return RandState{m_Words[0], m_Words[1], m_Words[2], m_Words[3]}; }
    // For tests and benchmarks: scripts never set the state.
    void SetState(const RandState& state)
    {
        m_Words[0] = state.x;
        m_Words[1] = state.y;
        m_Words[2] = state.z;
        m_Words[3] = state.w;
    }
    // x, y, z, w: the four words a level load writes over.
    uint32_t* GetStateWords() { return m_Words; }

private:
    uint32_t m_Words[4];
};

// ---- Distributions ---------------------------------------------------------------------------
// The low 23 bits of a draw times the float nearest 1 / 8388607 (bits
// 0x34000001): 0 and 1 are both reachable. Inline: particle start-up calls
// it several times a particle.
inline float RandomWordToFloat(uint32_t word)
{
    return static_cast<float>(word & 0x007FFFFFu) * 0x1.000002p-23f;
}
// min * t + max * (1 - t), in single precision in that order: t = 1 gives min.
float RangedRandomFloat(float t, float min, float max);

inline float RandomValue(Rand& rand) { return RandomWordToFloat(rand.Get()); }
inline float RandomRange(Rand& rand, float min, float max) { return RangedRandomFloat(RandomValue(rand), min, max); }
// [min, max) for min < max, (max, min] for min > max; min = max draws nothing.
// The difference and the remainder are unsigned, so the full int range works.
int RandomRangeInt(Rand& rand, int min, int max);
// Two draws: z from the first, the angle around z from the second.
Vector3f RandomOnUnitSphere(Rand& rand);

// ---- The process's generator -------------------------------------------------------------------
Rand& GetScriptingRand();
