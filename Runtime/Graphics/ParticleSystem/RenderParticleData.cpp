/*
 * Manages the temporary arrays of one draw: colours and sizes share a block made at construction,
 * while frames get their own on first request.
 */
#include "Runtime/Graphics/ParticleSystem/RenderParticleData.h"

#include <utility>

#include "Runtime/Allocator/MemoryMacros.h"

RenderParticleData::RenderParticleData(uint32_t capacityIn)
    : color(nullptr), size(nullptr), frame(nullptr), count(0), capacity(capacityIn), m_Block(nullptr)
{
    if (capacity == 0)
        return;
    // Colours and sizes in one block from the thread's temporary stack.
    m_Block = OVANA_MALLOC(kMemParticlesTemp, size_t(capacity) * (sizeof(ColorRGBA8) + sizeof(float)));
    color = static_cast<ColorRGBA8*>(m_Block);
    size = reinterpret_cast<float*>(color + capacity);
}

RenderParticleData::~RenderParticleData()
{
    // Freed in reverse order of allocation, as suits a stack: the frames always come after the
    // block.
    if (frame != nullptr)
        OVANA_FREE(kMemParticlesTemp, frame);
    if (m_Block != nullptr)
        OVANA_FREE(kMemParticlesTemp, m_Block);
}

float* RenderParticleData::EnsureFrames(uint32_t from)
{
    if (frame == nullptr && capacity != 0)
    {
        frame = static_cast<float*>(OVANA_MALLOC(kMemParticlesTemp, size_t(capacity) * sizeof(float)));
        // Entries from this index on stay uninitialized, so the caller must write them; once the
        // array exists, later calls ignore the argument.
        for (uint32_t i = 0; i < from && i < capacity; ++i)
            frame[i] = 0.0f;
    }
    return frame;
}

void RenderParticleData::SwapParticles(uint32_t i, uint32_t j)
{
    std::swap(color[i], color[j]);
    std::swap(size[i], size[j]);
    if (frame != nullptr)
        std::swap(frame[i], frame[j]);
}
