// The mesh renderer on a device that records draws and batches: which
// submesh a subset index draws, the cut of a group into static batches,
// dynamic batches and single draws (limits, strips, transform types), the
// scaled copy's life, the local bounds, and the mesh's messages.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "MeshTestSupport.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/ChannelAssigns.h"

namespace
{
// The shared log of what reaches the device, in call order. Tests compare the whole vector, so an
// extra, missing or reordered call fails as surely as a wrong number. RenderMultiple of the
// fixture clears it first; a test that calls Render directly more than once has to clear it itself
// or count on the earlier call having logged nothing.
std::vector<std::string> gDraws;

// Formats take unsigned values only. Arguments that the format does not use are ignored, which
// lets one helper serve lines of one to five numbers.
std::string Line(const char* format, unsigned a, unsigned b = 0, unsigned c = 0, unsigned d = 0, unsigned e = 0)
{
    char text[128];
    std::snprintf(text, sizeof(text), format, a, b, c, d, e);
    return text;
}

class DrawRecordingVBO : public CountingVBO
{
public:
    // Logs first byte, index count, topology, first vertex and vertex count, in that order.
    // Indices are 16 bits wide, so "draw 12 3 0 0 4" starts after six indices and draws three.
    void DrawVBO(const ChannelAssigns&, std::uint32_t firstByte, std::uint32_t indexCount, GfxPrimitiveType topology,
                 std::uint32_t firstVertex, std::uint32_t vertexCount) override
    {
        gDraws.push_back(Line("draw %u %u %u %u %u", firstByte, indexCount, unsigned(topology), firstVertex, vertexCount));
    }
};

// Records the batching calls instead of making batches.
class BatchRecordingDevice : public CountingDevice
{
public:
    // Handing out the recording subclass is what brings single draws into the log; the batching
    // calls are logged by the device itself.
    VBO* CreateVBO() override
    {
        VBO* vbo = new DrawRecordingVBO();
        LinkVBO(*vbo);
        return vbo;
    }
    // Still forwards to NullGfxDevice, so the device's own state follows, and logs the type but
    // not the matrix. RenderMultiple sets the matrix for an instance it draws singly, hence the
    // "matrix" line before each "draw" line there; a direct Render logs the draw alone.
    void SetWorldMatrixAndType(const Matrix4x4f& matrix, int type) override
    {
        NullGfxDevice::SetWorldMatrixAndType(matrix, type);
        gDraws.push_back(Line("matrix %u", unsigned(type)));
    }
    void BeginStaticBatching(const ChannelAssigns&, GfxPrimitiveType topology) override
    {
        gDraws.push_back(Line("static begin %u", unsigned(topology)));
    }
    // The index pointer is left out of the line because its value changes from run to run. The
    // first byte and count are enough to tell which submesh was added.
    void StaticBatchMesh(unsigned firstVertex, unsigned vertexCount, const std::uint16_t*, unsigned firstByte,
                         unsigned indexCount) override
    {
        gDraws.push_back(Line("static mesh %u %u %u %u", firstVertex, vertexCount, firstByte, indexCount));
    }
    void EndStaticBatching(VBO&, const Matrix4x4f&, int type) override
    {
        gDraws.push_back(Line("static end %u", unsigned(type)));
    }
    // Vertices and indices are totals for the whole run, announced before any mesh is added. Two
    // meshes of 4 vertices and 6 indices with the three test channels give "dynamic begin 11 8 12
    // 0".
    void BeginDynamicBatching(const ChannelAssigns&, std::uint32_t mask, unsigned vertices, unsigned indices,
                              GfxPrimitiveType topology) override
    {
        gDraws.push_back(Line("dynamic begin %u %u %u %u", mask, vertices, indices, unsigned(topology)));
    }
    void DynamicBatchMesh(const Matrix4x4f&, const VertexBufferData&, unsigned firstVertex, unsigned vertexCount,
                          const std::uint16_t*, unsigned firstByte, unsigned indexCount) override
    {
        gDraws.push_back(Line("dynamic mesh %u %u %u %u", firstVertex, vertexCount, firstByte, indexCount));
    }
    void EndDynamicBatching(int type) override { gDraws.push_back(Line("dynamic end %u", unsigned(type))); }
};

// A renderer of another class that carries the mesh type, as intermediate
// renderers do; it records its own draws.
class OtherMeshTypeRenderer : public BaseRenderer
{
public:
    // Claims the mesh type without being a MeshRenderer. Code that casts by renderer type alone
    // would treat this object as the wrong class, so the batching tests use it to show that the
    // class itself is looked at.
    OtherMeshTypeRenderer() : BaseRenderer(kRendererMesh) {}
    void Render(int subsetIndex, const ChannelAssigns&) override
    {
        gDraws.push_back(Line("other %u", unsigned(subsetIndex)));
    }
    void UpdateTransformInfo() override {}
    uint32_t GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Material> GetMaterialPPtr(int) const override { return PPtr<Material>(); }
};

// The channels that SmallMesh fills and the pass binds. As a number this is the 11 seen at the
// start of every expected "dynamic begin" line.
const std::uint32_t kPositionNormalUV = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) |
                                        (1u << kShaderChannelTexCoord0);

class MeshRendererTest : public MeshFixture
{
protected:
    // The recording device has to be in place before a test makes a mesh, since the vertex buffers
    // that log draws come from its CreateVBO.
    void SetUp() override
    {
        MeshFixture::SetUp();
        SetGfxDevice(&recording);
        gDraws.clear();
        pass.Bind(kShaderChannelVertex, kVertexCompVertex);
        pass.Bind(kShaderChannelNormal, kVertexCompNormal);
        pass.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
        settings = static_cast<BuildSettings*>(
            CreateObjectFromClassID(kBuildSettingsClassID, 0, kMemBaseObject, kCreateAndRegister));
        // Dynamic batching is on by default here, so a test that expects single draws must have
        // another reason for them or switch this off itself.
        settings->enableDynamicBatching = true;
        SetManagerPtrInContext(kBuildSettings, settings);
    }
    void TearDown() override
    {
        // Cleared before the base fixture tears down, so the manager context does not keep a
        // pointer to this test's settings.
        SetManagerPtrInContext(kBuildSettings, nullptr);
        MeshFixture::TearDown();
    }

    // A mesh of vertexCount vertices (position, normal, uv) cut into
    // submeshes of the given index counts over all its vertices.
    Mesh& SmallMesh(std::uint32_t vertexCount, const std::vector<std::uint32_t>& indexCounts,
                    int topology = kMeshTriangles)
    {
        Mesh& mesh = MakeMesh();
        std::vector<std::vector<std::uint16_t>> lists;
        // Indices cycle through the vertices: 6 indices over 4 vertices are 0, 1, 2, 3, 0, 1. Each
        // stays below vertexCount, which must not be 0 when a count is positive.
        for (std::uint32_t count : indexCounts)
        {
            std::vector<std::uint16_t> indices(count);
            for (std::uint32_t i = 0; i < count; ++i)
                indices[i] = std::uint16_t(i % vertexCount);
            lists.push_back(indices);
        }
        Fill(mesh, vertexCount, kPositionNormalUV, lists, topology);
        // Each submesh covers all the vertices and gets a box of its own, centred at x = its first
        // byte. With counts {6, 6} the centres are 0 and 12, so a bounds test can tell which
        // submesh was used.
        for (SubMesh& subMesh : mesh.GetSubMeshes())
        {
            subMesh.vertexCount = vertexCount;
            subMesh.localAABB = AABB(Vector3f(float(subMesh.firstByte), 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
        }
        return mesh;
    }

    // The mesh is set on the MeshFilter and reaches the renderer from there. With a null mesh the
    // filter is left alone, which gives a renderer that has nothing to draw.
    MeshRenderer& MakeMeshRenderer(Mesh* mesh, const char* name = "Drawn")
    {
        GameObject& gameObject = CreateGameObject(name, "MeshFilter", "MeshRenderer", nullptr);
        if (mesh != nullptr)
            FindComponent<MeshFilter>(gameObject)->SetSharedMesh(PPtr<Mesh>(mesh));
        return *static_cast<MeshRenderer*>(FindComponentOfExactClass(gameObject, MeshRenderer::kClassID));
    }

    // The subset is the submesh to draw and the type is the transform type. Neighbouring instances
    // have to agree in type to share a batch.
    static BatchInstance Instance(MeshRenderer& renderer, int subset = 0, int type = 0)
    {
        return BatchInstance{Matrix4x4f(), &renderer, subset, type};
    }

    void RenderMultiple(const std::vector<BatchInstance>& instances)
    {
        gDraws.clear();
        MeshRenderer::RenderMultiple(instances.data(), instances.size(), pass);
    }

    BatchRecordingDevice recording;
    ChannelAssigns pass;
    BuildSettings* settings = nullptr;
};

using Lines = std::vector<std::string>;
} // namespace

// ---- One submesh ----------------------------------------------------------------------------------
TEST_F(MeshRendererTest, ASubsetIndexPastTheSubmeshesOrNegativeDrawsTheLastSubmesh)
{
    // Submesh 0 holds 6 indices from byte 0 and submesh 1 holds 3 from byte 12. Both 5 and -1 end
    // on submesh 1, so a negative index does not fall back to the first one.
    Mesh& mesh = SmallMesh(4, {6, 3});
    MeshRenderer& renderer = MakeMeshRenderer(&mesh);
    const struct
    {
        int subset;
        const char* draw;
    } cases[] = {{0, "draw 0 6 0 0 4"}, {1, "draw 12 3 0 0 4"}, {5, "draw 12 3 0 0 4"}, {-1, "draw 12 3 0 0 4"}};
    for (const auto& c : cases)
    {
        gDraws.clear();
        renderer.Render(c.subset, pass);
        EXPECT_EQ(gDraws, Lines{c.draw}) << c.subset;
    }
}

// Scripts can leave a mesh with no submesh: nothing is drawn on any path.
TEST_F(MeshRendererTest, AMeshWithoutSubmeshesDrawsNothingOnEveryPath)
{
    Mesh& mesh = SmallMesh(4, {6});
    // Vertices and indices stay in the mesh and just the submesh list is emptied. Clamping a
    // subset to "count minus one" has nothing to land on here, so the empty list must be caught
    // before the clamp.
    mesh.GetSubMeshes().clear();
    MeshRenderer& first = MakeMeshRenderer(&mesh, "First");
    MeshRenderer& second = MakeMeshRenderer(&mesh, "Second");

    first.Render(0, pass);
    // DrawMeshRaw takes the buffer and mesh without a renderer, so it needs its own guard; subset
    // 3 is also past the end.
    DrawMeshRaw(*mesh.GetSharedVBO(kPositionNormalUV), mesh, pass, 3);
    EXPECT_EQ(gDraws, Lines{});
    RenderMultiple({Instance(first), Instance(second)}); // dynamic path
    EXPECT_EQ(gDraws, Lines{});
    // Stored subset indices make a renderer part of a static batch. Both renderers then name the
    // same combined mesh, which sends the same pair down the static path instead of the dynamic
    // one.
    const std::uint32_t subsets[] = {0};
    first.SetSubsetIndices(subsets, 1);
    second.SetSubsetIndices(subsets, 1);
    RenderMultiple({Instance(first), Instance(second)}); // static path
    EXPECT_EQ(gDraws, Lines{});
}

// A damaged file can hold any number as a submesh's topology: such a submesh
// reaches no draw and no batch on any path.
TEST_F(MeshRendererTest, ASubmeshOfNoKnownTopologyDrawsNothingOnEveryPath)
{
    for (const int topology : {-1, 6, 33554432})
    {
        Mesh& mesh = SmallMesh(4, {6});
        // The topology is overwritten after the mesh is filled, so everything else about the
        // submesh is valid and the topology alone has to stop the draw. A fresh mesh and pair of
        // renderers per value keeps the stored subset indices of one round out of the next.
        mesh.GetSubMeshes()[0].topology = topology;
        MeshRenderer& first = MakeMeshRenderer(&mesh, "First");
        MeshRenderer& second = MakeMeshRenderer(&mesh, "Second");

        gDraws.clear();
        first.Render(0, pass);
        DrawMeshRaw(*mesh.GetSharedVBO(kPositionNormalUV), mesh, pass, 0);
        EXPECT_EQ(gDraws, Lines{}) << topology;
        RenderMultiple({Instance(first), Instance(second)}); // dynamic path
        EXPECT_EQ(gDraws, Lines{}) << topology;
        const std::uint32_t subsets[] = {0};
        first.SetSubsetIndices(subsets, 1);
        second.SetSubsetIndices(subsets, 1);
        RenderMultiple({Instance(first), Instance(second)}); // static path
        EXPECT_EQ(gDraws, Lines{}) << topology;
    }
}

TEST_F(MeshRendererTest, ARendererWhoseMeshIsDeletedDrawsNothingUntilANewMeshIsSet)
{
    Mesh& mesh = SmallMesh(4, {6});
    MeshRenderer& renderer = MakeMeshRenderer(&mesh);
    // The renderer must notice the deletion instead of keeping the old pointer: its cached mesh
    // reads as null and Render logs nothing. The log is not cleared before the second Render
    // below, so the exact match there also proves this silence.
    DestroyEngineObject(&mesh);
    EXPECT_EQ(renderer.GetCachedMesh(), nullptr);
    renderer.Render(0, pass);
    EXPECT_EQ(gDraws, Lines{});

    Mesh& next = SmallMesh(3, {3});
    renderer.SetSharedMesh(PPtr<Mesh>(&next));
    renderer.Render(0, pass);
    EXPECT_EQ(gDraws, Lines{"draw 0 3 0 0 3"});
}

// ---- Batching ---------------------------------------------------------------------------------------
TEST_F(MeshRendererTest, DifferentTransformTypesAreDrawnSingly)
{
    Mesh& mesh = SmallMesh(4, {6});
    MeshRenderer& a = MakeMeshRenderer(&mesh, "A");
    MeshRenderer& b = MakeMeshRenderer(&mesh, "B");
    // A change of type ends the run, which leaves two runs of one instance. A run of one is not
    // worth a batch, so each is drawn with its own matrix and type.
    RenderMultiple({Instance(a, 0, 0), Instance(b, 0, 1)});
    EXPECT_EQ(gDraws, (Lines{"matrix 0", "draw 0 6 0 0 4", "matrix 1", "draw 0 6 0 0 4"}));
}

TEST_F(MeshRendererTest, SmallMeshesJoinOneDynamicBatchWhoseTypeLosesUniformScale)
{
    Mesh& mesh = SmallMesh(4, {6});
    MeshRenderer& a = MakeMeshRenderer(&mesh, "A");
    MeshRenderer& b = MakeMeshRenderer(&mesh, "B");
    // Types are bit values. Where bit 1 is set, the batch ends with bit 2 in its place, so 1
    // becomes 2 and 5 (4 + 1) becomes 6 (4 + 2). The 4 passes through, and 0 stays 0.
    const struct
    {
        int type;
        const char* end;
    } cases[] = {{0, "dynamic end 0"}, {1, "dynamic end 2"}, {5, "dynamic end 6"}, {4, "dynamic end 4"}};
    for (const auto& c : cases)
    {
        RenderMultiple({Instance(a, 0, c.type), Instance(b, 0, c.type)});
        const Lines expected = {"dynamic begin 11 8 12 0", "dynamic mesh 0 4 0 6", "dynamic mesh 0 4 0 6", c.end};
        EXPECT_EQ(gDraws, expected) << c.type;
    }

    // With the setting off, the pair that was batched above falls back to single draws. Nothing
    // else about the instances changes.
    settings->enableDynamicBatching = false;
    RenderMultiple({Instance(a), Instance(b)});
    EXPECT_EQ(gDraws, (Lines{"matrix 0", "draw 0 6 0 0 4", "matrix 0", "draw 0 6 0 0 4"}));
}

TEST_F(MeshRendererTest, DynamicBatchability)
{
    const std::uint32_t three = kPositionNormalUV;
    const std::uint32_t four = kPositionNormalUV | (1u << kShaderChannelColor);
    // Two limits act together: at most 300 vertices, and at most 900 values of vertices times
    // channels. 300 x 3 and 225 x 4 are both 900 and pass; 300 x 4 is 1200 and fails. 301 fails
    // with a single channel, although the product is just 301. Compression or an empty index
    // buffer rules a mesh out at any size.
    const struct
    {
        std::uint32_t vertices;
        std::uint32_t mask;
        int compression;
        bool indices;
        bool batchable;
    } cases[] = {
        {300, three, 0, true, true},  {300, four, 0, true, false}, {301, 1u, 0, true, false},
        {225, four, 0, true, true},   {10, three, 1, true, false}, {10, three, 0, false, false},
    };
    for (const auto& c : cases)
    {
        Mesh& mesh = SmallMesh(4, {6});
        mesh.SetMeshCompression(c.compression);
        if (!c.indices)
            mesh.GetIndexBuffer().clear();
        // The vertex count is an argument of its own, so a mesh of 4 vertices can stand in for one
        // of 300.
        EXPECT_EQ(IsDynamicBatchable(mesh, c.mask, c.vertices), c.batchable) << c.vertices << " " << c.mask;
    }
}

TEST_F(MeshRendererTest, ACompressedMeshIsDrawnSingly)
{
    Mesh& mesh = SmallMesh(4, {6});
    // The meshes are small enough and of one type, so compression is the sole reason for the
    // single draws.
    mesh.SetMeshCompression(2);
    MeshRenderer& a = MakeMeshRenderer(&mesh, "A");
    MeshRenderer& b = MakeMeshRenderer(&mesh, "B");
    RenderMultiple({Instance(a), Instance(b)});
    EXPECT_EQ(gDraws, (Lines{"matrix 0", "draw 0 6 0 0 4", "matrix 0", "draw 0 6 0 0 4"}));
}

// Strips count one join index for the first instance and three for each further one.
TEST_F(MeshRendererTest, DynamicStripRunsStopAt32000Indices)
{
    // With the join indices, two strips of 15998 need (15998 + 1) + (15998 + 3) = 32000, which
    // just fits. Two of 15999 need 32002, so the second instance starts a new run and both are
    // drawn singly. The total in "dynamic begin" includes the joins; the "dynamic mesh" lines
    // carry the plain counts.
    const struct
    {
        std::uint32_t indexCount;
        Lines draws;
    } cases[] = {
        {15998, {"dynamic begin 11 8 32000 1", "dynamic mesh 0 4 0 15998", "dynamic mesh 0 4 0 15998", "dynamic end 0"}},
        {15999, {"matrix 0", "draw 0 15999 1 0 4", "matrix 0", "draw 0 15999 1 0 4"}},
    };
    for (const auto& c : cases)
    {
        Mesh& mesh = SmallMesh(4, {c.indexCount}, kMeshTriangleStrip);
        MeshRenderer& a = MakeMeshRenderer(&mesh, "A");
        MeshRenderer& b = MakeMeshRenderer(&mesh, "B");
        RenderMultiple({Instance(a), Instance(b)});
        EXPECT_EQ(gDraws, c.draws) << c.indexCount;
    }
}

TEST_F(MeshRendererTest, StaticBatchesJoinSubmeshesOfOneCombinedMeshUpTo49152Indices)
{
    // Joins count here as well: 2 x 24574 + 1 + 3 = 49152 fits, while 2 x 24575 + 4 = 49154 does
    // not. The bare 49150 indices would have fitted, so leaving out the joins would show. The
    // second submesh starts at twice the first one's count in bytes. The type stays 1 at the end
    // of a static batch, unlike a dynamic one.
    const struct
    {
        std::uint32_t indexCount;
        Lines draws;
    } cases[] = {
        {24574,
         {"static begin 1", "static mesh 0 4 0 24574", "static mesh 0 4 49148 24574", "static end 1"}},
        {24575, {"matrix 1", "draw 0 24575 1 0 4", "matrix 1", "draw 49150 24575 1 0 4"}},
    };
    for (const auto& c : cases)
    {
        Mesh& combined = SmallMesh(4, {c.indexCount, c.indexCount}, kMeshTriangleStrip);
        MeshRenderer& a = MakeMeshRenderer(&combined, "A");
        MeshRenderer& b = MakeMeshRenderer(&combined, "B");
        // Each renderer stores the one submesh it owns. The subset in an instance is the submesh
        // index itself, not a position in this list: b stores one entry and is still drawn with
        // subset 1.
        const std::uint32_t first[] = {0}, second[] = {1};
        a.SetSubsetIndices(first, 1);
        b.SetSubsetIndices(second, 1);
        // The combined mesh's instance ID is the static batch index, so two renderers carry the
        // same index exactly when they were cut from the same mesh.
        EXPECT_EQ(a.GetStaticBatchIndex(), combined.GetInstanceID());
        RenderMultiple({Instance(a, 0, 1), Instance(b, 1, 1)});
        EXPECT_EQ(gDraws, c.draws) << c.indexCount;
    }
}

TEST_F(MeshRendererTest, ARendererWithoutMeshIsSkippedWithoutBreakingTheRun)
{
    Mesh& mesh = SmallMesh(4, {6});
    MeshRenderer& a = MakeMeshRenderer(&mesh, "A");
    MeshRenderer& empty = MakeMeshRenderer(nullptr, "Empty");
    MeshRenderer& b = MakeMeshRenderer(&mesh, "B");
    MeshRenderer& c = MakeMeshRenderer(&mesh, "C");
    // The empty renderer ends the run that a began, so a is drawn alone. It logs neither a matrix
    // nor a draw, and b and c after it still form a batch of their own.
    RenderMultiple({Instance(a), Instance(empty), Instance(b), Instance(c)});
    const Lines expected = {"matrix 0",           "draw 0 6 0 0 4",       "dynamic begin 11 8 12 0",
                            "dynamic mesh 0 4 0 6", "dynamic mesh 0 4 0 6", "dynamic end 0"};
    EXPECT_EQ(gDraws, expected);
}

TEST_F(MeshRendererTest, ARendererOfAnotherClassWithTheMeshTypeDrawsItselfAndCutsTheRun)
{
    Mesh& mesh = SmallMesh(4, {6});
    MeshRenderer& a = MakeMeshRenderer(&mesh, "A");
    MeshRenderer& b = MakeMeshRenderer(&mesh, "B");
    MeshRenderer& c = MakeMeshRenderer(&mesh, "C");
    OtherMeshTypeRenderer other;
    // The two instances share one renderer but differ in subset and type, so the log shows which
    // of them was drawn and that its own type was set first.
    const BatchInstance between = {Matrix4x4f(), &other, 3, 0};
    const BatchInstance atFront = {Matrix4x4f(), &other, 1, 4};
    const Lines dynamicPair = {"dynamic begin 11 8 12 0", "dynamic mesh 0 4 0 6", "dynamic mesh 0 4 0 6",
                               "dynamic end 0"};

    // The foreign renderer is drawn through its own Render, in its place in the order. In the
    // first row it leaves a alone in a run of one, while b and c behind it are batched. It must
    // also be handled at the head of the list, where the first run is set up, and when no mesh
    // renderer follows.
    const struct
    {
        const char* name;
        std::vector<BatchInstance> instances;
        Lines expected;
    } cases[] = {
        {"between mesh renderers",
         {Instance(a), between, Instance(b), Instance(c)},
         {"matrix 0", "draw 0 6 0 0 4", "matrix 0", "other 3", dynamicPair[0], dynamicPair[1], dynamicPair[2],
          dynamicPair[3]}},
        {"first", {atFront, Instance(a), Instance(b)}, {"matrix 4", "other 1", dynamicPair[0], dynamicPair[1],
                                                        dynamicPair[2], dynamicPair[3]}},
        {"only others", {atFront, between}, {"matrix 4", "other 1", "matrix 0", "other 3"}},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        RenderMultiple(row.instances);
        EXPECT_EQ(gDraws, row.expected);
    }
}

// ---- The mesh and its messages -----------------------------------------------------------------------
TEST_F(MeshRendererTest, ANewMeshClearsABatchedRenderersSubsetIndices)
{
    Mesh& combined = SmallMesh(4, {6, 6});
    MeshRenderer& renderer = MakeMeshRenderer(&combined);
    const std::uint32_t subsets[] = {1};
    renderer.SetSubsetIndices(subsets, 1);
    // Stored indices name submeshes of the combined mesh, so they stay valid as long as that mesh
    // does. Any other mesh makes them meaningless: they are dropped, and the static batch index
    // goes back to 0.
    renderer.SetSharedMesh(PPtr<Mesh>(&combined)); // the same mesh keeps them
    EXPECT_TRUE(renderer.IsPartOfStaticBatch());
    Mesh& other = SmallMesh(3, {3});
    renderer.SetSharedMesh(PPtr<Mesh>(&other));
    EXPECT_FALSE(renderer.IsPartOfStaticBatch());
    EXPECT_EQ(renderer.GetStaticBatchIndex(), 0);
}

TEST_F(MeshRendererTest, ANonUniformScaleDrawsAScaledCopyThatLivesWhileTheScaleDoes)
{
    Mesh& mesh = SmallMesh(4, {6});
    MeshRenderer& renderer = MakeMeshRenderer(&mesh);
    Transform& transform = TransformOf(renderer);
    EXPECT_EQ(renderer.GetRenderMesh(), &mesh);

    // Unequal axes call for a copy with the scale applied to its vertices. Vertex 1 has y = 2 in
    // the source, so the copy holds 2 x 2 = 4.
    transform.SetLocalScale(Vector3f(1.0f, 2.0f, 1.0f));
    Mesh* copy = renderer.GetRenderMesh();
    ASSERT_NE(copy, &mesh);
    ASSERT_EQ(copy, renderer.GetScaledMesh());
    EXPECT_EQ(copy->GetHideFlags(), MeshRenderer::kScaledMeshHideFlags);
    Vector3f positions[4];
    copy->GetVertices(positions);
    EXPECT_EQ(positions[1].y, 4.0f);

    // Below the tolerance: the same copy, not rebuilt.
    transform.SetLocalScale(Vector3f(1.0f, 2.000005f, 1.0f));
    // A rebuild at 2.000005 would store about 4.00001, which a float can tell from 4, so the exact
    // comparison below shows that the vertices were left alone.
    EXPECT_EQ(renderer.GetRenderMesh(), copy);
    copy->GetVertices(positions);
    EXPECT_EQ(positions[1].y, 4.0f);

    transform.SetLocalScale(Vector3f(1.0f, 3.0f, 1.0f));
    // A real change of scale refills the existing copy: the pointer stays the same while y becomes
    // 2 x 3 = 6.
    EXPECT_EQ(renderer.GetRenderMesh(), copy);
    copy->GetVertices(positions);
    EXPECT_EQ(positions[1].y, 6.0f);

    // The ID is taken while the copy still exists, because the pointer may not be read once the
    // copy is gone. A uniform scale needs no copy, so the renderer returns to the shared mesh, and
    // the lookup by ID shows that the copy was destroyed and not just let go.
    const int copyID = copy->GetInstanceID();
    transform.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(renderer.GetRenderMesh(), &mesh);
    EXPECT_EQ(renderer.GetScaledMesh(), nullptr);
    EXPECT_EQ(Object::IDToPointer(copyID), nullptr);
}

// ---- Bounds ----------------------------------------------------------------------------------------
TEST_F(MeshRendererTest, LocalBoundsOfStoredSubsetIndicesAreClampedAndEmptyWithoutMaterials)
{
    // Submesh boxes: centre x = first byte (0, 12), extent 1.
    Mesh& combined = SmallMesh(4, {6, 6});
    // A box unlike any submesh's, so a result taken from the whole mesh cannot be mistaken for one
    // built from submeshes.
    combined.SetLocalAABB(AABB(Vector3f(5.0f, 5.0f, 5.0f), Vector3f(9.0f, 9.0f, 9.0f)));
    MeshRenderer& renderer = MakeMeshRenderer(&combined);
    // Without stored indices the mesh's own box counts. Index 7 is clamped to the last submesh,
    // centred at x = 12. Submeshes 0 and 1 span x from -1 to 13, which gives centre 6 and extent
    // 7; 99 clamps to 1 and gives the same. With no materials nothing is drawn and the box is
    // empty.
    const struct
    {
        std::vector<std::uint32_t> subsets;
        int materials;
        AABB bounds;
    } cases[] = {
        {{}, 1, AABB(Vector3f(5.0f, 5.0f, 5.0f), Vector3f(9.0f, 9.0f, 9.0f))},
        {{7}, 1, AABB(Vector3f(12.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f))},
        {{0, 1}, 2, AABB(Vector3f(6.0f, 0.0f, 0.0f), Vector3f(7.0f, 1.0f, 1.0f))},
        {{0, 99}, 2, AABB(Vector3f(6.0f, 0.0f, 0.0f), Vector3f(7.0f, 1.0f, 1.0f))},
        {{1}, 0, AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f))},
    };
    for (const auto& c : cases)
    {
        renderer.SetMaterialCount(c.materials);
        // One renderer serves all rows, so every call has to replace the indices of the row
        // before. An empty list clears them.
        renderer.SetSubsetIndices(c.subsets.data(), int(c.subsets.size()));
        renderer.UpdateLocalAABB();
        EXPECT_EQ(renderer.GetLocalAABB(), c.bounds) << c.subsets.size() << " " << c.materials;
    }
    renderer.SetSharedMesh(PPtr<Mesh>());
    renderer.UpdateLocalAABB();
    EXPECT_EQ(renderer.GetLocalAABB(), AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)));
}
