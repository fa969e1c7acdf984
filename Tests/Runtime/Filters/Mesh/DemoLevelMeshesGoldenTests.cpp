// The demo's first level as the player engine loads it, its mesh renderers
// drawn on the OpenGL ES 2.0 device (llvmpipe on the headless display)
// through the batch renderer with a fixed view and projection: the ground,
// the static batch of two cubes, the dynamic batch of the small cubes and
// the non-uniformly scaled cube (two batches of eight renderers). The frame equals Golden/DemoLevelMeshes.png
// with one and with four rasteriser threads. Each run is a process of its
// own; it writes its frame where the test reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Classes/ClassRegistration.h"
#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "PlatformDependent/Linux/HeadlessDisplay.h"
#include "PlatformDependent/Linux/LinuxApplicationShell.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/GfxDevice/BatchRenderer/BatchRenderer.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionProgramGLES20.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Math/FloatConstants.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Runtime/Misc/PlayerScenarioSupport.h"
#include "Tests/TestSupport/GoldenImage.h"
#include "Tests/TestSupport/TemporaryFolder.h"

namespace
{
const int kWidth = 160;
const int kHeight = 120;

// Above and behind the main camera's place, looking down at the level.
Matrix4x4f FixedView()
{
    Matrix4x4f cameraToWorld;
    cameraToWorld.SetTRS(Vector3f(0.0f, 2.5f, -1.5f), EulerToQuaternion(Vector3f(20.0f * (kPI / 180.0f), 0.0f, 0.0f)),
                         Vector3f(1.0f, 1.0f, 1.0f));
    Matrix4x4f worldToCamera, flip, view;
    InvertMatrix4x4_General3D(cameraToWorld.m_Data, worldToCamera.m_Data);
    // The device's view space looks down -z.
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    MultiplyMatrices4x4(&flip, &worldToCamera, &view);
    return view;
}

std::vector<MeshRenderer*> LevelMeshRenderers()
{
    std::vector<MeshRenderer*> renderers;
    Object::FindObjectsOfType(MeshRenderer::kClassID, reinterpret_cast<std::vector<Object*>*>(&renderers));
    // The level's meshes draw with the two demo materials; the lit cubes the
    // level also holds (on other materials) belong to the player's frame.
    renderers.erase(std::remove_if(renderers.begin(), renderers.end(),
                                   [](MeshRenderer* renderer) {
                                       const Material* material = renderer->GetMaterialPPtr(0).Resolve();
                                       const char* name = material != nullptr ? material->GetName() : "";
                                       return std::strcmp(name, "DemoVertexLit") != 0 &&
                                              std::strcmp(name, "DemoTransparentCutout") != 0;
                                   }),
                    renderers.end());
    // One pass per material: the renderers of a material follow each other, in load order.
    std::sort(renderers.begin(), renderers.end(), [](MeshRenderer* a, MeshRenderer* b) {
        const int materialA = a->GetMaterialPPtr(0).GetInstanceID(), materialB = b->GetMaterialPPtr(0).GetInstanceID();
        return materialA != materialB ? materialA < materialB : a->GetInstanceID() < b->GetInstanceID();
    });
    return renderers;
}

void DrawMeshRenderers(GfxDevice& device)
{
    const float clearColor[4] = {0.15f, 0.2f, 0.3f, 1.0f};
    device.SetViewport(0, 0, kWidth, kHeight);
    device.Clear(7, clearColor, 1.0f, 0);
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, float(kWidth) / float(kHeight), 0.3f, 100.0f);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(FixedView());

    GfxDeviceStats::Counters& counters = device.GetStats().counters;
    counters.batches = counters.batchedDrawCalls = 0;
    BatchRenderer batch;
    Material* current = nullptr;
    const ChannelAssigns* channels = nullptr;
    int drawn = 0;
    for (MeshRenderer* renderer : LevelMeshRenderers())
    {
        Material* material = renderer->GetMaterialPPtr(0).Resolve();
        if (material == nullptr || renderer->GetCachedMesh() == nullptr)
            continue;
        if (material != current)
        {
            batch.Flush();
            current = material;
            channels = material->SetPass(0);
        }
        if (channels == nullptr)
            continue;
        renderer->GetWorldAABB(); // brings the world matrix up to date
        batch.Add(renderer, renderer->GetSubsetIndex(0), channels, renderer->GetWorldMatrix(),
                  renderer->GetTransformType());
        ++drawn;
    }
    batch.Flush();
    Check(drawn == 13, "the level's thirteen mesh renderers are drawn, not " + std::to_string(drawn));
    // The two static cubes in one batch, the six small cubes in another.
    Check(counters.batches == 2 && counters.batchedDrawCalls == 8,
          "batches: " + std::to_string(counters.batches) + " of " + std::to_string(counters.batchedDrawCalls));
}

void DrawTheDemoLevel(const char* threads, const std::string& framePath)
{
    setenv("LP_NUM_THREADS", threads, 1);
    const std::string folder = MakeDataFolder("ovana-meshes");
    WriteInSubprocess(PlayerClassList(), folder, [](const std::string& data) { return WriteDemoDataFolder(data); });

    HeadlessDisplay display;
    Check(display.CreateContext(kWidth, kHeight, GfxDisplay::kRequestGLES20) == GfxDisplay::kContextGLES20,
          "an OpenGL ES 2.0 context");
    GLES20Functions functions = MakeRealGLES20Functions(&display);
    SetGLES20Functions(&functions);
    std::unique_ptr<GfxDeviceGLES20> device(CreateGfxDeviceGLES20(display));

    LinuxApplicationShell shell;
    SetNativeClassList(PlayerClassList().data(), static_cast<int>(PlayerClassList().size()));
    SetApplicationShell(&shell);
    InstallPlayerModules();
    Check(PlayerInitEngineNoGraphics(folder, folder.substr(0, folder.size() - 5)), "engine start");
    SetGfxDevice(device.get());
    Check(PlayerInitEngineGraphics(), "graphics start");
    InitializeEngineGraphics();
    PlayerLoadFirstLevel();
    Texture2D::IntegratePendingUploads();

    DrawMeshRenderers(*device);
    Image frame(kWidth, kHeight, kTexFormatRGBA32);
    Check(device->CaptureScreenshot(0, 0, kWidth, kHeight, frame.GetImageData()), "the frame reads back");
    FILE* file = std::fopen(framePath.c_str(), "wb");
    const std::size_t bytes = std::size_t(kWidth) * kHeight * 4;
    Check(file != nullptr && std::fwrite(frame.GetImageData(), 1, bytes, file) == bytes && std::fclose(file) == 0,
          "the frame is written");
    ExitScenario(0);
}

// The frame's RGBA bytes as the run wrote them.
void ReadFrame(const std::string& path, Image& frame)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr) << path;
    const std::size_t bytes = std::size_t(kWidth) * kHeight * 4;
    EXPECT_EQ(std::fread(frame.GetImageData(), 1, bytes, file), bytes) << path;
    std::fclose(file);
    std::remove(path.c_str());
}
} // namespace

TEST(DemoLevelMeshes, TheFirstLevelDrawnThroughTheBatchRendererEqualsItsGoldenWithOneAndFourThreads)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child processes run this test again from the start: a fixed place for their frames.
    const std::string frames = std::string(OVANA_TEST_BINARY_DIR) + "/demo-level-meshes-";
    const std::string golden = std::string(OVANA_TEST_SOURCE_DIR) + "/Golden/DemoLevelMeshes.png";
    TemporaryFolder scratch;
    ASSERT_TRUE(scratch.Create("demo-level-meshes"));
    for (const char* threads : {"1", "4"})
    {
        const std::string framePath = frames + threads + ".png";
        EXPECT_EXIT(DrawTheDemoLevel(threads, framePath), ::testing::ExitedWithCode(0), "") << threads;
        Image frame(kWidth, kHeight, kTexFormatRGBA32);
        ReadFrame(framePath, frame);
        ExpectImageMatchesGolden(frame, golden, scratch.Path());
    }
}
