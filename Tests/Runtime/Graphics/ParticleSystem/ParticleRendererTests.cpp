// The legacy particle renderer: the particles as quads of their size and
// colour around their positions, in chunks of at most 5333, in view space,
// local-space particles placed by the emitter; its world box from the
// animator's bounds grown by half the largest size (or the particles' own
// before an animator built them); nothing drawn without an emitter; the
// emitter's update putting it into the dirty list.
#include <vector>

#include "LegacyParticleTestEnvironment.h"
#include "ParticleDrawRecorder.h"
#include "Runtime/Graphics/ParticleSystem/ParticleRenderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/ChannelAssigns.h"

namespace
{
// Runs the legacy particle renderer against a device that records the chunks it draws. Each test
// fills an emitter's particle array by hand, calls Render or UpdateParticleSystem, then reads back
// the recorded vertices, the view matrix or the renderer's box. The device is installed before a
// test's objects are made and stays set until they are swept.
class LegacyRendering : public LegacyParticleFixture
{
protected:
    void SetUp() override { SetGfxDevice(&device); }
    // Order matters: the sweep runs while the device is still set, and the global pointer is
    // cleared last because device is a member that dies with the fixture.
    void TearDown() override
    {
        sweep.Sweep();
        SetGfxDevice(nullptr);
    }
    // Dereferences the lookup unchecked, so the emitter must have been made with
    // "ParticleRenderer" among its components.
    static ParticleRenderer& RendererOf(ParticleEmitter& emitter)
    {
        return *FindComponent<ParticleRenderer>(emitter.GetGameObject());
    }
    // Quads per recorded chunk in drawing order, at four vertices a quad, so one list checks both
    // the number of chunks and their sizes.
    std::vector<uint32_t> DrawnQuads() const
    {
        std::vector<uint32_t> quads;
        for (const DrawnChunk& chunk : device.chunks.drawn)
            quads.push_back(uint32_t(chunk.vertices.size() / 4));
        return quads;
    }
    // Corners 0 and 2 are opposite, so their midpoint is the centre whatever the quad's size or
    // turn.
    static Vector3f Centre(const ParticleQuadVertex* quad)
    {
        return (quad[0].position + quad[2].position) * 0.5f;
    }

    ParticleDrawDevice device;
    ChannelAssigns channels;
};
} // namespace

TEST_F(LegacyRendering, EveryParticleIsAQuadOfItsSizeAndColourInChunksOfAtMost5333)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter("Many", "ParticleRenderer");
    ParticleArray& particles = emitter.GetParticles();
    for (int i = 0; i < 6000; ++i)
    {
        // The x step gives each particle a place of its own, so a quad can be traced back to its
        // index.
        Particle p = MakeParticle(Vector3f(float(i) * 0.001f, 0.0f, -10.0f), Vector3f(0.0f, 0.0f, 0.0f));
        p.size = 0.5f;
        // The cast keeps the index modulo 256: particle 5999 gets red 111.
        p.color = ColorRGBA8(uint8_t(i), 20, 30, 40);
        particles.push_back(p);
    }
    Matrix4x4f view;
    view.SetTranslate(Vector3f(0.0f, 0.0f, -2.0f));
    device.SetViewMatrix(view);
    RendererOf(emitter).Render(0, channels);
    ASSERT_EQ(DrawnQuads(), (std::vector<uint32_t>{5333, 667}));
    // The second chunk starts at particle 5333, so its quad 666 is particle 5999, the last one.
    const ParticleQuadVertex* last = &device.chunks.drawn[1].vertices[666 * 4];
    EXPECT_FLOAT_EQ(Centre(last).x, 5999 * 0.001f);
    // Depth -10 moved by the view's -2.
    EXPECT_FLOAT_EQ(Centre(last).z, -12.0f);
    // Unturned, a quad's diagonal spans its size on both axes.
    EXPECT_FLOAT_EQ(last[1].position.x - last[3].position.x, 0.5f);
    EXPECT_EQ(last[0].color, ColorRGBA8(uint8_t(5999), 20, 30, 40));
    // Render must leave the device's view as it found it.
    EXPECT_TRUE(CompareApproximately(device.GetViewMatrix(), view));
}

TEST_F(LegacyRendering, LocalParticlesArePlacedByTheEmittersPositionAndTurnWithoutItsScale)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter("Local", "ParticleRenderer");
    emitter.SetUseWorldSpace(false);
    Transform& transform = TransformOf(emitter);
    transform.SetPosition(Vector3f(1.0f, 2.0f, -5.0f));
    // Were the scale applied, the particle would land at x = 1 + 4 = 5 instead of 1 + 1 = 2.
    transform.SetLocalScale(Vector3f(4.0f, 4.0f, 4.0f));
    emitter.GetParticles().push_back(MakeParticle(Vector3f(1.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)));
    RendererOf(emitter).Render(0, channels);
    ASSERT_EQ(DrawnQuads(), (std::vector<uint32_t>{1}));
    const Vector3f centre = Centre(device.chunks.drawn[0].vertices.data());
    EXPECT_FLOAT_EQ(centre.x, 2.0f);
    EXPECT_FLOAT_EQ(centre.y, 2.0f);
    EXPECT_FLOAT_EQ(centre.z, -5.0f);
}

TEST_F(LegacyRendering, TheBoxIsTheAnimatorsBoundsGrownByHalfTheLargestSize)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter("Boxed", "ParticleAnimator", "ParticleRenderer");
    emitter.SetMaxSize(2.0f);
    ParticleRenderer& renderer = RendererOf(emitter);
    // With no particles the box stays without extent; the size margin isn't added.
    EXPECT_EQ(renderer.CalculateWorldBounds().m_Extent, Vector3f(0.0f, 0.0f, 0.0f));
    ParticleArray& particles = emitter.GetParticles();
    particles.push_back(MakeParticle(Vector3f(-1.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), 5.0f, 5.0f));
    particles.push_back(MakeParticle(Vector3f(3.0f, 2.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), 5.0f, 5.0f));
    // The particles have no velocity, so the bounds built here enclose the positions given above.
    emitter.UpdateParticleSystem(0.01f);
    EXPECT_TRUE(renderer.IsInDirtyList());
    AABB box = renderer.CalculateWorldBounds();
    // The positions span (-1, 0, 0) to (3, 2, 0); half the largest size, 2 / 2 = 1, is added on
    // every side.
    EXPECT_EQ(box.GetMin(), Vector3f(-2.0f, -1.0f, -1.0f));
    EXPECT_EQ(box.GetMax(), Vector3f(4.0f, 3.0f, 1.0f));
    // Without an animator, the particles themselves.
    EllipsoidParticleEmitter& bare = MakeEmitter("Bare", "ParticleRenderer");
    bare.GetParticles().push_back(MakeParticle(Vector3f(7.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)));
    bare.UpdateParticleSystem(0.01f);
    box = RendererOf(bare).CalculateWorldBounds();
    EXPECT_EQ(box.m_Center, Vector3f(7.0f, 0.0f, 0.0f));
    // One particle spans no space itself, so the whole extent is the size margin.
    EXPECT_EQ(box.m_Extent, Vector3f(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(RendererOf(bare).GetWorldAABB().m_Center, Vector3f(7.0f, 0.0f, 0.0f));
}

TEST_F(LegacyRendering, WithoutAnEmitterOrParticlesNothingIsDrawn)
{
    GameObject& lone = CreateGameObject("Lone", "ParticleRenderer", nullptr);
    FindComponent<ParticleRenderer>(lone)->Render(0, channels);
    EllipsoidParticleEmitter& empty = MakeEmitter("Empty", "ParticleRenderer");
    RendererOf(empty).Render(0, channels);
    EXPECT_TRUE(device.chunks.drawn.empty());
    // A refused chunk would also leave the drawn list empty; a zero here shows that none was even
    // requested.
    EXPECT_EQ(device.chunks.asked, 0);
}
