// Image filters: order by component index, removal, the chain's textures
// (the camera's first texture, the second after the opaque chain, an HDR
// chain turning to LDR), the blit's pass check and flip, its copy material
// made once the copy shader can be found, and the message about unusable
// render textures.
#include <string>
#include <utility>
#include <vector>

#include "Runtime/GfxDevice/ShaderRuntime.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Graphics/Texture/RenderBufferManager.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Tests/Runtime/Camera/RenderLoops/RenderLoopTestSupport.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// Runs chains of image filters whose function draws nothing and only notes its arguments. Tests
// register filters, call Prepare to obtain the textures, then DoRender to run the chain, and
// compare the recorded steps with the textures and with the pool's in-use count. The blit tests
// instead count the quads that a recording device receives. The step list is shared by all tests
// here and is emptied in SetUp.
struct Step
{
    Behaviour* component;
    Object* source;
    Object* destination;
    int texturesInUse;
};
// Filters are given as plain functions with no user data, so the record has to live outside the
// fixture.
std::vector<Step>& Steps()
{
    static std::vector<Step> steps;
    return steps;
}
// The in-use count is taken during the call, which shows what the chain released between two
// filters.
void Record(Behaviour& component, Object* source, Object* destination)
{
    Steps().push_back(Step{&component, source, destination, GetRenderBufferManager().GetInUseCount()});
}
// A second function, so that removal can be seen to compare the function as well as the behaviour.
void Other(Behaviour&, Object*, Object*) {}

// Render textures stored upside down, as on devices whose targets are not upright.
class FlippedTargetDevice : public RecordingGfxDevice
{
public:
    bool UsesUprightRenderTargets() const override { return false; }
};

class ImageFiltersTest : public RenderLoopFixture
{
protected:
    void SetUp() override
    {
        RenderLoopFixture::SetUp();
        // The chain needs usable render textures; one test switches the second capability off
        // again to see it refuse.
        GetDeviceCapabilities().hasRenderTargets = true;
        GetDeviceCapabilities().hasNPOTRenderTextures = true;
        InitRenderBufferManager();
        camera = &MakeCamera();
        GetRenderManager().SetCurrentCamera(camera);
        owner = &CreateGameObject("filters", "Camera", "Light", "GUILayer", nullptr);
        // Entry 0 stays null, so that a position in this array equals the component index by which
        // filters are ordered.
        for (int i = 1; i <= 3; ++i)
            components[i] = static_cast<Behaviour*>(&owner->GetComponentAtIndex(i));
        Steps().clear();
    }
    void TearDown() override
    {
        // The camera and the pool are let go before the base fixture removes the objects.
        GetRenderManager().SetCurrentCamera(nullptr);
        CleanupRenderBufferManager();
        RenderLoopFixture::TearDown();
    }
    // The parameters run afterOpaque, toLDR, but the struct's fields run the other way round, so
    // the two bools swap places in the initializer.
    ImageFilter Filter(int index, bool afterOpaque = false, bool toLDR = false)
    {
        return ImageFilter{components[index], &Record, toLDR, afterOpaque};
    }
    std::vector<Behaviour*> Order(const std::vector<ImageFilter>& list)
    {
        std::vector<Behaviour*> order;
        for (const ImageFilter& f : list)
            order.push_back(f.component);
        return order;
    }

    Camera* camera = nullptr;
    GameObject* owner = nullptr;
    Behaviour* components[4] = {};
    ImageFilters filters;
};
} // namespace

TEST_F(ImageFiltersTest, FiltersRunByComponentIndexAndLeaveByBehaviourAndFunction)
{
    EXPECT_EQ(GetComponentIndexOf(*components[2]), 2);
    filters.AddImageFilter(Filter(3));
    // Added after 3 but sorted before it: the order of registration does not decide between
    // different components.
    filters.AddImageFilter(Filter(1));
    EXPECT_EQ(Order(filters.GetFinalFilters()), (std::vector<Behaviour*>{components[1], components[3]}));
    filters.AddImageFilter(Filter(2));
    EXPECT_EQ(Order(filters.GetFinalFilters()),
              (std::vector<Behaviour*>{components[1], components[2], components[3]}));
    filters.AddImageFilter(Filter(2, true));
    // Duplicates are kept. The final list is now 1, 2, 2, 2, 3, where the last 2 has the other
    // function.
    filters.AddImageFilter(Filter(2));
    filters.AddImageFilter(ImageFilter{components[2], &Other, false, false});
    EXPECT_EQ(filters.GetAfterOpaqueFilters().size(), 1u);

    // Takes both Record entries of component 2 out of the final list, and also the after-opaque
    // one, although the filter passed here has afterOpaque false.
    filters.RemoveImageFilter(Filter(2));
    EXPECT_EQ(Order(filters.GetFinalFilters()),
              (std::vector<Behaviour*>{components[1], components[2], components[3]}));
    EXPECT_EQ(filters.GetFinalFilters()[1].renderImage, &Other)
        << "every registration of the behaviour with that function goes; another function stays";
    EXPECT_TRUE(filters.GetAfterOpaqueFilters().empty());
}

TEST_F(ImageFiltersTest, FinalFiltersReadTheFirstTextureAndEndInTheTarget)
{
    filters.AddImageFilter(Filter(1));
    filters.Prepare(false, false);
    RenderTexture* first = filters.GetFirstTexture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(filters.GetSourceTexture(false, false), first);
    // Counted after Prepare, so the difference below is what DoRender gives back.
    const int inUse = GetRenderBufferManager().GetInUseCount();
    filters.DoRender(nullptr, false, false, false, false);
    ASSERT_EQ(Steps().size(), 1u);
    EXPECT_EQ(Steps()[0].source, first);
    EXPECT_EQ(Steps()[0].destination, nullptr) << "the last filter writes the camera's target";
    // The chain has let go of its first texture, so the saved pointer is only compared from here
    // on. Another chain needs a new Prepare.
    EXPECT_EQ(filters.GetFirstTexture(), nullptr);
    EXPECT_EQ(GetRenderBufferManager().GetInUseCount(), inUse - 2) << "both textures go back to the pool";
}

TEST_F(ImageFiltersTest, AnAfterOpaqueFilterSendsTheTransparentListIntoTheSecondTexture)
{
    filters.AddImageFilter(Filter(1, true));
    filters.Prepare(true, false);
    RenderTexture* first = filters.GetFirstTexture();
    RenderTexture* second = filters.GetSecondTexture();
    ASSERT_NE(second, nullptr);
    filters.DoRender(nullptr, true, true, false, false);
    ASSERT_EQ(Steps().size(), 1u);
    EXPECT_EQ(Steps()[0].source, first);
    EXPECT_EQ(Steps()[0].destination, second);
    // After the opaque chain the source moves from the first texture to the second, so whatever
    // draws next continues on the filtered image.
    EXPECT_EQ(filters.GetSourceTexture(true, false), second) << "the transparent list draws into it";
    EXPECT_EQ(filters.GetCurrentTarget(), second);
}

TEST_F(ImageFiltersTest, AnHDRChainTurningToLDRReleasesItsHDRSourceAtOnce)
{
    filters.AddImageFilter(Filter(1));
    // Only this filter turns to LDR: it reads the half-float output of filter 1 and writes ARGB32,
    // which filter 3 then reads.
    filters.AddImageFilter(Filter(2, false, true));
    filters.AddImageFilter(Filter(3));
    filters.Prepare(false, true);
    RenderBufferManager& pool = GetRenderBufferManager();
    filters.DoRender(nullptr, false, false, false, true);
    ASSERT_EQ(Steps().size(), 3u);
    // Read after the chain has ended: textures given back to the pool still exist, so their
    // formats can be checked.
    const RenderTexture* firstOut = static_cast<RenderTexture*>(Steps()[0].destination);
    const RenderTexture* secondOut = static_cast<RenderTexture*>(Steps()[1].destination);
    ASSERT_NE(firstOut, nullptr);
    ASSERT_NE(secondOut, nullptr);
    EXPECT_EQ(firstOut->GetColorFormat(), kRTFormatARGBHalf);
    EXPECT_EQ(secondOut->GetColorFormat(), kRTFormatARGB32);
    EXPECT_EQ(Steps()[2].source, secondOut);
    // Filter 3 writes the camera's target and needs no new texture, so without the early release
    // both counts would be equal.
    EXPECT_EQ(Steps()[2].texturesInUse, Steps()[1].texturesInUse - 1)
        << "the first filter's HDR output is back in the pool before the third filter runs";
    EXPECT_EQ(pool.GetInUseCount(), 0) << "nothing of the chain stays handed out";
}

TEST_F(ImageFiltersTest, BlitChecksThePassAndFlipsUpsideDownSources)
{
    // Two passes make 0 and 1 valid. Pass -1 draws every pass, hence two quads, while 2 and -2 lie
    // outside the range on either side.
    Material& material = MakeMaterial(MakeShader("Shader \"Blit\" { SubShader { Pass { } Pass { } } }"), "blit");
    FlippedTargetDevice flipped;
    flipped.SetRendererType(kGfxRendererOpenGLES20);
    // The device lives on this function's stack, so the fixture's device must be put back before
    // the test returns.
    SetGfxDevice(&flipped);
    RenderTexture* source = GetRenderBufferManager().GetTempBuffer(32, 32, 0, 0);
    ASSERT_NE(source, nullptr);
    struct Case
    {
        int pass;
        bool upsideDown;
        int quads;
        float lastV; // the last corner, (1, 0), samples v 0 or, flipped, 1
    } cases[] = {{-1, false, 2, 0.0f}, {1, false, 1, 0.0f}, {0, true, 1, 1.0f}, {2, false, 0, 0.0f},
                 {-2, false, 0, 0.0f}};
    for (const Case& c : cases)
    {
        // The argument has the opposite sense to the case: false leaves the source upside down,
        // and the blit then flips v.
        source->FlipTexelSizeY(!c.upsideDown);
        flipped.calls.clear();
        LogCapture log;
        ImageFilters::BlitWithMaterial(source, nullptr, material, c.pass, true);
        int quads = 0;
        // A quad ends with one ImmediateEnd call; comparing the start of the line ignores anything
        // recorded after the name.
        for (const std::string& call : flipped.calls)
            quads += call.rfind("ImmediateEnd", 0) == 0 ? 1 : 0;
        EXPECT_EQ(quads, c.quads) << "pass " << c.pass;
        EXPECT_EQ(log.Count("Invalid pass number for Graphics.Blit"), c.quads == 0 ? 1 : 0) << "pass " << c.pass;
        // Without a quad the immediate data would still hold the corner of an earlier case.
        if (c.quads > 0)
        {
            // The current texture coordinate is the one set for the last corner of the last quad.
            EXPECT_EQ(flipped.GetImmediateData().GetCurrent().texCoords[0][1], c.lastV) << "pass " << c.pass;
        }
    }
    GetRenderBufferManager().ReleaseTempBuffer(source);
    SetGfxDevice(&device);
}

TEST_F(ImageFiltersTest, WithoutNonPowerOfTwoRenderTexturesTheMessageComesOnce)
{
    // Once per process run: another run of this test in the process starts afresh.
    ForgetImageFilterMessageLogged();
    GetDeviceCapabilities().hasNPOTRenderTextures = false;
    filters.AddImageFilter(Filter(1));
    LogCapture log;
    filters.Prepare(false, false);
    // The second failing call must stay silent, as a camera would otherwise log on each frame.
    filters.Prepare(false, false);
    // Running a chain that got no textures is allowed and calls no filter.
    filters.DoRender(nullptr, false, false, false, false);
    EXPECT_EQ(filters.GetFirstTexture(), nullptr);
    EXPECT_TRUE(Steps().empty()) << "no chain runs: the camera draws straight into its target";
    EXPECT_FALSE(CanUseImageFilterTextures());
    EXPECT_EQ(log.Count("can't use image filters (npot-RT are not supported or RT are disabled completely)"), 1);
}

namespace
{
// Finds the copy shader by name, as the shaders area does, once it is there.
class CopyShaderServices : public NullShaderRuntime
{
public:
    Shader* FindShaderByName(const char* name) override
    {
        // Null both for other names and for the copy shader until the test supplies it.
        return std::string(name) == "Hidden/BlitCopy" ? copyShader : nullptr;
    }
    Shader* copyShader = nullptr;
};

// Installs a shader runtime for one scope and puts the previous one back, or null if there was
// none.
struct InstalledServices
{
    explicit InstalledServices(ShaderRuntime& runtime)
        : previous(IsShaderRuntimeInstalled() ? &GetShaderRuntime() : nullptr)
    {
        SetShaderRuntime(&runtime);
    }
    ~InstalledServices() { SetShaderRuntime(previous); }
    ShaderRuntime* previous;
};

int MaterialCount()
{
    std::vector<Object*> materials;
    Object::FindObjectsOfType(kMaterialClassID, &materials);
    return int(materials.size());
}
} // namespace

TEST_F(ImageFiltersTest, ACopyBeforeTheCopyShaderIsThereLeavesTheMaterialToALaterCopy)
{
    CopyShaderServices services;
    // Declared after the services, so it is destroyed first and the runtime is uninstalled while
    // it still exists.
    InstalledServices installed(services);
    RenderTexture* source = GetRenderBufferManager().GetTempBuffer(32, 32, 0, 0);
    ASSERT_NE(source, nullptr);
    // (quads drawn, messages about the missing shader) of one copy.
    using Copy = std::pair<int, int>;
    // Each copy starts with an empty call list and its own log capture, so the results do not add
    // up.
    auto copy = [&] {
        device.calls.clear();
        LogCapture log;
        ImageFilters::Blit(source, nullptr);
        Copy result(0, log.Count("Hidden/BlitCopy shader not found: nothing is copied"));
        for (const std::string& call : device.calls)
            result.first += call.rfind("ImmediateEnd", 0) == 0 ? 1 : 0;
        return result;
    };
    // The failed lookup must not be remembered, or the next copy would draw nothing either.
    EXPECT_EQ(copy(), Copy(0, 1)) << "no shader yet: nothing is drawn";
    services.copyShader = static_cast<Shader*>(&MakeShader("Shader \"Hidden/BlitCopy\" { SubShader { Pass { } } }"));
    EXPECT_EQ(copy(), Copy(1, 0)) << "the shader found later makes the material";
    // Counted once the material exists, so a copy that made another would raise it.
    const int materials = MaterialCount();
    EXPECT_EQ(copy(), Copy(1, 0));
    EXPECT_EQ(MaterialCount(), materials) << "the material is kept, not made again";
    GetRenderBufferManager().ReleaseTempBuffer(source);
}
