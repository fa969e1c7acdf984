// The render-loop driver and the forward loop on a recording batch renderer:
// the queues, pass choice, order, batching, camera renderables at their
// queues, the pre-pass message, renderer values for one draw only, and the
// screen-space shadow collection without a screen texture, and the sun's
// shadow map drawn before its receivers and returned after them.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "RenderLoopTestSupport.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "External/prismoda/Library/Runtime/Pass.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderLoops/LightmapSetup.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/Graphics/Texture/RenderBufferManager.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Shaders/Properties/BuiltinShaderParams.h"
#include "Runtime/Shaders/Properties/ShaderKeywords.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// Draws small hand-made scenes through the camera's render loop and compares the log of pass sets,
// draws, batches and renderables with an expected list. Scenes are built from shader text, whose
// tags choose the queue and whose passes choose the light modes, then materials, renderers placed
// along z, and nodes. Tests about the queues call SetupForCamera and then BuildQueues and read the
// loop's two lists, while those about drawing go through Draw and the shared log. The lights, the
// shadow tests and the renderables also change managers and device capabilities that outlive one
// draw, so the order of set-up, draw and restore matters there.
std::string ColorShaderText(const char* name, const char* subShaderTags, const char* passes)
{
    return std::string("Shader \"") + name + "\" { Properties { _Color (\"C\", Color) = (1,1,1,1) } SubShader { Tags { " +
           subShaderTags + " } " + passes + " } }";
}
// The position of a pass in this text is the last number of a "pass" log line: with kBaseAdd,
// "pass Lit 0 0" is the base pass and "pass Lit 0 1" the additive one.
const char kBase[] = "Pass { Tags { \"LightMode\" = \"ForwardBase\" } }";
const char kBaseAdd[] =
    "Pass { Tags { \"LightMode\" = \"ForwardBase\" } } Pass { Tags { \"LightMode\" = \"ForwardAdd\" } }";

class RenderLoopTest : public RenderLoopFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because MakeCamera builds on it. The loop is then borrowed
        // from the camera, so it must not be used after the camera is gone.
        RenderLoopFixture::SetUp();
        camera = &MakeCamera();
        loop = &camera->GetRenderLoop();
    }
    Object& Shader(const char* name, const char* tags = "", const char* passes = kBase)
    {
        return MakeShader(ColorShaderText(name, tags, passes).c_str());
    }
    // Draws the nodes with the forward path and returns the drawing log.
    std::vector<std::string> Draw(VisibleNodes& nodes, int path = 1)
    {
        // The log is shared, so lines from an earlier Draw would otherwise sit in front of this
        // one's. The result is a copy and stays whole when a later Draw clears the log.
        RenderLoopLog().clear();
        DoRenderLoop(*loop, path, nodes);
        return RenderLoopLog();
    }
    // Only the lines that draw.
    static std::vector<std::string> Draws(const std::vector<std::string>& log)
    {
        // The prefix is looked for at position 0 only, so a line is dropped when it starts with
        // "pass " and kept when the word comes later. Lines a test logs itself, such as "green
        // 1.000000", stay in.
        std::vector<std::string> out;
        for (const std::string& line : log)
            if (line.rfind("pass ", 0) != 0)
                out.push_back(line);
        return out;
    }

    Camera* camera = nullptr;
    RenderLoop* loop = nullptr;
};

// Keeps the pointer it is given, not a copy of the text, so the name must outlive the object; the
// tests pass literals. The name is only a label, and the real queue is the number given to
// AddCameraRenderable.
struct RecordingRenderable : Renderable
{
    explicit RecordingRenderable(const char* n) : name(n) {}
    void RenderRenderable() override { RenderLoopLog().push_back(std::string("renderable ") + name); }
    const char* name;
};
} // namespace

// ---- Queues ----------------------------------------------------------------------------------------
TEST_F(RenderLoopTest, QueuesSplitAt2500AndSkipZeroScale)
{
    // Geometry is 2000 and Transparent 3000, so the tags give 2000 + 500 = 2500 and 3000 - 499 =
    // 2501, the two queues on either side of the split.
    Material& q2000 = MakeMaterial(Shader("Q2000"), "q2000");
    Material& q2500 = MakeMaterial(Shader("Q2500", "\"Queue\" = \"Geometry+500\""), "q2500");
    Material& q2501 = MakeMaterial(Shader("Q2501", "\"Queue\" = \"Transparent-499\""), "q2501");
    Material& q3000 = MakeMaterial(Shader("Q3000", "\"Queue\" = \"Transparent\""), "q3000");
    DrawRecorder& three = MakeRenderer("three", Vector3f(0, 0, 5), {&q2000, &q3000, &q2000});
    DrawRecorder& edges = MakeRenderer("edges", Vector3f(0, 0, 6), {&q2500, &q2501});
    DrawRecorder& flat = MakeRenderer("flat", Vector3f(0, 0, 7), {&q2000});
    VisibleNodes nodes;
    nodes.push_back(NodeOf(three));
    nodes.push_back(NodeOf(edges));
    nodes.push_back(NodeOf(flat));
    // An infinite inverse scale is how a node of zero scale shows itself. This node must add
    // nothing, though its material is an ordinary opaque one.
    nodes.back().inverseScale = INFINITY;

    loop->SetupForCamera();
    loop->BuildQueues(nodes);
    // Slots 0 and 2 of "three" and the 2500 slot of "edges" make three; a fourth entry would mean
    // that "flat" got in. Slots of one renderer are filed one by one, so slot 1 of "three" goes to
    // the other list.
    ASSERT_EQ(loop->opaque.size(), 3u);
    EXPECT_EQ(loop->opaque[0].materialIndex, 0);
    EXPECT_EQ(loop->opaque[1].materialIndex, 2);
    EXPECT_EQ(loop->opaque[2].queue, 2500);
    ASSERT_EQ(loop->transparent.size(), 2u);
    EXPECT_EQ(loop->transparent[0].materialIndex, 1);
    EXPECT_EQ(loop->transparent[1].queue, 2501);
}

TEST_F(RenderLoopTest, MissingOrWrongClassMaterialsUseTheDefault)
{
    Object& shader = Shader("Plain");
    Material& own = MakeMaterial(shader, "own");
    DrawRecorder& renderer = MakeRenderer("r", Vector3f(0, 0, 5), {&own, nullptr, &own});
    // A slot naming an object of another class.
    renderer.SetMaterial(PPtr<Material>(camera->GetInstanceID()), 2);
    // The renderer now has one slot of each kind: a real material, a null, and an ID that resolves
    // to a camera. No slot may be dropped, so three entries are expected.
    VisibleNodes nodes;
    nodes.push_back(NodeOf(renderer));
    loop->SetupForCamera();
    loop->BuildQueues(nodes);
    ASSERT_EQ(loop->opaque.size(), 3u);
    EXPECT_EQ(loop->opaque[0].material, &own);
    EXPECT_EQ(loop->opaque[1].material, GetDefaultShaderMaterial());
    EXPECT_EQ(loop->opaque[2].material, GetDefaultShaderMaterial());
    // Without this check the two comparisons above would also pass if there were no default
    // material and both entries held null.
    EXPECT_NE(GetDefaultShaderMaterial(), nullptr);
}

// More materials than the queues' per-frame table holds, over two shaders
// and two queues: every slot still files its own material, queue and shader.
TEST_F(RenderLoopTest, ManyMaterialsEachFileTheirOwnQueueAndShader)
{
    Object& opaqueShader = Shader("ManyOpaque");
    Object& transparentShader = Shader("ManyTransparent", "\"Queue\" = \"Transparent\"");
    std::vector<Material*> materials;
    VisibleNodes nodes;
    for (int i = 0; i < 40; ++i)
    {
        const std::string name = "m" + std::to_string(i);
        // Every third material, from 0 to 39, is transparent, which makes 14 of the 40, so shader
        // and queue keep changing from one material to the next.
        materials.push_back(&MakeMaterial(i % 3 == 0 ? transparentShader : opaqueShader, name.c_str()));
        // The second slot goes back to a material met earlier. Node 7 has its own opaque material
        // in slot 0 and material 3, a transparent one, in slot 1, so a stale or mixed-up table
        // entry would show as a wrong material, queue or shader.
        DrawRecorder& renderer =
            MakeRenderer(name.c_str(), Vector3f(0, 0, 5.0f + i), {materials.back(), materials[i / 2]});
        nodes.push_back(NodeOf(renderer));
    }
    loop->SetupForCamera();
    loop->BuildQueues(nodes);
    ASSERT_EQ(loop->opaque.size() + loop->transparent.size(), 80u);
    for (const RenderObjectDataContainer* list : {&loop->opaque, &loop->transparent})
        for (const RenderObjectData& entry : *list)
        {
            // Entries point into the node vector, so the difference of pointers gives the node's
            // index. This holds only while the vector is not resized after BuildQueues.
            const int index = int(entry.visibleNode - nodes.data());
            Material* expected = entry.materialIndex == 0 ? materials[index] : materials[index / 2];
            EXPECT_EQ(entry.material, expected) << "node " << index << " slot " << entry.materialIndex;
            EXPECT_EQ(entry.shader, expected->GetShader());
            EXPECT_EQ(entry.queue, expected->GetActualRenderQueue());
        }
}

TEST_F(RenderLoopTest, SortDistanceIsNegatedSquaredDistanceOrViewDepthLessTheFudge)
{
    Object& shader = Shader("Plain");
    Material& material = MakeMaterial(shader, "m");
    DrawRecorder& renderer = MakeRenderer("r", Vector3f(0, 0, 4), {&material});
    renderer.fudge = 10.0f;
    VisibleNodes nodes;
    nodes.push_back(NodeOf(renderer));
    loop->SetupForCamera();
    loop->BuildQueues(nodes);
    // The renderer is 4 units from the camera at the origin, so the key is -(4 * 4) - 10 = -26.
    // Farther means more negative, and a positive fudge makes a renderer sort as if it were
    // farther away.
    EXPECT_FLOAT_EQ(loop->opaque[0].sortDistance, -16.0f - 10.0f);
    // Elements 10 and 14 are the z scale and the translation in the z row of the column-major view
    // matrix. The terms for x and y drop out because the renderer sits at x = 0 and y = 0.
    EXPECT_FLOAT_EQ(loop->opaque[0].negatedViewDepth, -loop->worldToCameraMatrix[14] -
                                                          loop->worldToCameraMatrix[10] * 4.0f);

    camera->SetOrthographic(true);
    // The projection is taken up when the loop is set up and the queues are refilled, so both
    // calls are repeated. The distance is then the view depth itself, not squared.
    loop->SetupForCamera();
    loop->BuildQueues(nodes);
    EXPECT_FLOAT_EQ(loop->opaque[0].sortDistance, -loop->opaque[0].negatedViewDepth - 10.0f);
}

TEST_F(RenderLoopTest, ARendererAtANaNPositionSortsAsTheFarthest)
{
    Object& shader = Shader("Glass", "\"Queue\" = \"Transparent\"");
    Material& material = MakeMaterial(shader, "m");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    DrawRecorder& near = MakeRenderer("near", Vector3f(0, 0, 3), {&material});
    // One NaN coordinate is enough to make the squared distance NaN. NaN compares false with every
    // number, which would break the consistent order a sort needs, so the entry has to get a
    // definite place. It is given between the other two so that keeping the input order would not
    // pass.
    DrawRecorder& lost = MakeRenderer("lost", Vector3f(nan, 0, 5), {&material});
    DrawRecorder& far = MakeRenderer("far", Vector3f(0, 0, 9), {&material});
    VisibleNodes nodes;
    for (DrawRecorder* r : {&near, &lost, &far})
        nodes.push_back(NodeOf(*r));
    // One material: the three batch, in their sorted order.
    EXPECT_EQ(Draws(Draw(nodes)), (std::vector<std::string>{"batch lost far near"}));
}

TEST_F(RenderLoopTest, PrePassPathLogsAndStillDrawsTheTransparentList)
{
    Object& opaque = Shader("Opaque");
    Object& transparent = Shader("Glass", "\"Queue\" = \"Transparent\"");
    Material& a = MakeMaterial(opaque, "a");
    Material& b = MakeMaterial(transparent, "b");
    DrawRecorder& solid = MakeRenderer("solid", Vector3f(0, 0, 5), {&a});
    DrawRecorder& glass = MakeRenderer("glass", Vector3f(0, 0, 6), {&b});
    VisibleNodes nodes;
    nodes.push_back(NodeOf(solid));
    nodes.push_back(NodeOf(glass));
    // Has to exist before the draw, since the message is logged while the loop runs.
    LogCapture log;
    // Path 2 draws nothing from the opaque list, so "solid" is missing, yet it still goes on to
    // the transparent list.
    EXPECT_EQ(Draws(Draw(nodes, 2)), (std::vector<std::string>{"draw glass"}));
    EXPECT_TRUE(log.Contains("Pre-pass rendering loop should never happen on this platform!"));
}

// ---- Passes -------------------------------------------------------------------------------------------
TEST_F(RenderLoopTest, PassSuitabilityTable)
{
    using namespace Prismoda;
    struct Case
    {
        // The fields stand in the order of IsForwardPassSuitable's parameters, with the expected
        // answer last, so each row reads as one call.
        int available, required, mode;
        bool lightmapped, rgbm, vertexLit, additive, expected;
    };
    // A base pass needs a draw that is not vertex-lit, and an additive pass needs the additive
    // flag. The three vertex modes need a vertex-lit draw and split by lightmap: none, plain, or
    // RGBM. In the last two rows a required bit that is not available refuses a pass that would
    // otherwise suit.
    const Case cases[] = {
        {0, 0, kLightModeForwardBase, false, false, false, false, true},
        {0, 0, kLightModeForwardAdd, false, false, false, false, false},
        {0, 0, kLightModeForwardAdd, false, false, false, true, true},
        {0, 0, kLightModeAlways, false, false, false, false, true},
        {0, 0, kLightModeVertex, false, false, false, false, false},
        {0, 0, kLightModeVertex, false, false, true, false, true},
        {0, 0, kLightModeVertex, true, false, true, false, false},
        {0, 0, kLightModeVertexLM, true, false, true, false, true},
        {0, 0, kLightModeVertexLM, true, true, true, false, false},
        {0, 0, kLightModeVertexLMRGBM, true, true, true, false, true},
        {0, 0, kLightModeForwardBase, false, false, true, false, false},
        {0, 0, kLightModeShadowCaster, false, false, false, false, false},
        {0, 1, kLightModeForwardBase, false, false, false, false, false},
        {1, 1, kLightModeForwardBase, false, false, false, false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsForwardPassSuitable(c.available, c.required, c.mode, c.lightmapped, c.rgbm, c.vertexLit,
                                        c.additive),
                  c.expected)
            << "mode " << c.mode << " lightmapped " << c.lightmapped << " vertex-lit " << c.vertexLit;
}

TEST_F(RenderLoopTest, WithoutPixelLightsOnlyTheBasePassDraws)
{
    Material& material = MakeMaterial(Shader("Lit", "", kBaseAdd), "m");
    DrawRecorder& renderer = MakeRenderer("r", Vector3f(0, 0, 5), {&material});
    VisibleNodes nodes;
    nodes.push_back(NodeOf(renderer));
    // The whole log is compared, pass lines included, so an additive pass that was set without
    // drawing anything would also fail the test.
    EXPECT_EQ(Draw(nodes), (std::vector<std::string>{"pass Lit 0 0", "draw r"}));
}

TEST_F(RenderLoopTest, TwoPixelLightsDrawTheBaseThenTheAdditivePassTwiceTheLastWithThePixelFade)
{
    QualitySetting& quality = Quality();
    // The quality level belongs to the manager and not to this test, so the old count is put back
    // at the end. The checks use EXPECT, which lets the test run on to that line even after a
    // mismatch.
    const int savedPixelLights = quality.pixelLightCount;
    quality.pixelLightCount = 2;
    std::vector<Light*> lights;
    for (const char* name : {"p1", "p2"})
    {
        GameObject& gameObject = CreateGameObject(name, "Light", nullptr);
        Light& light = *static_cast<Light*>(FindComponentOfClass(gameObject, Light::kClassID));
        // One unit above the renderer at z = 5, far inside the range of 10, so the light's reach
        // cannot be the reason for a missing draw.
        GetTransform(gameObject)->SetPosition(Vector3f(0, 1, 5));
        light.SetType(kLightPoint);
        light.SetRange(10.0f);
        light.SetRenderMode(1);
        light.Precalc();
        lights.push_back(&light);
    }
    Material& material = MakeMaterial(Shader("Lit", "", kBaseAdd), "m");
    DrawRecorder& renderer = MakeRenderer("r", Vector3f(0, 0, 5), {&material});
    VisibleNodes nodes;
    nodes.push_back(NodeOf(renderer));
    // The base pass runs once whatever the number of lights, and pass 1 runs once for each of the
    // two. The pass is set again for the second light although it is the same pass.
    EXPECT_EQ(Draw(nodes), (std::vector<std::string>{"pass Lit 0 0", "draw r", "pass Lit 0 1", "draw r",
                                                     "pass Lit 0 1", "draw r"}));
    quality.pixelLightCount = savedPixelLights;
}

// The light's culling mask is held against each renderer's layer as its
// game object has it when the queues are filled.
TEST_F(RenderLoopTest, APixelLightSkipsRenderersOnLayersItsMaskLeavesOut)
{
    QualitySetting& quality = Quality();
    const int savedPixelLights = quality.pixelLightCount;
    quality.pixelLightCount = 1;
    GameObject& lightObject = CreateGameObject("p", "Light", nullptr);
    Light& light = *static_cast<Light*>(FindComponentOfClass(lightObject, Light::kClassID));
    GetTransform(lightObject)->SetPosition(Vector3f(0, 1, 5));
    light.SetType(kLightPoint);
    light.SetRange(10.0f);
    light.SetRenderMode(1);
    // All bits but bit 4, so the light reaches each layer except layer 4.
    light.SetCullingMask(~(1u << 4));
    light.Precalc();
    Material& material = MakeMaterial(Shader("Lit", "", kBaseAdd), "m");
    DrawRecorder& lit = MakeRenderer("lit", Vector3f(0, 0, 5), {&material});
    // Half a unit behind "lit", which fixes the order of the two in the log. It is about 1.1 units
    // from the light, still well in range, so only the mask can keep the light off it.
    DrawRecorder& masked = MakeRenderer("masked", Vector3f(0, 0, 5.5f), {&material});
    masked.GetGameObject().SetLayer(4);
    VisibleNodes nodes;
    nodes.push_back(NodeOf(lit));
    nodes.push_back(NodeOf(masked));
    // Base passes first, then the additive ones.
    EXPECT_EQ(Draws(Draw(nodes)), (std::vector<std::string>{"draw lit", "draw masked", "draw lit"}));
    // Neither the nodes nor the light change here. The additional draw in the second log comes
    // from the layer alone, read afresh when Draw fills the queues again.
    masked.GetGameObject().SetLayer(0);
    EXPECT_EQ(Draws(Draw(nodes)), (std::vector<std::string>{"draw lit", "draw masked", "draw lit", "draw masked"}));
    quality.pixelLightCount = savedPixelLights;
}

TEST_F(RenderLoopTest, ShadersWithoutForwardPassesDrawTheirVertexPassByLightmapAndRGBM)
{
    // There is no forward pass here, which makes the shader vertex-lit. The passes are numbered 0
    // for plain, 1 for lightmapped and 2 for RGBM, so the first log line tells which was chosen.
    const char passes[] = "Pass { Tags { \"LightMode\" = \"Vertex\" } } Pass { Tags { \"LightMode\" = \"VertexLM\" } } "
                          "Pass { Tags { \"LightMode\" = \"VertexLMRGBM\" } }";
    Material& material = MakeMaterial(Shader("Old", "", passes), "m");
    DrawRecorder& renderer = MakeRenderer("r", Vector3f(0, 0, 5), {&material});
    VisibleNodes nodes;
    nodes.push_back(NodeOf(renderer));
    EXPECT_EQ(Draw(nodes)[0], "pass Old 0 0");
    // Index 0 is a real lightmap, not a sign for none, so the choice moves from pass 0 to pass 1.
    renderer.SetLightmapIndexInt(0);
    EXPECT_EQ(Draw(nodes)[0], "pass Old 0 1");
    GetDeviceCapabilities().maxTexUnits = 3;
    EXPECT_EQ(Draw(nodes)[0], "pass Old 0 1") << "units alone do not decode RGBM";
    // The three texture units set above are still in force, so both conditions now hold and the
    // choice moves to pass 2.
    GetDeviceCapabilities().hasRGBMLightmaps = true;
    EXPECT_EQ(Draw(nodes)[0], "pass Old 0 2");
}

TEST_F(RenderLoopTest, ASoftVegetationPassIsRefusedWhileSoftVegetationIsOff)
{
    // The two passes differ only in the required option, so the pass number in the log shows
    // whether that requirement was honoured.
    const char passes[] = "Pass { Tags { \"LightMode\" = \"ForwardBase\" \"RequireOptions\" = \"SoftVegetation\" } } "
                          "Pass { Tags { \"LightMode\" = \"ForwardBase\" } }";
    Material& material = MakeMaterial(Shader("Veg", "", passes), "m");
    DrawRecorder& renderer = MakeRenderer("r", Vector3f(0, 0, 5), {&material});
    VisibleNodes nodes;
    nodes.push_back(NodeOf(renderer));
    QualitySetting& quality = Quality();
    const bool saved = quality.softVegetation;
    quality.softVegetation = false;
    EXPECT_EQ(Draw(nodes), (std::vector<std::string>{"pass Veg 0 1", "draw r"}));
    EXPECT_FALSE(ArePassRequirementsMet(0, material));
    EXPECT_TRUE(ArePassRequirementsMet(1, material));
    // The shader has passes 0 and 1 only. An index past the end must be answered with false and
    // not read beyond the list.
    EXPECT_FALSE(ArePassRequirementsMet(2, material));
    quality.softVegetation = true;
    // The same material object gives a new answer as soon as the setting changes, so the answer
    // must not be cached per material.
    EXPECT_TRUE(ArePassRequirementsMet(0, material));
    EXPECT_EQ(Draw(nodes)[0], "pass Veg 0 0");
    quality.softVegetation = saved;
}

// ---- Order and batching ---------------------------------------------------------------------------------
TEST_F(RenderLoopTest, TransparentEntriesDrawFartherFirstWhateverTheirMaterials)
{
    Object& shader = Shader("Glass", "\"Queue\" = \"Transparent\"");
    Material& a = MakeMaterial(shader, "a");
    Material& b = MakeMaterial(shader, "b");
    // "near" and "far" share material a, with b between them. Grouping by material would bring
    // those two together and blend "middle" in the wrong order, so distance has to win over
    // batching here.
    DrawRecorder& near = MakeRenderer("near", Vector3f(0, 0, 3), {&a});
    DrawRecorder& middle = MakeRenderer("middle", Vector3f(0, 0, 6), {&b});
    DrawRecorder& far = MakeRenderer("far", Vector3f(0, 0, 9), {&a});
    VisibleNodes nodes;
    for (DrawRecorder* r : {&near, &middle, &far})
        nodes.push_back(NodeOf(*r));
    EXPECT_EQ(Draws(Draw(nodes)), (std::vector<std::string>{"draw far", "draw middle", "draw near"}));
}

TEST_F(RenderLoopTest, OpaqueEntriesGroupByShaderThenMaterialNearestFirst)
{
    Object& first = Shader("First");
    Object& second = Shader("Second");
    Material& a = MakeMaterial(first, "a");
    Material& b = MakeMaterial(first, "b");
    Material& c = MakeMaterial(second, "c");
    // The nearest of the four, yet it is not drawn first on that account: distance counts only
    // within one shader and material. "a9" is handed over before "a3", so their order in the batch
    // comes from the sort.
    DrawRecorder& c1 = MakeRenderer("c1", Vector3f(0, 0, 1), {&c});
    DrawRecorder& b2 = MakeRenderer("b2", Vector3f(0, 0, 2), {&b});
    DrawRecorder& a9 = MakeRenderer("a9", Vector3f(0, 0, 9), {&a});
    DrawRecorder& a3 = MakeRenderer("a3", Vector3f(0, 0, 3), {&a});
    VisibleNodes nodes;
    for (DrawRecorder* r : {&c1, &b2, &a9, &a3})
        nodes.push_back(NodeOf(*r));
    // Shaders, then materials, by instance ID.
    std::vector<std::pair<std::pair<int, int>, std::string>> groups = {
        {{first.GetInstanceID(), a.GetInstanceID()}, "batch a3 a9"},
        {{first.GetInstanceID(), b.GetInstanceID()}, "draw b2"},
        {{second.GetInstanceID(), c.GetInstanceID()}, "draw c1"}};
    // Whether instance IDs rise or fall as objects are made is left open, so the expected groups
    // are sorted by the real IDs. Pairs compare the shader ID first and then the material ID.
    std::sort(groups.begin(), groups.end());
    EXPECT_EQ(Draws(Draw(nodes)), (std::vector<std::string>{groups[0].second, groups[1].second, groups[2].second}));
}

TEST_F(RenderLoopTest, StaticBatchIndicesSortDescending)
{
    Material& material = MakeMaterial(Shader("Plain"), "m");
    DrawRecorder& one = MakeRenderer("one", Vector3f(0, 0, 1), {&material});
    DrawRecorder& two = MakeRenderer("two", Vector3f(0, 0, 2), {&material});
    DrawRecorder& none = MakeRenderer("none", Vector3f(0, 0, 3), {&material});
    // By distance alone the order would be one, two, none. The indices 2, 1 and 0 turn the first
    // two around, which shows that the index is compared before the distance.
    one.staticBatch = 1;
    two.staticBatch = 2;
    VisibleNodes nodes;
    for (DrawRecorder* r : {&one, &two, &none})
        nodes.push_back(NodeOf(*r));
    // Equal keys batch across static batches; the order shows in the group.
    EXPECT_EQ(Draws(Draw(nodes)), (std::vector<std::string>{"batch two one none"}));
}

TEST_F(RenderLoopTest, LODFadesWithinAHalfSixteenthBatch)
{
    Material& material = MakeMaterial(Shader("Plain"), "m");
    DrawRecorder& a = MakeRenderer("a", Vector3f(0, 0, 1), {&material});
    DrawRecorder& b = MakeRenderer("b", Vector3f(0, 0, 2), {&material});
    struct Case
    {
        float fadeB;
        std::vector<std::string> expected;
    };
    // The fades lie 0, 0.05 and 0.07 apart, and one sixteenth is 0.0625. In sixteenths they are 8,
    // 8.8 and 9.12 against 8 for "a", so only the last case splits the batch.
    const Case cases[] = {
        {0.5f, {"batch a b"}},
        {0.55f, {"batch a b"}},
        {0.57f, {"draw a", "draw b"}},
    };
    for (const Case& c : cases)
    {
        // The fade is carried by the node and not by the renderer, so each case needs a fresh
        // list.
        VisibleNodes nodes;
        nodes.push_back(NodeOf(a, 0.5f));
        nodes.push_back(NodeOf(b, c.fadeB));
        EXPECT_EQ(Draws(Draw(nodes)), c.expected) << c.fadeB;
    }
}

TEST_F(RenderLoopTest, CameraRenderablesDrawOnceAtTheirQueue)
{
    Object& opaque = Shader("Opaque");
    Object& glass = Shader("Glass", "\"Queue\" = \"Transparent\"");
    Material& a = MakeMaterial(opaque, "a");
    Material& g = MakeMaterial(glass, "g");
    // Overlay is 4000, so this is queue 5000, the same number as the second renderable's. That
    // makes a tie to be settled between a renderable and an entry.
    Material& top = MakeMaterial(Shader("Top", "\"Queue\" = \"Overlay+1000\""), "top");
    DrawRecorder& solid = MakeRenderer("solid", Vector3f(0, 0, 5), {&a});
    DrawRecorder& clear = MakeRenderer("clear", Vector3f(0, 0, 6), {&g});
    DrawRecorder& last = MakeRenderer("last", Vector3f(0, 0, 7), {&top});
    RecordingRenderable projector("2450"), beyond("5000");
    GetRenderManager().AddCameraRenderable(&projector, 2450);
    GetRenderManager().AddCameraRenderable(&beyond, 5000);
    VisibleNodes nodes;
    nodes.push_back(NodeOf(solid));
    nodes.push_back(NodeOf(clear));
    // Queue 2450 falls between solid's 2000 and clear's 3000. Nothing in this scene reaches queue
    // 5000, and the renderable registered there does not run.
    EXPECT_EQ(Draws(Draw(nodes)), (std::vector<std::string>{"draw solid", "renderable 2450", "draw clear"}));

    nodes.push_back(NodeOf(last));
    // With an entry in queue 5000 the renderable there runs too, and it goes before the entry of
    // equal queue.
    EXPECT_EQ(Draws(Draw(nodes)), (std::vector<std::string>{"draw solid", "renderable 2450", "draw clear",
                                                           "renderable 5000", "draw last"}));
    // The manager was given the addresses of two local objects, so both must be taken out before
    // they go out of scope.
    GetRenderManager().RemoveCameraRenderable(&projector);
    GetRenderManager().RemoveCameraRenderable(&beyond);
}

TEST_F(RenderLoopTest, RendererValuesApplyForTheirDrawOnly)
{
    Material& material =
        MakeMaterial(Shader("Tinted", "", "Pass { Tags { \"LightMode\" = \"ForwardBase\" } Color [_Color] }"), "m");
    DrawRecorder& tinted = MakeRenderer("tinted", Vector3f(0, 0, 1), {&material});
    DrawRecorder& plain = MakeRenderer("plain", Vector3f(0, 0, 2), {&material});
    const FastPropertyName color("_Color");
    CustomProperties* values = OVANA_NEW(CustomProperties, kMemRenderer);
    // Describes a vector of four floats that starts at offset 0 of the values array filled on the
    // next line. The entry and the array have to agree in length and offset.
    values->entries.push_back(CustomPropertyEntry{color.index, kCustomPropertyVector, 4, 0});
    values->values = {1.0f, 0.0f, 0.0f, 1.0f};
    tinted.SetCustomProperties(values);

    // The callback runs inside the draw, so it reads the colour as it is at that moment, and its
    // line comes before the "draw" line. Red has green 0 and the shader's white default has green
    // 1, so the two are easy to tell apart.
    for (DrawRecorder* r : {&tinted, &plain})
        r->onRender = [&material, color] {
            RenderLoopLog().push_back("green " + std::to_string(material.GetColor(color).g));
        };
    VisibleNodes nodes;
    nodes.push_back(NodeOf(tinted));
    nodes.push_back(NodeOf(plain));
    EXPECT_EQ(Draws(Draw(nodes)),
              (std::vector<std::string>{"green 0.000000", "draw tinted", "green 1.000000", "draw plain"}))
        << "the tinted renderer draws with its own value; the shared material keeps its own";
    // Read after the loop has ended, to show that the override was not left behind in the shared
    // material.
    EXPECT_EQ(material.GetColor(color).g, 1.0f);
}

// ---- Screen-space shadows -----------------------------------------------------------------------------
TEST_F(RenderLoopTest, ShadowCollectionWithoutAScreenTextureReleasesTheMapAndReturnsNull)
{
    // The device starts out without shadow support, so no map would come from a normal draw; the
    // test takes one from the pool itself.
    EXPECT_FALSE(IsShadowSupported());
    InitRenderBufferManager();
    RenderBufferManager& pool = GetRenderBufferManager();
    RenderTexture* map = pool.GetTempBuffer(16, 16, 2, 0);
    ASSERT_NE(map, nullptr);
    // Counted with the map already taken, so a count one lower afterwards means that the
    // collection gave it back even though it failed.
    const int inUse = pool.GetInUseCount();
    GameObject& lightObject = CreateGameObject("sun", "Light", nullptr);
    Light& light = *static_cast<Light*>(FindComponentOfClass(lightObject, Light::kClassID));
    loop->SetupForCamera();
    // CollectScreenSpaceShadows is called directly here and not through DoRenderLoop, so the
    // forward loop's links to its render loop and queue are filled in by hand.
    loop->forwardLoop->renderLoop = loop;
    loop->forwardLoop->queue = &loop->opaque;
    // No current camera: the screen-sized texture has no size.
    GetRenderManager().SetCurrentCamera(nullptr);
    const Matrix4x4f matrices[4];
    EXPECT_EQ(CollectScreenSpaceShadows(*loop->forwardLoop, map, light, matrices, false), nullptr);
    EXPECT_EQ(pool.GetInUseCount(), inUse - 1);
    CleanupRenderBufferManager();
}

// ---- The shadow branch ------------------------------------------------------------------------------
namespace
{
// A device that draws depth textures, as the OpenGL ES 2.0 device does with
// the depth-texture extension.
void EnableShadowCapabilities()
{
    // These are the shared capabilities, so the change lasts beyond this call. The sun's test
    // therefore makes its draw without shadows first and calls this afterwards.
    DeviceCapabilities& caps = GetDeviceCapabilities();
    caps.hasRenderTargets = true;
    caps.shaderCaps = 30;
    caps.hasNativeDepthTexture = true;
    caps.supportsRenderTextureFormat[kRTFormatDepth] = true;
    caps.npot = 1;
    caps.videoMemoryMB = 256.0f;
    caps.maxRenderTextureSize = 2048;
    caps.maxCubeMapSize = 2048;
}
} // namespace

TEST_F(RenderLoopTest, TheSunsMapIsDrawnBeforeItsReceiversAndGoesBackToThePool)
{
    InitRenderBufferManager();
    Quality().shadows = 1;
    // The renderer stands 5 units away, well within 50, so the distance is no reason for the first
    // draw to go without shadows.
    Quality().shadowDistance = 50.0f;
    GameObject& sunObject = CreateGameObject("sun", "Light", nullptr);
    GetTransform(sunObject)->SetRotation(EulerToQuaternion(Vector3f(1.2f, 0.0f, 0.0f)));
    Light& sun = *static_cast<Light*>(FindComponentOfClass(sunObject, Light::kClassID));
    sun.SetType(kLightDirectional);
    sun.GetWritableShadowSettings().m_Type = 1;
    sun.Precalc();
    // The second pass is what draws the renderer into the sun's map. It is not suitable for a
    // normal forward draw, so it never shows as "pass Lit 0 1".
    const char passes[] =
        "Pass { Tags { \"LightMode\" = \"ForwardBase\" } } Pass { Tags { \"LightMode\" = \"ShadowCaster\" } }";
    Material& material = MakeMaterial(Shader("Lit", "", passes), "m");
    DrawRecorder& renderer = MakeRenderer("r", Vector3f(0, 0, 5), {&material});
    VisibleNodes nodes;
    nodes.push_back(NodeOf(renderer));
    // The baseline for the checks after the later draws: a map that was not returned would leave
    // the count higher.
    const int inUse = GetRenderBufferManager().GetInUseCount();
    const std::vector<std::string> unshadowed{"pass Lit 0 0", "draw r"};

    EXPECT_EQ(Draw(nodes), unshadowed) << "no shadows without depth textures";

    EnableShadowCapabilities();
    ASSERT_TRUE(IsShadowSupported());
    // The caster draw into the map comes first; the receiver then draws with
    // the map bound and the shadow keywords on.
    EXPECT_EQ(Draw(nodes), (std::vector<std::string>{"draw r", "pass Lit 0 0", "draw r"}));
    EXPECT_EQ(GetRenderBufferManager().GetInUseCount(), inUse);
    // After the loop the keyword state is back to shadows off. A screen keyword left on would leak
    // into whatever is drawn next.
    EXPECT_TRUE(GetEnabledShaderKeywords().IsEnabled(GetShadowKeywordIndex(kShadowKeywordOff)));
    EXPECT_FALSE(GetEnabledShaderKeywords().IsEnabled(GetShadowKeywordIndex(kShadowKeywordScreen)));
    // The device keeps the last value it was given, so the matrix can be read after the draw.
    // Differing from a default matrix shows that a real one was set.
    EXPECT_FALSE(CompareApproximately(device.GetBuiltinParamValues().GetMatrixParam(kShaderMatWorldToShadow),
                                      Matrix4x4f()))
        << "the receiver read the sun's world-to-shadow matrix";

    // A renderer that receives no shadows leaves the sun without a map.
    renderer.SetReceiveShadows(false);
    // The device still supports shadows, so only the receive flag has changed. The leading caster
    // draw is gone as well: with no receiver, the map is not drawn at all.
    EXPECT_EQ(Draw(nodes), unshadowed);
    EXPECT_EQ(GetRenderBufferManager().GetInUseCount(), inUse);
    CleanupRenderBufferManager();
}
