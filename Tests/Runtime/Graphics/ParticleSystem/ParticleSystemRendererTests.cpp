// The particle renderer on a device that keeps every drawn chunk: its
// stored form and the read's limits; chunks of at most 5333 particles;
// groups of consecutive renderers and their statistics; the system set
// (children without a renderer drawn in world space, a child with its own
// renderer left out); the drawing order kept by the system; the mesh cache;
// the box every update hands over; the renderer a new system brings.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ParticleDrawRecorder.h"
#include "ParticleTestEnvironment.h"
#include "Runtime/Filters/BatchGroupRenderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRegistration.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/ByteVector.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// The awake mode of a component just added.
const int kAwakeAsAdded = 4;

class ParticleRendering : public ParticleFixture
{
protected:
    void SetUp() override { SetGfxDevice(&device); }
    void TearDown() override
    {
        sweep.Sweep();
        SetGfxDevice(nullptr);
    }

    // A system with the renderer adding it brings, on a game object of its own.
    ParticleSystem& MakeDrawnSystem(const char* name, Transform* parent = nullptr)
    {
        GameObject& gameObject = CreateGameObject(name, "ParticleSystem", nullptr);
        EXPECT_NE(FindComponent<ParticleSystemRenderer>(gameObject), nullptr) << name;
        if (parent != nullptr)
            GetTransform(gameObject)->SetParent(parent, 0);
        return *FindComponent<ParticleSystem>(gameObject);
    }
    // A system without a renderer under parent: made as a load makes it,
    // without the renderer an added system brings.
    ParticleSystem& MakeChildSystem(const char* name, Transform& parent)
    {
        GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
        GetTransform(gameObject)->SetParent(&parent, 0);
        ParticleSystem& system = *static_cast<ParticleSystem*>(
            CreateObjectFromClassID(ParticleSystem::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        system.Reset();
        gameObject.AddComponentInternal(&system);
        system.FinishLoad(kAwakeAsAdded);
        return system;
    }
    static ParticleSystemRenderer& RendererOf(ParticleSystem& system)
    {
        return *FindComponent<ParticleSystemRenderer>(system.GetGameObject());
    }
    static Transform& TransformOf(ParticleSystem& system) { return *GetTransform(system.GetGameObject()); }

    // count particles of size 1 standing in a row along x, at z, each
    // carrying its index in its random seed.
    static void Fill(ParticleSystem& system, uint32_t count, float z = -10.0f, uint32_t firstSeed = 0)
    {
        ParticleBuffer& p = system.GetLiveBuffer();
        p.SetCount(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            p.position[i] = Vector3f(float(i) * 0.001f, 0.0f, z);
            p.velocity[i] = p.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
            p.rotation[i] = 0.0f;
            p.size[i] = 1.0f;
            p.color[i] = ColorRGBA8(255, 255, 255, 255);
            p.randomSeed[i] = firstSeed + i;
            p.lifetime[i] = p.startLifetime[i] = 1.0f;
        }
    }
    std::vector<uint32_t> DrawnQuads() const
    {
        std::vector<uint32_t> quads;
        for (const DrawnChunk& chunk : device.chunks.drawn)
            quads.push_back(uint32_t(chunk.vertices.size() / 4));
        return quads;
    }
    static BatchInstance Entry(ParticleSystem& system)
    {
        return {Matrix4x4f(), &RendererOf(system), 0, 0};
    }

    ParticleDrawDevice device;
    ChannelAssigns channels;
};

Vector3f Centre(const ParticleQuadVertex* quad)
{
    return (quad[0].position + quad[2].position) * 0.5f;
}
} // namespace

// ---- The stored form ---------------------------------------------------------------------------
TEST_F(ParticleRendering, TheStoredFieldsFollowTheRenderersInTheirOrder)
{
    ParticleSystemRenderer& renderer = RendererOf(MakeDrawnSystem("Stored"));
    EXPECT_EQ(renderer.GetRendererType(), kRendererParticleSystem);
    TypeTree tree;
    BuildTypeTreeForObject(renderer, tree);
    std::string fields;
    bool ours = false;
    for (const TypeTree& child : tree.m_Children)
    {
        ours = ours || child.m_Name == "m_RenderMode";
        if (ours)
            fields += child.m_Name + ":" + child.m_Type + " ";
    }
    EXPECT_EQ(fields, "m_RenderMode:int m_MaxParticleSize:float m_CameraVelocityScale:float m_VelocityScale:float "
                      "m_LengthScale:float m_SortingFudge:float m_NormalDirection:float m_SortMode:int "
                      "m_Mesh:PPtr<Mesh> m_Mesh1:PPtr<Mesh> m_Mesh2:PPtr<Mesh> m_Mesh3:PPtr<Mesh> ");
    EXPECT_EQ(tree.m_Children.front().m_Name, "m_GameObject");
}

TEST_F(ParticleRendering, TheReadKeepsTheSizeLimitAndTheNormalDirectionInRange)
{
    ParticleSystemRenderer& renderer = RendererOf(MakeDrawnSystem("Read"));
    EXPECT_EQ(renderer.GetMaxParticleSize(), 0.5f);
    EXPECT_EQ(renderer.GetLengthScale(), 2.0f);
    EXPECT_EQ(renderer.GetNormalDirection(), 1.0f);
    const struct
    {
        float maxSize, normal;
        float readMaxSize, readNormal;
    } cases[] = {{-1.0f, 1.5f, 0.0f, 1.0f}, {0.25f, -0.5f, 0.25f, 0.0f}, {std::nanf(""), std::nanf(""), 0.0f, 0.0f}};
    for (const auto& c : cases)
    {
        renderer.SetMaxParticleSize(c.maxSize);
        renderer.SetNormalDirection(c.normal);
        renderer.SetRenderMode(7);
        renderer.SetSortMode(-3);
        ByteVector bytes;
        ASSERT_TRUE(WriteObjectToVector(renderer, bytes));
        // Read back over other values, with the load's check as the awake queue runs it.
        renderer.SetMaxParticleSize(3.0f);
        renderer.SetNormalDirection(0.5f);
        ReadObjectFromVector(renderer, bytes);
        renderer.CheckConsistency();
        const ParticleSystemRenderer& copy = renderer;
        EXPECT_EQ(copy.GetMaxParticleSize(), c.readMaxSize) << c.maxSize;
        EXPECT_EQ(copy.GetNormalDirection(), c.readNormal) << c.normal;
        // The modes are not clamped.
        EXPECT_EQ(copy.GetRenderMode(), 7);
        EXPECT_EQ(copy.GetSortMode(), -3);
    }
}

// ---- Chunks and groups ---------------------------------------------------------------------
TEST_F(ParticleRendering, SixThousandParticlesDrawAsChunksOf5333And667InViewSpace)
{
    ParticleSystem& system = MakeDrawnSystem("Many");
    system.GetMainSettings().moveWithTransform = false;
    Fill(system, 6000);
    Matrix4x4f view;
    view.SetTranslate(Vector3f(0.0f, 0.0f, -2.0f));
    device.SetViewMatrix(view);
    RendererOf(system).Render(0, channels);
    EXPECT_EQ(DrawnQuads(), (std::vector<uint32_t>{5333, 667}));
    for (const DrawnChunk& chunk : device.chunks.drawn)
    {
        EXPECT_EQ(chunk.channelMask, kParticleQuadChannels);
        EXPECT_EQ(chunk.mode, DynamicVBO::kDrawQuads);
        // The quads are drawn with an identity view, the particles placed by the view.
        EXPECT_TRUE(CompareApproximately(chunk.view, Matrix4x4f()));
        EXPECT_FLOAT_EQ(Centre(&chunk.vertices[0]).z, -12.0f);
    }
    // The last particle is the second chunk's last quad.
    EXPECT_FLOAT_EQ(Centre(&device.chunks.drawn[1].vertices[666 * 4]).x, 5999 * 0.001f);
    EXPECT_TRUE(CompareApproximately(device.GetViewMatrix(), view));
}

TEST_F(ParticleRendering, ARefusedChunkEndsTheDrawAndKeepsTheView)
{
    ParticleSystem& system = MakeDrawnSystem("Refused");
    Fill(system, 6000);
    Matrix4x4f view;
    view.SetTranslate(Vector3f(1.0f, 2.0f, 3.0f));
    device.SetViewMatrix(view);
    device.chunks.refuse = true;
    RendererOf(system).Render(0, channels);
    EXPECT_EQ(device.chunks.asked, 1);
    EXPECT_TRUE(device.chunks.drawn.empty());
    EXPECT_TRUE(CompareApproximately(device.GetViewMatrix(), view));
}

TEST_F(ParticleRendering, ConsecutiveRenderersFormGroupsOfAtMost5333Particles)
{
    ParticleSystem& a = MakeDrawnSystem("3000");
    ParticleSystem& b = MakeDrawnSystem("2000");
    ParticleSystem& c = MakeDrawnSystem("1000");
    Fill(a, 3000, -10.0f, 0);
    Fill(b, 2000, -20.0f, 3000);
    Fill(c, 1000, -30.0f, 5000);
    const BatchInstance entries[] = {Entry(a), Entry(b), Entry(c)};
    const GfxDeviceStats::Counters before = device.GetStats().counters;
    ParticleSystemRenderer::RenderMultiple(entries, 3, channels);
    EXPECT_EQ(DrawnQuads(), (std::vector<uint32_t>{5000, 1000}));
    // Each entry's quads follow the previous entry's in the shared chunk.
    const std::vector<ParticleQuadVertex>& shared = device.chunks.drawn[0].vertices;
    EXPECT_FLOAT_EQ(Centre(&shared[2999 * 4]).z, -10.0f);
    EXPECT_FLOAT_EQ(Centre(&shared[3000 * 4]).z, -20.0f);
    // The group of two counts as one batch of two objects; the group of one adds none.
    const GfxDeviceStats::Counters& after = device.GetStats().counters;
    EXPECT_EQ(after.batches - before.batches, 1);
    EXPECT_EQ(after.batchedTriangles - before.batchedTriangles, 10000);
    EXPECT_EQ(after.batchedVertices - before.batchedVertices, 20000);
    EXPECT_EQ(after.batchedDrawCalls - before.batchedDrawCalls, 2);
}

TEST_F(ParticleRendering, ARendererAboveTheLimitBetweenSmallOnesDrawsItselfInChunks)
{
    ParticleSystem& small = MakeDrawnSystem("Small");
    ParticleSystem& large = MakeDrawnSystem("Large");
    ParticleSystem& last = MakeDrawnSystem("Last");
    ParticleSystem& empty = MakeDrawnSystem("Empty");
    ParticleSystem& mesh = MakeDrawnSystem("Unknown mode");
    Fill(small, 100);
    Fill(large, 6000);
    Fill(last, 200);
    Fill(mesh, 50);
    // A mode beyond the quads draws nothing and adds nothing to its group.
    RendererOf(mesh).SetRenderMode(9);
    const BatchInstance entries[] = {Entry(small), Entry(large), Entry(last), Entry(empty), Entry(mesh)};
    ParticleSystemRenderer::RenderMultiple(entries, 5, channels);
    EXPECT_EQ(DrawnQuads(), (std::vector<uint32_t>{100, 5333, 667, 200}));
}

TEST_F(ParticleRendering, OnlyMeshParticlesStayOutOfGroups)
{
    kParticleSystemModule.install();
    BatchGroupRenderer& groups = GetBatchGroupRenderer(kRendererParticleSystem);
    ASSERT_TRUE(IsBatchGroupRendererInstalled(kRendererParticleSystem));
    ParticleSystemRenderer& renderer = RendererOf(MakeDrawnSystem("Modes"));
    for (int mode : {0, 1, 2, 3, 4, 5})
    {
        renderer.SetRenderMode(mode);
        EXPECT_EQ(groups.JoinsGroups(renderer), mode != ParticleSystemRenderer::kMesh) << mode;
    }
    kParticleSystemModule.uninstall();
    EXPECT_FALSE(IsBatchGroupRendererInstalled(kRendererParticleSystem));
}

// ---- The system set ----------------------------------------------------------------------------
TEST_F(ParticleRendering, ChildrenWithoutARendererAreDrawnInWorldSpaceAndOnesWithTheirOwnAreLeftOut)
{
    ParticleSystem& parent = MakeDrawnSystem("Parent");
    TransformOf(parent).SetPosition(Vector3f(0.0f, 0.0f, -10.0f));
    ParticleSystem& child = MakeChildSystem("Child", TransformOf(parent));
    TransformOf(child).SetLocalPosition(Vector3f(5.0f, 0.0f, 0.0f));
    ParticleSystem& own = MakeDrawnSystem("Own renderer", &TransformOf(child));
    // A child without a system ends the descent: its system child is not drawn.
    GameObject& plain = CreateGameObject("Plain", "Transform", nullptr);
    GetTransform(plain)->SetParent(&TransformOf(parent), 0);
    ParticleSystem& hidden = MakeChildSystem("Below a plain child", *GetTransform(plain));
    Fill(parent, 3, 0.0f, 0);
    Fill(child, 2, 0.0f, 100);
    Fill(own, 7, 0.0f, 200);
    Fill(hidden, 4, 0.0f, 300);
    EXPECT_EQ(ParticleSystemRenderer::CountParticles(parent), 5u);
    EXPECT_EQ(ParticleSystemRenderer::CountParticles(own), 7u);

    RendererOf(parent).Render(0, channels);
    ASSERT_EQ(DrawnQuads(), (std::vector<uint32_t>{5}));
    // Both local-space systems carried into the world: the parent's at its
    // place, the child's 5 further along x.
    const std::vector<ParticleQuadVertex>& quads = device.chunks.drawn[0].vertices;
    EXPECT_NEAR(Centre(&quads[0]).z, -10.0f, 1e-5f);
    EXPECT_NEAR(Centre(&quads[3 * 4]).x, 5.0f, 1e-5f);
    EXPECT_NEAR(Centre(&quads[3 * 4]).z, -10.0f, 1e-5f);
    // The system's own particles were not reordered by the gathering.
    EXPECT_EQ(parent.GetLiveBuffer().randomSeed[0], 0u);
}

TEST_F(ParticleRendering, ASortedSystemKeepsItsNewOrder)
{
    ParticleSystem& system = MakeDrawnSystem("Sorted");
    ParticleBuffer& p = system.GetLiveBuffer();
    Fill(system, 3);
    const float depths[] = {-1.0f, -5.0f, -3.0f};
    for (uint32_t i = 0; i < 3; ++i)
        p.position[i].z = depths[i];
    RendererOf(system).SetSortMode(ParticleSystemRenderer::kSortByDistance);
    RendererOf(system).Render(0, channels);
    EXPECT_EQ(p.randomSeed[0], 1u);
    EXPECT_EQ(p.randomSeed[1], 2u);
    EXPECT_EQ(p.randomSeed[2], 0u);
    const std::vector<ParticleQuadVertex>& quads = device.chunks.drawn[0].vertices;
    EXPECT_FLOAT_EQ(Centre(&quads[0]).z, -5.0f);
    EXPECT_FLOAT_EQ(Centre(&quads[8]).z, -1.0f);
}

TEST_F(ParticleRendering, ARendererWithoutASystemDrawsNothingAndLeavesTheWaitingList)
{
    GameObject& gameObject = CreateGameObject("Alone", "ParticleSystemRenderer", nullptr);
    ParticleSystemRenderer& renderer = *FindComponent<ParticleSystemRenderer>(gameObject);
    renderer.Render(0, channels);
    EXPECT_TRUE(device.chunks.drawn.empty());
    renderer.SetLocalAABB(AABB::zero);
    ASSERT_TRUE(renderer.IsInDirtyList());
    Renderer::UpdateAllDirtyRenderers();
    EXPECT_FALSE(renderer.IsInDirtyList());
}

// ---- The mesh cache ----------------------------------------------------------------------------------
TEST_F(ParticleRendering, TheMeshCacheHoldsTheUsableMeshesPackedToTheFront)
{
    ParticleSystemRenderer& renderer = RendererOf(MakeDrawnSystem("Meshes"));
    auto makeMesh = [](int subMeshes, int topology) -> Mesh& {
        Mesh& mesh = *static_cast<Mesh*>(CreateObjectFromClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        mesh.Reset();
        const Vector3f vertices[4] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0)};
        mesh.SetVertices(vertices, 4);
        mesh.SetSubMeshCount(uint32_t(subMeshes));
        const uint16_t strip[4] = {0, 1, 2, 3};
        for (int s = 0; s < subMeshes; ++s)
            mesh.SetIndices(strip, 4, uint32_t(s), topology);
        return mesh;
    };
    Mesh& strip = makeMesh(1, kMeshTriangleStrip);
    Mesh& twoParts = makeMesh(2, kMeshTriangles);
    Material& notAMesh = *static_cast<Material*>(
        CreateObjectFromClassID(Material::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    // m_Mesh unset, m_Mesh1 a strip, m_Mesh2 of two submeshes, m_Mesh3 a material.
    renderer.SetMesh(1, PPtr<Mesh>(strip.GetInstanceID()));
    renderer.SetMesh(2, PPtr<Mesh>(twoParts.GetInstanceID()));
    renderer.SetMesh(3, PPtr<Mesh>(notAMesh.GetInstanceID()));
    renderer.FinishLoad(0);
    EXPECT_EQ(renderer.GetCachedMeshCount(), 1);
    EXPECT_EQ(renderer.GetCachedMesh(0), &strip);
    // The strip as a triangle list.
    const dynamic_array<uint16_t>& indices = renderer.GetCachedIndices(0);
    EXPECT_EQ(std::vector<uint16_t>(indices.begin(), indices.end()), (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));
    for (int k = 1; k < ParticleSystemRenderer::kMeshCount; ++k)
        EXPECT_TRUE(renderer.GetCachedIndices(k).empty()) << k;
}

// ---- Bounds ------------------------------------------------------------------------------------------------
TEST_F(ParticleRendering, OneParticleOfSizeOneGetsTheSizeMarginAroundIt)
{
    ParticleSystem& system = MakeDrawnSystem("Bounds");
    // A system that may not be culled takes the box of its particles.
    system.GetRuntime().isProcedural = false;
    Fill(system, 1);
    system.GetLiveBuffer().position[0] = Vector3f(1.0f, 2.0f, 3.0f);
    system.GetInitialModule().startSize.SetScalar(1.0f);
    system.UpdateBounds(system.GetLiveBuffer());
    const ParticleSystemRuntime& runtime = system.GetRuntime();
    const Vector3f low(0.29f, 1.29f, 2.29f), high(1.71f, 2.71f, 3.71f);
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_NEAR(runtime.boundsMin[axis], low[axis], 1e-5f) << axis;
        EXPECT_NEAR(runtime.boundsMax[axis], high[axis], 1e-5f) << axis;
    }
    // No particles: the box of the origin.
    system.GetLiveBuffer().SetCount(0);
    system.UpdateBounds(system.GetLiveBuffer());
    EXPECT_EQ(runtime.boundsMin, Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(runtime.boundsMax, Vector3f(0.0f, 0.0f, 0.0f));
}

TEST_F(ParticleRendering, AStretchedParticleAddsItsTailOnlyWhileItMoves)
{
    ParticleSystem& system = MakeDrawnSystem("Stretched");
    ParticleSystemRenderer& renderer = RendererOf(system);
    renderer.SetRenderMode(ParticleSystemRenderer::kStretchedBillboard);
    renderer.SetVelocityScale(0.5f);
    renderer.SetLengthScale(2.0f);
    system.GetInitialModule().startSize.SetScalar(1.0f);
    Restart(system);
    // A frame reads the renderer's stretch; the particle set afterwards stands still.
    Frame(0.02f);
    Fill(system, 1, 0.0f);
    system.UpdateBounds(system.GetLiveBuffer());
    EXPECT_NEAR(system.GetRuntime().boundsMin.x, -0.71f, 1e-5f);
    EXPECT_NEAR(system.GetRuntime().boundsMax.x, 0.71f, 1e-5f);
    // Moving along +x at 2: the tail lies 2 x (0.5 + 2 x 1 / 2) = 3 behind.
    system.GetLiveBuffer().velocity[0] = Vector3f(2.0f, 0.0f, 0.0f);
    system.UpdateBounds(system.GetLiveBuffer());
    EXPECT_NEAR(system.GetRuntime().boundsMin.x, -3.71f, 1e-5f);
    EXPECT_NEAR(system.GetRuntime().boundsMax.x, 0.71f, 1e-5f);
}

TEST_F(ParticleRendering, EveryUpdateHandsTheRendererItsBoxInTheRenderersFrame)
{
    const struct
    {
        bool local;
        Vector3f centre; // of the renderer's box, for particles born at the emitter
    } cases[] = {{true, Vector3f(0.0f, 0.0f, 0.0f)}, {false, Vector3f(0.0f, 0.0f, 0.0f)}};
    for (const auto& c : cases)
    {
        ParticleSystem& system = MakeDrawnSystem("Handed over");
        TransformOf(system).SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
        system.GetMainSettings().moveWithTransform = c.local;
        system.GetInitialModule().startSpeed.SetScalar(0.0f);
        system.GetShapeModule().enabled = false;
        EmissionModule& emission = system.GetEmissionModule();
        emission.burstCountUsed = 1;
        emission.burstTime[0] = 0.0f;
        emission.burstCount[0] = 1;
        // As a read of these settings stores it: a world-space system is not procedural.
        system.GetRuntime().isProcedural = system.IsProcedural();
        Restart(system);
        Frame(0.02f);
        ASSERT_EQ(system.GetParticleCount(), 1u);
        const ParticleSystemRenderer& renderer = RendererOf(system);
        const AABB& box = renderer.GetLocalParticleAABB();
        // The particle is born at the emitter: in its own frame the box sits at the origin either way.
        EXPECT_NEAR(box.m_Center.x, c.centre.x, 1e-4f) << c.local;
        EXPECT_NEAR(box.m_Extent.x, 0.71f, 1e-4f) << c.local;
        EXPECT_TRUE(renderer.IsInDirtyList()) << c.local;
        // The world box follows once the renderers' pass has run.
        Renderer::UpdateAllDirtyRenderers();
        ParticleSystemRenderer& updated = RendererOf(system);
        EXPECT_NEAR(updated.GetWorldAABB().m_Center.x, 10.0f, 1e-4f) << c.local;
        EXPECT_NEAR(updated.GetWorldBounds().m_Center.x, 10.0f, 1e-4f) << c.local;
    }
}

TEST_F(ParticleRendering, MeshParticlesGiveEveryDrawnSystemItsAxisOfRotation)
{
    ParticleSystem& system = MakeDrawnSystem("Mesh particles");
    ParticleSystem& child = MakeChildSystem("Drawn child", TransformOf(system));
    ParticleSystem& apart = MakeDrawnSystem("Apart", &TransformOf(system));
    RendererOf(system).SetRenderMode(ParticleSystemRenderer::kMesh);
    Restart(child);
    Restart(apart);
    Frame(0.02f);
    EXPECT_TRUE(system.GetLiveBuffer().usesAxisOfRotation);
    EXPECT_TRUE(child.GetLiveBuffer().usesAxisOfRotation);
    EXPECT_FALSE(apart.GetLiveBuffer().usesAxisOfRotation);
}

// ---- The renderer a new system brings ------------------------------------------------------------------
namespace
{
int32_t gDefaultParticleMaterial = 0;
int32_t DefaultParticleMaterialOnly(const std::string&, int32_t localID)
{
    return localID == 10301 ? gDefaultParticleMaterial : 0;
}
} // namespace

TEST_F(ParticleRendering, AddingASystemAddsARendererDrawingTheBuiltInParticleMaterial)
{
    Material& material =
        *static_cast<Material*>(CreateObjectFromClassID(Material::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    material.Reset();
    material.SetName("Default-Particle.mat");
    gDefaultParticleMaterial = material.GetInstanceID();
    GetBuiltinResourceManager().RegisterBuiltinResources(&DefaultParticleMaterialOnly);

    GameObject& gameObject = CreateGameObject("New", "Transform", nullptr);
    std::string error;
    ASSERT_NE(AddComponentChecked(gameObject, ParticleSystem::kClassID, nullptr, error), nullptr) << error;
    ParticleSystemRenderer* renderer = FindComponent<ParticleSystemRenderer>(gameObject);
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->GetMaterialCount(), 1);
    EXPECT_EQ(renderer->GetMaterialPPtr(0).GetInstanceID(), material.GetInstanceID());

    // A game object that has a renderer keeps it alone.
    GameObject& drawn = CreateGameObject("Drawn", "ParticleSystemRenderer", nullptr);
    ASSERT_EQ(FindComponent<ParticleSystem>(drawn), nullptr);
    ASSERT_NE(AddComponentChecked(drawn, ParticleSystem::kClassID, nullptr, error), nullptr) << error;
    std::vector<Object*> renderers;
    Object::FindObjectsOfType(ParticleSystemRenderer::kClassID, &renderers);
    EXPECT_EQ(renderers.size(), 2u);
    GetBuiltinResourceManager().Clear();
}
