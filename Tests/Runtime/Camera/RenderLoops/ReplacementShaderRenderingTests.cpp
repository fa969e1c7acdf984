// Replacement-shader rendering: the sub-shader chosen by a tag value, an
// untagged material left out, an empty tag drawing sub-shader 0 with all
// its passes, grouping by sub-shader with nearer entries first, and the
// camera's depth passes that find their shaders by name and draw with them.
#include "RenderLoopTestSupport.h"
#include "Runtime/Camera/RenderLoops/ReplacementShaderRendering.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Shaders/Asset/DepthTextureShaderHooks.h"
#include "Runtime/Shaders/Asset/ScriptMapper.h"
#include "Runtime/Shaders/Asset/Shader.h"

namespace
{
// Draws one fixed scene with a replacement shader and compares the logged passes and draws. SetUp
// places two Solid renderers at depths 9 and 2, a Glass one at 5 and an untagged one at 4, and
// makes the camera current. The first two tests draw the nodes directly with the replacement; the
// last reaches the same drawing through the depth hooks, which look a shader up by name in the
// script mapper.
class ReplacementTest : public RenderLoopFixture
{
protected:
    void SetUp() override
    {
        RenderLoopFixture::SetUp();
        camera = &MakeCamera();
        GetRenderManager().SetCurrentCamera(camera);
        // Two sub-shaders carry Solid, the first with two passes and the second with one. Picking
        // the wrong one would show as "pass Swap 2 0".
        replacement = &MakeShader("Shader \"Swap\" { "
                                  "SubShader { Tags { \"RenderType\" = \"Glass\" } Pass { } } "
                                  "SubShader { Tags { \"RenderType\" = \"Solid\" } Pass { } Pass { } } "
                                  "SubShader { Tags { \"RenderType\" = \"Solid\" } Pass { } } }");
        Material& solid = MakeMaterial(
            MakeShader("Shader \"S\" { SubShader { Tags { \"RenderType\" = \"Solid\" } Pass { } } }"), "solid");
        Material& glass = MakeMaterial(
            MakeShader("Shader \"G\" { SubShader { Tags { \"RenderType\" = \"Glass\" } Pass { } } }"), "glass");
        Material& bare = MakeMaterial(MakeShader("Shader \"B\" { SubShader { Pass { } } }"), "bare");
        nodes.push_back(NodeOf(MakeRenderer("farSolid", Vector3f(0, 0, 9), {&solid})));
        nodes.push_back(NodeOf(MakeRenderer("nearSolid", Vector3f(0, 0, 2), {&solid})));
        nodes.push_back(NodeOf(MakeRenderer("glass", Vector3f(0, 0, 5), {&glass})));
        nodes.push_back(NodeOf(MakeRenderer("bare", Vector3f(0, 0, 4), {&bare})));
    }
    void TearDown() override
    {
        // Done before the base tear-down, so the render manager is not left pointing at a camera
        // that may be gone.
        GetRenderManager().SetCurrentCamera(nullptr);
        RenderLoopFixture::TearDown();
    }

    Camera* camera = nullptr;
    Object* replacement = nullptr;
    VisibleNodes nodes;
};
} // namespace

TEST_F(ReplacementTest, TheTagValuePicksTheFirstMatchingSubShaderAndUntaggedMaterialsAreLeftOut)
{
    RenderSceneShaderReplacement(nodes, *replacement, "RenderType");
    // Glass comes first although nearSolid is closer, because sub-shader 0 is drawn before 1 and
    // distance counts only within one. Each renderer finishes both passes before the next begins.
    EXPECT_EQ(RenderLoopLog(),
              (std::vector<std::string>{"pass Swap 0 0", "draw glass", "pass Swap 1 0", "draw nearSolid",
                                        "pass Swap 1 1", "draw nearSolid", "pass Swap 1 0", "draw farSolid",
                                        "pass Swap 1 1", "draw farSolid"}));
}

TEST_F(ReplacementTest, AnEmptyTagDrawsEverySlotWithSubShaderZero)
{
    RenderSceneShaderReplacement(nodes, *replacement, "");
    // All four now share sub-shader 0, so only distance orders them: 2, 4, 5, 9.
    EXPECT_EQ(RenderLoopLog(),
              (std::vector<std::string>{"pass Swap 0 0", "draw nearSolid", "pass Swap 0 0", "draw bare",
                                        "pass Swap 0 0", "draw glass", "pass Swap 0 0", "draw farSolid"}));
}

TEST_F(ReplacementTest, TheCamerasDepthPassesFindSupportedShadersByNameAndDrawByRenderType)
{
    ScriptMapper& mapper = *static_cast<ScriptMapper*>(
        CreateObjectFromClassID(kScriptMapperClassID, 0, kMemBaseObject, kCreateAndRegister));
    // Registered under a name but never given any source, so the lookup finds it and must still
    // answer null because it is not supported.
    Shader& unparsed = *static_cast<Shader*>(CreateObjectFromClassID(kShaderClassID, 0, kMemTextAsset, kCreateAndRegister));
    unparsed.Reset();
    mapper.AddShader(static_cast<Shader*>(replacement), "Hidden/Camera-DepthTexture");
    mapper.AddShader(&unparsed, "Hidden/Camera-DepthNormalTexture");
    DepthTextureShaders& hooks = GetDepthTextureShaderHooks();

    EXPECT_EQ(hooks.FindShader("Hidden/Camera-DepthTexture"), nullptr) << "no shader map installed";
    // The first lookup above ran before this line and found nothing, though the mapper already
    // held the shader; the hooks see it only once it is installed here.
    SetManagerPtrInContext(kScriptMapper, &mapper);
    Shader* depth = hooks.FindShader("Hidden/Camera-DepthTexture");
    EXPECT_EQ(depth, replacement);
    EXPECT_EQ(hooks.FindShader("Hidden/Camera-DepthNormalTexture"), nullptr) << "not supported";
    EXPECT_EQ(hooks.FindShader("Hidden/Missing"), nullptr);
    // EXPECT_EQ does not stop the test, so a failed lookup would otherwise be dereferenced below.
    if (depth != nullptr)
    {
        hooks.RenderReplacement(*camera, *depth, "RenderType", nodes);
        EXPECT_EQ(RenderLoopLog(),
                  (std::vector<std::string>{"pass Swap 0 0", "draw glass", "pass Swap 1 0", "draw nearSolid",
                                            "pass Swap 1 1", "draw nearSolid", "pass Swap 1 0", "draw farSolid",
                                            "pass Swap 1 1", "draw farSolid"}));
    }
    // Empties the manager slot again, so later tests do not find this mapper through it.
    SetManagerPtrInContext(kScriptMapper, nullptr);
}
