// The camera's render sequence beyond the clear: the clear mask with and
// without a skybox material and its time statistic, the skybox's projection
// and cube, the device matrices saved around it, the HDR and back-buffer
// decisions, the render-object calls, and cameras or textures destroyed by
// the scripts the render calls.
#include <cstring>
#include <string>
#include <vector>

#include "CameraTestEnvironment.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GameCode/ScriptComponentAreaHooks.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/CaptureServices.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Texture/RenderBufferManager.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Utilities/PlatformClock.h"
#include "External/prismoda/Library/PropertySheet.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// Records the clear masks; each clear takes a measurable moment.
class ClearRecordingDevice : public NullGfxDevice
{
public:
    // Spins until the clock reads a new value, so a time statistic taken around this call grows by
    // at least one tick and the timing test cannot fail on a clear that is too quick to measure.
    void Clear(std::uint32_t flags, const float[4], float, int) override
    {
        clears.push_back(flags);
        const uint64_t start = GetAbsoluteTime();
        while (GetAbsoluteTime() == start)
        {
        }
    }
    std::vector<std::uint32_t> clears;
};

// A skybox material of a given pass count that records the passes set.
class TestSkybox : public SkyboxMaterial
{
public:
    explicit TestSkybox(int passes) : m_Passes(passes) {}
    int GetPassCount() override { return m_Passes; }
    // The reference points into this object's own storage, so it is good for as long as the skybox
    // lives. The pass index is noted first, which lets tests check both the number and the order
    // of passes.
    const ChannelAssigns& SetPass(int pass) override
    {
        passesSet.push_back(pass);
        return *reinterpret_cast<const ChannelAssigns*>(&m_Channels);
    }
    std::vector<int> passesSet;

private:
    int m_Passes;
    // Never read by the null device's buffer.
    std::uint64_t m_Channels[8] = {};
};

// Returns the slot itself, not a copy of the pointer, so a test installs a material by assigning
// to the call. Null means no skybox material is set. The slot is static and outlives a test, which
// is why TearDown empties it.
SkyboxMaterial*& InstalledSkybox()
{
    static SkyboxMaterial* skybox = nullptr;
    return skybox;
}

// A plain function whose address SetUp hands to the camera code. It reads the slot at the moment
// of the call, so a test can swap materials between renders without registering anything again.
SkyboxMaterial* CurrentSkybox()
{
    return InstalledSkybox();
}

// Copies the bytes with memcpy, which is defined behaviour where a pointer cast would not be.
// Comparing bits tells apart neighbouring floats that print the same.
uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

class CameraSequence : public CameraFixture
{
protected:
    void SetUp() override
    {
        // The base takes its snapshot of live objects first, so the render manager created below
        // counts as belonging to the test and is destroyed with the test's other objects.
        CameraFixture::SetUp();
        SetGfxDevice(&device);
        manager = static_cast<RenderManager*>(
            CreateObjectFromClassID(RenderManager::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        SetManagerPtrInContext(kRenderManager, manager);
        // The 64 by 32 window is what later tests expect as the default viewport, the depth
        // texture's width and the capture services' window rectangle.
        manager->SetWindowRect(Rectf(0.0f, 0.0f, 64.0f, 32.0f));
        SetSkyboxMaterialFunction(&CurrentSkybox);
    }

    void TearDown() override
    {
        // The hooks go before any object is destroyed. A test's skybox is usually a local that is
        // already gone by now, so nothing may ask for it during the destruction that follows.
        SetSkyboxMaterialFunction(nullptr);
        InstalledSkybox() = nullptr;
        SetScriptRenderCallbacks(nullptr);
        // Objects are destroyed while the manager pointer and the device are still installed, so
        // cameras can still reach both as they go. The pointers are cleared afterwards.
        CameraFixture::TearDown();
        SetManagerPtrInContext(kRenderManager, nullptr);
        SetGfxDevice(nullptr);
        RenderTexture::SetActive(nullptr);
    }

    Camera& MakeCamera(const char* name, bool recorder = false)
    {
        // The class names form a variadic list that ends at the nullptr; without it the call would
        // read past its arguments.
        GameObject& gameObject = recorder ? CreateGameObject(name, "Camera", "MessageRecorder", nullptr)
                                          : CreateGameObject(name, "Camera", nullptr);
        return *static_cast<Camera*>(FindComponentOfClass(gameObject, Camera::kClassID));
    }

    // The camera must come from MakeCamera with recorder set to true, because the result of the
    // lookup is dereferenced as it is.
    static MessageRecorder& RecorderOnCamera(Camera& camera)
    {
        return *static_cast<MessageRecorder*>(FindComponentOfClass(camera.GetGameObject(), kMessageRecorderID));
    }

    // A member, so it outlives TearDown, which detaches it from the global device pointer before
    // the fixture is destroyed.
    ClearRecordingDevice device;
    RenderManager* manager = nullptr;
};

// ---- The clear -------------------------------------------------------------------------------------
TEST_F(CameraSequence, TheClearMaskFollowsTheFlagsAndTheSkyboxMaterialAndIsTimed)
{
    TestSkybox skybox(6);
    struct Case
    {
        uint32_t clearFlags;
        bool skybox;
        std::vector<std::uint32_t> clears;
    };
    // Flags 1 gives mask 7 without a material and 6 with one: the lowest bit is dropped when there
    // is a skybox to draw. Flags 2 keeps 7 even with a material, flags 3 gives 6 either way, and
    // flags 4 makes no clear at all.
    const Case cases[] = {
        {1, false, {7}}, {1, true, {6}}, {2, true, {7}}, {3, false, {6}}, {3, true, {6}}, {4, false, {}}, {4, true, {}},
    };
    Camera& camera = MakeCamera("Camera");
    for (const Case& c : cases)
    {
        InstalledSkybox() = c.skybox ? &skybox : nullptr;
        camera.SetClearFlags(c.clearFlags);
        device.clears.clear();
        // The statistic adds up over the whole test, so each case compares against its own
        // starting value.
        const uint64_t ticksBefore = device.GetStats().clearTicks;
        camera.Render(Camera::kRenderFlagSetRenderTarget);
        EXPECT_EQ(device.clears, c.clears) << "flags " << c.clearFlags << (c.skybox ? " with" : " without") << " skybox";
        // Both sides are booleans, so this checks two directions: the time grows when a clear is
        // expected, and stays the same for flags 4.
        EXPECT_EQ(device.GetStats().clearTicks > ticksBefore, !c.clears.empty()) << "flags " << c.clearFlags;
    }
}

// ---- The skybox ----------------------------------------------------------------------------------------
TEST_F(CameraSequence, TheSkyboxProjectionSitsAtTheFarEnd)
{
    Camera& camera = MakeCamera("Camera");
    const Matrix4x4f perspective = SkyboxProjectionMatrix(camera);
    // These bits are about -0.999999. With element 11 at -1, a point at distance d gets depth
    // 0.999999 - 0.006 / d, which is about 0.999993 at d = 1000. However far the point, its depth
    // stays just below 1 and is not clipped.
    EXPECT_EQ(Bits(perspective[10]), 0xbf7fffefu);
    EXPECT_EQ(perspective[11], -1.0f);
    // The near distance is 0.3 * 0.01 = 0.003. A point at exactly that distance gets depth
    // 0.999999 - 1.999999 = -1, the near end of the range.
    EXPECT_EQ(perspective[14], 0.3f * 0.01f * -1.999999f);
    // Elements 0 and 5 of a perspective matrix come from the field of view and aspect, not from
    // the clip distances, so they must equal those of an ordinary projection whatever far distance
    // is passed here.
    const Matrix4x4f usual = camera.CalculateProjectionMatrix(0.3f * 0.01f, 1000.0f);
    EXPECT_EQ(perspective[0], usual[0]);
    EXPECT_EQ(perspective[5], usual[5]);

    // An orthographic camera has no field of view to take a scale from, so the expected x and y
    // scale is 1. The checks that follow cover the elements of this matrix except 14.
    camera.SetOrthographic(true);
    const Matrix4x4f orthographic = SkyboxProjectionMatrix(camera);
    for (int i : {0, 5, 15})
        EXPECT_EQ(orthographic[i], 1.0f) << i;
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13})
        EXPECT_EQ(orthographic[i], 0.0f) << i;
    EXPECT_EQ(Bits(orthographic[10]), 0xbf7fffefu);
    EXPECT_EQ(orthographic[11], -1.0f);
}

TEST_F(CameraSequence, SixPassesDrawSixQuadsAndOtherCountsACubePerPass)
{
    Camera& camera = MakeCamera("Camera");
    Matrix4x4f world;
    // A world matrix other than identity, so that a change left behind by the skybox drawing would
    // show. Its x of 1 and z of 3 are read back below from elements 12 and 14.
    world.SetTranslate(Vector3f(1.0f, 2.0f, 3.0f));
    device.SetWorldMatrix(world);
    struct Case
    {
        int passes;
        int drawCalls;
        int triangles;
    };
    // Six passes draw one quad of two triangles each, 6 * 2 = 12. Any other count draws the whole
    // cube of 12 triangles in each pass, so two passes give 2 * 12 = 24 and one pass gives 12.
    for (const Case& c : {Case{6, 6, 12}, Case{2, 2, 24}, Case{1, 1, 12}})
    {
        TestSkybox skybox(c.passes);
        // The device is shared by the three cases and its counters add up, so they start from zero
        // for each one.
        device.GetStats().ResetCounters();
        RenderSkyboxMesh(skybox, camera);
        EXPECT_EQ(device.GetStats().counters.drawCalls, c.drawCalls) << c.passes << " passes";
        EXPECT_EQ(device.GetStats().counters.triangles, c.triangles) << c.passes << " passes";
        // Passes are expected once each and in rising order, for example 0 and 1 for a two-pass
        // material.
        std::vector<int> expected;
        for (int i = 0; i < c.passes; ++i)
            expected.push_back(i);
        EXPECT_EQ(skybox.passesSet, expected);
        // The matrices come back as they were.
        EXPECT_EQ(device.GetWorldMatrix()[12], 1.0f);
        EXPECT_EQ(device.GetWorldMatrix()[14], 3.0f);
    }
}

TEST_F(CameraSequence, OnlyASkyboxClearDrawsTheSkybox)
{
    Camera& camera = MakeCamera("Camera");
    TestSkybox skybox(6);
    InstalledSkybox() = &skybox;
    // The material stays installed for both calls, so the clear flags alone decide whether it is
    // drawn.
    camera.SetClearFlags(kCameraClearSolidColor);
    camera.RenderSkybox();
    EXPECT_TRUE(skybox.passesSet.empty());
    camera.SetClearFlags(kCameraClearSkybox);
    camera.RenderSkybox();
    EXPECT_EQ(skybox.passesSet.size(), 6u);
}

TEST_F(CameraSequence, RestoringTheDeviceMatricesKeepsTheSavedWorld)
{
    Matrix4x4f world;
    world.SetTranslate(Vector3f(4.0f, 5.0f, 6.0f));
    Matrix4x4f view;
    view.SetTranslate(Vector3f(0.0f, 0.0f, -9.0f));
    Matrix4x4f projection;
    projection.SetOrtho(-1.0f, 1.0f, -1.0f, 1.0f, 0.5f, 50.0f);
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
    device.SetProjectionMatrix(projection);
    DeviceMatrices saved;
    SaveDeviceMatrices(saved);
    // Just the view and the projection are replaced by hand. The world is compared as well, so a
    // restore whose view or projection call disturbed it would fail here.
    device.SetViewMatrix(Matrix4x4f());
    device.SetProjectionMatrix(Matrix4x4f());
    RestoreDeviceMatrices(saved);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(device.GetWorldMatrix()[i], world[i]) << i;
        EXPECT_EQ(device.GetViewMatrix()[i], view[i]) << i;
        EXPECT_EQ(device.GetProjectionMatrix()[i], projection[i]) << i;
    }
}

TEST_F(CameraSequence, TheReflectionMatrixIsTheCameraRotationMirroredInY)
{
    Prismoda::PropertySheet globals;
    // The sheet is a local, so the global pointer to it is taken back right after the render,
    // before it can dangle. The values written during the render stay readable in the sheet
    // itself.
    Prismoda::SetGlobalPropertySheet(&globals);
    Camera& camera = MakeCamera("Camera");
    Transform& transform = *GetTransform(camera.GetGameObject());
    transform.SetPosition(Vector3f(5.0f, 6.0f, 7.0f));
    // A quarter turn about the y axis: both non-zero parts are the sine and cosine of 45 degrees.
    // The position set above must not reach the reflection matrix, whose translation is checked to
    // be zero.
    transform.SetRotation(Quaternionf(0.0f, 0.70710677f, 0.0f, 0.70710677f));
    camera.Render(Camera::kRenderFlagSetRenderTarget);
    Prismoda::SetGlobalPropertySheet(nullptr);
    int count = 0;
    const float* m = globals.GetMatrixStorage(FastPropertyName("_Reflection"), &count);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(count, 16);
    const Matrix4x4f cameraToWorld = transform.GetLocalToWorldMatrixNoScale();
    // Storage is column by column, so row 2 of column 1 is m[6]. Only column 1 changes sign: for
    // this turn about y that column is (0, 1, 0), so m[5] becomes -1.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            EXPECT_NEAR(m[column * 4 + row], cameraToWorld.Get(row, column) * (column == 1 ? -1.0f : 1.0f), 1e-6f)
                << row << "," << column;
    EXPECT_EQ(m[12], 0.0f);
    EXPECT_EQ(m[13], 0.0f);
    EXPECT_EQ(m[14], 0.0f);
    EXPECT_EQ(m[15], 1.0f);
}

// ---- Depth textures ------------------------------------------------------------------------------------
struct DepthPass
{
    std::string shader;
    std::string tag;
    // Holds the depth texture as it was during the pass; the camera no longer has it once the
    // render returns.
    RenderTexture* target;
};

std::vector<DepthPass>& DepthPasses()
{
    static std::vector<DepthPass> passes;
    return passes;
}

class RecordingDepthShaders : public DepthTextureShaders
{
public:
    // Any non-null pointer stands for the found shader; the named one is missing.
    Shader* FindShader(const char* name) override
    {
        static char found;
        return std::string(name) == "Hidden/Camera-DepthNormalTexture" ? nullptr : reinterpret_cast<Shader*>(&found);
    }
    // Reads the depth texture at the time of the call, the one moment the test can see it through
    // the camera. The shader argument is left unnamed because it may be the address of a plain
    // char and must not be used as a shader.
    void RenderReplacement(Camera& camera, Shader&, const char* tag, VisibleNodes&) override
    {
        DepthPasses().push_back(DepthPass{"found", tag, camera.GetDepthTexture()});
    }
};

RecordingDepthShaders gDepthShaders;

TEST_F(CameraSequence, DepthTexturesComeFromThePoolAndGoBackAfterTheRender)
{
    DeviceCapabilities& caps = GetDeviceCapabilities();
    // The capabilities are one shared object, reached by reference, so a copy is kept and written
    // back at the end for the tests that follow.
    const DeviceCapabilities saved = caps;
    caps.hasRenderTargets = true;
    caps.shaderCaps = 20;
    caps.supportsRenderTextureFormat[kRTFormatDepth] = true;
    InitRenderBufferManager();
    Prismoda::PropertySheet globals;
    Prismoda::SetGlobalPropertySheet(&globals);
    SetDepthTextureShaders(&gDepthShaders);
    Camera& camera = MakeCamera("Camera");
    // The list is static and may hold passes recorded earlier in the process.
    DepthPasses().clear();

    camera.Render(Camera::kRenderFlagSetRenderTarget);
    EXPECT_TRUE(DepthPasses().empty()) << "mode 0 draws no depth texture";

    // Both bits: the depth-and-normals shader is missing, so that pass is skipped.
    camera.SetDepthTextureMode(kDepthTextureModeDepth | kDepthTextureModeDepthNormals);
    camera.Render(Camera::kRenderFlagSetRenderTarget);
    ASSERT_EQ(DepthPasses().size(), 1u);
    EXPECT_EQ(DepthPasses()[0].tag, "RenderType");
    ASSERT_NE(DepthPasses()[0].target, nullptr) << "a pool texture during the pass";
    EXPECT_EQ(DepthPasses()[0].target->GetColorFormat(), kRTFormatDepth);
    // The texture takes the width of the 64 by 32 window.
    EXPECT_EQ(DepthPasses()[0].target->GetWidth(), 64);
    EXPECT_NE(globals.GetTextureProperty(FastPropertyName("_CameraDepthTexture")), nullptr);
    EXPECT_EQ(globals.GetTextureProperty(FastPropertyName("_CameraDepthNormalsTexture")), nullptr);
    EXPECT_EQ(camera.GetDepthTexture(), nullptr) << "returned to the pool after the render";

    // The sheet is a local and the pool is about to go, so the global pointers to the sheet, the
    // shaders and the active target are dropped before the pool is cleaned up.
    SetDepthTextureShaders(nullptr);
    Prismoda::SetGlobalPropertySheet(nullptr);
    RenderTexture::SetActive(nullptr);
    CleanupRenderBufferManager();
    caps = saved;
}

// ---- Decisions ------------------------------------------------------------------------------------------
TEST_F(CameraSequence, HDRNeedsTheFlagAndTheDevicesHDRFormat)
{
    Camera& camera = MakeCamera("Camera");
    DeviceCapabilities& caps = GetDeviceCapabilities();
    const int format = device.GetDefaultHDRRTFormat();
    const bool supported = caps.supportsRenderTextureFormat[format];
    caps.supportsRenderTextureFormat[format] = true;
    // The format is supported at this point, so the answer is false because of the camera's own
    // flag alone.
    EXPECT_FALSE(camera.CalculateUsingHDR());
    camera.SetHDR(true);
    EXPECT_TRUE(camera.CalculateUsingHDR());
    camera.Render(Camera::kRenderFlagSetRenderTarget);
    // GetUsingHDR reports what the last render decided, while CalculateUsingHDR works the answer
    // out afresh, as the change of support below shows.
    EXPECT_TRUE(camera.GetUsingHDR());
    caps.supportsRenderTextureFormat[format] = false;
    EXPECT_FALSE(camera.CalculateUsingHDR());
    {
        LogCapture log;
        camera.FinishLoad(0);
        EXPECT_EQ(log.Count("HDR RenderTexture format is not supported on this platform."), 1);
        camera.SetHDR(false);
        camera.FinishLoad(0);
        // The count runs over the whole capture, so it staying at 1 means that loading with HDR
        // turned off added no second message.
        EXPECT_EQ(log.Count("HDR RenderTexture format is not supported on this platform."), 1);
    }
    caps.supportsRenderTextureFormat[format] = supported;
}

TEST_F(CameraSequence, ClearingCamerasAndTargetsDecideTheBackBuffer)
{
    Camera& camera = MakeCamera("Camera");
    // With no image filters on the camera, the results below rest on the clear flags and the
    // target alone.
    EXPECT_FALSE(camera.CanUseImageFilters());
    for (uint32_t flags : {1u, 2u})
    {
        camera.SetClearFlags(flags);
        EXPECT_FALSE(camera.RendersToBackBuffer()) << flags;
    }
    for (uint32_t flags : {3u, 4u})
    {
        camera.SetClearFlags(flags);
        EXPECT_TRUE(camera.RendersToBackBuffer()) << flags;
    }
    RenderTexture& texture = *static_cast<RenderTexture*>(
        CreateObjectFromClassID(RenderTexture::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    // The clear flags are still 4 from the loop above, which gave true, so the target texture by
    // itself turns the answer to false.
    camera.SetTargetTexture(&texture);
    EXPECT_FALSE(camera.RendersToBackBuffer());
    // Detached before TearDown destroys the camera and the texture one after the other.
    camera.SetTargetTexture(nullptr);
}

// ---- Render-object calls --------------------------------------------------------------------------------
std::vector<Behaviour*>& RenderObjectCalls()
{
    static std::vector<Behaviour*> calls;
    return calls;
}

// An optional action run inside each recorded call. An empty function means that calls are just
// recorded.
std::function<void(Behaviour&)>& DuringRenderObject()
{
    static std::function<void(Behaviour&)> action;
    return action;
}

void RecordRenderObject(Behaviour& behaviour)
{
    // Recorded before the action runs, so a behaviour that unlinks itself during its own call is
    // still in the list of calls.
    RenderObjectCalls().push_back(&behaviour);
    if (DuringRenderObject())
        DuringRenderObject()(behaviour);
}

class RecordingRenderCallbacks : public ScriptRenderCallbacks
{
public:
    void RenderObject(Behaviour& behaviour) override { RecordRenderObject(behaviour); }
};
RecordingRenderCallbacks gRecordingCallbacks;

TEST_F(CameraSequence, RenderObjectCallsFollowEachCameraAndSurviveUnlinking)
{
    SetScriptRenderCallbacks(&gRecordingCallbacks);
    Camera& camera = MakeCamera("Camera");
    // Any behaviour stands for a script component here.
    Camera& a = MakeCamera("A");
    Camera& b = MakeCamera("B");
    Camera& c = MakeCamera("C");
    ListNode<Behaviour> nodeA(&a);
    ListNode<Behaviour> nodeB(&b);
    ListNode<Behaviour> nodeC(&c);
    for (ListNode<Behaviour>* node : {&nodeA, &nodeB, &nodeC})
        manager->AddOnRenderObjectCallback(*node);

    RenderObjectCalls().clear();
    camera.Render(Camera::kRenderFlagSetRenderTarget);
    // The calls come in the order the nodes were added.
    EXPECT_EQ(RenderObjectCalls(), (std::vector<Behaviour*>{&a, &b, &c}));

    // A takes itself and B out during its call: B is not called, C is.
    DuringRenderObject() = [&](Behaviour& behaviour) {
        if (&behaviour == &a)
        {
            nodeA.RemoveFromList();
            nodeB.RemoveFromList();
        }
    };
    RenderObjectCalls().clear();
    manager->InvokeOnRenderObjectCallbacks();
    // The action captures this test's locals by reference and is stored in a static, so it must be
    // dropped before they go out of scope.
    DuringRenderObject() = nullptr;
    // The walk has to find C even though the node it stood on and the one after it were both
    // unlinked during the call.
    EXPECT_EQ(RenderObjectCalls(), (std::vector<Behaviour*>{&a, &c}));
    EXPECT_EQ(manager->GetOnRenderObjectCallbackCount(), 1u);

    // A disabled camera draws but makes no render-object calls.
    camera.SetEnabled(false);
    RenderObjectCalls().clear();
    camera.Render(Camera::kRenderFlagSetRenderTarget);
    EXPECT_TRUE(RenderObjectCalls().empty());
}

// Without the script host's render callbacks the listed components are
// walked and kept, and nothing is called on them.
TEST_F(CameraSequence, WithoutTheScriptRenderCallbacksTheListIsKeptAndNothingIsCalled)
{
    SetScriptRenderCallbacks(nullptr);
    ASSERT_FALSE(IsScriptRenderCallbacksInstalled());
    Camera& a = MakeCamera("A");
    Camera& b = MakeCamera("B");
    ListNode<Behaviour> nodeA(&a);
    ListNode<Behaviour> nodeB(&b);
    manager->AddOnRenderObjectCallback(nodeA);
    manager->AddOnRenderObjectCallback(nodeB);
    RenderObjectCalls().clear();
    manager->InvokeOnRenderObjectCallbacks();
    EXPECT_TRUE(RenderObjectCalls().empty());
    EXPECT_EQ(manager->GetOnRenderObjectCallbackCount(), 2u);
    EXPECT_TRUE(nodeA.IsInList());
    EXPECT_TRUE(nodeB.IsInList());
    // The nodes are locals, so they are taken out of the manager's list before they go out of
    // scope.
    nodeA.RemoveFromList();
    nodeB.RemoveFromList();
}

// ---- Destroyed during the render -------------------------------------------------------------------------
TEST_F(CameraSequence, ACameraDestroyedByItsOwnMessagesIsNotUsedAgain)
{
    for (const char* message : {"OnPreCull", "OnPreRender", "OnPostRender"})
    {
        Camera& camera = MakeCamera("Doomed", true);
        manager->RemoveCamera(&camera);
        manager->AddCamera(&camera);
        // The id is kept because the reference may not be used once the camera is destroyed;
        // looking the id up is how the test learns that it is gone.
        const int32_t id = camera.GetInstanceID();
        Camera* doomed = &camera;
        std::vector<std::string> seen;
        // The script's immediate destruction of the camera component.
        RecorderOnCamera(camera).onCameraMessage = [&](MessageRecorder&, const std::string& name) {
            seen.push_back(name);
            if (name == message)
                DestroyObjectChecked(doomed);
        };
        device.clears.clear();
        manager->RenderOffscreenCameras();
        manager->RenderCameras();
        EXPECT_EQ(Object::IDToPointer(id), nullptr) << message;
        // The recorder is a separate component and outlives the camera, so a message sent after
        // the destruction would still be noted. For OnPreRender the last two names are OnPreCull
        // and OnPreRender, with no OnPostRender after them.
        EXPECT_EQ(seen.back(), message) << "nothing after " << message;
        EXPECT_EQ(manager->GetCurrentCamera(), nullptr) << message;
        EXPECT_TRUE(manager->GetOnscreenCameras().empty()) << message;
        // A cull-time destruction leaves the render undone.
        EXPECT_EQ(device.clears.empty(), std::string(message) != "OnPostRender") << message;
        // One more round with the camera gone, which must not reach it through anything the
        // manager has kept.
        manager->RenderCameras();
    }
}

// ---- Screen capture ---------------------------------------------------------------------------------------
TEST_F(CameraSequence, AScreenCaptureSeesTheRealCameras)
{
    CaptureServices& services = GetCaptureServices();
    EXPECT_EQ(services.GetWindowRect(), Rectf(0.0f, 0.0f, 64.0f, 32.0f));
    Camera& first = MakeCamera("First");
    Camera& second = MakeCamera("Second");
    second.SetDepth(1.0f);
    manager->RemoveCamera(&second);
    manager->AddCamera(&second);
    dynamic_array<std::int32_t> ids(kMemDefaultTemp);
    // Cameras are handed out as instance ids, not pointers, so one destroyed in the meantime
    // resolves to null, as the end of this test checks.
    services.GetOnScreenCameras(ids);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], first.GetInstanceID());
    EXPECT_EQ(ids[1], second.GetInstanceID());

    // A tile's shifted projection, then the camera's own again.
    SuperSizeCamera* view = services.ResolveCamera(ids[0]);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetScreenViewportRect(), Rectf(0.0f, 0.0f, 64.0f, 32.0f));
    Matrix4x4f shifted = view->GetProjectionMatrix();
    // Element 8 is row 0 of column 2, which multiplies z. After the divide by -z, adding 0.25
    // moves the image by -0.25 across a range of -1 to 1, an eighth of its width.
    shifted[8] += 0.25f;
    view->SetProjectionMatrix(shifted);
    // The view works on the real camera: setting a matrix through it turns the implicit projection
    // off, and the reset below turns it on again.
    EXPECT_FALSE(first.IsImplicitProjection());
    view->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 0.5f));
    EXPECT_EQ(first.GetNormalizedViewportRect(), Rectf(0.0f, 0.0f, 0.5f, 0.5f));
    view->ResetToImplicitProjection();
    EXPECT_TRUE(first.IsImplicitProjection());

    device.clears.clear();
    services.RenderCameras();
    EXPECT_EQ(device.clears.size(), 2u);
    // Read before the destruction, after which the reference is no longer valid.
    const int32_t gone = second.GetInstanceID();
    DestroyObjectChecked(&second);
    EXPECT_EQ(services.ResolveCamera(gone), nullptr);
}

// A quality level that changes anti-aliasing or vertical sync asks for the
// current resolution again, so the window's surface is rebuilt.
TEST_F(CameraSequence, ASurfaceRebuildRequestsTheCurrentResolutionAgain)
{
    // The first request below needs a process without a screen manager. The release at the end
    // puts that state back for later tests.
    ASSERT_EQ(GetScreenManagerPtr(), nullptr);
    CaptureServices& services = GetCaptureServices();
    services.RequestSurfaceRebuild(); // no screen manager: nothing to ask
    InitScreenManager(nullptr);
    ScreenManager& screen = GetScreenManager();
    ASSERT_FALSE(screen.HasPendingResolution());
    services.RequestSurfaceRebuild();
    EXPECT_TRUE(screen.HasPendingResolution());
    EXPECT_EQ(screen.GetRequestedWidth(), screen.GetWidth());
    EXPECT_EQ(screen.GetRequestedHeight(), screen.GetHeight());
    ReleaseScreenManager();
}

TEST_F(CameraSequence, ATargetTextureDestroyedAfterTheRenderIsNotReached)
{
    Camera& camera = MakeCamera("Camera");
    RenderTexture& texture = *static_cast<RenderTexture*>(
        CreateObjectFromClassID(RenderTexture::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    // A size of 16 by 8 differs from the window, so the final check can tell which of the two the
    // camera uses.
    texture.SetWidth(16);
    texture.SetHeight(8);
    camera.SetTargetTexture(&texture);
    camera.Render(Camera::kRenderFlagSetRenderTarget);
    EXPECT_EQ(camera.GetCurrentTargetTexture(), &texture);
    // With no target active, the destruction below tests only the camera's own hold on the
    // texture.
    RenderTexture::SetActive(nullptr);
    DestroyEngineObject(&texture);
    EXPECT_EQ(camera.GetCurrentTargetTexture(), nullptr);
    // Without the texture the camera falls back to the window's rectangle.
    EXPECT_EQ(camera.GetRenderRectangle(), Rectf(0.0f, 0.0f, 64.0f, 32.0f));
}
} // namespace
