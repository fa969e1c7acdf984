// A light's shadow map for a camera: every way of getting no map gives the
// texture back to the pool, a light that shares no layer with the camera
// finds no casters, OpenGL ES 2.0 draws one cascade whatever the quality
// asks, two cascades lie side by side, and the casters are drawn into it.
#include <cmath>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Graphics/Texture/RenderBufferManager.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Math/FloatConstants.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Runtime/Camera/RenderLoops/RenderLoopTestSupport.h"

namespace
{
// The second pass is the one a shadow map needs. The plain shader below has only the first, so an
// object using it may cast shadows but has nothing to draw into the map.
const char kCasterShader[] = "Shader \"Caster\" { SubShader { Pass { Tags { \"LightMode\" = \"ForwardBase\" } } "
                             "Pass { Tags { \"LightMode\" = \"ShadowCaster\" } } } }";
const char kPlainShader[] = "Shader \"Plain\" { SubShader { Pass { Tags { \"LightMode\" = \"ForwardBase\" } } } }";

// Sets up a device that can make every kind of map tested here, a camera, a caster material and a
// directional light. A test adds casters, calls Render, counts the draws and gives the map back
// through Release.
class ShadowMapTest : public RenderLoopFixture
{
protected:
    void SetUp() override
    {
        RenderLoopFixture::SetUp();
        DeviceCapabilities& caps = GetDeviceCapabilities();
        // Everything a map needs is switched on here, so a failure case can take away one thing
        // and be sure that it is the cause.
        caps.hasRenderTargets = true;
        caps.shaderCaps = 30;
        caps.hasNativeDepthTexture = true;
        caps.supportsRenderTextureFormat[kRTFormatDepth] = true;
        caps.supportsRenderTextureFormat[kRTFormatARGB32] = true;
        caps.npot = 1;
        caps.videoMemoryMB = 256.0f;
        caps.maxRenderTextureSize = 4096;
        caps.maxCubeMapSize = 4096;
        caps.hasRenderToCubemap = true;
        caps.hasCubeMaps = true;
        InitRenderBufferManager();
        // The defaults ask for four cascades with the stable fit over 50 units. Tests that need
        // another count or fit change these values before rendering.
        Quality().shadows = 1;
        Quality().shadowDistance = 50.0f;
        Quality().shadowProjection = 1;
        Quality().shadowCascades = 4;
        camera = &MakeCamera();
        casterMaterial = &MakeMaterial(MakeShader(kCasterShader), "caster material");
        light = &MakeLight(kLightDirectional);
    }
    void TearDown() override
    {
        // Goes before the base teardown, and pairs with the pool's initialisation in SetUp.
        CleanupRenderBufferManager();
        RenderLoopFixture::TearDown();
    }

    Light& MakeLight(int type)
    {
        GameObject& gameObject = CreateGameObject("light", "Light", nullptr);
        Transform& transform = *GetTransform(gameObject);
        transform.SetPosition(Vector3f(0.0f, 5.0f, 5.0f));
        // Pointing down and a little forward.
        transform.SetRotation(EulerToQuaternion(Vector3f(70.0f, 0.0f, 0.0f) * (kPI / 180.0f)));
        Light& made = *static_cast<Light*>(FindComponentOfClass(gameObject, Light::kClassID));
        made.SetType(type);
        made.SetRange(20.0f);
        made.SetSpotAngle(60.0f);
        made.GetWritableShadowSettings().m_Type = 1;
        // Comes after the transform, type, range and angle are set. A test that moves the light
        // afterwards calls it again.
        made.Precalc();
        return made;
    }

    // A caster in front of the camera, and the receiver box below it.
    DrawRecorder& AddCaster(const char* name = "caster", Material* material = nullptr)
    {
        // Null stands for the fixture's own material, since a member cannot be used as a default
        // argument.
        return MakeRenderer(name, Vector3f(0.0f, 0.0f, 5.0f), {material != nullptr ? material : casterMaterial});
    }
    // The box reaches from y -1 to -0.5, just under the caster at y 0, and from z 2 to 8 around
    // the caster's 5.
    static MinMaxAABB Receivers() { return MinMaxAABB(Vector3f(-3.0f, -1.0f, 2.0f), Vector3f(3.0f, -0.5f, 8.0f)); }

    RenderTexture* Render(Light& which, const MinMaxAABB& receivers, Matrix4x4f matrices[4])
    {
        // Cull data is worked out again on every call, so changes to the camera or the quality
        // settings since the last map count. The log is emptied after that, so CasterDraws sees
        // only this map. A map that is not null belongs to the caller until Release.
        CalculateShadowCullData(*camera, camera->GetPosition(), cullData);
        RenderLoopLog().clear();
        return RenderShadowMap(cullData, receivers, false, which, matrices);
    }
    // As the forward loop does: its camera's target first, then the map back.
    static void Release(RenderTexture* map)
    {
        // The map must not be the active target when it goes back to the pool, where it may be
        // handed out again.
        RenderTexture::SetActive(nullptr);
        GetRenderBufferManager().ReleaseTempBuffer(map);
    }
    int CasterDraws() const
    {
        int count = 0;
        // Only lines that begin with "draw " count; pass and batch lines do not.
        for (const std::string& line : RenderLoopLog())
            count += line.rfind("draw ", 0) == 0 ? 1 : 0;
        return count;
    }

    Camera* camera = nullptr;
    Material* casterMaterial = nullptr;
    Light* light = nullptr;
    ShadowCullData cullData;
};
} // namespace

TEST_F(ShadowMapTest, EveryWayOfGettingNoMapLeavesThePoolAsItWas)
{
    DrawRecorder& caster = AddCaster();
    Material& plain = MakeMaterial(MakeShader(kPlainShader), "plain material");
    // Each case spoils one condition through its action, or through its bounds, as the
    // default-constructed box is empty. The near plane case works because 60 lies beyond the
    // shadow distance of 50.
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        MinMaxAABB receivers;
    } cases[] = {
        {"empty receiver bounds", [] {}, MinMaxAABB()},
        {"a point light without cube targets",
         [this] {
             GetDeviceCapabilities().hasRenderToCubemap = false;
             light->SetType(kLightPoint);
         },
         Receivers()},
        {"too little video memory for 5 texels", [] { GetDeviceCapabilities().videoMemoryMB = 0.001f; }, Receivers()},
        {"no render texture", [] { GetDeviceCapabilities().supportsRenderTextureFormat[kRTFormatDepth] = false; },
         Receivers()},
        {"a light whose mask misses the camera's",
         [this] {
             // Layer 3 against layer 4: the masks 8 and 16 have no bit in common.
             camera->SetCullingMask(1u << 3);
             light->SetCullingMask(1u << 4);
         },
         Receivers()},
        {"the camera's near plane beyond the shadow distance", [this] { camera->SetNear(60.0f); }, Receivers()},
        // The last case: the caster stops casting for the rest of the test.
        {"casters without a shadow-caster pass",
         [&] {
             caster.SetCastShadows(false);
             AddCaster("plain", &plain);
         },
         Receivers()},
    };
    const DeviceCapabilities caps = GetDeviceCapabilities();
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // What the previous case changed is put back before the next one is arranged: the
        // capabilities from the copy, the camera by its reset, the light's type and mask by hand.
        // Only the change to the caster is not undone, so that case has to stay last.
        GetDeviceCapabilities() = caps;
        camera->Reset();
        light->SetType(kLightDirectional);
        light->SetCullingMask(~0u);
        c.arrange();
        // Counted after the case is arranged and before rendering, so a temporary buffer taken on
        // the way to a failure and not returned shows as a difference.
        const int inUse = GetRenderBufferManager().GetInUseCount();
        Matrix4x4f matrices[4];
        EXPECT_EQ(Render(*light, c.receivers, matrices), nullptr);
        EXPECT_EQ(GetRenderBufferManager().GetInUseCount(), inUse);
        EXPECT_EQ(CasterDraws(), 0);
    }
}

TEST_F(ShadowMapTest, OpenGLES20DrawsOneCascadeWhateverTheQualityAsks)
{
    AddCaster();
    Matrix4x4f matrices[4];
    RenderTexture* map = Render(*light, Receivers(), matrices);
    ASSERT_NE(map, nullptr);
    // The quality settings still ask for 4, so the device decides here.
    EXPECT_EQ(cullData.shadowCascadeCount, 1);
    EXPECT_EQ(map->GetWidth(), map->GetHeight());
    EXPECT_EQ(CasterDraws(), 1);
    // With one cascade only the first matrix is in use. The last element of a usual affine matrix
    // is 1, so a 0 there tells a cleared matrix from an identity one.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(matrices[i][15], 0.0f) << "matrix " << i << " is zeroed";
    // The caster's centre lands inside the map, in front of its far plane.
    const Vector3f p = matrices[0].MultiplyPoint3(Vector3f(0.0f, 0.0f, 5.0f));
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_GT(p[axis], 0.0f);
        EXPECT_LT(p[axis], 1.0f);
    }
    EXPECT_EQ(GetRenderBufferManager().GetInUseCount(), 1) << "the caller returns the map";
    Release(map);
}

TEST_F(ShadowMapTest, TwoCascadesLieSideBySideInAMapTwiceAsWideAsHigh)
{
    // The fixture's quality asks are cut to one cascade on OpenGL ES 2.0, so the test switches to
    // another renderer type to get two.
    device.SetRendererType(kGfxRendererOpenGLES);
    Quality().shadowCascades = 2;
    Quality().shadowProjection = 0;
    AddCaster();
    Matrix4x4f matrices[4];
    RenderTexture* map = Render(*light, Receivers(), matrices);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(cullData.shadowCascadeCount, 2);
    EXPECT_EQ(map->GetWidth(), 2 * map->GetHeight());
    // Each cascade's matrix maps into its own half of the map.
    const Vector3f p = matrices[0].MultiplyPoint3(Vector3f(0.0f, -0.5f, 3.0f));
    EXPECT_LE(p.x, 0.5f);
    Release(map);
}

TEST_F(ShadowMapTest, SpotAndPointLightsDrawTheirCasters)
{
    AddCaster();
    struct Case
    {
        int type;
        int draws;
    } cases[] = {{kLightSpot, 1}, {kLightPoint, 6}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        Light& local = MakeLight(c.type);
        // The spot light sits at z 5 - 3 = 2 and looks along +z, with the caster 3 units ahead and
        // well within its range of 20. The point light sits at the caster's own position, z 5.
        GetTransform(local.GetGameObject())->SetPosition(Vector3f(0.0f, 0.0f, 5.0f + (c.type == kLightSpot ? -3.0f : 0.0f)));
        GetTransform(local.GetGameObject())->SetRotation(Quaternionf::identity());
        // The light has moved and turned since MakeLight, so its derived values are worked out
        // again before rendering.
        local.Precalc();
        Matrix4x4f matrices[4];
        RenderTexture* map = Render(local, Receivers(), matrices);
        ASSERT_NE(map, nullptr);
        // Only the point light gets a cube map; the spot light gets a flat one.
        EXPECT_EQ(map->GetDimension() == kTexDimCUBE, c.type == kLightPoint);
        // A point light inside the caster sees it from every face.
        EXPECT_EQ(CasterDraws(), c.draws);
        Release(map);
    }
}

TEST_F(ShadowMapTest, FourCascadesDrawANearCasterOnlyIntoTheCascadesThatReachIt)
{
    device.SetRendererType(kGfxRendererOpenGLES);
    struct Case
    {
        int projection;
        const char* what;
    } cases[] = {{0, "close fit"}, {1, "stable fit"}};
    AddCaster();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both fits run with the same caster and receivers, and each must leave out some cascade.
        Quality().shadowProjection = c.projection;
        Matrix4x4f matrices[4];
        RenderTexture* map = Render(*light, Receivers(), matrices);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(cullData.shadowCascadeCount, 4);
        // 5 units ahead lies within the first two of the borders 0, 1/15,
        // 0.2, 0.47 and 1 of 50 units: the far cascades skip it.
        EXPECT_GE(CasterDraws(), 1);
        EXPECT_LT(CasterDraws(), 4);
        Release(map);
    }
}
