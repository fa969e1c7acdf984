// Mesh particles on a device that keeps every indexed chunk (its bytes,
// indices, channels and world matrix): the mesh a particle picks from its
// seed and keeps; one particle a batch for a 40000-vertex mesh; the normal
// and tangent mask a pass's channels give; the particle colour on a mesh
// without colours; the size; a mask the writer has no form for; a
// million particles.
#include <cstring>
#include <vector>

#include "ParticleTestEnvironment.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/ParticleSystem/MeshParticles.h"
#include "Runtime/Graphics/ParticleSystem/ParticleModuleRandom.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Shaders/VertexBuffers/VBO.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// A copy of one drawn chunk. It has to own its data, because the recorder reuses its buffers for
// the next chunk.
struct MeshChunk
{
    std::vector<uint8_t> bytes; // kept while the recorder keeps bytes
    std::vector<uint16_t> indices;
    unsigned vertices;
    unsigned channelMask;
    int stride;
    DynamicVBO::RenderMode mode;
    Matrix4x4f world;
};

// Stands in for the device's dynamic buffer. GetChunk lends out memory, ReleaseChunk fixes how
// much of it was used, and DrawChunk copies that part into the record, so the three must be called
// in this order.
class RecordingMeshChunks : public DynamicVBO
{
public:
    explicit RecordingMeshChunks(GfxDevice& device) : m_Device(device) {}

    bool GetChunk(std::uint32_t mask, unsigned maxVertices, unsigned maxIndices, RenderMode mode, void** outVertices,
                  void** outIndices) override
    {
        BeginChunk(mask, mode);
        // BeginChunk has to run first, since the stride used here comes from it. Both buffers get
        // the largest size asked for and a fill pattern, so bytes the writer skipped do not pass
        // for zeros.
        m_Vertices.assign(size_t(maxVertices) * size_t(m_LastChunkStride), 0xCD);
        m_Indices.assign(maxIndices, 0xCDCD);
        *outVertices = m_Vertices.data();
        // A caller that draws without indices may pass null here.
        if (outIndices != nullptr)
            *outIndices = m_Indices.data();
        return true;
    }
    void ReleaseChunk(unsigned vertices, unsigned indices) override
    {
        // EndChunk fills in the channel offsets, which the recorder has no use for.
        std::uint32_t offsets[kShaderChannelCount];
        EndChunk(vertices, indices, offsets);
    }
    void DrawChunk(const ChannelAssigns&) override
    {
        MeshChunk chunk;
        // Large draws turn this off: 100 chunks of 40000 vertices at 24 bytes would keep 96 MB.
        if (keepBytes)
        {
            chunk.bytes.assign(m_Vertices.begin(), m_Vertices.begin() + size_t(m_LastChunkVertices) * m_LastChunkStride);
            chunk.indices.assign(m_Indices.begin(), m_Indices.begin() + m_LastChunkIndices);
        }
        chunk.vertices = m_LastChunkVertices;
        chunk.channelMask = m_LastChunkChannelMask;
        chunk.stride = m_LastChunkStride;
        chunk.mode = m_LastRenderMode;
        // The matrix is read at the draw, when the device holds the one this chunk is drawn with.
        chunk.world = m_Device.GetWorldMatrix();
        drawn.push_back(std::move(chunk));
    }

    std::vector<MeshChunk> drawn;
    bool keepBytes = true;

private:
    GfxDevice& m_Device;
    std::vector<std::uint8_t> m_Vertices;
    std::vector<std::uint16_t> m_Indices;
};

class MeshDrawDevice : public NullGfxDevice
{
public:
    DynamicVBO& GetDynamicVBO() override { return chunks; }
    // The recorder only stores the reference, and the device's base part is already built when
    // this member is initialized.
    RecordingMeshChunks chunks{*this};
};

class MeshParticles : public ParticleFixture
{
protected:
    void SetUp() override { SetGfxDevice(&device); }
    void TearDown() override
    {
        // Objects are swept while the device is still set. The global pointer is cleared after
        // that, because the device is a member and goes away with the fixture.
        sweep.Sweep();
        SetGfxDevice(nullptr);
    }

    // A world-space system drawn as meshes.
    ParticleSystem& MakeMeshSystem()
    {
        ParticleSystem& system = MakeSystem("Meshes");
        system.GetMainSettings().moveWithTransform = false;
        renderer = FindComponent<ParticleSystemRenderer>(system.GetGameObject());
        renderer->SetRenderMode(ParticleSystemRenderer::kMesh);
        return system;
    }
    // A mesh of vertexCount vertices along x (vertex v at (v, 0, 0)), with
    // one triangle 0 1 2.
    Mesh& MakeMesh(uint32_t vertexCount)
    {
        Mesh& mesh = *static_cast<Mesh*>(CreateObjectFromClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        mesh.Reset();
        std::vector<Vector3f> vertices(vertexCount);
        for (uint32_t v = 0; v < vertexCount; ++v)
            vertices[v] = Vector3f(float(v), 0.0f, 0.0f);
        // The vertices go in before the triangle that refers to them, and vertexCount must be at
        // least 3 for its indices to be valid.
        mesh.SetVertices(vertices.data(), vertexCount);
        mesh.SetSubMeshCount(1);
        const uint16_t triangle[3] = {0, 1, 2};
        mesh.SetIndices(triangle, 3, 0, kMeshTriangles);
        return mesh;
    }
    void UseMeshes(std::initializer_list<Mesh*> meshes)
    {
        // MakeMeshSystem must have run, as it sets renderer. Slots beyond the given list are left
        // as they were, so a shorter list does not remove meshes set earlier.
        int k = 0;
        for (Mesh* mesh : meshes)
            renderer->SetMesh(k++, PPtr<Mesh>(mesh->GetInstanceID()));
        renderer->FinishLoad(0);
    }
    // count particles at the origin of size 1, unrotated, white.
    static void Fill(ParticleSystem& system, uint32_t count)
    {
        ParticleBuffer& p = system.GetLiveBuffer();
        // The rotation axes are switched on before the count is set, because the loop below writes
        // one for each particle.
        p.SetUsesAxisOfRotation();
        p.SetCount(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            p.position[i] = p.velocity[i] = p.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
            p.axisOfRotation[i] = Vector3f(0.0f, 1.0f, 0.0f);
            p.rotation[i] = 0.0f;
            p.size[i] = 1.0f;
            p.color[i] = ColorRGBA8(255, 255, 255, 255);
            p.randomSeed[i] = i;
            p.lifetime[i] = p.startLifetime[i] = 1.0f;
        }
    }
    // A seed whose mesh fraction lies in [low, high).
    static uint32_t SeedWithFraction(float low, float high)
    {
        // The loop has no other exit, so the range must be one the generator can hit; a width of
        // 0.02 takes about 50 tries on average. The offset must match the one used when a mesh is
        // chosen, which the first test checks through ChooseParticleMesh.
        for (uint32_t seed = 0;; ++seed)
        {
            const float r = RandomWordToFloat(FirstRandomWordForSeed(seed + 0xBC524E5Fu));
            if (r >= low && r < high)
                return seed;
        }
    }
    void Draw() { renderer->Render(0, channels); }

    MeshDrawDevice device;
    ParticleSystemRenderer* renderer = nullptr;
    ChannelAssigns channels;
};

// Positions are the first 12 bytes of a vertex. They are copied out because a byte buffer holds no
// Vector3f objects to point at, and the chunk must have been recorded with keepBytes on.
Vector3f PositionAt(const MeshChunk& chunk, unsigned vertex)
{
    Vector3f p;
    std::memcpy(&p, chunk.bytes.data() + size_t(vertex) * chunk.stride, sizeof(p));
    return p;
}
} // namespace

TEST_F(MeshParticles, WithTwoMeshesAFractionOf03DrawsMeshZeroAnd07MeshOneEveryFrame)
{
    ParticleSystem& system = MakeMeshSystem();
    Mesh& three = MakeMesh(3);
    Mesh& five = MakeMesh(5);
    UseMeshes({&three, &five});
    Fill(system, 2);
    ParticleBuffer& p = system.GetLiveBuffer();
    // With two meshes the fraction is scaled by 2 and cut to a whole number: 0.3 gives 0.6 and
    // mesh 0, 0.7 gives 1.4 and mesh 1.
    p.randomSeed[0] = SeedWithFraction(0.29f, 0.31f);
    p.randomSeed[1] = SeedWithFraction(0.69f, 0.71f);
    EXPECT_EQ(ChooseParticleMesh(p.randomSeed[0], 2), 0);
    EXPECT_EQ(ChooseParticleMesh(p.randomSeed[1], 2), 1);
    for (int frame = 0; frame < 3; ++frame)
    {
        device.chunks.drawn.clear();
        Draw();
        ASSERT_EQ(device.chunks.drawn.size(), 1u) << frame;
        const MeshChunk& chunk = device.chunks.drawn[0];
        EXPECT_EQ(chunk.mode, DynamicVBO::kDrawIndexedTriangles);
        // Mesh 0's three vertices, then mesh 1's five, indexed from their own base.
        EXPECT_EQ(chunk.vertices, 8u) << frame;
        // The indices also prove the order: with the two choices swapped there would still be 8
        // vertices, but the second triangle would start at 5 instead of 3.
        EXPECT_EQ(chunk.indices, (std::vector<uint16_t>{0, 1, 2, 3, 4, 5})) << frame;
    }
}

TEST_F(MeshParticles, AFortyThousandVertexMeshPutsOneParticleInEachBatch)
{
    ParticleSystem& system = MakeMeshSystem();
    Mesh& big = MakeMesh(40000);
    UseMeshes({&big});
    Fill(system, 100);
    device.chunks.keepBytes = false;
    Draw();
    // Two such meshes would need 80000 vertices, more than the 65536 that 16-bit indices can
    // reach.
    ASSERT_EQ(device.chunks.drawn.size(), 100u);
    for (const MeshChunk& chunk : device.chunks.drawn)
        EXPECT_EQ(chunk.vertices, 40000u);
    // Small meshes share a batch up to 32000 indices.
    device.chunks.drawn.clear();
    Mesh& small = MakeMesh(3);
    UseMeshes({&small});
    Fill(system, 20000);
    Draw();
    ASSERT_EQ(device.chunks.drawn.size(), 2u);
    // After 10666 particles there are 31998 indices, still below 32000, so one more joins and the
    // batch ends at 32001. The other 9333 particles make the second batch of 27999 vertices.
    EXPECT_EQ(device.chunks.drawn[0].vertices, 3u * 10667u);
    EXPECT_EQ(device.chunks.drawn[1].vertices, 3u * (20000u - 10667u));
}

TEST_F(MeshParticles, TheChannelsFollowThePassAndTangentsBringNormals)
{
    // The base mask 13 is 1 + 4 + 8. A normal adds bit 2 and three floats, so the stride goes from
    // 24 to 36; a tangent adds bit 32 and four floats, giving 52. The third case asks for a
    // tangent alone and still gets 47, which includes the normal's bit.
    const struct
    {
        std::vector<ShaderChannel> requested;
        unsigned mask;
        int stride;
    } cases[] = {
        {{kShaderChannelVertex}, 13u, 24},
        {{kShaderChannelVertex, kShaderChannelNormal}, 15u, 36},
        {{kShaderChannelVertex, kShaderChannelTangent}, 47u, 52},
        {{kShaderChannelVertex, kShaderChannelNormal, kShaderChannelTangent}, 47u, 52},
    };
    ParticleSystem& system = MakeMeshSystem();
    Mesh& mesh = MakeMesh(3);
    const Vector3f normals[3] = {Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1)};
    mesh.SetNormals(normals, 3);
    UseMeshes({&mesh});
    Fill(system, 1);
    for (const auto& c : cases)
    {
        // Bindings add up, so each case starts from an empty set.
        channels = ChannelAssigns();
        for (ShaderChannel channel : c.requested)
            channels.Bind(channel, channel == kShaderChannelVertex   ? kVertexCompVertex
                                   : channel == kShaderChannelNormal ? kVertexCompNormal
                                                                     : VertexComponent(kVertexCompTexCoord0 + 2));
        device.chunks.drawn.clear();
        Draw();
        ASSERT_EQ(device.chunks.drawn.size(), 1u);
        EXPECT_EQ(device.chunks.drawn[0].channelMask, c.mask) << c.mask;
        EXPECT_EQ(device.chunks.drawn[0].stride, c.stride) << c.mask;
        EXPECT_EQ(MeshParticleVertexStride(MeshParticleNormalTangentMask(c.mask)), unsigned(c.stride));
    }
    // Without tangents the mesh's tangent reads as zero; its normal is turned by the particle.
    const MeshChunk& chunk = device.chunks.drawn[0];
    // This is the last case's chunk, with the 52-byte layout: position at 0, normal at 12 and
    // tangent at 36.
    float normal[3], tangent[4];
    std::memcpy(normal, chunk.bytes.data() + 12, sizeof(normal));
    std::memcpy(tangent, chunk.bytes.data() + 36, sizeof(tangent));
    EXPECT_FLOAT_EQ(normal[2], 1.0f);
    // Unwritten bytes would still hold the recorder's fill, which is a large negative number as
    // floats, so a sum of zero shows that the tangent was written.
    EXPECT_EQ(tangent[0] + tangent[1] + tangent[2] + tangent[3], 0.0f);
}

TEST_F(MeshParticles, AMeshWithoutColoursKeepsTheParticleColour)
{
    ParticleSystem& system = MakeMeshSystem();
    Mesh& mesh = MakeMesh(3);
    UseMeshes({&mesh});
    Fill(system, 1);
    // Four different values make a swapped colour channel visible.
    system.GetLiveBuffer().color[0] = ColorRGBA8(10, 128, 200, 77);
    Draw();
    ASSERT_EQ(device.chunks.drawn.size(), 1u);
    const MeshChunk& chunk = device.chunks.drawn[0];
    for (unsigned v = 0; v < 3; ++v)
    {
        ColorRGBA8 c;
        // No normal is bound in this test, so the colour follows directly after the 12-byte
        // position.
        std::memcpy(&c, chunk.bytes.data() + size_t(v) * chunk.stride + 12, sizeof(c));
        EXPECT_EQ(c.GetUInt32(), ColorRGBA8(10, 128, 200, 77).GetUInt32()) << v;
    }
    // A mesh colour of 127 halves it (rounded down).
    const ColorRGBA8 grey[3] = {ColorRGBA8(127, 127, 127, 127), ColorRGBA8(127, 127, 127, 127),
                                ColorRGBA8(127, 127, 127, 127)};
    mesh.SetColors32(grey, 3);
    UseMeshes({&mesh});
    device.chunks.drawn.clear();
    Draw();
    ColorRGBA8 c;
    std::memcpy(&c, device.chunks.drawn[0].bytes.data() + 12, sizeof(c));
    // A mesh value of 127 counts as exactly one half: 77 gives 38.5, cut to 38. A factor of
    // 127/255 cut the same way would turn the red 10 into 4, not 5.
    EXPECT_EQ(c.GetUInt32(), ColorRGBA8(5, 64, 100, 38).GetUInt32());
}

TEST_F(MeshParticles, SizeTwoDrawsTwiceTheSizeUnturnedAtTheParticle)
{
    ParticleSystem& system = MakeMeshSystem();
    Mesh& mesh = MakeMesh(3);
    UseMeshes({&mesh});
    Fill(system, 1);
    ParticleBuffer& p = system.GetLiveBuffer();
    p.position[0] = Vector3f(5.0f, 1.0f, -2.0f);
    p.size[0] = 2.0f;
    Draw();
    ASSERT_EQ(device.chunks.drawn.size(), 1u);
    const MeshChunk& chunk = device.chunks.drawn[0];
    for (unsigned v = 0; v < 3; ++v)
    {
        const Vector3f at = PositionAt(chunk, v);
        // The mesh is scaled before it is moved, which gives x = 5, 7 and 9; scaling after the
        // move would start at 10.
        EXPECT_FLOAT_EQ(at.x, 5.0f + 2.0f * float(v)) << v;
        EXPECT_FLOAT_EQ(at.y, 1.0f) << v;
        EXPECT_FLOAT_EQ(at.z, -2.0f) << v;
    }
    // World-space particles draw with the identity as world matrix.
    EXPECT_EQ(std::memcmp(chunk.world.GetPtr(), Matrix4x4f().GetPtr(), sizeof(Matrix4x4f)), 0);
    // A quarter turn about the axis (0, 1, 0) takes x onto -z.
    p.rotation[0] = 1.5707964f;
    device.chunks.drawn.clear();
    Draw();
    const Vector3f turned = PositionAt(device.chunks.drawn[0], 1);
    // Vertex 1 lies 2 units from the particle after scaling, so the turn puts it at z = -2 - 2 =
    // -4. The tolerance covers the rounding of the angle and its sine and cosine.
    EXPECT_NEAR(turned.x, 5.0f, 1e-5f);
    EXPECT_NEAR(turned.z, -4.0f, 1e-5f);
}

TEST_F(MeshParticles, AMaskWithoutAFormIsReportedAndWritesNothing)
{
    ParticleSystem& system = MakeMeshSystem();
    Mesh& mesh = MakeMesh(3);
    UseMeshes({&mesh});
    MeshSource sources[kMaxParticleMeshes];
    // The test must stop here if no source was built, because sources[0] is read below.
    ASSERT_EQ(BuildMeshSources(*renderer, sources), 1);
    // Room for three vertices of the widest layout, filled with a pattern so that a single changed
    // byte would show.
    std::vector<uint8_t> out(3 * 52, 0xAB);
    LogCapture log;
    // Mask 32 is the tangent bit without the normal bit. The draws above pair the two, so the
    // writer is called directly to reach this case.
    EXPECT_FALSE(WriteMeshVertices(32u, sources[0], ColorRGBA8(255, 255, 255, 255), Matrix4x4f(), Matrix4x4f(),
                                   out.data()));
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].message, "Invalid normalTangentMask");
    EXPECT_EQ(out, std::vector<uint8_t>(3 * 52, 0xAB));
    (void)system;
}

TEST_F(MeshParticles, AMillionParticlesDrawInChunksAndNoMeshDrawsNothing)
{
    ParticleSystem& system = MakeMeshSystem();
    Fill(system, 1000000);
    device.chunks.keepBytes = false;
    Draw();
    EXPECT_TRUE(device.chunks.drawn.empty());
    Mesh& mesh = MakeMesh(3);
    UseMeshes({&mesh});
    Draw();
    unsigned vertices = 0;
    for (const MeshChunk& chunk : device.chunks.drawn)
    {
        // A larger chunk could not be addressed by 16-bit indices.
        EXPECT_LE(chunk.vertices, 65536u);
        vertices += chunk.vertices;
    }
    // One million particles of three vertices each: the exact sum shows that none is lost or drawn
    // twice where one chunk ends and the next begins.
    EXPECT_EQ(vertices, 3000000u);
}
