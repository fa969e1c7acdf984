// The one-pass step of a system without velocity-side modules against the
// module-by-module step (taken when the sub-emitter module is on, here with
// no sub-emitters, so the arithmetic is the same): the same bytes through
// deaths in every run, -0 and non-numbers; and what it knows of the
// animated velocities being +0 never outlives a write of them.
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "ParticleTestEnvironment.h"

namespace
{
using ParticleOnePassStep = ParticleFixture;

const uint32_t kCount = 1000;

// Lifetimes of which many run out within a step of 0.02 s, in every other
// run of particles and at the buffer's end; a few -0 and NaN values.
void FillVaried(ParticleSystem& system, bool spins)
{
    ParticleBuffer& p = system.GetLiveBuffer();
    if (spins)
        p.SetUsesRotationalSpeed();
    p.SetCount(kCount);
    uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    };
    for (uint32_t i = 0; i < kCount; ++i)
    {
        p.position[i] = Vector3f(next() - 0.5f, i % 7 == 0 ? -0.0f : next(), i % 2 == 0 ? -0.0f : 0.0f);
        p.velocity[i] = Vector3f(i % 5 == 0 ? -0.0f : next(), next() - 0.5f, -0.0f);
        p.animatedVelocity[i] = Vector3f(i % 3 == 0 ? 0.25f : 0.0f, i % 11 == 0 ? -0.0f : 0.0f, 0.0f);
        // Every other run of 256 outlives the steps, so whole runs without
        // a death are stepped too.
        p.lifetime[i] = (i / 256) % 2 == 0 ? 1.0f + next() : next() * 0.06f - 0.005f;
        if (i % 97 == 0)
            p.lifetime[i] = std::numeric_limits<float>::quiet_NaN();
        p.startLifetime[i] = 1.0f;
        p.size[i] = 1.0f;
        p.rotation[i] = i % 13 == 0 ? -0.0f : next();
        if (spins)
            p.rotationalSpeed[i] = next();
        p.color[i] = ColorRGBA8(255, 255, 255, 255);
        p.randomSeed[i] = i;
    }
    // The last particles of the buffer die too.
    p.lifetime[kCount - 1] = p.lifetime[kCount - 2] = -1.0f;
}

std::vector<uint8_t> Bytes(const ParticleSystem& system)
{
    const ParticleBuffer& p = system.GetLiveBuffer();
    std::vector<uint8_t> bytes;
    auto add = [&bytes](const void* data, size_t size) {
        const uint8_t* b = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), b, b + size);
    };
    const size_t n = p.Count();
    add(p.position.data(), n * sizeof(Vector3f));
    add(p.velocity.data(), n * sizeof(Vector3f));
    add(p.animatedVelocity.data(), n * sizeof(Vector3f));
    add(p.lifetime.data(), n * sizeof(float));
    add(p.rotation.data(), n * sizeof(float));
    if (p.usesRotationalSpeed)
        add(p.rotationalSpeed.data(), n * sizeof(float));
    add(p.randomSeed.data(), n * sizeof(uint32_t));
    return bytes;
}
} // namespace

TEST_F(ParticleOnePassStep, GivesTheBytesOfTheModuleByModuleStep)
{
    for (bool spins : {false, true})
        for (float gravityModifier : {0.0f, 0.5f})
        {
            std::vector<uint8_t> results[2];
            uint32_t counts[2] = {};
            for (int path = 0; path < 2; ++path)
            {
                ParticleSystem& system = MakeSystem();
                system.GetInitialModule().gravityModifier = gravityModifier;
                system.GetSubModule().enabled = path == 1;
                FillVaried(system, spins);
                // A step of the later particles only, then of all of them.
                system.UpdateParticles(300, 0.02f);
                for (int step = 0; step < 3; ++step)
                    system.UpdateParticles(0, 0.02f);
                results[path] = Bytes(system);
                counts[path] = system.GetParticleCount();
            }
            EXPECT_GT(counts[0], 0u);
            EXPECT_LT(counts[0], kCount * 3 / 4);
            EXPECT_EQ(counts[0], counts[1]) << spins << " " << gravityModifier;
            EXPECT_TRUE(results[0] == results[1]) << spins << " " << gravityModifier;
        }
}

TEST_F(ParticleOnePassStep, AnAnimatedVelocityWrittenAfterAStepIsClearedByTheNext)
{
    ParticleSystem& system = MakeSystem();
    {
        ParticleBuffer& p = system.GetLiveBuffer();
        p.SetCount(2);
        for (uint32_t i = 0; i < 2; ++i)
        {
            p.position[i] = p.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
            p.velocity[i] = Vector3f(1.0f, 0.0f, 0.0f);
            p.lifetime[i] = p.startLifetime[i] = 10.0f;
        }
    }
    // Read through the const accessor, which leaves what the step knows.
    const ParticleSystem& reader = system;
    auto expectPlusZero = [&reader](uint32_t count, const char* after) {
        const ParticleBuffer& p = reader.GetLiveBuffer();
        ASSERT_EQ(p.Count(), count) << after;
        for (uint32_t i = 0; i < count; ++i)
        {
            uint32_t bits[3];
            std::memcpy(bits, &p.animatedVelocity[i], sizeof(bits));
            EXPECT_EQ(bits[0] | bits[1] | bits[2], 0u) << after << " " << i;
            EXPECT_EQ(p.position[i].y, 0.0f) << after << " " << i;
        }
    };
    system.UpdateParticles(0, 0.5f);
    // Written from outside, then appended from a buffer holding a -0.
    system.GetLiveBuffer().animatedVelocity[0] = Vector3f(0.0f, 4.0f, 0.0f);
    system.UpdateParticles(0, 0.5f);
    expectPlusZero(2, "a write");
    ParticleBuffer incoming;
    incoming.SetCount(1);
    incoming.position[0] = incoming.velocity[0] = Vector3f(0.0f, 0.0f, 0.0f);
    incoming.animatedVelocity[0] = Vector3f(0.0f, 0.0f, -0.0f);
    incoming.lifetime[0] = incoming.startLifetime[0] = 10.0f;
    // Through the renderer's accessor, which keeps what the step knows.
    system.GetLiveBufferToReorder().MergeIncoming(incoming);
    system.UpdateParticles(0, 0.5f);
    expectPlusZero(3, "an append");
    EXPECT_EQ(reader.GetLiveBuffer().position[0].x, 1.5f);
}

TEST(ParticleBuffer, AnAppendOfAnimatedVelocitiesOtherThanPlusZeroForgetsTheyAreZero)
{
    for (float z : {0.0f, -0.0f, 1.0f})
    {
        ParticleBuffer live, incoming;
        live.animatedVelocityZero = true;
        incoming.SetCount(3);
        for (uint32_t i = 0; i < 3; ++i)
            incoming.animatedVelocity[i] = Vector3f(0.0f, 0.0f, i == 2 ? z : 0.0f);
        live.MergeIncoming(incoming);
        EXPECT_EQ(live.animatedVelocityZero, z == 0.0f && !std::signbit(z)) << z;
    }
}
