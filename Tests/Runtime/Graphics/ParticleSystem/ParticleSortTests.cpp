// The drawing order: back to front by view depth (a view that turns the
// world around included), youngest or oldest first, keys that saturate far
// away, the render data moved with the particles, the modes that leave the
// order, and where the entries live (the caller's stack frame up to 248
// particles, temporary memory from 249 on).
#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Graphics/ParticleSystem/ParticleBuffer.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSort.h"
#include "Runtime/Graphics/ParticleSystem/RenderParticleData.h"
#include "Runtime/Math/Matrix4x4.h"

namespace
{
// Particles at the depths given (along z), each with its age; randomSeed
// keeps the particle's first index, so the order can be read back.
ParticleBuffer Particles(const std::vector<float>& depths, const std::vector<float>& ages = {})
{
    ParticleBuffer buffer;
    buffer.SetCount(uint32_t(depths.size()));
    for (uint32_t i = 0; i < buffer.Count(); ++i)
    {
        buffer.position[i] = Vector3f(float(i), 0.0f, depths[i]);
        buffer.velocity[i] = buffer.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        buffer.rotation[i] = 0.0f;
        buffer.size[i] = float(i);
        buffer.color[i] = ColorRGBA8(uint8_t(i), 0, 0, 255);
        buffer.randomSeed[i] = i;
        buffer.startLifetime[i] = 2.0f;
        buffer.lifetime[i] = 2.0f - (i < ages.size() ? ages[i] : 0.0f);
    }
    return buffer;
}

std::vector<uint32_t> Order(const ParticleBuffer& buffer)
{
    return std::vector<uint32_t>(buffer.randomSeed.begin(), buffer.randomSeed.end());
}
} // namespace

TEST(ParticleSort, ByDistanceTheFarthestIsDrawnFirst)
{
    ParticleBuffer buffer = Particles({-1.0f, -5.0f, -3.0f});
    SortParticles(Matrix4x4f(), buffer, 1, nullptr, false);
    EXPECT_EQ(Order(buffer), (std::vector<uint32_t>{1, 2, 0}));
    EXPECT_EQ(buffer.position[0].z, -5.0f);
    EXPECT_EQ(buffer.size[0], 1.0f);

    // A view turned half round sees the same particles the other way.
    Matrix4x4f turned;
    turned.SetScale(Vector3f(-1.0f, 1.0f, -1.0f));
    ParticleBuffer again = Particles({-1.0f, -5.0f, -3.0f});
    SortParticles(turned, again, 1, nullptr, false);
    EXPECT_EQ(Order(again), (std::vector<uint32_t>{0, 2, 1}));
}

TEST(ParticleSort, ByAgeYoungestOrOldestFirst)
{
    const struct
    {
        int mode;
        std::vector<uint32_t> order;
    } cases[] = {{2, {1, 2, 0}}, {3, {0, 2, 1}}};
    for (const auto& c : cases)
    {
        ParticleBuffer buffer = Particles({0.0f, 0.0f, 0.0f}, {0.5f, 0.1f, 0.3f});
        SortParticles(Matrix4x4f(), buffer, c.mode, nullptr, false);
        EXPECT_EQ(Order(buffer), c.order) << c.mode;
    }
}

TEST(ParticleSort, AParticleFarAheadSaturatesItsKeyAndIsDrawnFirst)
{
    EXPECT_EQ(ParticleSortKey(-60000.0f * kParticleSortKeyScale), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(ParticleSortKey(60000.0f * kParticleSortKeyScale), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(ParticleSortKey(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(ParticleSortKey(-2.9f), -2);
    ParticleBuffer buffer = Particles({-1.0f, -60000.0f, -50000.0f});
    SortParticles(Matrix4x4f(), buffer, 1, nullptr, false);
    EXPECT_EQ(Order(buffer).front(), 1u);
}

TEST(ParticleSort, TheRenderDataMoveWithTheParticlesWhenAsked)
{
    ParticleBuffer buffer = Particles({-2.0f, -9.0f, -4.0f, -7.0f});
    RenderParticleData data(4);
    float* frames = data.EnsureFrames(0);
    for (uint32_t i = 0; i < 4; ++i)
    {
        data.color[i] = buffer.color[i];
        data.size[i] = 10.0f + float(i);
        frames[i] = 0.1f * float(i);
    }
    data.count = 4;
    SortParticles(Matrix4x4f(), buffer, 1, &data, true);
    ASSERT_EQ(Order(buffer), (std::vector<uint32_t>{1, 3, 2, 0}));
    for (uint32_t i = 0; i < 4; ++i)
    {
        const uint32_t from = buffer.randomSeed[i];
        EXPECT_EQ(data.color[i].r, from) << i;
        EXPECT_EQ(data.size[i], 10.0f + float(from)) << i;
        EXPECT_FLOAT_EQ(frames[i], 0.1f * float(from)) << i;
    }
}

TEST(ParticleSort, ModesOutsideOneToThreeLeaveTheOrder)
{
    for (int mode : {0, 4, -1, 99})
    {
        ParticleBuffer buffer = Particles({-1.0f, -5.0f, -3.0f});
        SortParticles(Matrix4x4f(), buffer, mode, nullptr, false);
        EXPECT_EQ(Order(buffer), (std::vector<uint32_t>{0, 1, 2})) << mode;
    }
}

TEST(ParticleSort, ManyParticlesSortAsTheStandardSortWouldOrderThem)
{
    std::vector<float> depths;
    for (int i = 0; i < 1000; ++i)
        depths.push_back(-float((i * 7919) % 1000) * 0.01f);
    ParticleBuffer buffer = Particles(depths);
    SortParticles(Matrix4x4f(), buffer, 1, nullptr, false);
    for (uint32_t i = 1; i < buffer.Count(); ++i)
        EXPECT_LE(buffer.position[i - 1].z, buffer.position[i].z) << i;
    // Every particle is still there once.
    std::vector<bool> seen(depths.size(), false);
    for (uint32_t seed : Order(buffer))
        seen[seed] = true;
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_TRUE(seen[i]) << i;
}

// The peak of a fresh thread's temporary stack shows whether the entries
// went there: 248 x 8 + 15 = 1999 bytes stay in the stack frame, 249 take
// 2007.
TEST(ParticleSort, UpTo248ParticlesSortInTheStackFrameAndMoreInTemporaryMemory)
{
    const struct
    {
        uint32_t count;
        bool temporary;
    } cases[] = {{248, false}, {249, true}};
    for (const auto& c : cases)
    {
        size_t peak = 0;
        // Made here: growing a buffer asks temporary memory of its own.
        ParticleBuffer buffer = Particles(std::vector<float>(c.count, -1.0f));
        std::thread sorter([&buffer, &peak] {
            GetMemoryManager().ThreadInitialize(MemoryManager::kThreadTempSize);
            SortParticles(Matrix4x4f(), buffer, 1, nullptr, false);
            peak = GetMemoryManager().GetTempAllocator().GetCurrentAllocator()->GetPeakAllocatedMemorySize();
            GetMemoryManager().ThreadCleanup();
        });
        sorter.join();
        if (c.temporary)
            EXPECT_GE(peak, size_t(c.count) * sizeof(ParticleSortEntry)) << c.count;
        else
            EXPECT_EQ(peak, 0u) << c.count;
    }
}
