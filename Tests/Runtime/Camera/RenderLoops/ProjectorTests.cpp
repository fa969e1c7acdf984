// The projector: its queue, the corrections of degenerate settings, which
// receivers it draws for which camera, and its passes taken from the
// sub-shader it applies.
#include <cmath>
#include <string>
#include <vector>

#include "External/prismoda/Library/Runtime/IntShader.h"
#include "RenderLoopTestSupport.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"

namespace
{
// Gives each test a current camera, because RenderRenderable takes no camera argument and the
// projector has to get it from the render manager.
class ProjectorTest : public RenderLoopFixture
{
protected:
    void SetUp() override
    {
        RenderLoopFixture::SetUp();
        camera = &MakeCamera();
        GetRenderManager().SetCurrentCamera(camera);
    }
    void TearDown() override
    {
        // Done before the base class takes the manager out of the context and destroys the camera.
        // Afterwards there would be no manager to ask, and until then it would point to a dead
        // camera.
        GetRenderManager().SetCurrentCamera(nullptr);
        RenderLoopFixture::TearDown();
    }
    // A null material is allowed. The projector stands at the origin on layer 0 and is destroyed
    // by the base fixture, not by the test.
    Projector& MakeProjector(Material* material)
    {
        GameObject& gameObject = CreateGameObject("projector", "Transform", "Projector", nullptr);
        Projector& projector = *static_cast<Projector*>(FindComponentOfClass(gameObject, Projector::kClassID));
        projector.Reset();
        projector.SetMaterial(PPtr<Material>(material));
        return projector;
    }
    // Clears the log first, so the returned copy holds only what this one call did and not the
    // lines of an earlier render.
    std::vector<std::string> Render(Projector& projector)
    {
        RenderLoopLog().clear();
        projector.RenderRenderable();
        return RenderLoopLog();
    }
    Camera* camera = nullptr;
};

const char kTwoPassDecalShader[] = "Shader \"Decal\" { SubShader { Pass { } Pass { } } }";
} // namespace

TEST_F(ProjectorTest, QueueFollowsTheMaterialWith2000Moved)
{
    Material& opaque = MakeMaterial(MakeShader("Shader \"Q2000\" { SubShader { Pass { } } }"), "a");
    Material& glass =
        MakeMaterial(MakeShader("Shader \"Q3000\" { SubShader { Tags { \"Queue\" = \"Transparent\" } Pass { } } }"), "b");
    // 2000 is the queue of a shader without a Queue tag. It is moved to 2501, behind the opaque
    // receivers the projector draws over. 3000 is kept, and a missing material is treated like
    // 2000.
    EXPECT_EQ(MakeProjector(&opaque).GetRenderQueue(), 2501);
    EXPECT_EQ(MakeProjector(&glass).GetRenderQueue(), 3000);
    EXPECT_EQ(MakeProjector(nullptr).GetRenderQueue(), 2501);
}

TEST_F(ProjectorTest, ADestroyedProjectorLeavesTheCamerasRenderables)
{
    Projector& projector = MakeProjector(nullptr);
    ASSERT_TRUE(projector.IsAddedToManager());
    // The conversion to the base class is made while the object is alive. Later the pointer is
    // only compared, never followed.
    const Renderable* listed = &projector;
    auto count = [listed] {
        // Counts the entries instead of stopping at the first, so a projector listed twice would
        // show up.
        int n = 0;
        for (const auto& entry : GetRenderManager().GetRenderables())
            n += entry.second == listed ? 1 : 0;
        return n;
    };
    EXPECT_EQ(count(), 1);
    // Destroyed while still active, as an unloaded level's objects are.
    DestroyEngineObject(&projector);
    EXPECT_EQ(count(), 0);
}

TEST_F(ProjectorTest, DegenerateSettingsAreCorrected)
{
    struct Case
    {
        bool ortho;
        float nearIn, farIn, fovIn;
        float nearOut, farOut, fovOut;
    };
    const float nan = std::nanf("");
    // The planes must be at least 0.01 apart, and the side of the far plane is kept: 5.001 becomes
    // 5.01 but 4.999 becomes 4.99. In perspective a near plane of 0 is raised to 0.01, with the
    // far plane at 0.02. A field of view near zero becomes 1e-8 with its sign, and NaN in the
    // planes gives 0.1 and 100.
    const Case cases[] = {
        {true, 5.0f, 5.001f, 60.0f, 5.0f, 5.01f, 60.0f},
        {true, 5.0f, 4.999f, 60.0f, 5.0f, 4.99f, 60.0f},
        {false, 0.0f, 0.0f, 60.0f, 0.01f, 0.02f, 60.0f},
        {false, 1.0f, 100.0f, 0.0f, 1.0f, 100.0f, 1e-8f},
        {false, 1.0f, 100.0f, -1e-9f, 1.0f, 100.0f, -1e-8f},
        {false, nan, nan, nan, 0.1f, 100.0f, 1e-8f},
    };
    for (const Case& c : cases)
    {
        Projector& p = MakeProjector(nullptr);
        p.SetOrthographic(c.ortho);
        p.SetNearClipPlane(c.nearIn);
        p.SetFarClipPlane(c.farIn);
        p.SetFieldOfView(c.fovIn);
        p.CheckConsistency();
        EXPECT_FLOAT_EQ(p.GetNearClipPlane(), c.nearOut) << c.nearIn << " " << c.farIn;
        EXPECT_FLOAT_EQ(p.GetFarClipPlane(), c.farOut) << c.nearIn << " " << c.farIn;
        EXPECT_FLOAT_EQ(p.GetFieldOfView(), c.fovOut) << c.fovIn;
    }
}

TEST_F(ProjectorTest, ReceiversInBothFrustaDrawOncePerPassExceptIgnoredOnes)
{
    Material& decal = MakeMaterial(MakeShader(kTwoPassDecalShader), "decal");
    Material& plain = MakeMaterial(MakeShader("Shader \"Plain\" { SubShader { Pass { } } }"), "plain");
    Material& aloof = MakeMaterial(
        MakeShader("Shader \"Aloof\" { SubShader { Tags { \"IgnoreProjector\" = \"True\" } Pass { } } }"), "aloof");
    // The camera at the origin looks along +z; the projector sits with it.
    MakeRenderer("inside", Vector3f(0, 0, 5), {&plain, &aloof, &plain});
    // It lies in view just like "inside", so its layer is the only reason for it to be left out.
    DrawRecorder& ignored = MakeRenderer("ignored", Vector3f(0, 0, 6), {&plain});
    ignored.GetGameObject().SetLayer(4);
    MakeRenderer("behind", Vector3f(0, 0, -5), {&plain});
    Projector& projector = MakeProjector(&decal);
    // The mask has bit 4 set, matching the layer given to "ignored" above.
    projector.SetIgnoreLayers(1u << 4);
    // Passes are the outer loop, so the receivers are drawn again for each. Slot 1 of "inside" is
    // skipped because its shader has the IgnoreProjector tag, leaving subsets 0 and 2. The
    // receivers' own passes never appear, only the decal's.
    EXPECT_EQ(Render(projector), (std::vector<std::string>{"pass Decal 0 0", "draw inside", "draw inside subset 2",
                                                          "pass Decal 0 1", "draw inside", "draw inside subset 2"}));

    // A camera without the projector's layer draws none at all.
    camera->SetCullingMask(~1u);
    // The cleared bit 0 is the projector's own layer, as nothing moved it to another one.
    EXPECT_TRUE(Render(projector).empty());
}

TEST_F(ProjectorTest, PassesComeFromTheSubShaderApplied)
{
    // The first sub-shader is above the level of detail, so the second one,
    // with a single pass, is applied.
    Prismoda::SetGlobalMaximumLOD(200);
    Material& decal = MakeMaterial(
        MakeShader("Shader \"Lod\" { SubShader { LOD 500 Pass { } Pass { } Pass { } } SubShader { LOD 100 Pass { } } }"),
        "lod");
    // Lifted before rendering, so later tests are not limited. The second sub-shader is still the
    // one drawn, so the choice was already made while the material was being created.
    Prismoda::SetGlobalMaximumLOD(0x7fffffff);
    MakeRenderer("inside", Vector3f(0, 0, 5), {&decal});
    Projector& projector = MakeProjector(&decal);
    // "1 0" is sub-shader 1, pass 0. Taking the passes from the first sub-shader would log three
    // of them.
    EXPECT_EQ(Render(projector), (std::vector<std::string>{"pass Lod 1 0", "draw inside"}));
}
