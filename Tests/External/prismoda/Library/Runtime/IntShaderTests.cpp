// The runtime shader model: which sub-shader draws and serves each path,
// render queues, light modes, shared passes and pruning.
#include <gtest/gtest.h>

#include <string>

#include "External/prismoda/Library/Runtime/IntShader.h"
#include "External/prismoda/Library/Runtime/Program.h"
#include "External/prismoda/Library/TagIDs.h"
#include "Tests/External/prismoda/Library/Runtime/ShaderRuntimeTestSupport.h"
#include "Tests/TestSupport/LogCapture.h"

using namespace Prismoda;

namespace
{
// Builds sub-shaders and passes by hand, without the parser, so each test sets just the tags and
// state it needs. The choices under test are made in PostParseSetup, which has to run after the
// sub-shaders are appended.
class IntShaderTest : public ShaderRuntimeTest
{
protected:
    // The null renderer would run any program.
    void SetUp() override
    {
        ShaderRuntimeTest::SetUp();
        device.SetRendererType(kGfxRendererOpenGLES20);
    }
    // The pass comes back holding the reference of its creation. AppendPass takes that reference
    // over, so a pass in one sub-shader counts 1; a test that keeps the pass to itself must call
    // Release. A null lightMode leaves the tag out.
    static Pass* MakePass(const char* lightMode, const char* name = "")
    {
        Pass* pass = new Pass(Pass::kNormalPass);
        if (lightMode != nullptr)
            pass->tags[TagNameToID("LightMode")] = TagNameToID(lightMode);
        pass->name = name;
        return pass;
    }
    static SubShader* MakeSubShader(const char* lightMode, int lod = 0)
    {
        SubShader* subShader = new SubShader();
        subShader->AppendPass(MakePass(lightMode));
        subShader->lod = lod;
        return subShader;
    }
    // A pass whose program cannot run on the device.
    static Pass* MakeUnsupportedPass(const char* lightMode)
    {
        Pass* pass = MakePass(lightMode);
        Program* program = new Program(1);
        program->AddSubProgram(NewTestSubProgram(false), 0);
        pass->state.SetProgram(kShaderVertex, program);
        // Gives up the reference from `new`, which leaves the pass's state holding the program.
        program->Release();
        return pass;
    }
    // Runs one queue tag through the full setup, so the result includes both the name lookup and
    // the offset.
    static int QueueOf(const char* value)
    {
        IntShader shader;
        SubShader* subShader = MakeSubShader(nullptr);
        subShader->tags[TagNameToID("Queue")] = TagNameToID(value);
        shader.AppendSubShader(subShader);
        shader.PostParseSetup();
        return shader.GetQueue();
    }
};

// With a limit of 200 the sub-shader of 300 is passed over and the one of 100 is active. The
// vertex-lit path gets -1 because its only candidate was the skipped one. The limit must be set
// before PostParseSetup, which makes the choice.
TEST_F(IntShaderTest, TheShaderLODSkipsSubShadersAboveIt)
{
    IntShader shader;
    shader.AppendSubShader(MakeSubShader("Vertex", 300));
    shader.AppendSubShader(MakeSubShader("ForwardBase", 100));
    shader.lod = 200;
    shader.PostParseSetup();
    EXPECT_EQ(shader.GetActiveSubShaderIndex(), 1);
    EXPECT_EQ(shader.GetPathSubShader(kPathForward), 1);
    EXPECT_EQ(shader.GetPathSubShader(kPathVertexLit), -1);
}

// The rule works in one direction only. Forward at index 1 behind Vertex at index 0 is given up
// and reads -1, but Vertex at 1 behind ForwardBase at 0 is kept.
TEST_F(IntShaderTest, ALaterPathSubShaderThanAnEarlierPathsIsNotUsed)
{
    IntShader vertexFirst;
    vertexFirst.AppendSubShader(MakeSubShader("Vertex"));
    vertexFirst.AppendSubShader(MakeSubShader("ForwardBase"));
    vertexFirst.PostParseSetup();
    EXPECT_EQ(vertexFirst.GetPathSubShader(kPathVertexLit), 0);
    EXPECT_EQ(vertexFirst.GetPathSubShader(kPathForward), -1);

    IntShader forwardFirst;
    forwardFirst.AppendSubShader(MakeSubShader("ForwardBase"));
    forwardFirst.AppendSubShader(MakeSubShader("Vertex"));
    forwardFirst.PostParseSetup();
    EXPECT_EQ(forwardFirst.GetPathSubShader(kPathForward), 0);
    EXPECT_EQ(forwardFirst.GetPathSubShader(kPathVertexLit), 1);

    // The lightmapped path keeps its own choice.
    IntShader lightmapped;
    lightmapped.AppendSubShader(MakeSubShader("Vertex"));
    lightmapped.AppendSubShader(MakeSubShader("VertexLM"));
    lightmapped.PostParseSetup();
    EXPECT_EQ(lightmapped.GetPathSubShader(kPathVertexLightmapped), 1);
}

// The queue is the named base plus a signed offset, as in 4000 + 10 = 4010. A space before the
// sign is accepted, but one after it drops the offset, so "Geometry + 5" stays at 2000. Offsets
// too large for an int stop at its limits.
TEST_F(IntShaderTest, QueueNamesWithOffsets)
{
    struct Case
    {
        const char* value;
        int queue;
    };
    const Case cases[] = {
        {"Overlay", 4000},     {"overlay+10", 4010},  {"Geometry-10", 1990},   {"Transparent+1", 3001},
        {"Background", 1000},  {"AlphaTest", 2450},   {"Geometry + 5", 2000},  {"Transparent +7", 3007},
        {"Overlay+99999999999999", 2147483647},       {"Background-99999999999999", -2147483647 - 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QueueOf(c.value), c.queue) << c.value;
}

TEST_F(IntShaderTest, AnUndefinedQueueLogsTheValueAsInternedAndKeeps2000)
{
    // The capture has to exist before QueueOf runs, since the message is logged during setup.
    LogCapture log;
    // A known name with further letters behind it is not that name: the value is refused as a
    // whole and not cut down to Transparent.
    EXPECT_EQ(QueueOf("Transparentx"), 2000);
    EXPECT_TRUE(log.Contains("Undefined Queue: 'Transparentx'"));
}

TEST_F(IntShaderTest, LightModesResolveWithoutRegardToCase)
{
    Pass* lower = MakePass("forwardbase");
    EXPECT_EQ(lower->ResolveLightMode(), kLightModeForwardBase);
    lower->Release();

    LogCapture log;
    Pass* unknown = MakePass("Foo");
    // An unknown mode is logged and treated as Always, so the pass is still usable.
    EXPECT_EQ(unknown->ResolveLightMode(), kLightModeAlways);
    EXPECT_TRUE(log.Contains("Invalid lightMode: Foo"));
    unknown->Release();

    // Without a LightMode tag the pass's own state decides: lighting switched on makes it a Vertex
    // pass.
    Pass* lit = MakePass(nullptr);
    lit->state.lighting = true;
    EXPECT_EQ(lit->ResolveLightMode(), kLightModeVertex);
    lit->tags[TagNameToID("RequireOptions")] = TagNameToID("SoftVegetation");
    // The option tag was set after the first resolve, so the pass is resolved again before the
    // flag is read.
    lit->ResolveLightMode();
    EXPECT_TRUE(lit->RequiresSoftVegetation());
    lit->Release();
}

// A pass without a tag counts as Always, and a sub-shader with nothing else gets 5, that is bits 1
// and 4. ForwardBase and ForwardAdd together give the single bit 4, so the add pass is reported by
// a flag of its own.
TEST_F(IntShaderTest, OnlyAlwaysPassesGiveMaskFiveAndForwardAddIsFlagged)
{
    SubShader always;
    always.AppendPass(MakePass(nullptr));
    always.ComputeLightModeMask();
    EXPECT_EQ(always.GetLightModeMask(), 5u);

    SubShader forward;
    forward.AppendPass(MakePass("ForwardBase"));
    forward.AppendPass(MakePass("ForwardAdd"));
    forward.ComputeLightModeMask();
    EXPECT_EQ(forward.GetLightModeMask(), 4u);
    EXPECT_TRUE(forward.HasForwardAdd());
}

TEST_F(IntShaderTest, CopiesAndNamedPassesShareTheirPasses)
{
    SubShader source;
    source.AppendPass(MakePass(nullptr, "BASE"));
    source.AppendPass(MakePass(nullptr, "OTHER"));
    source.AppendPass(MakePass(nullptr, "BASE"));
    SubShader target;
    // Each match is appended to the target in the source's order, and the count is returned. Names
    // are compared exactly here, so "Base" finds nothing.
    EXPECT_EQ(source.AppendPassesNamed("BASE", target), 2);
    EXPECT_EQ(source.AppendPassesNamed("Base", target), 0);
    EXPECT_EQ(target.GetPassCount(), 2);
    // The target holds the same pass objects and not copies, which is why a change to one would
    // show in both.
    EXPECT_EQ(target.GetPass(0), source.GetPass(0));
    EXPECT_EQ(target.GetPass(1), source.GetPass(2));
    // One reference belongs to the source and one to the target.
    EXPECT_EQ(source.GetPass(0)->GetRefCount(), 2);

    // A copy has its own list but shares the passes. The "OTHER" pass, which the target did not
    // take, goes from 1 reference to 2 and back to 1 when the copy is deleted.
    SubShader* copy = source.MakeCopy();
    EXPECT_EQ(copy->GetValidPassCount(), 3);
    EXPECT_EQ(source.GetPass(1)->GetRefCount(), 2);
    delete copy;
    EXPECT_EQ(source.GetPass(1)->GetRefCount(), 1);
}

// Three outcomes for a pass that cannot run: a ShadowCaster stays in the list but outside the
// valid count, a VertexLMRGBM pass is removed from the list, and an ordinary pass makes the call
// return false, which costs the shader that whole sub-shader.
TEST_F(IntShaderTest, AnUnsupportedShadowPassStaysUncountedAndAnyOtherDropsTheSubShader)
{
    SubShader shadow;
    shadow.AppendPass(MakePass(nullptr));
    shadow.AppendPass(MakeUnsupportedPass("ShadowCaster"));
    EXPECT_TRUE(shadow.RemoveUnsupportedPasses(nullptr));
    EXPECT_EQ(shadow.GetPassCount(), 2);
    EXPECT_EQ(shadow.GetValidPassCount(), 1);

    SubShader rgbm;
    rgbm.AppendPass(MakePass(nullptr));
    rgbm.AppendPass(MakeUnsupportedPass("VertexLMRGBM"));
    EXPECT_TRUE(rgbm.RemoveUnsupportedPasses(nullptr));
    EXPECT_EQ(rgbm.GetPassCount(), 1);

    SubShader plain;
    plain.AppendPass(MakeUnsupportedPass(nullptr));
    EXPECT_FALSE(plain.RemoveUnsupportedPasses(nullptr));

    IntShader shader;
    SubShader* bad = new SubShader();
    bad->AppendPass(MakeUnsupportedPass(nullptr));
    shader.AppendSubShader(bad);
    shader.AppendSubShader(MakeSubShader(nullptr));
    shader.ResolveDependenciesAndPrune(nullptr, false);
    // Pruning closes the gap, so the sub-shader appended second is now at index 0.
    ASSERT_EQ(shader.GetSubShaderCount(), 1);
    EXPECT_NE(shader.GetSubShader(0).channels & 1u, 0u); // the vertex channel
}

// Both sub-shaders can run, so the first is active. IgnoreProjector is read from it, and "TRUE"
// matches because tag names are interned without regard to case.
TEST_F(IntShaderTest, TheActiveSubShaderAnswersTagsAndIgnoreProjector)
{
    IntShader shader;
    SubShader* first = MakeSubShader(nullptr);
    first->tags[TagNameToID("IgnoreProjector")] = TagNameToID("TRUE");
    SubShader* second = MakeSubShader(nullptr);
    second->tags[TagNameToID("RenderType")] = TagNameToID("Opaque");
    shader.AppendSubShader(first);
    shader.AppendSubShader(second);
    shader.PostParseSetup();
    EXPECT_TRUE(shader.GetIgnoreProjector());
    // With true only the active sub-shader is asked, and it lacks the tag. With false the search
    // goes on to the others and finds it in the second.
    EXPECT_EQ(shader.GetTag(TagNameToID("RenderType"), true), -1);
    EXPECT_EQ(shader.GetTag(TagNameToID("RenderType"), false), TagNameToID("Opaque"));
}
} // namespace
