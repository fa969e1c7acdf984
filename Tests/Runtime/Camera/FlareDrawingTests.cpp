// The flare pass of a camera: the device's matrices around it, with and
// without the built-in flare material, and nothing without a camera.
#include <string>
#include <vector>

#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Tests/Runtime/Camera/RenderLoops/RenderLoopTestSupport.h"

namespace
{
int32_t gFlareShaderID = 0;
int32_t gFlareShaderPathID = 0;

int32_t FlareShaderOnly(const std::string&, int32_t localID)
{
    return localID == gFlareShaderPathID ? gFlareShaderID : 0;
}

class FlareDrawing : public RenderLoopFixture
{
protected:
    void SetUp() override
    {
        RenderLoopFixture::SetUp();
        camera = &MakeCamera();
        GetRenderManager().SetCurrentCamera(camera);
        GetFlareManager().AddCamera(*camera);
    }
    void TearDown() override
    {
        GetFlareManager().RemoveCamera(*camera);
        GetRenderManager().SetCurrentCamera(nullptr);
        GetBuiltinResourceManager().Clear();
        RenderLoopFixture::TearDown();
    }
    // "Internal-Flare.shader" becomes a shader of ours; the flare material is
    // made from it on first use (and goes with the test's other objects).
    void ProvideFlareShader()
    {
        gFlareShaderID = MakeShader("Shader \"Hidden/Flare\" { SubShader { Pass { } } }").GetInstanceID();
        BuiltinResourceManager& resources = GetBuiltinResourceManager();
        resources.RegisterBuiltinResources(nullptr);
        for (const BuiltinResource& resource : resources.GetResources())
            if (std::string(resource.name) == "Internal-Flare.shader")
                gFlareShaderPathID = resource.resourceID;
        resources.RegisterBuiltinResources(&FlareShaderOnly);
        ASSERT_NE(GetFlareMaterial(), nullptr);
    }
    Camera* camera = nullptr;
};
} // namespace

TEST_F(FlareDrawing, WithNoFlaresTheMatricesAreStillSavedAndRestored)
{
    // The lines the device records for the matrices the pass should set.
    device.SetViewMatrix(Matrix4x4f());
    const std::string cameraSpace = device.calls.back();
    Matrix4x4f view, world;
    view.SetTranslate(Vector3f(1, 2, 3));
    world.SetTranslate(Vector3f(4, 5, 6));
    device.SetViewMatrix(view);
    const std::string savedView = device.calls.back();
    device.SetWorldMatrix(world);
    const std::string savedWorld = device.calls.back();

    // Without the flare material as with it: only the material draws.
    for (bool withMaterial : {false, true})
    {
        if (withMaterial)
            ProvideFlareShader();
        EXPECT_EQ(GetFlareMaterial() != nullptr, withMaterial);
        device.SetViewMatrix(view);
        device.SetWorldMatrix(world);
        device.calls.clear();
        GetFlareManager().RenderFlares();
        EXPECT_EQ(device.calls, (std::vector<std::string>{cameraSpace, savedView, savedWorld}))
            << "material " << withMaterial;
        EXPECT_EQ(device.GetViewMatrix()[12], 1.0f);
        EXPECT_EQ(device.GetWorldMatrix()[14], 6.0f);
        EXPECT_TRUE(GetFlareManager().GetFades(*camera)->empty());
    }
}

TEST_F(FlareDrawing, WithoutACurrentCameraNothingIsSet)
{
    GetRenderManager().SetCurrentCamera(nullptr);
    device.calls.clear();
    GetFlareManager().RenderFlares();
    EXPECT_TRUE(device.calls.empty());
}
