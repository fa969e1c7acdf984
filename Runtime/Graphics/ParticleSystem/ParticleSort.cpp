/*
 * Puts a particle buffer into drawing order in place. SortParticles turns each particle into an
 * index and integer key pair, sorts the pairs by ascending key and then moves the particles to
 * match. The pairs sit on the stack for small counts and in temporary memory for larger ones.
 * Render data is moved in the same swaps when asked, so that both stay in step.
 */
#include "Runtime/Graphics/ParticleSystem/ParticleSort.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/ParticleSystem/ParticleBuffer.h"
#include "Runtime/Graphics/ParticleSystem/RenderParticleData.h"
#include "Runtime/Math/Matrix4x4.h"

// Sections: keys; the entries' memory; the sort.

// ---- Keys ------------------------------------------------------------------------------------------
int32_t ParticleSortKey(float value)
{
    // 2^31 is the first float beyond the range; a plain conversion of it is undefined.
    constexpr float kLimit = 2147483648.0f;
    // Not-a-number is the one value unequal to itself. It has to be caught first, since both range
    // tests below are false for it and it would reach the conversion.
    if (!(value == value))
        return 0;
    if (value >= kLimit)
        return std::numeric_limits<int32_t>::max();
    if (value <= -kLimit)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

namespace
{
void FillKeys(const Matrix4x4f& m, const ParticleBuffer& buffer, int mode, ParticleSortEntry* entries)
{
    const uint32_t count = buffer.Count();
    if (mode == 1)
    {
        // The view depth without the matrix's translation: the same for every particle.
        const float mx = m[2], my = m[6], mz = m[10];
        // The three factors are the matrix row that gives view z. Ascending order puts the
        // smallest z first: -2.5 becomes key -100000 and is drawn before -1, whose key is -40000.
        for (uint32_t i = 0; i < count; ++i)
        {
            const Vector3f& p = buffer.position[i];
            entries[i] = {int32_t(i), ParticleSortKey((p.x * mx + p.y * my + p.z * mz) * kParticleSortKeyScale)};
        }
        return;
    }
    // The age is the start lifetime less what remains. Ages 0.5 and 2 give keys 20000 and 80000 in
    // mode 2, youngest first; the negative scale of mode 3 reverses them.
    const float scale = mode == 2 ? kParticleSortKeyScale : -kParticleSortKeyScale;
    for (uint32_t i = 0; i < count; ++i)
        entries[i] = {int32_t(i), ParticleSortKey((buffer.startLifetime[i] - buffer.lifetime[i]) * scale)};
}

// Entry p's key becomes the position its particle moves to; then the
// particles move by cycles, one swap settling at least one of them.
void ApplyOrder(ParticleSortEntry* entries, uint32_t count, ParticleBuffer& buffer, RenderParticleData* data)
{
    // The sorted keys are no longer needed, so their fields are reused for the destinations.
    // Sorted indices 2, 0, 1 make the keys 1, 2, 0: particle 0 goes to slot 1, particle 1 to slot
    // 2 and particle 2 to slot 0.
    for (uint32_t r = 0; r < count; ++r)
        entries[entries[r].index].key = int32_t(r);
    uint32_t p = 0;
    while (p < count)
    {
        const uint32_t q = uint32_t(entries[p].key);
        if (q == p)
        {
            ++p;
            continue;
        }
        buffer.SwapParticles(p, q);
        if (data != nullptr)
            data->SwapParticles(p, q);
        std::swap(entries[p].index, entries[q].index);
        // Slot q now holds its final particle, while p takes over the destination of the one
        // swapped in. So p stays put until its own particle arrives.
        entries[p].key = entries[q].key;
        entries[q].key = int32_t(q);
    }
}
} // namespace

// ---- The sort -----------------------------------------------------------------------------------------
void SortParticles(const Matrix4x4f& sortMatrix, ParticleBuffer& buffer, int mode, RenderParticleData* data,
                   bool moveData)
{
    if (mode < 1 || mode > 3)
        return;
    const uint32_t count = buffer.Count();
    if (count < 2)
        return;
    const size_t bytes = size_t(count) * sizeof(ParticleSortEntry) + 15;
    alignas(16) unsigned char stack[kParticleSortStackBytes];
    void* heap = nullptr;
    ParticleSortEntry* entries = reinterpret_cast<ParticleSortEntry*>(stack);
    // With 8-byte entries, 248 particles need 1999 bytes and stay on the stack; 249 need 2007 and
    // go to the heap.
    if (bytes >= kParticleSortStackBytes)
    {
        heap = OVANA_MALLOC_ALIGNED(kMemParticlesTemp, bytes - 15, 16);
        entries = static_cast<ParticleSortEntry*>(heap);
    }
    FillKeys(sortMatrix, buffer, mode, entries);
    std::sort(entries, entries + count,
              [](const ParticleSortEntry& a, const ParticleSortEntry& b) { return a.key < b.key; });
    ApplyOrder(entries, count, buffer, moveData ? data : nullptr);
    if (heap != nullptr)
        OVANA_FREE(kMemParticlesTemp, heap);
}
