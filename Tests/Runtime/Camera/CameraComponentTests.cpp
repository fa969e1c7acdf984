// The camera component: reset values, loaded-data checks, projection read
// back, aspect, coordinate conversions and the clear mask; the camera
// utilities' rectangle rounding, flip and planes; the render manager's
// lists and loops.
#include <cmath>
#include <cstring>
#include <vector>

#include "CameraTestEnvironment.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
// A device that records clears and viewports, with a switch for
// top-left-origin coordinates.
class RecordingDevice : public NullGfxDevice
{
public:
    void Clear(std::uint32_t flags, const float color[4], float, int) override
    {
        clears.push_back(flags);
        // The size is taken from lastColor because the color parameter is really a pointer, whose
        // sizeof would not be that of four floats.
        std::memcpy(lastColor, color, sizeof(lastColor));
    }
    void SetViewport(int x, int y, int width, int height) override
    {
        // The base call keeps the null device's own viewport handling; the list is kept in
        // addition to it.
        NullGfxDevice::SetViewport(x, y, width, height);
        viewports.push_back(RectInt{x, y, width, height});
    }
    // Inverted because OpenGL texture coordinates start at the bottom left.
    void SetTopLeftOrigin(bool value) { m_UsesOpenGLTextureCoords = !value; }

    std::vector<std::uint32_t> clears;
    std::vector<RectInt> viewports;
    float lastColor[4] = {};
};

// Gives each test its own recording device and render manager. The window is 200 by 100, which
// explains many numbers below: a full viewport has aspect 2 and its centre is at (100, 50).
class Cameras : public CameraFixture
{
protected:
    void SetUp() override
    {
        CameraFixture::SetUp();
        SetGfxDevice(&device);
        manager = static_cast<RenderManager*>(
            CreateObjectFromClassID(RenderManager::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        SetManagerPtrInContext(kRenderManager, manager);
        manager->SetWindowRect(Rectf(0.0f, 0.0f, 200.0f, 100.0f));
    }

    void TearDown() override
    {
        // The fixture destroys the manager with the test's other objects.
        CameraFixture::TearDown();
        SetManagerPtrInContext(kRenderManager, nullptr);
        // The device is a member of this fixture, so the global pointer must not outlive it.
        SetGfxDevice(nullptr);
    }

    Camera& MakeCamera(const char* name, float depth = 0.0f)
    {
        // The null pointer ends the variable list of component names.
        GameObject& gameObject = CreateGameObject(name, "Camera", nullptr);
        Camera& camera = *static_cast<Camera*>(FindComponentOfClass(gameObject, Camera::kClassID));
        camera.SetDepth(depth);
        // Re-sorted by its new depth.
        manager->RemoveCamera(&camera);
        manager->AddCamera(&camera);
        return camera;
    }

    std::vector<Camera*> Onscreen() const
    {
        std::vector<Camera*> cameras;
        for (int32_t id : manager->GetOnscreenCameras())
            cameras.push_back(PPtr<Camera>(id).Resolve());
        return cameras;
    }

    RecordingDevice device;
    RenderManager* manager = nullptr;
};

// ---- The component -------------------------------------------------------------------------------
TEST_F(Cameras, ResetGivesTheDefaultView)
{
    Camera& camera = MakeCamera("Main Camera");
    EXPECT_EQ(camera.GetClearFlags(), 1u);
    const ColorRGBAf background = camera.GetBackgroundColor();
    EXPECT_FLOAT_EQ(background.r, 49.0f / 255.0f);
    EXPECT_FLOAT_EQ(background.g, 77.0f / 255.0f);
    EXPECT_FLOAT_EQ(background.b, 121.0f / 255.0f);
    EXPECT_FLOAT_EQ(background.a, 5.0f / 255.0f);
    EXPECT_EQ(camera.GetFov(), 60.0f);
    EXPECT_FLOAT_EQ(camera.GetNear(), 0.3f);
    EXPECT_EQ(camera.GetFar(), 1000.0f);
    EXPECT_EQ(camera.GetOrthographicSize(), 100.0f);
    EXPECT_EQ(camera.GetRenderingPathSetting(), -1);
    // All 32 bits are set, so no layer is masked out.
    EXPECT_EQ(camera.GetCullingMask(), 0xffffffffu);
}

TEST_F(Cameras, LoadedPlanesAndPathAreBroughtIntoRange)
{
    Camera& camera = MakeCamera("Loaded");
    camera.SetNear(0.0f);
    camera.SetFar(0.005f);
    camera.SetRenderingPathSetting(7);
    // Near rises from 0 to 0.01, far ends at 0.02 and so stays beyond the new near plane, and the
    // path 7 comes down to 2.
    camera.CheckConsistency();
    EXPECT_FLOAT_EQ(camera.GetNear(), 0.01f);
    EXPECT_FLOAT_EQ(camera.GetFar(), 0.02f);
    EXPECT_EQ(camera.GetRenderingPathSetting(), 2);

    // A copy of the process-wide capabilities, put back at the end. The checks in between are
    // EXPECT and not ASSERT, so a failure does not skip that.
    DeviceCapabilities caps = GetDeviceCapabilities();
    GetDeviceCapabilities().shaderCaps = 20;
    // The stored setting is 2 by now, yet the path in use falls to 1 and then to 0 as shaderCaps
    // shrinks. The device limits the choice.
    EXPECT_EQ(camera.GetRenderingPath(), 1);
    GetDeviceCapabilities().shaderCaps = 0;
    EXPECT_EQ(camera.GetRenderingPath(), 0);
    GetDeviceCapabilities() = caps;
}

TEST_F(Cameras, ACustomPerspectiveReadsBackItsPlanes)
{
    Camera& camera = MakeCamera("Custom");
    Matrix4x4f projection;
    projection.SetPerspective(45.0f, 1.5f, 2.0f, 50.0f);
    camera.SetProjectionMatrix(projection);
    EXPECT_NEAR(camera.GetProjectionNear(), 2.0f, 1e-4f);
    // The looser tolerance fits how far comes out of an OpenGL-style matrix. For planes 2 and 50
    // the depth terms are about -1.0833 and -4.1667, so near is -4.1667 / -2.0833 while far is
    // -4.1667 / -0.0833, and the small divisor magnifies rounding.
    EXPECT_NEAR(camera.GetProjectionFar(), 50.0f, 1e-2f);
    // The field of view no longer changes a custom projection.
    camera.SetFov(90.0f);
    EXPECT_EQ(camera.GetProjectionMatrix().Get(0, 0), projection.Get(0, 0));
}

TEST_F(Cameras, AViewportOfHeightZeroHasAspectOne)
{
    Camera& camera = MakeCamera("Flat");
    camera.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 0.0f));
    // A height of zero would mean dividing by zero, so the aspect falls back to 1. With the full
    // rectangle below it is 200 / 100 = 2.
    EXPECT_EQ(camera.GetAspect(), 1.0f);
    EXPECT_FALSE(camera.IsValidToRender());
    camera.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(camera.GetAspect(), 2.0f);
}

TEST_F(Cameras, BrokenSettingsAreNotValidToRender)
{
    Camera& camera = MakeCamera("Broken");
    EXPECT_TRUE(camera.IsValidToRender());
    const float nan = std::nanf("");
    struct Case
    {
        const char* what;
        // A plain function pointer takes only lambdas without captures, which is why the NaN is
        // passed in as an argument.
        void (*apply)(Camera&, float);
    };
    const Case cases[] = {
        {"nan near", [](Camera& c, float v) { c.SetNear(v); }},
        {"nan far", [](Camera& c, float v) { c.SetFar(v); }},
        {"nan fov", [](Camera& c, float v) { c.SetFov(v); }},
        {"zero fov", [](Camera& c, float) { c.SetFov(0.0f); }},
        {"zero near", [](Camera& c, float) { c.SetNear(0.0f); }},
        {"nan viewport", [](Camera& c, float v) { c.SetNormalizedViewportRect(Rectf(v, 0.0f, 1.0f, 1.0f)); }},
    };
    for (const Case& entry : cases)
    {
        // Each case gets a fresh camera, so one broken setting cannot hide the effect of the next.
        Camera& broken = MakeCamera(entry.what);
        entry.apply(broken, nan);
        EXPECT_FALSE(broken.IsValidToRender()) << entry.what;
        // Called in spite of the failed check, to show that culling and rendering both refuse by
        // themselves: no visible nodes here, and no clear after the loop.
        broken.Cull();
        broken.Render(Camera::kRenderFlagSetRenderTarget);
        EXPECT_TRUE(broken.GetVisibleNodes().empty()) << entry.what;
    }
    EXPECT_TRUE(device.clears.empty());
}

// ---- Conversions ---------------------------------------------------------------------------------
TEST_F(Cameras, WorldPointsConvertToScreenPointsWithDepth)
{
    Camera& camera = MakeCamera("Eye");
    // Looking down +z from the origin.
    const Vector3f ahead = camera.WorldToScreenPoint(Vector3f(0.0f, 0.0f, 10.0f));
    // A point on the view axis lands in the middle of the window, and z carries its distance in
    // world units instead of a depth-buffer value.
    EXPECT_NEAR(ahead.x, 100.0f, 1e-3f);
    EXPECT_NEAR(ahead.y, 50.0f, 1e-3f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
    // The sign of z is what tells a point behind the camera from one in front.
    EXPECT_LT(camera.WorldToScreenPoint(Vector3f(0.0f, 0.0f, -10.0f)).z, 0.0f);
    bool success = true;
    // This point lies in the camera's own plane, where the perspective divide would be by zero.
    // The conversion reports failure and returns a zero vector.
    const Vector3f inPlane = camera.WorldToScreenPoint(Vector3f(1.0f, 0.0f, 0.0f), &success);
    EXPECT_FALSE(success);
    EXPECT_EQ(inPlane.x, 0.0f);
    EXPECT_EQ(inPlane.y, 0.0f);
    EXPECT_EQ(inPlane.z, 0.0f);
}

TEST_F(Cameras, ScreenPointsConvertBackOnBothProjections)
{
    Camera& camera = MakeCamera("Eye");
    // The input z is the distance from the camera, the same meaning that WorldToScreenPoint gives
    // its result, so the two are inverses.
    Vector3f world = camera.ScreenToWorldPoint(Vector3f(100.0f, 50.0f, 7.0f));
    EXPECT_NEAR(world.x, 0.0f, 1e-3f);
    EXPECT_NEAR(world.z, 7.0f, 1e-3f);
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(5.0f);
    // The orthographic size is half the view's height: 5 high times aspect 2 gives 10 to the side,
    // so the right edge at x = 200 is world x = 10.
    world = camera.ScreenToWorldPoint(Vector3f(200.0f, 50.0f, 3.0f));
    EXPECT_NEAR(world.x, 10.0f, 1e-3f);
    EXPECT_NEAR(world.z, 3.0f, 1e-4f);
    const Ray ray = camera.ScreenPointToRay(100.0f, 50.0f);
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-5f);
}

TEST_F(Cameras, AFailedRayStartsAtTheCameraAndLooksDownZ)
{
    Camera& camera = MakeCamera("Sideways");
    TransformOf(camera).SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    Matrix4x4f degenerate;
    // A zero matrix has no inverse, so the screen point cannot be taken back to the world and the
    // fallback ray is returned.
    degenerate.SetZero();
    camera.SetProjectionMatrix(degenerate);
    const Ray ray = camera.ScreenPointToRay(10.0f, 10.0f);
    EXPECT_EQ(ray.origin.x, 1.0f);
    EXPECT_EQ(ray.origin.y, 2.0f);
    EXPECT_EQ(ray.origin.z, 3.0f);
    EXPECT_EQ(ray.direction.x, 0.0f);
    EXPECT_EQ(ray.direction.y, 0.0f);
    EXPECT_EQ(ray.direction.z, 1.0f);
}

// ---- Clear and shader values -------------------------------------------------------------------------
TEST(CameraClear, MaskFollowsFlagsAndSkybox)
{
    EXPECT_EQ(Camera::ClearMaskFor(1, false), 7u);
    // A skybox removes the lowest bit from the mask, 7 to 6. It matters for flag value 1, which
    // without a skybox gives the same mask as value 2.
    EXPECT_EQ(Camera::ClearMaskFor(1, true), 6u);
    EXPECT_EQ(Camera::ClearMaskFor(2, false), 7u);
    EXPECT_EQ(Camera::ClearMaskFor(3, false), 6u);
    EXPECT_EQ(Camera::ClearMaskFor(4, false), 0u);
}

TEST(CameraClear, LinearSpaceConvertsTheBackground)
{
    const ColorRGBAf linear = ClearColorInColorSpace(ColorRGBAf(0.04f, 2.0f, 0.5f, 0.3f), true);
    // The channels cover the branches of the sRGB curve. 0.04 is under the 0.04045 threshold and
    // is divided by 12.92, 0.5 takes the offset power, and 2.0 is above one and takes a plain
    // power without being clamped. Alpha is left as it is.
    EXPECT_FLOAT_EQ(linear.r, 0.04f / 12.92f);
    EXPECT_FLOAT_EQ(linear.g, std::pow(2.0f, 2.4f));
    EXPECT_FLOAT_EQ(linear.b, std::pow((0.5f + 0.055f) / 1.055f, 2.4f));
    EXPECT_EQ(linear.a, 0.3f);
    EXPECT_EQ(ClearColorInColorSpace(ColorRGBAf(0.04f, 0.0f, 0.0f, 1.0f), false).r, 0.04f);
}

TEST(CameraShaderValues, TimeAndClampedDeltas)
{
    const Vector4f time = TimeShaderValue(4.0f);
    // For t = 4 the components are t / 20, t, 2t and 3t.
    EXPECT_EQ(time.x, 0.2f);
    EXPECT_EQ(time.y, 4.0f);
    EXPECT_EQ(time.z, 8.0f);
    EXPECT_EQ(time.w, 12.0f);
    const Vector4f delta = DeltaTimeShaderValue(0.0f, 5.0f);
    // Deltas are held between 0.005 and 0.2, so 0 is raised and 5 is lowered. The reciprocals
    // stored beside them can then never divide by zero.
    EXPECT_EQ(delta.x, 0.005f);
    EXPECT_EQ(delta.y, 1.0f / 0.005f);
    EXPECT_EQ(delta.z, 0.2f);
    EXPECT_EQ(delta.w, 1.0f / 0.2f);
}

TEST_F(Cameras, RenderingClearsWithTheBackgroundAndWritesProjectionParams)
{
    Camera& camera = MakeCamera("Main Camera");
    camera.Render(Camera::kRenderFlagSetRenderTarget);
    // ASSERT, because the next line indexes the list.
    ASSERT_EQ(device.clears.size(), 1u);
    EXPECT_EQ(device.clears[0], 7u);
    EXPECT_FLOAT_EQ(device.lastColor[0], 49.0f / 255.0f);
    int index = -1;
    // The lookup also fills index, which the read below depends on.
    ASSERT_TRUE(IsBuiltinVectorParam("_ProjectionParams", index));
    const Vector4f params =
        device.GetBuiltinParamValues().GetVectorParam(static_cast<BuiltinShaderVectorParam>(index));
    // After x come the near plane, the far plane and the reciprocal of the far plane, here with
    // the reset values 0.3 and 1000.
    EXPECT_EQ(params.x, 1.0f);
    EXPECT_FLOAT_EQ(params.y, 0.3f);
    EXPECT_EQ(params.z, 1000.0f);
    EXPECT_EQ(params.w, 1.0f / 1000.0f);
    ASSERT_FALSE(device.viewports.empty());
    EXPECT_TRUE(device.viewports.back() == (RectInt{0, 0, 200, 100}));
}

// ---- Utilities --------------------------------------------------------------------------------------------
TEST(CameraUtilities, RectanglesRoundAndNeverGoNegative)
{
    // Halves round up, not away from zero: -0.5 gives 0, and 2.5 in the next line gives 3. The
    // negative width becomes 0, whereas a negative position is kept, as -1.6 to -2 shows.
    EXPECT_TRUE(RectfToRectInt(Rectf(-0.5f, 1.49f, 10.4f, -3.0f)) == (RectInt{0, 1, 10, 0}));
    EXPECT_TRUE(RectfToRectInt(Rectf(-1.6f, 2.5f, 0.49f, 7.5f)) == (RectInt{-2, 3, 0, 8}));
    // Converting NaN or a float beyond the range of int is undefined in C++, so such sizes have to
    // end at 0 without a direct cast.
    EXPECT_TRUE(RectfToRectInt(Rectf(0.0f, 0.0f, -1e30f, std::nanf(""))) == (RectInt{0, 0, 0, 0}));
}

TEST_F(Cameras, TopOriginDevicesFlipScreenRectangles)
{
    RectInt rect{0, 0, 100, 50};
    FlipScreenRectIfNeeded(device, rect, 480);
    EXPECT_TRUE(rect == (RectInt{0, 0, 100, 50}));
    device.SetTopLeftOrigin(true);
    // The flip measures from the other edge of a target 480 high: 480 - 0 - 50 = 430. Only y
    // changes.
    FlipScreenRectIfNeeded(device, rect, 480);
    EXPECT_TRUE(rect == (RectInt{0, 430, 100, 50}));
}

TEST(CameraUtilities, IdentityPlanesFaceInwards)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    Plane planes[kPlaneFrustumCount];
    ExtractProjectionPlanes(identity, planes);
    // The planes come in pairs along x, y and z. The first is x + 1 >= 0: zero at x = -1 and 1 at
    // the origin, so a positive distance means inside.
    const float expected[kPlaneFrustumCount][4] = {{1, 0, 0, 1}, {-1, 0, 0, 1}, {0, 1, 0, 1},
                                                    {0, -1, 0, 1}, {0, 0, 1, 1}, {0, 0, -1, 1}};
    for (int i = 0; i < kPlaneFrustumCount; ++i)
    {
        EXPECT_FLOAT_EQ(planes[i].normal.x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(planes[i].normal.y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(planes[i].normal.z, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(planes[i].distance, expected[i][3]) << i;
    }
}
} // namespace

namespace
{
TEST_F(Cameras, StoredFieldsFollowVersionTwoOrderAndSurviveARoundTrip)
{
    Camera& camera = MakeCamera("Stored");
    TypeTree tree;
    BuildTypeTreeForObject(camera, tree);
    EXPECT_EQ(tree.m_Version, 2);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name);
    const std::vector<std::string> expected = {"m_GameObject", "m_Enabled", "m_ClearFlags", "m_BackGroundColor",
                                               "m_NormalizedViewPortRect", "near clip plane", "far clip plane",
                                               "field of view", "orthographic", "orthographic size", "m_Depth",
                                               "m_CullingMask", "m_RenderingPath", "m_TargetTexture", "m_HDR"};
    // The whole list is compared, so a field that is added, dropped, renamed or moved fails here.
    // Stored data is laid out in this order.
    EXPECT_EQ(names, expected);
    EXPECT_EQ(TypeTree::FindByPath(tree, "field of view")->m_MetaFlag & 2048u, 2048u);
    // The dotted path reaches the bits nested inside the mask field.
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_CullingMask.m_Bits")->m_Type, "UInt32");
    // Aligned after "orthographic", not after the closing "m_HDR".
    EXPECT_NE(TypeTree::FindByPath(tree, "orthographic")->m_MetaFlag & kAlignBytesMetaFlag, 0u);
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_HDR")->m_MetaFlag & kAlignBytesMetaFlag, 0u);

    camera.SetFov(33.0f);
    camera.SetOrthographic(true);
    ByteVector bytes;
    ASSERT_TRUE(WriteObjectToVector(camera, bytes));
    // Made with the default field of view of 60, so the 33 read back can only have come from the
    // bytes.
    Camera& copy = MakeCamera("Copy");
    ASSERT_TRUE(ReadObjectFromVector(copy, bytes));
    EXPECT_EQ(copy.GetFov(), 33.0f);
    EXPECT_TRUE(copy.GetOrthographic());
}
} // namespace
