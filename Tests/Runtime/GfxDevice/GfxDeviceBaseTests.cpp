// The behaviours the base device gives every device: texture IDs, the
// immediate-mode colour and flush contract, skinning jobs, statistics,
// the property-resolving wrappers, render-target limits and the buffer list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "Runtime/Filters/Mesh/MeshSkinning.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/RecordingGfxDevice.h"
#include "External/prismoda/Library/PropertySheet.h"

// ---- Texture IDs --------------------------------------------------------------------------
TEST(GfxDeviceTextureIDs, NeverRepeatAcrossTwoThreadsTakingAMillion)
{
    NullGfxDevice device;
    const int perThread = 500000;
    std::vector<TextureID> loading(perThread);
    std::vector<TextureID> main(perThread);
    // Each thread fills its own vector, so the device's ID source is the only thing they share.
    // The join has to come before the vectors are merged.
    std::thread loader([&] {
        for (TextureID& id : loading)
            id = device.CreateTextureID();
    });
    for (TextureID& id : main)
        id = device.CreateTextureID();
    loader.join();

    std::vector<TextureID> all = loading;
    all.insert(all.end(), main.begin(), main.end());
    // Sorting puts equal IDs next to each other, so adjacent_find sees any repeat. It also puts
    // the smallest first, so one comparison shows that all million IDs are above 0.
    std::sort(all.begin(), all.end());
    EXPECT_GT(all.front(), 0);
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}

// ---- Immediate mode --------------------------------------------------------------------------
TEST(GfxDeviceImmediate, ColorClampsBelowZeroAndAboveOneAndTruncatesBetween)
{
    struct Case
    {
        float value;
        std::uint32_t byte;
    };
    // Values are scaled by 255 and cut off, not rounded: 0.5 gives 127.5 and so 127, and 0.999
    // gives 254.7 and so 254. NaN packs as 0, and the infinities clamp like other values out of
    // range.
    const Case cases[] = {{-0.5f, 0}, {0.0f, 0}, {0.5f, 127}, {0.999f, 254}, {1.0f, 255}, {1.5f, 255},
                          {-INFINITY, 0}, {INFINITY, 255}, {NAN, 0}};
    for (const Case& c : cases)
    {
        // The value is tried in the lowest and in the highest byte, with the other channels at
        // zero so that any spill into them would show.
        EXPECT_EQ(PackImmediateColor(c.value, 0, 0, 0), c.byte) << c.value;
        EXPECT_EQ(PackImmediateColor(0, 0, 0, c.value), c.byte << 24) << c.value;
    }
    EXPECT_EQ(PackImmediateColor(1.0f, 0.5f, 0.0f, 1.0f), 0xFF007FFFu) << "R, G, B, A from the low byte up";
}

// An empty batch has to leave no trace, neither a device call nor a counted draw.
TEST(GfxDeviceImmediate, EndingNothingDrawsAndCountsNothing)
{
    RecordingGfxDevice device;
    device.ImmediateBegin(kPrimitiveTriangles);
    device.ImmediateEnd();
    EXPECT_TRUE(device.calls.empty());
    EXPECT_EQ(device.GetStats().counters.drawCalls, 0);
}

TEST(GfxDeviceImmediate, FlushesAtTheThresholdOnlyOnPrimitiveBoundaries)
{
    struct Case
    {
        GfxPrimitiveType mode;
        int vertices;
        int trianglesInFirstDraw;
    };
    // 252 divides by both 3 and 4, so the flush splits no primitive: it makes 252 / 3 = 84
    // triangles, or 63 quads of two triangles each, 126.
    const Case cases[] = {{kPrimitiveTriangles, 253, 84}, {kPrimitiveQuads, 253, 126}};
    for (const Case& c : cases)
    {
        RecordingGfxDevice device;
        device.ImmediateBegin(c.mode);
        for (int i = 0; i < c.vertices; ++i)
            device.ImmediateVertex(float(i), 0, 0);
        // ImmediateEnd is never called here, so the one recorded draw was started from inside
        // ImmediateVertex.
        ASSERT_EQ(device.calls.size(), 1u) << c.mode;
        EXPECT_EQ(device.calls[0], "ImmediateEnd(" + std::to_string(c.mode) + ", 252)");
        EXPECT_EQ(device.GetStats().counters.triangles, c.trianglesInFirstDraw);
        // The 253rd vertex stays behind as the start of the next batch, and the mode is kept so
        // that the caller can go on without a new ImmediateBegin.
        EXPECT_EQ(device.GetImmediateData().GetVertices().size(), 1u);
        EXPECT_EQ(device.GetImmediateData().GetMode(), c.mode);
    }
}

TEST(GfxDeviceImmediate, TexCoordOfUnitEightIsRefusedAndChangesNothing)
{
    LogCapture log;
    NullGfxDevice device;
    // Gives all eight units a known value first, so that a write from a refused call would be
    // visible in any of them.
    device.ImmediateTexCoordAll(0.25f, 0.75f, 0.0f);
    device.ImmediateTexCoord(8, 9.0f, 9.0f, 9.0f);
    device.ImmediateTexCoord(-1, 9.0f, 9.0f, 9.0f);
    EXPECT_EQ(log.Count("Invalid unit for texcoord"), 2);
    const auto& current = device.GetImmediateData().GetCurrent();
    for (int unit = 0; unit < 8; ++unit)
    {
        EXPECT_EQ(current.texCoords[unit][0], 0.25f);
        EXPECT_EQ(current.texCoords[unit][1], 0.75f);
    }
    // Unit 7 is the last valid one, which puts the limit exactly between 7 and 8.
    device.ImmediateTexCoord(7, 1.0f, 2.0f, 0.0f);
    EXPECT_EQ(device.GetImmediateData().GetCurrent().texCoords[7][1], 2.0f);
}

// ---- Skinning jobs -------------------------------------------------------------------------------
namespace
{
// One-bone records whose pose moves the origin to (7, 7, 7): each skinned
// vertex of a zero source reads 7, 7, 7.
SkinMeshInfo MakeSkin(void* output, int vertexCount)
{
    // Static, because the record only points at them and the jobs may read them after this
    // function has returned. 48 floats at 12 bytes a vertex are enough for 16 vertices, matching
    // the 16 bone indices.
    static const float kZeros[48] = {};
    static const std::int32_t kBoneZero[16] = {};
    SkinMeshInfo info;
    info.bonesPerVertex = 1;
    info.compactSkin = kBoneZero;
    info.inVertices = kZeros;
    info.inStride = info.outStride = 12;
    info.vertexCount = vertexCount;
    info.outVertices = output;
    // Makes room for the one bone pose, so it must come before cachedPose is written. This is also
    // the allocation that Outstanding counts.
    info.Allocate(1);
    info.cachedPose[0].SetTranslate(Vector3f(7.0f, 7.0f, 7.0f));
    return info;
}

// A buffer with one stream of floats that records how it is mapped.
class StreamVBO : public EmptyVBO
{
public:
    // The stream holds 16 floats, one more than five skinned vertices of three floats need, which
    // leaves a value at the end to show an overrun.
    explicit StreamVBO(bool mappable) : mappable(mappable), data(16, 0.0f) {}
    void Recreate() override { ++recreated; }
    // Fails for a buffer built as unmappable and for any stream but 0, and then leaves the output
    // and the mapped flag untouched.
    bool MapVertexStream(VertexStreamData& out, unsigned stream) override
    {
        if (!mappable || stream != 0)
            return false;
        out.buffer = reinterpret_cast<std::uint8_t*>(data.data());
        out.stride = 4;
        out.vertexCount = int(data.size());
        mapped = true;
        return true;
    }
    // Counts each call, mapped or not, so a test can also notice an unmap that had no map before
    // it.
    void UnmapVertexStream(unsigned) override
    {
        mapped = false;
        ++unmaps;
    }
    bool IsVertexStreamMapped(unsigned) const override { return mapped; }

    bool mappable;
    bool mapped = false;
    int unmaps = 0;
    int recreated = 0;
    std::vector<float> data;
};

// Tracks skin poses that are still allocated. The count is global, so SetUp notes where it stands
// and Outstanding returns only what the test has added since.
class SkinningTest : public ::testing::Test
{
protected:
    void SetUp() override { livePoses = GetLiveSkinPoseCount(); }
    int Outstanding() const { return GetLiveSkinPoseCount() - livePoses; }
    NullGfxDevice device;
    int livePoses = 0;
};
} // namespace

TEST_F(SkinningTest, JobsWriteIntoTheMappedStreamAndAreFinishedAtTheEnd)
{
    // Only this test sets up a job scheduler. EndSkinning has to come before it is destroyed,
    // since the submitted jobs write into the mapped streams until then.
    CreateJobScheduler();
    StreamVBO first(true);
    StreamVBO second(true);
    device.BeginSkinning(2);
    // The record has no output pointer; the device takes the destination from the mapped stream of
    // the buffer.
    EXPECT_TRUE(device.SkinOnGPU(MakeSkin(nullptr, 5), &first));
    EXPECT_TRUE(device.SkinOnGPU(MakeSkin(nullptr, 5), &second));
    EXPECT_EQ(device.EndSkinning(), 0);
    DestroyJobScheduler();

    EXPECT_EQ(Outstanding(), 0);
    for (StreamVBO* vbo : {&first, &second})
    {
        EXPECT_EQ(vbo->unmaps, 1);
        EXPECT_FALSE(vbo->mapped);
        // Five vertices fill floats 0 to 14, so index 14 is the last one written and 15 must keep
        // its zero.
        EXPECT_EQ(vbo->data[14], 7.0f);
        EXPECT_EQ(vbo->data[15], 0.0f) << "nothing past the last vertex";
    }
}

TEST_F(SkinningTest, MoreJobsThanCountedAreRefusedAndNothingIsSubmitted)
{
    LogCapture log;
    float outputs[3][4] = {};
    device.BeginSkinning(2);
    // Without a buffer the job writes to the record's own output pointer.
    EXPECT_TRUE(device.SkinOnGPU(MakeSkin(outputs[0], 1), nullptr));
    EXPECT_TRUE(device.SkinOnGPU(MakeSkin(outputs[1], 1), nullptr));
    // The third job gets a buffer so that a mapping made before the refusal could be seen.
    StreamVBO third(true);
    EXPECT_FALSE(device.SkinOnGPU(MakeSkin(outputs[2], 1), &third));
    EXPECT_FALSE(third.mapped) << "a refused job maps nothing";
    EXPECT_EQ(Outstanding(), 2) << "the refused record is released at once";
    device.EndSkinning();
    // One vertex fills floats 0 to 2, so index 2 shows that it was written whole. The refused
    // job's output stays zero.
    EXPECT_EQ(outputs[0][2], 7.0f);
    EXPECT_EQ(outputs[1][2], 7.0f);
    EXPECT_EQ(outputs[2][0], 0.0f);
    EXPECT_EQ(Outstanding(), 0);
    EXPECT_EQ(log.Count("More skinning jobs than BeginSkinning counted"), 1);
}

TEST_F(SkinningTest, ABufferThatCannotBeMappedRefusesTheJob)
{
    StreamVBO unmappable(false);
    device.BeginSkinning(1);
    EXPECT_FALSE(device.SkinOnGPU(MakeSkin(nullptr, 4), &unmappable));
    // The refusal releases the pose immediately, without waiting for EndSkinning, so the caller
    // has nothing to clean up.
    EXPECT_EQ(Outstanding(), 0);
    device.EndSkinning();
    EXPECT_EQ(unmappable.unmaps, 0);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(SkinningTest, BeginningAgainFinishesTheBatchNobodyEnded)
{
    StreamVBO vbo(true);
    device.BeginSkinning(1);
    EXPECT_TRUE(device.SkinOnGPU(MakeSkin(nullptr, 5), &vbo));
    // Starting a new batch waits for the old one: its stream is unmapped and its pose released
    // before this call returns. The new batch then gets no job, and ending it is still fine.
    device.BeginSkinning(1);
    EXPECT_EQ(vbo.unmaps, 1);
    EXPECT_EQ(Outstanding(), 0);
    device.EndSkinning();
    EXPECT_EQ(Outstanding(), 0);
}

// ---- Statistics ------------------------------------------------------------------------------------------
TEST(GfxDeviceStats, SavedCountersComeBackAndResetZeroesThem)
{
    NullGfxDevice device;
    const std::int32_t config[8] = {64, 64, 4, 4, 4, 0, 49152, 0};
    EXPECT_TRUE(std::equal(config, config + 8, device.GetStats().config));

    // The arguments are triangles, vertices and draw calls, in that order, and each call counts as
    // one batch.
    device.AddBatchingStats(10, 20, 3);
    device.SaveDrawStats();
    device.AddBatchingStats(1, 1, 1);
    EXPECT_EQ(device.GetStats().counters.batches, 2);
    // Restoring puts back the whole set of saved counters, so the second batch disappears from all
    // of them and not just from the batch count.
    device.RestoreDrawStats();
    EXPECT_EQ(device.GetStats().counters.batches, 1);
    EXPECT_EQ(device.GetStats().counters.batchedDrawCalls, 3);
    EXPECT_EQ(device.GetStats().counters.batchedTriangles, 10);
    EXPECT_EQ(device.GetStats().counters.batchedVertices, 20);
    device.ResetFrameStats();
    EXPECT_EQ(device.GetStats().counters.batches, 0);

    device.BeginFrameStats();
    EXPECT_TRUE(device.GetStats().timing);
    device.EndFrameStats();
    EXPECT_FALSE(device.GetStats().timing);
    // The frame may be too short for the clock to measure, so zero is accepted.
    EXPECT_GE(device.GetStats().accumulatedTime, 0.0f);
}

TEST(GfxDeviceStats, TrianglesPerTopology)
{
    // Incomplete primitives are dropped: 9 indices hold two whole quads, which count as 4
    // triangles. A triangle list gives 9 / 3 = 3, and a strip 9 - 2 = 7.
    const int expected[] = {3, 7, 4, 4, 8, 9}; // 9 indices of each topology
    for (int topology = 0; topology < kPrimitiveTypeCount; ++topology)
        EXPECT_EQ(CountTrianglesInPrimitive(topology, 9), expected[topology]) << topology;
    // 6 and -1 lie just outside the range of topologies and count as nothing.
    EXPECT_EQ(CountTrianglesInPrimitive(6, 9), 0);
    EXPECT_EQ(CountTrianglesInPrimitive(-1, 9), 0);
}

// ---- Property-resolving wrappers -------------------------------------------------------------------------------
namespace
{
// These build the two kinds of reference: one by name, looked up in a sheet at the time of the
// call, and one that carries its value.
Prismoda::FloatRef Property(const char* name) { return Prismoda::FloatRef::Property(FastPropertyName(name)); }
Prismoda::VectorRef Color(const char* name) { return Prismoda::VectorRef::Property(FastPropertyName(name)); }
Prismoda::VectorRef Color(float r, float g, float b, float a) { return Prismoda::VectorRef::Constant(r, g, b, a); }
} // namespace

TEST(GfxDeviceWrappers, ResolveEveryReferenceInTheSheetThenCallTheSetter)
{
    Prismoda::PropertySheet sheet;
    sheet.SetFloat(FastPropertyName("_Shininess"), 0.25f);
    sheet.SetFloat(FastPropertyName("_Cutoff"), 0.5f);
    sheet.SetFloat(FastPropertyName("_FogStart"), 2.0f);
    sheet.SetVector(FastPropertyName("_Color"), 1, 0, 0, 1);
    RecordingGfxDevice device;

    // "_Emission" and "_FogEnd" are in no sheet: they read 0.
    device.SetMaterialFromProperties(Color(0.1f, 0.1f, 0.1f, 1), Color("_Color"), Color(0, 0, 0, 1),
                                     Color("_Emission"), Property("_Shininess"), &sheet);
    device.SetColorFromProperties(Color("_Color"), &sheet);
    // Creating the state is not among the recorded calls, so the list below holds just the four
    // setters.
    DeviceBlendState* blend = device.CreateBlendState(GfxBlendState());
    device.SetBlendStateFromProperties(blend, Property("_Cutoff"), &sheet);
    Prismoda::FloatRef density = Prismoda::FloatRef::Constant(0.1f);
    // The setter takes its values in another order than this wrapper: mode, colour, start, end and
    // density. So the expected text reads 1, then 0, 0, 1, 1, then 2 from the sheet, 0 for the
    // missing end and 0.1.
    device.EnableFogFromProperties(kFogLinear, Property("_FogStart"), Property("_FogEnd"), density,
                                   Color(0, 0, 1, 1), &sheet);

    const std::vector<std::string> expectedCalls = {
        "SetMaterial(0.1, 0.1, 0.1, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0.25)",
        "SetColor(1, 0, 0, 1)",
        "SetBlendState(1, 0, 0, 0.5)",
        "EnableFog(1, 0, 0, 1, 1, 2, 0, 0.1)",
    };
    EXPECT_EQ(device.calls, expectedCalls);
}

TEST(GfxDeviceWrappers, ConstantsNeedNoSheet)
{
    RecordingGfxDevice device;
    // A null sheet is allowed as long as no reference needs a lookup.
    device.SetColorFromProperties(Color(0, 1, 0, 1), nullptr);
    EXPECT_EQ(device.calls, std::vector<std::string>{"SetColor(0, 1, 0, 1)"});
}

TEST(GfxDeviceWrappers, WorldMatrixAndTypeSetsNormalizationAndMirroring)
{
    RecordingGfxDevice device;
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(1, 2, 3));
    // The flags are split into two arguments: the 2 is passed on as the normalization and the 4
    // becomes a mirroring flag of 1.
    device.SetWorldMatrixAndType(matrix, 4 | 2);
    ASSERT_EQ(device.calls.size(), 2u);
    // Compares only the 15 characters of the call's name, which leaves the printed matrix out of
    // the test.
    EXPECT_EQ(device.calls[0].compare(0, 15, "SetWorldMatrix("), 0);
    EXPECT_EQ(device.calls[1], "SetNormalizationBackface(2, 1)");
    // The translation sits in elements 12 to 14, so 13 is its y.
    EXPECT_EQ(device.GetWorldMatrix()[13], 2.0f);
}

TEST(GfxDeviceWrappers, InverseScaleIsTheLastComponentOfThePerDrawScale)
{
    NullGfxDevice device;
    device.SetInverseScale(0.5f);
    const Vector4f& scale = device.GetBuiltinParamValues().GetInstanceVectorParam(kShaderInstanceVecScale);
    // The inverse scale shares this vector with other components, and they must remain zero.
    EXPECT_EQ(scale.x, 0.0f);
    EXPECT_EQ(scale.z, 0.0f);
    EXPECT_EQ(scale.w, 0.5f);
}

TEST(GfxDeviceWrappers, SettingTheViewResetsTheWorldMatrix)
{
    NullGfxDevice device;
    Matrix4x4f world;
    world.SetTranslate(Vector3f(5, 0, 0));
    device.SetWorldMatrix(world);
    // The world matrix has to be set after the view, because setting the view discards it. Element
    // 12, the x translation, falls from 5 back to 0.
    device.SetViewMatrix(Matrix4x4f());
    EXPECT_EQ(device.GetWorldMatrix()[12], 0.0f);
}

// ---- Render targets and buffers ---------------------------------------------------------------------------------
TEST(GfxDeviceRenderTargets, SizesAreSupportedUpToTheLimitOnBothSides)
{
    DeviceCapabilities caps;
    caps.maxRenderTextureSize = 2048;
    NullGfxDevice device(caps);
    // The limit itself is allowed. Each side is then exceeded alone, so checking just one of them
    // would not pass.
    EXPECT_TRUE(device.IsRenderTargetSizeSupported(2048, 2048));
    EXPECT_FALSE(device.IsRenderTargetSizeSupported(2049, 16));
    EXPECT_FALSE(device.IsRenderTargetSizeSupported(16, 2049));
}

TEST(GfxDeviceBuffers, EveryBufferIsListedUntilDeletedAndTheDeviceLetsGoOfTheRest)
{
    // Created outside the inner block so that it outlives the device.
    StreamVBO* survivor = new StreamVBO(true);
    {
        NullGfxDevice device;
        VBO* made = device.CreateVBO();
        EXPECT_TRUE(made->GetDeviceListNode().IsInList());
        device.DeleteVBO(made);
        EXPECT_TRUE(ListNode<VBO>::IsEmpty(device.GetVBOList()));

        // A buffer of the device's own kind joins the list the same way.
        ListNode<VBO>::InsertBefore(device.GetVBOList(), survivor->GetDeviceListNode());
        device.ReloadResources();
        EXPECT_EQ(survivor->recreated, 1);
    }
    // The device's destructor unlinks the buffers still listed but doesn't delete them. Without
    // the unlinking, this node would point into a list that is gone, and the test still owns the
    // buffer.
    EXPECT_FALSE(survivor->GetDeviceListNode().IsInList());
    delete survivor;
}

namespace
{
// The handlers are plain functions and can't carry state, so each pushes its own number here to
// show which ran and in what order.
std::vector<int> gReloads;
void ReloadTextures() { gReloads.push_back(4); }
void ReloadShaders() { gReloads.push_back(2); }
} // namespace

// The areas' reloads run by flag, textures before shaders (materials' sheets
// bind textures), after the device's buffers; an unset handler is skipped.
TEST(GfxDeviceResources, AReloadRunsTheFlaggedHandlersInOrder)
{
    StreamVBO* buffer = new StreamVBO(true);
    NullGfxDevice device;
    ListNode<VBO>::InsertBefore(device.GetVBOList(), buffer->GetDeviceListNode());
    SetGfxResourceReloadHandler(kGfxReloadTextures, &ReloadTextures);
    SetGfxResourceReloadHandler(kGfxReloadShaders, &ReloadShaders);
    gReloads.clear();
    // The flags name shaders first, yet textures must run first, so the order comes from the
    // reload and not from the caller. Render textures are flagged without a handler and are passed
    // over.
    ReloadGfxResources(device, kGfxReloadShaders | kGfxReloadTextures | kGfxReloadRenderTextures);
    EXPECT_EQ(gReloads, (std::vector<int>{4, 2}));
    EXPECT_EQ(buffer->recreated, 1);
    gReloads.clear();
    ReloadGfxResources(device, kGfxReloadTextures);
    EXPECT_EQ(gReloads, (std::vector<int>{4}));
    // The handlers are global, so they are taken out again before other tests run; the reload that
    // follows also shows that a flag with no handler does nothing.
    SetGfxResourceReloadHandler(kGfxReloadTextures, nullptr);
    SetGfxResourceReloadHandler(kGfxReloadShaders, nullptr);
    gReloads.clear();
    ReloadGfxResources(device, kGfxReloadShaders);
    EXPECT_TRUE(gReloads.empty());
    // The device is still alive at this point and its list still links the buffer, so the node is
    // taken out before the memory is freed.
    buffer->GetDeviceListNode().RemoveFromList();
    delete buffer;
}

TEST(GfxDeviceFrames, BeginAndEndSetTheInsideFrameFlag)
{
    NullGfxDevice device;
    EXPECT_FALSE(device.IsInsideFrame());
    device.BeginFrame();
    EXPECT_TRUE(device.IsInsideFrame());
    device.EndFrame();
    EXPECT_FALSE(device.IsInsideFrame());
    // The remaining checks don't depend on the frame; they pin the defaults that a device has when
    // it overrides nothing.
    EXPECT_TRUE(device.HandleInvalidState());
    EXPECT_EQ(device.GetDefaultRTFormat(), kRTFormatARGB32);
    EXPECT_EQ(device.GetDefaultHDRRTFormat(), kRTFormatARGBHalf);
    EXPECT_EQ(GetDynamicBatchingVertexLimit(), 49152);
}
