// Image filters in a camera's frame: which texture the opaque and the
// transparent objects draw into and what each filter reads and writes, by
// the kinds of filters and the clear flags; the filter textures back in the
// pool after every frame, also when the camera disables itself while it
// renders or is destroyed between its chains; a camera without filters
// keeps drawing into its target texture; and a filter that disables
// filters while the chain runs.
#include <string>
#include <vector>

#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Graphics/Texture/RenderBufferManager.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Runtime/Camera/RenderLoops/RenderLoopTestSupport.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
Camera* gCamera = nullptr;
RenderTexture* gTarget = nullptr;
std::vector<std::string> gJournal;

// What a texture is to the camera being drawn.
std::string TextureName(const Object* texture)
{
    if (texture == nullptr)
        return "screen";
    const ImageFilters& filters = gCamera->GetRenderLoop().imageFilters;
    if (texture == filters.GetFirstTexture())
        return "first";
    if (texture == filters.GetSecondTexture())
        return "second";
    return texture == gTarget ? "target" : "other";
}

std::string ActiveTarget()
{
    return TextureName(GetGfxDevice().GetActiveRenderTexture());
}

// A filter as a script writes one: it draws into its destination, which
// the blit binds.
void BindingFilter(Behaviour&, Object* source, Object* destination)
{
    gJournal.push_back("filter " + TextureName(source) + " -> " + TextureName(destination));
    RenderTexture::SetActive(static_cast<RenderTexture*>(destination));
}

class CameraImageFiltersTest : public RenderLoopFixture
{
protected:
    void SetUp() override
    {
        RenderLoopFixture::SetUp();
        GetDeviceCapabilities().hasRenderTargets = true;
        GetDeviceCapabilities().hasNPOTRenderTextures = true;
        GetDeviceCapabilities().maxRenderTextureSize = 4096;
        GetDeviceCapabilities().supportsRenderTextureFormat[kRTFormatARGB32] = true;
        InitRenderBufferManager();
        camera = gCamera = &MakeCamera();
        owner = &CreateGameObject("filters", "Light", "GUILayer", nullptr);
        gJournal.clear();
        Object& opaqueShader = MakeShader("Shader \"Solid\" { SubShader { Pass { } } }");
        Object& transparentShader =
            MakeShader("Shader \"Glass\" { SubShader { Tags { \"Queue\" = \"Transparent\" } Pass { } } }");
        DrawRecorder& solid = MakeRenderer("solid", Vector3f(0, 0, 5), {&MakeMaterial(opaqueShader, "solid")});
        DrawRecorder& glass = MakeRenderer("glass", Vector3f(0, 0, 6), {&MakeMaterial(transparentShader, "glass")});
        solid.onRender = [] { gJournal.push_back("solid into " + ActiveTarget()); };
        glass.onRender = [] {
            gJournal.push_back("glass into " + ActiveTarget() + ", camera target " +
                               TextureName(gCamera->GetCurrentTargetTexture()));
        };
        camera->GetVisibleNodes().push_back(NodeOf(solid));
        camera->GetVisibleNodes().push_back(NodeOf(glass));
        solidRenderer = &solid;
    }
    void TearDown() override
    {
        RenderTexture::SetActive(nullptr);
        if (gTarget != nullptr)
            GetRenderBufferManager().ReleaseTempBuffer(gTarget);
        gTarget = nullptr;
        GetRenderManager().SetCurrentCamera(nullptr);
        CleanupRenderBufferManager();
        gCamera = nullptr;
        RenderLoopFixture::TearDown();
    }
    ImageFilter Filter(int component, bool afterOpaque)
    {
        return ImageFilter{static_cast<Behaviour*>(&owner->GetComponentAtIndex(component)), &BindingFilter, false,
                           afterOpaque};
    }
    // Renders one frame; the nodes stay for the next.
    std::vector<std::string> RenderFrame()
    {
        gJournal.clear();
        VisibleNodes nodes = camera->GetVisibleNodes();
        camera->Render(Camera::kRenderFlagSetRenderTarget);
        camera->GetVisibleNodes() = nodes;
        return gJournal;
    }

    Camera* camera = nullptr;
    GameObject* owner = nullptr;
    DrawRecorder* solidRenderer = nullptr;
};
} // namespace

TEST_F(CameraImageFiltersTest, TheFrameGoesThroughTheFilterTexturesIntoTheCamerasTarget)
{
    struct Case
    {
        const char* what;
        bool afterOpaque, final;
        uint32_t clearFlags;
        std::vector<std::string> journal;
        // The after-opaque chain alone ends with a copy of the second texture.
        int copies;
    };
    const Case cases[] = {
        {"a final filter",
         false,
         true,
         kCameraClearSolidColor,
         {"solid into first", "glass into first, camera target first", "filter first -> screen"},
         0},
        {"an after-opaque filter",
         true,
         false,
         kCameraClearSolidColor,
         {"solid into first", "filter first -> second", "glass into second, camera target second"},
         1},
        {"both kinds",
         true,
         true,
         kCameraClearSkybox,
         {"solid into first", "filter first -> second", "glass into second, camera target second",
          "filter second -> screen"},
         0},
        // Drawn straight into the back buffer: the chain reads a copy of it.
        {"a final filter, depth-only clear",
         false,
         true,
         kCameraClearDepth,
         {"solid into screen", "glass into screen, camera target screen", "filter first -> screen"},
         0},
    };
    for (const Case& c : cases)
    {
        camera->SetClearFlags(c.clearFlags);
        if (c.afterOpaque)
            camera->AddImageFilter(Filter(1, true));
        if (c.final)
            camera->AddImageFilter(Filter(2, false));
        LogCapture log;
        EXPECT_EQ(RenderFrame(), c.journal) << c.what;
        EXPECT_EQ(log.Count("Hidden/BlitCopy shader not found: nothing is copied"), c.copies) << c.what;
        EXPECT_EQ(GetRenderBufferManager().GetInUseCount(), 0) << c.what << ": the filter textures go back";
        EXPECT_EQ(camera->GetCurrentTargetTexture(), nullptr) << c.what;
        camera->RemoveImageFilter(Filter(1, true));
        camera->RemoveImageFilter(Filter(2, false));
    }
}

TEST_F(CameraImageFiltersTest, WithoutFiltersTheCameraKeepsDrawingIntoItsTargetTexture)
{
    gTarget = GetRenderBufferManager().GetTempBuffer(64, 32, 2, 0);
    ASSERT_NE(gTarget, nullptr);
    camera->SetTargetTexture(gTarget);
    EXPECT_EQ(RenderFrame(),
              (std::vector<std::string>{"solid into target", "glass into target, camera target target"}));
}

TEST_F(CameraImageFiltersTest, ACameraDisabledWhileItRendersStillReturnsItsFilterTextures)
{
    camera->AddImageFilter(Filter(2, false));
    solidRenderer->onRender = [] { gCamera->SetEnabled(false); };
    EXPECT_EQ(RenderFrame(), (std::vector<std::string>{"glass into first, camera target first"}))
        << "the frame is drawn, the final chain is not run";
    EXPECT_EQ(GetRenderBufferManager().GetInUseCount(), 0);
}

namespace
{
// Disables its own filter and the next, as a script that disables itself
// and another behaviour does.
void DisablingFilter(Behaviour& component, Object* source, Object* destination)
{
    BindingFilter(component, source, destination);
    GameObject& owner = component.GetGameObject();
    for (int index : {1, 2})
        gCamera->RemoveImageFilter(
            ImageFilter{static_cast<Behaviour*>(&owner.GetComponentAtIndex(index)), &BindingFilter, false, false});
    gCamera->RemoveImageFilter(ImageFilter{&component, &DisablingFilter, false, false});
}
} // namespace

TEST_F(CameraImageFiltersTest, FiltersDisabledByAFilterLeaveTheChainAfterTheFrame)
{
    camera->AddImageFilter(
        ImageFilter{static_cast<Behaviour*>(&owner->GetComponentAtIndex(1)), &DisablingFilter, false, false});
    camera->AddImageFilter(Filter(2, false));
    EXPECT_EQ(RenderFrame(), (std::vector<std::string>{"solid into first", "glass into first, camera target first",
                                                       "filter first -> other", "filter other -> screen"}))
        << "this frame's chain runs as it began";
    EXPECT_EQ(RenderFrame(), (std::vector<std::string>{"solid into screen", "glass into screen, camera target screen"}));
    EXPECT_EQ(GetRenderBufferManager().GetInUseCount(), 0);
}

TEST_F(CameraImageFiltersTest, ACameraDestroyedBetweenItsChainsReturnsItsFilterTextures)
{
    camera->AddImageFilter(Filter(2, false));
    // The filter textures take the current camera's size.
    GetRenderManager().SetCurrentCamera(camera);
    camera->SetupRender(Camera::kRenderFlagPrepareImageFilters);
    ASSERT_EQ(GetRenderBufferManager().GetInUseCount(), 2);
    camera->GetVisibleNodes().clear();
    GetRenderManager().SetCurrentCamera(nullptr);
    DestroyObjectChecked(&camera->GetGameObject());
    gCamera = camera = nullptr;
    EXPECT_EQ(GetRenderBufferManager().GetInUseCount(), 0);
}
