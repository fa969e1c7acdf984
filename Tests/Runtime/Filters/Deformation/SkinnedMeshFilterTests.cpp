// The skinned mesh renderer: preparation and its refusals, the per-frame
// pass and the first draw, the transform type, the bounds, baking and the
// stored form, on a device whose buffers keep their vertices in memory.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Filters/Deformation/SkinnedMeshFilter.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Tests/Runtime/Filters/Mesh/MeshTestSupport.h"
#include "Runtime/Utilities/TextUtilities.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// Counts its draws and keeps the index range of the last.
class DrawCountingVBO : public CountingVBO
{
public:
    // Only records the call. The skinned vertices stay readable through the buffer's channel
    // pointers, which SkinnedPosition relies on.
    void DrawVBO(const ChannelAssigns&, std::uint32_t firstByte, std::uint32_t indexCount, GfxPrimitiveType,
                 std::uint32_t, std::uint32_t) override
    {
        ++draws;
        lastFirstByte = firstByte;
        lastIndexCount = indexCount;
    }
    int draws = 0;
    std::uint32_t lastFirstByte = 0;
    std::uint32_t lastIndexCount = 0;
};

// Every vertex buffer made through this device is a DrawCountingVBO, which is what makes the
// downcasts in Draws and SkinnedPosition valid.
class SkinningDevice : public NullGfxDevice
{
public:
    VBO* CreateVBO() override
    {
        VBO* vbo = new DrawCountingVBO();
        LinkVBO(*vbo);
        return vbo;
    }
};

// Channel mask with one bit per channel, in the form ResizeVertices takes.
const std::uint32_t kPosNormal = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal);

class SkinnedRendererTest : public FiltersFixture
{
protected:
    void SetUp() override
    {
        FiltersFixture::SetUp();
        SetGfxDevice(&device);
        // Taken as a baseline, since the live pose count is global and need not start at zero.
        livePoses = GetLiveSkinPoseCount();
    }
    void TearDown() override
    {
        // The order matters: the base teardown destroys the renderers while the device their
        // buffers came from is still set. The pass then runs with this test's renderers gone, and
        // the device, a member of this fixture, is unset last.
        FiltersFixture::TearDown();
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true);
        SetGfxDevice(nullptr);
    }

    // Two vertices, (0, 0, 0) on bone 0 and (1, 0, 0) on bone 1, normals (0, 0, 1),
    // one triangle-list submesh; bind poses identity.
    Mesh& MakeSkinnedMesh(int bindPoses = 2, std::uint32_t channels = kPosNormal)
    {
        Mesh& mesh = *static_cast<Mesh*>(CreateObjectFromClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        mesh.Reset();
        mesh.ResizeVertices(2, channels);
        BoneInfluence skin[2];
        // Only the first influence of each vertex carries weight. Vertex 0 keeps its default bone
        // index, which is bone 0, and vertex 1 is moved to bone 1 below.
        skin[0].weight[0] = 1.0f;
        skin[1].weight[0] = 1.0f;
        skin[1].boneIndex[0] = 1;
        EXPECT_TRUE(mesh.SetBoneWeights(skin, 2));
        mesh.ResizeVertices(2, channels);
        // Taken after the last resize, because resizing may replace the storage the iterator
        // points into.
        auto positions = MakeStrideIterator<Vector3f>(mesh.GetVertexData(), kShaderChannelVertex);
        positions[0] = Vector3f(0, 0, 0);
        positions[1] = Vector3f(1, 0, 0);
        // A mask without normals has no such channel to fill, so the write is skipped.
        if (channels & (1u << kShaderChannelNormal))
        {
            auto normals = MakeStrideIterator<Vector3f>(mesh.GetVertexData(), kShaderChannelNormal);
            normals[0] = normals[1] = Vector3f(0, 0, 1);
        }
        // The count is a parameter so that a test can make it disagree with the number of bones.
        mesh.GetBindPoses().assign(bindPoses, Matrix4x4f());
        // Two vertices are enough because the triangle reuses vertex 0. Three 16-bit indices take
        // the 6 bytes reserved below.
        const std::uint16_t indices[3] = {0, 1, 0};
        mesh.GetIndexBuffer().resize(6);
        std::memcpy(mesh.GetIndexBuffer().data(), indices, 6);
        SubMesh subMesh;
        subMesh.indexCount = 3;
        subMesh.vertexCount = 2;
        mesh.GetSubMeshes().assign(1, subMesh);
        return mesh;
    }

    Transform& MakeBone(const char* name, const Vector3f& position)
    {
        // The null pointer ends the variable list of component names.
        GameObject& bone = CreateGameObject(name, "Transform", nullptr);
        GetTransform(bone)->SetLocalPosition(position);
        return *GetTransform(bone);
    }

    // A renderer on mesh with bones at (10, 0, 0) and (0, 20, 0) (bone count as given).
    SkinnedMeshRenderer& MakeSkinned(Mesh& mesh, int bones = 2)
    {
        GameObject& gameObject = CreateGameObject("Skinned", "SkinnedMeshRenderer", nullptr);
        SkinnedMeshRenderer& renderer =
            *static_cast<SkinnedMeshRenderer*>(FindComponentOfExactClass(gameObject, SkinnedMeshRenderer::kClassID));
        std::vector<int> ids;
        // Bone 0 goes to (10, 0, 0) and every later bone to (0, 20, 0). With identity bind poses a
        // skinned vertex is its own position plus that of its bone: vertex 0 lands at (10, 0, 0)
        // and vertex 1 at (1, 0, 0) + (0, 20, 0) = (1, 20, 0).
        for (int i = 0; i < bones; ++i)
            ids.push_back(MakeBone("Bone", i == 0 ? Vector3f(10, 0, 0) : Vector3f(0, 20, 0)).GetInstanceID());
        renderer.SetBones(ids.data(), bones);
        renderer.SetMesh(&mesh);
        // One bone per vertex, so no blending enters the expected positions and they can be
        // compared exactly.
        renderer.SetQuality(1);
        return renderer;
    }

    // Reads a vertex back from the device buffer. The buffer must exist, so call it only after a
    // draw or a pass has skinned the renderer.
    static Vector3f SkinnedPosition(SkinnedMeshRenderer& renderer, int vertex)
    {
        BufferedVBO& vbo = *static_cast<BufferedVBO*>(renderer.GetDeviceBuffer());
        int stride = 0;
        const std::uint8_t* at = vbo.GetChannelPointer(kShaderChannelVertex, stride);
        Vector3f p;
        // Vertices are interleaved, so vertex n starts n strides in. Twelve bytes are the three
        // floats of the position.
        std::memcpy(&p, at + vertex * stride, 12);
        return p;
    }
    static int Draws(SkinnedMeshRenderer& renderer)
    {
        // With no buffer the result is -1, which keeps "never prepared" apart from "prepared but
        // not drawn", which gives 0.
        return renderer.GetDeviceBuffer() ? static_cast<DrawCountingVBO*>(renderer.GetDeviceBuffer())->draws : -1;
    }
    // Poses taken since SetUp and not yet released; a balanced test ends at 0.
    int OutstandingPoses() const { return GetLiveSkinPoseCount() - livePoses; }

    SkinningDevice device;
    ChannelAssigns channels;
    int livePoses = 0;
};
} // namespace

TEST_F(SkinnedRendererTest, BadBoneDataIsRefusedWithTheBindPoseMessage)
{
    struct Case
    {
        const char* name;
        int bones;
        int bindPoses;
        int index; // of vertex 1
        const char* message;
    };
    const char* kBindPoses = "Number of bind poses doesn't match number of bones in skinned mesh.";
    // Each row breaks one rule. With two bones the valid indices are 0 and 1, so an index of 2 is
    // the first one too large, and -3 covers the other side. In the first row the indices are fine
    // and only the counts differ.
    const Case cases[] = {
        {"three bones on four bind poses", 3, 4, 1, kBindPoses},
        {"largest index equal to the bone count", 2, 2, 2, kBindPoses},
        {"negative index", 2, 2, -3, kBindPoses},
    };
    for (const Case& test : cases)
    {
        LogCapture log;
        Mesh& mesh = MakeSkinnedMesh(test.bindPoses);
        // SetUp's weights are valid, so the bad index is written in place and then handed back
        // through the setter.
        mesh.GetSkin()[1].boneIndex[0] = test.index;
        mesh.SetBoneWeights(mesh.GetSkin().data(), 2);
        SkinnedMeshRenderer& renderer = MakeSkinned(mesh, test.bones);
        renderer.OnBecameVisible();
        renderer.Render(0, channels);
        // Exactly one message is expected over the visibility call and the draw together.
        EXPECT_EQ(log.Count(test.message), 1) << test.name << log.Console();
        EXPECT_EQ(renderer.GetDeviceBuffer(), nullptr) << test.name << ": nothing prepared, nothing drawn";
        // A refusal must also give back any pose matrices it had already taken.
        EXPECT_EQ(OutstandingPoses(), 0) << test.name;
    }
}

TEST_F(SkinnedRendererTest, ASkinShorterThanTheVerticesIsRefused)
{
    LogCapture log;
    Mesh& mesh = MakeSkinnedMesh();
    // Shortens the array directly, leaving one weight for two vertices.
    mesh.GetSkin().resize(1);
    SkinnedMeshRenderer& renderer = MakeSkinned(mesh);
    SkinMeshInfo record;
    EXPECT_FALSE(renderer.PrepareSkin(record, 0, 0));
    // After a refusal the record holds no pose, so the caller has nothing to release.
    EXPECT_EQ(record.cachedPose, nullptr);
    EXPECT_EQ(log.Count("Skinned mesh has fewer bone weights than vertices."), 1) << log.Console();
}

TEST_F(SkinnedRendererTest, AQualityWithoutAKernelIsRefused)
{
    // One value between the supported counts 2 and 4, one above them and one below zero, so
    // neither rounding nor clamping to a supported count would pass.
    for (int quality : {3, 5, -1})
    {
        LogCapture log;
        Mesh& mesh = MakeSkinnedMesh();
        SkinnedMeshRenderer& renderer = MakeSkinned(mesh);
        renderer.SetQuality(quality);
        SkinMeshInfo record;
        EXPECT_FALSE(renderer.PrepareSkin(record, 0, kSkinPrepareIntoSkinnedVertices)) << quality;
        EXPECT_EQ(record.cachedPose, nullptr) << quality;
        EXPECT_EQ(log.Count(Format("Skinned mesh quality gives %d bones per vertex; only 1, 2 and 4 can be skinned.",
                                   quality)),
                  1)
            << log.Console();
    }
}

TEST_F(SkinnedRendererTest, AStreamZeroWithOtherChannelsIsReportedAndStillSkinned)
{
    LogCapture log;
    Mesh& mesh = MakeSkinnedMesh();
    const std::uint32_t withColor = kPosNormal | (1u << kShaderChannelColor);
    // The single-stream layout is asked for explicitly, which puts the colour next to the
    // positions and normals in stream 0.
    mesh.ResizeVertices(2, withColor, kStreamsLayoutSingle, ::GetChannelsLayout(kChannelsLayoutFloat));
    SkinnedMeshRenderer& renderer = MakeSkinned(mesh);
    SkinMeshInfo record;
    ASSERT_TRUE(renderer.PrepareSkin(record, 0, kSkinPrepareIntoSkinnedVertices));
    // The reported mask has three bits set, for positions, normals and colour: 1 + 2 + 4 = 7. It
    // is a report only, and the preparation above has still returned true.
    EXPECT_EQ(log.Count("Skinned mesh stream should contain only positions, normals and tangents. channelMask was 7"),
              1)
        << log.Console();
    SkinMesh(record);
    // Releasing the record gives back its pose but not the skinned vertices, which are read
    // afterwards.
    record.Release();
    Vector3f moved;
    // One output stride in is vertex 1, expected at (1, 0, 0) + (0, 20, 0).
    std::memcpy(&moved, static_cast<std::uint8_t*>(record.outVertices) + record.outStride, 12);
    EXPECT_EQ(moved, Vector3f(1, 20, 0));
}

TEST_F(SkinnedRendererTest, TheFirstDrawSkinsAloneThenTheFramePassTakesOver)
{
    Mesh& mesh = MakeSkinnedMesh();
    SkinnedMeshRenderer& renderer = MakeSkinned(mesh);
    // A pass before the renderer has been seen must leave it out, or the draw below would not be
    // the one that skins first.
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true);
    EXPECT_TRUE(SkinnedMeshRenderer::GetPreparedRenderers().empty()) << "not seen yet";

    // Seen by a camera: the message reaches the renderer.
    renderer.BecameVisible();
    EXPECT_TRUE(renderer.IsVisible());
    EXPECT_TRUE(renderer.IsInSkinningList());
    // No pass has run since the renderer became visible, so this draw has to prepare and skin by
    // itself, creating the buffer on the way.
    renderer.Render(0, channels);
    ASSERT_NE(renderer.GetDeviceBuffer(), nullptr);
    EXPECT_EQ(Draws(renderer), 1);
    EXPECT_EQ(SkinnedPosition(renderer, 0), Vector3f(10, 0, 0));
    EXPECT_EQ(SkinnedPosition(renderer, 1), Vector3f(1, 20, 0));

    // Next frame: the pass skins it into the same buffer.
    TransformOf(renderer).SetLocalPosition(Vector3f(0, 0, 0));
    // Bone 1 moves from y = 20 to y = 30, so vertex 1 reads (1, 30, 0) only if the pass really
    // skins again.
    static_cast<Transform*>(renderer.GetBones()[1])->SetLocalPosition(Vector3f(0, 30, 0));
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true);
    ASSERT_EQ(SkinnedMeshRenderer::GetPreparedRenderers().size(), 1u);
    // Read before the next draw, so the new position can only have come from the pass.
    EXPECT_EQ(SkinnedPosition(renderer, 1), Vector3f(1, 30, 0));
    renderer.Render(0, channels);
    // The counter lives in the buffer. Reaching 2 shows that the same buffer was kept, as a new
    // one would have started again from 0.
    EXPECT_EQ(Draws(renderer), 2);
    EXPECT_EQ(OutstandingPoses(), 0);

    renderer.BecameInvisible();
    // Leaving view takes the renderer out of the list, and the pass that follows prepares nothing.
    EXPECT_FALSE(renderer.IsInSkinningList());
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true);
    EXPECT_TRUE(SkinnedMeshRenderer::GetPreparedRenderers().empty());

    // Seen while disabled: not skinned by the pass.
    renderer.SetEnabled(false);
    renderer.OnBecameVisible();
    EXPECT_FALSE(renderer.IsInSkinningList());
}

TEST_F(SkinnedRendererTest, ASubsetPastTheLastSubmeshDrawsTheLastLikeEveryMesh)
{
    Mesh& mesh = MakeSkinnedMesh();
    // A second triangle in a second submesh, 6 bytes into the index buffer.
    const std::uint16_t indices[6] = {0, 1, 0, 1, 0, 1};
    // Six 16-bit indices, 12 bytes: three for each submesh.
    mesh.GetIndexBuffer().resize(12);
    std::memcpy(mesh.GetIndexBuffer().data(), indices, 12);
    // Copies the first submesh, so the index count stays 3 and only the start differs: 3 indices
    // of 2 bytes put it at byte 6.
    SubMesh second = mesh.GetSubMeshes()[0];
    second.firstByte = 6;
    mesh.GetSubMeshes().push_back(second);
    SkinnedMeshRenderer& renderer = MakeSkinned(mesh);
    renderer.BecameVisible();

    const struct
    {
        int subset;
        // Subsets 0 and 1 exist and start at bytes 0 and 6. 2, 99 and -1 do not, and all three
        // must fall back to the last submesh, at byte 6.
        std::uint32_t firstByte;
    } cases[] = {{0, 0}, {1, 6}, {2, 6}, {99, 6}, {-1, 6}};
    int draws = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.subset);
        renderer.Render(c.subset, channels);
        // The expected count goes up inside the assertion, which evaluates its arguments once. A
        // subset that was skipped instead of drawn would fail here.
        ASSERT_EQ(Draws(renderer), ++draws);
        const DrawCountingVBO& vbo = *static_cast<DrawCountingVBO*>(renderer.GetDeviceBuffer());
        EXPECT_EQ(vbo.lastFirstByte, c.firstByte);
        EXPECT_EQ(vbo.lastIndexCount, 3u);
    }
}

TEST_F(SkinnedRendererTest, WithEveryBoneGoneTheLastPoseDrawsUnlessItMustSkinFirst)
{
    Mesh& mesh = MakeSkinnedMesh();
    SkinnedMeshRenderer& renderer = MakeSkinned(mesh);
    renderer.OnBecameVisible();
    // Skins once with both bones alive, so the buffer holds a valid pose before the bones go.
    renderer.Render(0, channels);
    ASSERT_EQ(Draws(renderer), 1);
    for (int i = 0; i < 2; ++i)
        DestroyGameObjectHierarchy(renderer.GetBones()[i]->GetGameObject());

    // The renderer is still visible, yet its preparation fails without any bone, so the pass
    // leaves it out of the prepared list.
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true);
    EXPECT_TRUE(SkinnedMeshRenderer::GetPreparedRenderers().empty());
    EXPECT_EQ(OutstandingPoses(), 0) << "the failed preparation released its matrices";
    renderer.Render(0, channels);
    EXPECT_EQ(Draws(renderer), 2) << "the last pose keeps drawing";
    EXPECT_EQ(SkinnedPosition(renderer, 1), Vector3f(1, 20, 0));

    // Leaving view and coming back makes the next draw skin before it draws. With the bones gone
    // that fails, so the count stays at 2 although the buffer still holds the old pose.
    renderer.OnBecameInvisible();
    renderer.OnBecameVisible();
    renderer.Render(0, channels);
    EXPECT_EQ(Draws(renderer), 2) << "a draw that must skin first is skipped";
}

TEST_F(SkinnedRendererTest, TheTransformTypeKeepsOnlyTheMirrorAndAddsRenormalisationForBlends)
{
    Mesh& mesh = MakeSkinnedMesh();
    SkinnedMeshRenderer& renderer = MakeSkinned(mesh);
    // One negative axis makes the transform a mirror. The factor 2 on Y makes it non-uniform too,
    // and that part must not show up in the type.
    TransformOf(renderer).SetLocalScale(Vector3f(-1, 2, 1));
    struct Case
    {
        int quality;
        int type;
    };
    // With one bone per vertex the type is the mirror flag alone. Two and four bones blend
    // matrices, which adds the extra bit.
    for (const Case& test : {Case{1, kOddNegativeScaleTransform}, Case{2, kOddNegativeScaleTransform | 2},
                             Case{4, kOddNegativeScaleTransform | 2}})
    {
        renderer.SetQuality(test.quality);
        renderer.UpdateTransformInfo();
        EXPECT_EQ(renderer.GetTransformType(), test.type) << test.quality;
        // The Y axis is scaled by 2, so a length of 1 means the scale was left out of the world
        // matrix.
        EXPECT_EQ(Magnitude(renderer.GetWorldMatrix().GetAxisY()), 1.0f) << "no scale in the matrix";
    }
    TransformOf(renderer).SetLocalScale(Vector3f(1, 2, 1));
    renderer.SetQuality(1);
    renderer.UpdateTransformInfo();
    // Still scaled by 2 on Y, but no longer mirrored and with one bone per vertex, so no flag is
    // left.
    EXPECT_EQ(renderer.GetTransformType(), 0);
}

TEST_F(SkinnedRendererTest, LocalBoundsSetStayAndADirtyBoxWithoutBonesIsEmpty)
{
    Mesh& mesh = MakeSkinnedMesh();
    SkinnedMeshRenderer& renderer = MakeSkinned(mesh);
    const AABB box(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
    renderer.SetLocalAABB(box);
    // Setting the box also clears the dirty flag, so the getter returns it as given instead of
    // computing one from the bones.
    EXPECT_FALSE(renderer.IsLocalAABBDirty());
    EXPECT_EQ(renderer.GetLocalAABB(), box);

    // Bounds from the bones: vertex 0 at (10, 0, 0), vertex 1 at (1, 20, 0).
    SkinnedMeshRenderer& fromBones = MakeSkinned(MakeSkinnedMesh());
    // The getter does the work: it computes the box on demand and clears the dirty flag, which is
    // why the flag is checked after this call.
    const AABB bones = fromBones.GetLocalAABB();
    EXPECT_FALSE(fromBones.IsLocalAABBDirty());
    // x runs from 1 to 10, giving centre 5.5 and extent 4.5; y runs from 0 to 20, giving 10 and
    // 10; z is flat.
    EXPECT_EQ(bones, AABB(Vector3f(5.5f, 10, 0), Vector3f(4.5f, 10, 0)));

    SkinnedMeshRenderer& boneless = MakeSkinned(MakeSkinnedMesh(0), 0);
    // Without bones there is nothing to measure: the getter answers with an empty box at the
    // origin and leaves the flag set.
    EXPECT_EQ(boneless.GetLocalAABB(), AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)));
    EXPECT_TRUE(boneless.IsLocalAABBDirty());
}

TEST_F(SkinnedRendererTest, BakingWithARootBoneUsesTheRenderersOwnUnscaledFrame)
{
    Mesh& mesh = MakeSkinnedMesh();
    SkinnedMeshRenderer& renderer = MakeSkinned(mesh);
    // The numbers keep the possible frames apart. In the renderer's unscaled frame bone 0 at (10,
    // 0, 0) becomes (10, 0, -5). Applying the scale of 3 would shrink x to about 3.3, and using
    // the root bone at x = 100 would give -90.
    TransformOf(renderer).SetLocalPosition(Vector3f(0, 0, 5));
    TransformOf(renderer).SetLocalScale(Vector3f(3, 3, 3));
    renderer.SetRootBone(PPtr<Transform>(&MakeBone("Root", Vector3f(100, 0, 0))));
    Mesh& target = *static_cast<Mesh*>(CreateObjectFromClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    target.Reset();
    renderer.BakeMesh(target);

    // The baked vertices are already posed, so the target must carry no weights that could skin
    // them a second time.
    EXPECT_TRUE(target.GetSkin().empty());
    ASSERT_EQ(target.GetVertexCount(), 2u);
    auto positions = MakeStrideIterator<Vector3f>(target.GetVertexData(), kShaderChannelVertex);
    EXPECT_EQ(positions[0], Vector3f(10, 0, -5));
    EXPECT_EQ(positions[1], Vector3f(1, 20, -5));
    auto normals = MakeStrideIterator<Vector3f>(target.GetVertexData(), kShaderChannelNormal);
    EXPECT_EQ(normals[1], Vector3f(0, 0, 1));
    ASSERT_EQ(target.GetSubMeshCount(), 1);
    EXPECT_EQ(target.GetSubMeshes()[0].indexCount, 3u);
    EXPECT_EQ(target.GetIndexBuffer(), mesh.GetIndexBuffer());
    // The same box as in the bounds test, moved by -5 along z with the renderer's frame.
    EXPECT_EQ(target.GetLocalAABB(), AABB(Vector3f(5.5f, 10, -5), Vector3f(4.5f, 10, 0)));
    EXPECT_EQ(renderer.GetRootBone().GetInstanceID() != 0, true) << "the root bone comes back";
    EXPECT_EQ(OutstandingPoses(), 0);

    LogCapture log;
    // The renderer's own mesh is refused with a message, and its weights survive: overwriting it
    // would destroy the very data the bake reads.
    renderer.BakeMesh(mesh);
    EXPECT_EQ(log.Count("BakeMesh needs a mesh other than the renderer's own."), 1);
    EXPECT_FALSE(mesh.GetSkin().empty());
}

TEST_F(SkinnedRendererTest, TheStoredFormReadsBack)
{
    Mesh& mesh = MakeSkinnedMesh();
    SkinnedMeshRenderer& written = MakeSkinned(mesh);
    // These values differ from what MakeSkinned gives the reading renderer, so each match below
    // has to come from the stored bytes.
    written.SetQuality(4);
    written.SetUpdateWhenOffscreen(true);
    written.SetLocalAABB(AABB(Vector3f(1, 1, 1), Vector3f(2, 2, 2)));
    written.SetRootBone(written.GetBones()[1]);
    ByteVector bytes;
    ASSERT_TRUE(WriteObjectToVector(written, bytes));

    // Starts with another mesh and no bones, both of which reading must replace.
    SkinnedMeshRenderer& read = MakeSkinned(MakeSkinnedMesh(), 0);
    ASSERT_TRUE(ReadObjectFromVector(read, bytes));
    EXPECT_EQ(read.GetQuality(), 4);
    EXPECT_TRUE(read.GetUpdateWhenOffscreen());
    // The same pointer is expected: the stored form refers to the mesh, bones and root bone, which
    // are still alive, and does not copy them.
    EXPECT_EQ(read.GetMesh(), &mesh);
    ASSERT_EQ(read.GetBones().size(), 2u);
    EXPECT_EQ(read.GetBones()[1], written.GetBones()[1]);
    EXPECT_EQ(read.GetRootBone(), written.GetBones()[1]);
    // The box was set by hand before writing, so the reader must not treat it as one that still
    // has to be computed.
    EXPECT_FALSE(read.IsLocalAABBDirty());
}
