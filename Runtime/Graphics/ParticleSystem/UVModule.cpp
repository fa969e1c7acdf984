#include "Runtime/Graphics/ParticleSystem/UVModule.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Graphics/ParticleSystem/ParticleCurveLoops.h"

UVModule::UVModule()
    : ParticleSystemModule(false), tilesX(1), tilesY(1), animationType(kWholeSheet), rowIndex(0), cycles(1.0f),
      randomRow(true)
{
}

void UVModule::CheckConsistency()
{
    animationType = animationType < 0 ? kWholeSheet : (animationType >= 2 ? kSingleRow : animationType);
    tilesX = std::max(tilesX, 1);
    tilesY = std::max(tilesY, 1);
    // Truncated to a whole number; what cannot be one (or is below 2) is 1.
    const float whole = std::isfinite(cycles) ? std::trunc(cycles) : 1.0f;
    cycles = whole < 2.0f ? 1.0f : whole;
    rowIndex = std::clamp(rowIndex, 0, tilesY - 1);
    frameOverTime.SetScalar(ClampParameter(frameOverTime.scalar, 0.0f, 1.0f));
}

namespace
{
// The position within the current cycle: 0 <= p < 1.
inline float CyclePosition(float cycles, float v)
{
    const float x = cycles * v;
    return x - std::floor(x);
}
} // namespace

void UVModule::Update(const ParticleBuffer& buffer, float* frame, uint32_t from, uint32_t to) const
{
    const float cycleCount = cycles;
    if (animationType != kSingleRow)
    {
        ForEachCurveValue(frameOverTime, buffer, from, to, kUVModuleSeed, AgeParameter{},
                          [frame, cycleCount](uint32_t i, float v) { frame[i] = CyclePosition(cycleCount, v); });
        return;
    }
    // Tile counts in floats: a damaged sheet's product must not overflow.
    const float rows = float(std::max(tilesY, 1));
    const float rowSize = (1.0f / (float(std::max(tilesX, 1)) * rows)) * float(std::max(tilesX, 1));
    const float fixedRowStart = std::floor(float(rowIndex) * rowSize * rows) * rowSize;
    const uint32_t* seeds = buffer.randomSeed.data();
    for (uint32_t i = from; i < to; ++i)
    {
        const float r = ModuleRandomFraction(seeds[i], kUVModuleSeed);
        const float p = CyclePosition(cycleCount, frameOverTime.Evaluate(NormalizedAge(buffer, i), r));
        float rowStart = fixedRowStart;
        if (randomRow)
        {
            // A fraction of exactly 1 would name the row past the last: it takes the last.
            const float row = std::min(std::floor(ModuleRandomFraction(seeds[i], kUVModuleRowSeed) * rows), rows - 1.0f);
            rowStart = row * rowSize;
        }
        frame[i] = rowStart * (1.0f - p) + (rowStart + rowSize) * p;
    }
}
