#pragma once
// RenderParticleData: the per-particle values one draw computes from the
// particles (colour and size after the look modules, the texture-sheet
// frame while a sheet animates), in temporary memory owned by the draw.

#include <cstdint>

#include "Runtime/Math/Color.h"

class RenderParticleData
{
public:
    // Colour and size room for capacity particles.
    explicit RenderParticleData(uint32_t capacity);
    ~RenderParticleData();
    RenderParticleData(const RenderParticleData&) = delete;
    RenderParticleData& operator=(const RenderParticleData&) = delete;

    ColorRGBA8* color;
    float* size;
    // Null until a system with a texture sheet fills it.
    float* frame;
    uint32_t count;
    uint32_t capacity;

    // The frame array on first use, its first from entries 0.
    float* EnsureFrames(uint32_t from);
    void SwapParticles(uint32_t i, uint32_t j);

private:
    void* m_Block;
};
