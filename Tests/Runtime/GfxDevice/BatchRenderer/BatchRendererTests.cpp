// The batch renderer over recording renderers and group-drawing hooks:
// flushes at every change of pass or kind, single instances drawn by the
// renderer itself, what is never batched, and the group hand-over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/BatchRenderer/BatchRenderer.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// One log shared by the renderers and the group hooks, so a test can check the order of single and
// group draws against each other. SetUp clears it.
std::vector<std::string> gEvents;

// Stands in for a drawable: it logs its name and subset when asked to render itself. The render
// mode plays no part in drawing; only RecordingParticleGroups reads it to decide what may join a
// group.
class RecordingRenderer : public BaseRenderer
{
public:
    RecordingRenderer(const char* name, RendererType type, int renderMode = 0)
        : BaseRenderer(type), name(name), renderMode(renderMode)
    {
    }
    void Render(int subset, const ChannelAssigns&) override
    {
        gEvents.push_back(std::string("render ") + name + " " + std::to_string(subset));
    }
    void UpdateTransformInfo() override {}
    uint32_t GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterialPPtr(int) const override { return PPtr<Material>(); }

    std::string name;
    int renderMode;
};

// Logs one event for a whole group, with the names in the order the instances were handed over;
// subsets are left out. The cast holds because these tests add nothing but RecordingRenderer
// objects.
void RecordGroup(const char* kind, const BatchInstance* instances, size_t count)
{
    std::string event = std::string("group ") + kind;
    for (size_t i = 0; i < count; ++i)
        event += " " + static_cast<RecordingRenderer*>(instances[i].renderer)->name;
    gEvents.push_back(event);
}

class RecordingMeshGroups : public BatchGroupRenderer
{
public:
    bool JoinsGroups(const BaseRenderer&) override { return true; }
    void RenderMultiple(const BatchInstance* instances, size_t count, const ChannelAssigns&) override
    {
        RecordGroup("meshes", instances, count);
    }
};

// Mesh particles (render mode 4) stay out of the groups.
class RecordingParticleGroups : public BatchGroupRenderer
{
public:
    bool JoinsGroups(const BaseRenderer& renderer) override
    {
        return static_cast<const RecordingRenderer&>(renderer).renderMode != 4;
    }
    void RenderMultiple(const BatchInstance* instances, size_t count, const ChannelAssigns&) override
    {
        RecordGroup("particles", instances, count);
    }
};

// The hooks are registered by address, so they live at namespace scope and outlast each test's
// fixture.
RecordingMeshGroups gMeshGroups;
RecordingParticleGroups gParticleGroups;

// Passing false registers null for both kinds, which is the state of having no group drawing at
// all.
void InstallRecordingGroups(bool installed)
{
    SetBatchGroupRenderer(kRendererMesh, installed ? &gMeshGroups : nullptr);
    SetBatchGroupRenderer(kRendererParticleSystem, installed ? &gParticleGroups : nullptr);
}

// A device whose texture generation may need positions.
class TexGenDevice : public NullGfxDevice
{
public:
    // Read from a plain member so that a test can switch the answer between two Add calls.
    bool IsPositionRequiredForTexGen() const override { return positionTexGen; }
    bool positionTexGen = false;
};

// Installs a device and the recording hooks around each test and offers a few renderers of both
// kinds. The device is declared before the batch, so it is built first and destroyed last.
class BatchRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gEvents.clear();
        SetGfxDevice(&device);
        InstallRecordingGroups(true);
        pass.Bind(kShaderChannelVertex, kVertexCompVertex);
        otherPass.Bind(kShaderChannelVertex, kVertexCompVertex);
        noPositions.Bind(kShaderChannelColor, kVertexCompColor);
    }
    // The hooks and the current device are global, and the device is a member of this fixture, so
    // the global pointer has to be cleared before the member dies.
    void TearDown() override
    {
        InstallRecordingGroups(false);
        SetGfxDevice(nullptr);
    }
    // Queues a renderer with a translation taken from the number of events logged so far; the log
    // itself doesn't show the matrix.
    void Add(RecordingRenderer& renderer, const ChannelAssigns& channels, int subset = 0)
    {
        Matrix4x4f matrix;
        matrix.SetTranslate(Vector3f(float(gEvents.size()), 0.0f, 0.0f));
        batch.Add(&renderer, subset, &channels, matrix, 0);
    }

    TexGenDevice device;
    BatchRenderer batch;
    ChannelAssigns pass, otherPass, noPositions;
    RecordingRenderer meshA{"meshA", kRendererMesh}, meshB{"meshB", kRendererMesh}, meshC{"meshC", kRendererMesh};
    RecordingRenderer particlesA{"particlesA", kRendererParticleSystem};
    RecordingRenderer particlesB{"particlesB", kRendererParticleSystem};
    // Same renderer type as the other particles, but mode 4 makes
    // RecordingParticleGroups::JoinsGroups refuse it.
    RecordingRenderer meshParticles{"meshParticles", kRendererParticleSystem, 4};
};
} // namespace

// Each Add meets a pending instance of the other kind and flushes it, so no batch grows beyond
// one. That is why single render events appear although both group hooks are installed.
TEST_F(BatchRendererTest, AlternatingMeshAndParticleRenderersFlushAtEveryChangeOfKind)
{
    Add(meshA, pass);
    Add(particlesA, pass);
    Add(meshB, pass);
    Add(particlesB, pass);
    batch.Flush();
    const std::vector<std::string> expected = {"render meshA 0", "render particlesA 0", "render meshB 0",
                                               "render particlesB 0"};
    EXPECT_EQ(gEvents, expected);
}

// Three meshes and two particle renderers each collect into one batch, and the change between them
// flushes the meshes. The final meshA is alone in its batch, so it is drawn by its own Render with
// subset 2.
TEST_F(BatchRendererTest, ConsecutiveRenderersOfOneKindAndPassGoToTheirGroupDrawing)
{
    Add(meshA, pass, 1);
    Add(meshB, pass);
    Add(meshC, pass);
    Add(particlesA, pass);
    Add(particlesB, pass);
    Add(meshA, otherPass, 2); // a new pass flushes the particles
    batch.Flush();
    const std::vector<std::string> expected = {"group meshes meshA meshB meshC", "group particles particlesA particlesB",
                                               "render meshA 2"};
    EXPECT_EQ(gEvents, expected);
    EXPECT_EQ(batch.GetPendingCount(), 0u);
}

TEST_F(BatchRendererTest, ASingleInstanceIsDrawnByTheRendererWithItsMatrix)
{
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(5.0f, 6.0f, 7.0f));
    batch.Add(&meshA, 3, &pass, matrix, 0);
    // Add only queues the instance; nothing is drawn before the flush.
    EXPECT_TRUE(gEvents.empty());
    batch.Flush();
    EXPECT_EQ(gEvents, std::vector<std::string>{"render meshA 3"});
    // The renderer draws itself without receiving a matrix, so the batch has to put the instance's
    // matrix on the device, where it can still be read after the flush.
    EXPECT_EQ(device.GetWorldMatrix().GetPosition().x, 5.0f);
}

// Drawing at once doesn't flush what is pending: meshC is logged while meshA and meshB still wait,
// so it comes before their group in the final list.
TEST_F(BatchRendererTest, WhatCannotBeBatchedIsDrawnAtOnceAndLeavesTheGroupPending)
{
    Add(meshA, pass);
    Add(meshB, pass);
    device.positionTexGen = true; // texture generation reads positions: nothing batches
    Add(meshC, pass);
    EXPECT_EQ(gEvents, std::vector<std::string>{"render meshC 0"});
    EXPECT_EQ(batch.GetPendingCount(), 2u);
    device.positionTexGen = false;
    // Two steps happen in this one call: the waiting meshes go out as a group, then the renderer
    // that may not join a group draws itself.
    Add(meshParticles, pass); // a change of kind flushes; mesh particles draw alone
    Add(particlesA, noPositions); // a pass without positions flushes and draws alone
    batch.Flush();
    const std::vector<std::string> expected = {"render meshC 0", "group meshes meshA meshB", "render meshParticles 0",
                                               "render particlesA 0"};
    EXPECT_EQ(gEvents, expected);
}

// Nothing is ever queued here, so the closing flush must leave the count at three.
TEST_F(BatchRendererTest, WithTexGenOnEveryInstanceIsDrawnAtOnce)
{
    device.positionTexGen = true;
    Add(meshA, pass);
    Add(meshB, pass);
    Add(meshC, pass);
    EXPECT_EQ(gEvents.size(), 3u);
    EXPECT_EQ(batch.GetPendingCount(), 0u);
    batch.Flush();
    EXPECT_EQ(gEvents.size(), 3u);
}

// Takes away the hooks that SetUp installed. The two meshes may still wait together, but with
// nobody to draw them as a group each one renders itself, in the order added.
TEST_F(BatchRendererTest, AGroupOfAKindWithoutItsHookIsDrawnOneByOne)
{
    InstallRecordingGroups(false);
    Add(meshA, pass);
    Add(meshB, pass);
    batch.Flush();
    const std::vector<std::string> expected = {"render meshA 0", "render meshB 0"};
    EXPECT_EQ(gEvents, expected);
}
