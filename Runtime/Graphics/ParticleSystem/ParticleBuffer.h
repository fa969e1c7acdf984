#pragma once
// ParticleBuffer: a system's particles as a structure of arrays, so each
// module streams through only the arrays it needs. Element i of every array
// belongs to particle i and every present array holds exactly Count()
// elements. The axis of rotation, the rotational speed and the birth
// sub-emitters' accumulators are switched on when first needed and never
// off. Death moves the last particle into the freed slot, so the order is
// not the order of birth.

#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class ParticleBuffer
{
public:
    static constexpr int kMaxEmitAccumulators = 2;

    ParticleBuffer();

    dynamic_array<Vector3f> position;
    dynamic_array<Vector3f> velocity;
    dynamic_array<Vector3f> animatedVelocity;
    dynamic_array<Vector3f> axisOfRotation;
    dynamic_array<float> rotation;
    dynamic_array<float> rotationalSpeed;
    dynamic_array<float> size;
    dynamic_array<ColorRGBA8> color;
    dynamic_array<uint32_t> randomSeed;
    dynamic_array<float> lifetime;
    dynamic_array<float> startLifetime;
    dynamic_array<float> emitAccumulator[kMaxEmitAccumulators];
    bool usesAxisOfRotation;
    bool usesRotationalSpeed;
    int numEmitAccumulators;
    // True while every animated velocity is known to be +0, so that a step
    // with nothing to add to them need not clear them again (a frame of many
    // systems is bound by the bytes it streams). Set by that step; kept by
    // moves within the buffer and by appends of zeros; cleared by the
    // velocity-side modules and by the system's writable accessor. Growing
    // leaves it: whoever fills new particles gives them +0 or clears it.
    bool animatedVelocityZero;

    uint32_t Count() const { return static_cast<uint32_t>(position.size()); }
    // Resizes every present array; new elements are unset until the caller
    // fills them. Capacity grows by doubling so a steady count stops
    // allocating. False (and the count unchanged) when the memory for a
    // larger count cannot be had.
    bool SetCount(uint32_t count);
    // Room for count particles in every present array, so that a system that
    // never holds more allocates nothing while it plays.
    void Reserve(uint32_t count);
    void CopyParticle(uint32_t dst, uint32_t src);
    void SwapParticles(uint32_t i, uint32_t j);
    // Copies every particle of other to [at, at + other.Count()); this
    // buffer's count already includes them.
    void AppendFrom(const ParticleBuffer& other, uint32_t at, bool withAxis, bool withAccumulators);
    // Existing particles get the axis (0, 1, 0), or the speed 0.
    void SetUsesAxisOfRotation();
    void SetUsesRotationalSpeed();
    // Creates accumulator arrays up to count (filled with 0) and sets the
    // count; arrays are never removed.
    void SetNumEmitAccumulators(int count);
    // Appends the incoming buffer to this one and empties it (the merge points of the update).
    void MergeIncoming(ParticleBuffer& incoming);
    void Clear() { SetCount(0); }
    // Points every present array at its slice of block, which holds room for
    // count particles of at most kLargestParticleBytes each (16-byte
    // aligned); the arrays do not own it and the count becomes 0. The
    // renderer's scratch copies of several systems live in such a block.
    void AttachToMemory(void* block, uint32_t count);

    // Bytes of one particle with every optional array present.
    static constexpr uint32_t kLargestParticleBytes = 4 * 12 + 4 * 6 + 4 * kMaxEmitAccumulators;

private:
    // Calls f on every present array.
    template <class F>
    void ForEachArray(F&& f);
};

// The argument of every curve over a particle's life: (start - remaining) /
// start, and 0 for a particle born with lifetime 0 (not 0 / 0).
inline float NormalizedAge(const ParticleBuffer& buffer, uint32_t i)
{
    const float start = buffer.startLifetime[i];
    return start > 0.0f ? (start - buffer.lifetime[i]) / start : 0.0f;
}
