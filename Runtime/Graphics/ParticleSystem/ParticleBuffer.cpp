/*
 * Keeps the parallel particle arrays the same length while particles are added, moved, merged or
 * placed in borrowed memory. ForEachArray is the one list of the arrays in use, so resizing,
 * copying, swapping and attaching go through it, while AppendFrom names the arrays itself because
 * two buffers may have different optional ones. SetCount leaves new elements unset, so a caller
 * grows the buffer first and fills the new range afterwards, as MergeIncoming does. A new
 * per-particle array must be added to the constructor, ForEachArray and AppendFrom.
 */
#include "Runtime/Graphics/ParticleSystem/ParticleBuffer.h"

#include <cstring>
#include <type_traits>
#include <utility>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
const size_t kMaxBufferBytes = size_t(1) << 30;

template <class T>
void GrowArray(dynamic_array<T>& array, uint32_t count)
{
    if (count > array.capacity())
    {
        // From a capacity of 100, a count of 101 reserves 200, while a count of 500 reserves
        // exactly 500.
        const size_t doubled = array.capacity() * 2;
        array.reserve(doubled > count ? doubled : count);
    }
    array.resize_uninitialized(count);
}
} // namespace

ParticleBuffer::ParticleBuffer()
    : position(kMemParticles), velocity(kMemParticles), animatedVelocity(kMemParticles), axisOfRotation(kMemParticles),
      rotation(kMemParticles), rotationalSpeed(kMemParticles), size(kMemParticles), color(kMemParticles),
      randomSeed(kMemParticles), lifetime(kMemParticles), startLifetime(kMemParticles),
      emitAccumulator{dynamic_array<float>(kMemParticles), dynamic_array<float>(kMemParticles)},
      usesAxisOfRotation(false), usesRotationalSpeed(false), numEmitAccumulators(0), animatedVelocityZero(false)
{
}

// An optional array whose flag is off is skipped, so its length goes stale; the SetUses methods
// rebuild it when they switch it on. The order of the calls is also the memory layout that
// AttachToMemory produces.
template <class F>
void ParticleBuffer::ForEachArray(F&& f)
{
    f(position);
    f(velocity);
    f(animatedVelocity);
    if (usesAxisOfRotation)
        f(axisOfRotation);
    f(rotation);
    if (usesRotationalSpeed)
        f(rotationalSpeed);
    f(size);
    f(color);
    f(randomSeed);
    f(lifetime);
    f(startLifetime);
    for (int k = 0; k < numEmitAccumulators; ++k)
        f(emitAccumulator[k]);
}

bool ParticleBuffer::SetCount(uint32_t count)
{
    // Shrinking, or growing within the capacity, skips the probe and cannot fail. The test looks
    // at position alone, as the array that is present in every buffer.
    if (count > position.capacity())
    {
        // Ask for the whole grown block first: a count no memory can hold
        // must leave the buffer as it was, not crash half-way through.
        const size_t doubled = position.capacity() * 2;
        const size_t wanted = doubled > count ? doubled : count;
        const size_t bytes = wanted * kLargestParticleBytes;
        // Beyond a gigabyte of particles no frame could simulate them anyway,
        // and the heap is not asked for what it would refuse.
        if (bytes / kLargestParticleBytes != wanted || bytes > kMaxBufferBytes)
            return false;
        void* probe = MallocWithLabel(bytes, 16, kMemParticlesTemp, kAllocateOptionReturnNullIfOutOfMemory,
                                      "Runtime/Graphics/ParticleSystem/ParticleBuffer", __LINE__);
        if (probe == nullptr)
            return false;
        // The probe only shows that one block of this size can be had; the arrays then make their
        // own allocations in GrowArray.
        FreeWithLabel(probe, kMemParticlesTemp);
    }
    ForEachArray([count](auto& array) { GrowArray(array, count); });
    return true;
}

void ParticleBuffer::Reserve(uint32_t count)
{
    ForEachArray([count](auto& array) { array.reserve(count); });
}

void ParticleBuffer::CopyParticle(uint32_t dst, uint32_t src)
{
    ForEachArray([dst, src](auto& array) { array[dst] = array[src]; });
}

void ParticleBuffer::SwapParticles(uint32_t i, uint32_t j)
{
    ForEachArray([i, j](auto& array) { std::swap(array[i], array[j]); });
}

// The range must exist already, since nothing here resizes. Fields left out by the two flags keep
// whatever the new slots held.
void ParticleBuffer::AppendFrom(const ParticleBuffer& other, uint32_t at, bool withAxis, bool withAccumulators)
{
    const uint32_t n = other.Count();
    auto copy = [&](auto& to, const auto& from) {
        for (uint32_t i = 0; i < n; ++i)
            to[at + i] = from[i];
    };
    copy(position, other.position);
    copy(velocity, other.velocity);
    copy(animatedVelocity, other.animatedVelocity);
    if (animatedVelocityZero && !other.animatedVelocityZero)
    {
        // Zeros appended keep what is known of this buffer.
        uint32_t bits = 0;
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(other.animatedVelocity.data());
        // The words are tested as bits, not as floats: -0.0f equals 0.0f but has its sign bit set,
        // and the flag promises +0. An empty other buffer leaves bits at 0 and the flag true.
        for (uint32_t k = 0; k < n * 3; ++k)
        {
            uint32_t word;
            std::memcpy(&word, bytes + k * sizeof(word), sizeof(word));
            bits |= word;
        }
        animatedVelocityZero = bits == 0;
    }
    if (withAxis && usesAxisOfRotation && other.usesAxisOfRotation)
        copy(axisOfRotation, other.axisOfRotation);
    copy(rotation, other.rotation);
    // SetCount left these slots unset, so a source without speeds must still write zeros.
    if (usesRotationalSpeed)
    {
        if (other.usesRotationalSpeed)
            copy(rotationalSpeed, other.rotationalSpeed);
        else
            for (uint32_t i = 0; i < n; ++i)
                rotationalSpeed[at + i] = 0.0f;
    }
    copy(size, other.size);
    copy(color, other.color);
    copy(randomSeed, other.randomSeed);
    copy(lifetime, other.lifetime);
    copy(startLifetime, other.startLifetime);
    if (withAccumulators)
        for (int k = 0; k < numEmitAccumulators; ++k)
        {
            if (k < other.numEmitAccumulators)
                copy(emitAccumulator[k], other.emitAccumulator[k]);
            else
                for (uint32_t i = 0; i < n; ++i)
                    emitAccumulator[k][at + i] = 0.0f;
        }
}

void ParticleBuffer::SetUsesAxisOfRotation()
{
    if (usesAxisOfRotation)
        return;
    usesAxisOfRotation = true;
    // Emptying first makes the next call fill every element, since a resize gives the value only
    // to elements it adds.
    axisOfRotation.resize_initialized(0);
    axisOfRotation.resize_initialized(Count(), Vector3f(0.0f, 1.0f, 0.0f));
}

void ParticleBuffer::SetUsesRotationalSpeed()
{
    if (usesRotationalSpeed)
        return;
    usesRotationalSpeed = true;
    rotationalSpeed.resize_initialized(0);
    rotationalSpeed.resize_initialized(Count(), 0.0f);
}

void ParticleBuffer::SetNumEmitAccumulators(int count)
{
    if (count < 0)
        count = 0;
    if (count > kMaxEmitAccumulators)
        count = kMaxEmitAccumulators;
    // Lowering the count from 2 to 1 leaves array 1 with its old contents; raising it again comes
    // through here and starts that array from zeros.
    for (int k = numEmitAccumulators; k < count; ++k)
    {
        emitAccumulator[k].resize_initialized(0);
        emitAccumulator[k].resize_initialized(Count(), 0.0f);
    }
    numEmitAccumulators = count;
}

void ParticleBuffer::AttachToMemory(void* block, uint32_t count)
{
    uint8_t* at = static_cast<uint8_t*>(block);
    animatedVelocityZero = false;
    // Slices follow one another without gaps: with count 100, position takes bytes 0 to 1199 and
    // velocity starts at 1200. The block must outlive the buffer's use of it.
    ForEachArray([&at, count](auto& array) {
        using Element = std::remove_reference_t<decltype(array[0])>;
        Element* first = reinterpret_cast<Element*>(at);
        array.assign_external(first, first + count);
        array.resize_uninitialized(0);
        at += size_t(count) * sizeof(Element);
    });
}

void ParticleBuffer::MergeIncoming(ParticleBuffer& incoming)
{
    const uint32_t added = incoming.Count();
    if (added == 0)
        return;
    // The old count is taken before SetCount changes it, because it is the index of the first
    // appended particle.
    const uint32_t at = Count();
    if (SetCount(at + added))
        AppendFrom(incoming, at, usesAxisOfRotation, numEmitAccumulators > 0);
    incoming.SetCount(0);
}
