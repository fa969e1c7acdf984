// The vertex-lit loop on a recording batch renderer: pass choice by
// lightmap state, ascending static batches, pass-by-pass batching, the
// combiner-cache resets, the vertex-lit flag and camera renderables.
#include <string>
#include <vector>

#include "External/prismoda/Library/Runtime/Pass.h"
#include "RenderLoopTestSupport.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/RenderLoops/ForwardVertexRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/Texture/LightmapSettings.h"

namespace
{
std::string PlainShaderText(const char* name, const char* subShaderTags, const char* passes)
{
    // The tag string is pasted in as it stands, so callers bring their own quotes around names and
    // values. An empty string leaves an empty Tags block, and the passes follow it in the order
    // given.
    return std::string("Shader \"") + name + "\" { SubShader { Tags { " + subShaderTags + " } " + passes + " } }";
}
const char kVertex[] = "Pass { Tags { \"LightMode\" = \"Vertex\" } }";
const char kVertexAndAlwaysPasses[] = "Pass { Tags { \"LightMode\" = \"Vertex\" } } Pass { Tags { \"LightMode\" = \"Always\" } }";
// The order matters, since the tests name a pass by its index: 0 is ForwardBase, 1 Vertex, 2
// VertexLM and 3 VertexLMRGBM. Moving a pass changes the expected "pass All 0 N" lines.
const char kAllModes[] = "Pass { Tags { \"LightMode\" = \"ForwardBase\" } } Pass { Tags { \"LightMode\" = \"Vertex\" } } "
                         "Pass { Tags { \"LightMode\" = \"VertexLM\" } } Pass { Tags { \"LightMode\" = \"VertexLMRGBM\" } }";

// Logs each combiner-cache reset and each change of the vertex-lit flag.
class FlagDevice : public RecordingGfxDevice
{
public:
    // Both overrides write to the log that also takes the passes and draws, so one comparison
    // covers their order relative to the drawing.
    void ResetCombinerCache() override { RenderLoopLog().push_back("reset"); }
    void SetInsideVertexLitLoop(bool inside) override { RenderLoopLog().push_back(inside ? "flag on" : "flag off"); }
};

// A camera renderable that logs its name, with " flagged" added if the vertex-lit flag is still up
// when it is called. Expected lines without that suffix therefore prove that the loop dropped the
// flag first. The name is kept as a bare pointer, so it has to outlive the object; the tests pass
// literals.
struct FlagRecordingRenderable : Renderable
{
    explicit FlagRecordingRenderable(const char* n) : name(n) {}
    void RenderRenderable() override
    {
        RenderLoopLog().push_back(std::string("renderable ") + name + (IsVertexLitLoopActive() ? " flagged" : ""));
    }
    const char* name;
};

// Each test fills a node list and calls Draw, which runs the camera's own loop on the vertex path
// and hands back what was logged. Draws then strips the pass lines for tests that care only about
// the order of objects.
class VertexRenderLoopTest : public RenderLoopFixture
{
protected:
    void SetUp() override
    {
        RenderLoopFixture::SetUp();
        camera = &MakeCamera();
        loop = &camera->GetRenderLoop();
        // The settings object is registered as the current manager, so what SetLightmapSlots and
        // the renderers' indices say reaches the loop through it.
        lightmaps = static_cast<LightmapSettings*>(
            CreateObjectFromClassID(kLightmapSettingsClassID, 0, kMemBaseObject, kCreateAndRegister));
        SetManagerPtrInContext(kLightmapSettings, lightmaps);
    }
    void TearDown() override
    {
        SetManagerPtrInContext(kLightmapSettings, nullptr);
        // A test may have installed a device that lives in its own body and is gone by the time
        // this runs, so the fixture's device goes back in before the base class tears down.
        SetGfxDevice(&device);
        RenderLoopFixture::TearDown();
    }
    Object& Shader(const char* name, const char* passes = kVertex, const char* tags = "")
    {
        // The text is a temporary that lives until the end of this statement, which covers the
        // whole MakeShader call but nothing after it.
        return MakeShader(PlainShaderText(name, tags, passes).c_str());
    }
    // Lightmap slots: true holds a lightmap (any object stands in for it).
    void SetLightmapSlots(std::vector<bool> slots)
    {
        std::vector<LightmapData>& maps = lightmaps->GetLightmapsForEditing();
        // Every slot starts again from its default, so nothing remains of an earlier case. A list
        // of {false} still makes one slot, one without a lightmap, which is a different case from
        // no slots at all.
        maps.assign(slots.size(), LightmapData());
        for (size_t i = 0; i < slots.size(); ++i)
            if (slots[i])
                maps[i].m_Lightmap = PPtr<Texture2D>(lightmaps->GetInstanceID());
    }
    // Clearing the log first means that the result holds this run only. Flag changes and cache
    // resets are left out unless keepFlags is set, so most tests need not list them. Searching
    // backwards from position 0 can match only at the start of a line, which makes it a prefix
    // test.
    std::vector<std::string> Draw(VisibleNodes& nodes, bool keepFlags = false)
    {
        RenderLoopLog().clear();
        DoRenderLoop(*loop, kRenderPathVertex, nodes);
        std::vector<std::string> out;
        for (const std::string& line : RenderLoopLog())
            if (keepFlags || (line.rfind("flag", 0) != 0 && line != "reset"))
                out.push_back(line);
        return out;
    }
    // Drops the "pass " lines and keeps draws, batches and renderables in the order they were
    // logged.
    static std::vector<std::string> Draws(const std::vector<std::string>& log)
    {
        std::vector<std::string> out;
        for (const std::string& line : log)
            if (line.rfind("pass ", 0) != 0)
                out.push_back(line);
        return out;
    }

    Camera* camera = nullptr;
    RenderLoop* loop = nullptr;
    LightmapSettings* lightmaps = nullptr;
};
} // namespace

TEST_F(VertexRenderLoopTest, PassSuitabilityTable)
{
    using namespace Prismoda;
    struct Case
    {
        int available, required, mode;
        bool lightmapped, rgbm, expected;
    };
    // A pass that requires 1 is refused when 0 is available and accepted when 1 is. After that the
    // mode decides: Always ignores the lightmap state, Vertex wants no lightmap, VertexLM wants
    // one without RGBM, and VertexLMRGBM wants both. The forward and shadow-caster modes are
    // refused even with nothing required.
    const Case cases[] = {
        {0, 0, kLightModeAlways, false, false, true},
        {0, 1, kLightModeAlways, false, false, false},
        {1, 1, kLightModeAlways, true, true, true},
        {0, 0, kLightModeVertex, false, false, true},
        {0, 0, kLightModeVertex, true, false, false},
        {0, 0, kLightModeVertexLM, true, false, true},
        {0, 0, kLightModeVertexLM, true, true, false},
        {0, 0, kLightModeVertexLM, false, false, false},
        {0, 0, kLightModeVertexLMRGBM, true, true, true},
        {0, 0, kLightModeVertexLMRGBM, true, false, false},
        {0, 0, kLightModeForwardBase, false, false, false},
        {0, 0, kLightModeForwardAdd, false, false, false},
        {0, 0, kLightModeShadowCaster, false, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsVertexPassSuitable(c.available, c.required, c.mode, c.lightmapped, c.rgbm), c.expected)
            << "mode " << c.mode << " lightmapped " << c.lightmapped << " rgbm " << c.rgbm;
}

TEST_F(VertexRenderLoopTest, LightmapStateAndRGBMChooseOnePassAndForwardBaseNeverDraws)
{
    Material& material = MakeMaterial(Shader("All", kAllModes), "m");
    DrawRecorder& renderer = MakeRenderer("r", Vector3f(0, 0, 5), {&material});
    VisibleNodes nodes;
    // The node is built once and shared by all cases. Only the slots, the renderer's index and the
    // capabilities change between draws, so the loop has to look at them afresh each time.
    nodes.push_back(NodeOf(renderer));
    struct Case
    {
        std::vector<bool> slots;
        int lightmapIndex;
        int texUnits;
        bool rgbmSupport;
        const char* expected;
    };
    // The RGBM pass needs both the support flag and enough texture units: 3 units with support
    // give pass 3, while 2 units with support, or 8 without, fall back to pass 2. An index that
    // leads to no lightmap gives pass 1, whether it is 255 with no slots or 1 with a single slot.
    const Case cases[] = {
        {{}, 255, 2, false, "pass All 0 1"},
        {{true}, 0, 2, false, "pass All 0 2"},
        {{true}, 0, 3, true, "pass All 0 3"},
        {{true}, 0, 2, true, "pass All 0 2"},  // too few units to decode
        {{true}, 0, 8, false, "pass All 0 2"}, // the OpenGL ES devices: no RGBM
        {{false}, 0, 3, true, "pass All 0 1"}, // an empty slot
        {{true}, 1, 2, false, "pass All 0 1"}, // past the lightmaps
    };
    for (const Case& c : cases)
    {
        SetLightmapSlots(c.slots);
        renderer.SetLightmapIndexInt(c.lightmapIndex);
        GetDeviceCapabilities().maxTexUnits = c.texUnits;
        GetDeviceCapabilities().hasRGBMLightmaps = c.rgbmSupport;
        // The whole log is compared, so a second pass drawn for the same object would fail the
        // case too.
        EXPECT_EQ(Draw(nodes), (std::vector<std::string>{c.expected, "draw r"}))
            << "index " << c.lightmapIndex << " units " << c.texUnits << " rgbm " << c.rgbmSupport;
    }
}

TEST_F(VertexRenderLoopTest, StaticBatchIndicesSortAscending)
{
    Material& material = MakeMaterial(Shader("Plain"), "m");
    DrawRecorder& one = MakeRenderer("one", Vector3f(0, 0, 1), {&material});
    DrawRecorder& two = MakeRenderer("two", Vector3f(0, 0, 2), {&material});
    DrawRecorder& none = MakeRenderer("none", Vector3f(0, 0, 3), {&material});
    // The third renderer keeps its default index and is expected ahead of index 1.
    one.staticBatch = 1;
    two.staticBatch = 2;
    VisibleNodes nodes;
    // The list order is two, none, one and the distance order is one, two, none. The expected
    // order matches neither, so only the batch index can have produced it.
    for (DrawRecorder* r : {&two, &none, &one})
        nodes.push_back(NodeOf(*r));
    EXPECT_EQ(Draws(Draw(nodes)), (std::vector<std::string>{"batch none one two"}));
}

TEST_F(VertexRenderLoopTest, TwoPassObjectsBatchPassByPassOnlyWhenStaticallyBatched)
{
    Material& material = MakeMaterial(Shader("Two", kVertexAndAlwaysPasses), "m");
    DrawRecorder& a = MakeRenderer("a", Vector3f(0, 0, 1), {&material});
    DrawRecorder& b = MakeRenderer("b", Vector3f(0, 0, 2), {&material});
    VisibleNodes nodes;
    nodes.push_back(NodeOf(a));
    nodes.push_back(NodeOf(b));
    // First passes sort before the second ones (nearer first), so the two
    // pass-0 records meet.
    EXPECT_EQ(Draw(nodes), (std::vector<std::string>{"pass Two 0 0", "draw a", "pass Two 0 0", "draw b",
                                                     "pass Two 0 1", "draw a", "pass Two 0 1", "draw b"}));
    // With a shared index the pass is set once for both objects, giving two pass lines instead of
    // four. Pass 0 is finished for both before pass 1 starts.
    a.staticBatch = b.staticBatch = 1;
    EXPECT_EQ(Draw(nodes), (std::vector<std::string>{"pass Two 0 0", "batch a b", "pass Two 0 1", "batch a b"}));
}

TEST_F(VertexRenderLoopTest, CombinerCacheResetsAtListStartAndOnLightmapChanges)
{
    FlagDevice flags;
    flags.SetRendererType(kGfxRendererOpenGLES20);
    // The device has to be in place before Draw, since the resets and flag changes are logged by
    // its overrides.
    SetGfxDevice(&flags);
    Material& material = MakeMaterial(Shader("Plain"), "m");
    DrawRecorder& a = MakeRenderer("a", Vector3f(0, 0, 1), {&material});
    DrawRecorder& b = MakeRenderer("b", Vector3f(0, 0, 2), {&material});
    DrawRecorder& c = MakeRenderer("c", Vector3f(0, 0, 3), {&material});
    // Two records share index 1 and the third has 2, so the index changes once after the first
    // record. The objects still draw with the Vertex pass, so they count as not lightmapped here;
    // the differing index alone splits the batch.
    a.SetLightmapIndexInt(1);
    b.SetLightmapIndexInt(1);
    c.SetLightmapIndexInt(2);
    VisibleNodes nodes;
    for (DrawRecorder* r : {&a, &b, &c})
        nodes.push_back(NodeOf(*r));
    const std::vector<std::string> log = Draw(nodes, true);
    // Opaque list: start, the first record (no previous key), the change to
    // index 2 (before the pending batch flushes); the flag drops while the
    // renderables up to queue 2000 draw; then the empty transparent list.
    EXPECT_EQ(log, (std::vector<std::string>{"reset", "flag on", "flag off", "flag on", "reset", "pass Plain 0 0",
                                             "reset", "batch a b", "pass Plain 0 0", "draw c", "flag off", "reset",
                                             "flag on", "flag off"}));
    // The flag must not outlast the loop, even though the transparent list had nothing to draw.
    EXPECT_FALSE(IsVertexLitLoopActive());
}

TEST_F(VertexRenderLoopTest, RenderablesDrawUnflaggedAtTheirQueuesOnce)
{
    // Transparent is queue 3000, so this material sits at 3000 - 499 = 2501, the same queue as one
    // of the renderables below.
    Material& glass = MakeMaterial(Shader("Glass", kVertex, "\"Queue\" = \"Transparent-499\""), "g");
    Material& top = MakeMaterial(Shader("Top", kVertex, "\"Queue\" = \"Overlay\""), "top");
    DrawRecorder& clear = MakeRenderer("clear", Vector3f(0, 0, 5), {&glass});
    DrawRecorder& last = MakeRenderer("last", Vector3f(0, 0, 6), {&top});
    FlagRecordingRenderable halo("3000"), after("2501");
    // Added in descending order on purpose: drawing has to follow the queue numbers, not the order
    // of these calls.
    GetRenderManager().AddCameraRenderable(&halo, 3000);
    GetRenderManager().AddCameraRenderable(&after, 2501);
    VisibleNodes nodes;
    nodes.push_back(NodeOf(clear));
    // At the shared queue 2501 the object goes before the renderable. The one at 3000 has no
    // object after it and must still be drawn before the loop ends.
    EXPECT_EQ(Draws(Draw(nodes)), (std::vector<std::string>{"draw clear", "renderable 2501", "renderable 3000"}));
    // With an Overlay object in the list, both renderables have to come before it, and neither may
    // be drawn a second time at the end.
    nodes.push_back(NodeOf(last));
    EXPECT_EQ(Draws(Draw(nodes)),
              (std::vector<std::string>{"draw clear", "renderable 2501", "renderable 3000", "draw last"}));
    // The manager holds plain pointers to these two locals, so they are taken out before they go
    // out of scope.
    GetRenderManager().RemoveCameraRenderable(&halo);
    GetRenderManager().RemoveCameraRenderable(&after);
}
