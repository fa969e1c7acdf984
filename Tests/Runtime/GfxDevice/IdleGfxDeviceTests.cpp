// The device's Null: what answers while no device is installed. It must not
// overwrite the process-wide capabilities (a NullGfxDevice does, on purpose),
// and whatever a frame asks of it must be safe and draw nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/IdleGfxDevice.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Shaders/ChannelAssigns.h"

namespace
{
// Restores the process-wide capabilities a test changes.
class SavedCapabilities
{
public:
    // GetDeviceCapabilities returns a reference, so the copy taken here and the assignment in the
    // destructor read and write the same process-wide object. Declare this before the devices of a
    // test: they are then destroyed first, and the restored values are the last ones written.
    SavedCapabilities() : m_Saved(GetDeviceCapabilities()) {}
    ~SavedCapabilities() { GetDeviceCapabilities() = m_Saved; }

private:
    DeviceCapabilities m_Saved;
};

bool CountersAreZero(const GfxDeviceStats& stats)
{
    GfxDeviceStats::Counters zero;
    // The bytes are compared, padding included, so memset clears the whole struct rather than its
    // fields alone.
    std::memset(&zero, 0, sizeof(zero));
    return std::memcmp(&zero, &stats.counters, sizeof(zero)) == 0;
}
} // namespace

TEST(IdleGfxDevice, LeavesTheProcessCapabilitiesAsTheyWereWhereANullDeviceCopiesItsOwn)
{
    SavedCapabilities saved;
    GetDeviceCapabilities().maxTextureSize = 1234;
    GetDeviceCapabilities().hasRenderTargets = true;
    {
        IdleGfxDevice idle;
        EXPECT_EQ(idle.GetRenderer(), kGfxRendererNull);
    }
    EXPECT_EQ(GetDeviceCapabilities().maxTextureSize, 1234);
    EXPECT_TRUE(GetDeviceCapabilities().hasRenderTargets);
    // The contrast the idle device exists for.
    NullGfxDevice null;
    // Building the null device replaced 1234 with the limit of a default-constructed
    // DeviceCapabilities.
    EXPECT_EQ(GetDeviceCapabilities().maxTextureSize, DeviceCapabilities().maxTextureSize);
}

TEST(IdleGfxDevice, AnswersInTheSlotWhileNoDeviceIsInstalledAndStaysTheSameOne)
{
    SavedCapabilities saved;
    GetDeviceCapabilities().maxTextureSize = 777;
    ASSERT_FALSE(IsGfxDevice());
    // The reference is kept so that the last check can compare addresses: emptying the slot must
    // bring back this very object, not a new idle device.
    GfxDevice& idle = GetGfxDevice();
    EXPECT_EQ(idle.GetRenderer(), kGfxRendererNull);
    EXPECT_EQ(GetUncheckedGfxDevice(), nullptr) << "texture code still sees no device";
    EXPECT_EQ(GetDeviceCapabilities().maxTextureSize, 777);

    NullGfxDevice installed;
    SetGfxDevice(&installed);
    EXPECT_EQ(&GetGfxDevice(), &installed);
    // The slot holds a plain pointer to a local, so it is emptied before `installed` goes out of
    // scope.
    SetGfxDevice(nullptr);
    EXPECT_FALSE(IsGfxDevice());
    EXPECT_EQ(&GetGfxDevice(), &idle);
}

TEST(IdleGfxDevice, AFrameOfCallsIsSafeDrawsNothingAndReadsNothingBack)
{
    IdleGfxDevice device;
    ChannelAssigns channels;
    device.BeginFrame();
    device.BeginFrameStats();

    const GfxBlendState blend{};
    DeviceBlendState* handle = device.CreateBlendState(blend);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(device.CreateBlendState(blend), handle) << "equal descriptors give the same handle";
    device.SetBlendState(handle, 0.5f);

    device.ImmediateBegin(kPrimitiveTriangles);
    for (int i = 0; i < 300; ++i)
        device.ImmediateVertex(float(i), 0.0f, 0.0f);
    device.ImmediateTexCoord(99, 0.0f, 0.0f, 0.0f);
    device.ImmediateEnd();

    // A dynamic batch gets no chunk, so no vertex is written and nothing is drawn.
    device.BeginDynamicBatching(channels, 1u << kShaderChannelVertex, 16, 16, kPrimitiveTriangles);
    device.EndDynamicBatching(0);
    // Starts non-null so that the null check below proves GetChunk cleared the pointer itself.
    void* vertices = &device;
    EXPECT_FALSE(device.GetDynamicVBO().GetChunk(1u, 4, 0, DynamicVBO::kDrawTriangleStrip, &vertices, nullptr));
    EXPECT_EQ(vertices, nullptr);

    VBO* vbo = device.CreateVBO();
    ASSERT_NE(vbo, nullptr);
    EXPECT_FALSE(ListNode<VBO>::IsEmpty(device.GetVBOList()));
    device.DeleteVBO(vbo);
    EXPECT_TRUE(ListNode<VBO>::IsEmpty(device.GetVBOList()));

    RenderSurfaceBase* color = device.CreateRenderColorSurface(5, 16, 8, 1, kTexDim2D, 0, 0);
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->width, 16);
    device.SetRenderTargets(1, &color, nullptr, 0);
    EXPECT_EQ(device.GetActiveRenderColorSurface(), color);
    // Takes the pointer by reference: the caller's `color` becomes null along with the active
    // surface.
    device.DestroyRenderSurface(color);
    EXPECT_EQ(color, nullptr);
    EXPECT_EQ(device.GetActiveRenderColorSurface(), nullptr) << "a destroyed surface is not left active";

    Matrix4x4f view;
    view.SetScale(Vector3f(2.0f, 2.0f, 2.0f));
    device.SetViewMatrix(view);
    EXPECT_EQ(device.GetViewMatrix()[0], 2.0f);
    device.SetViewport(1, 2, 3, 4);
    int viewport[4] = {};
    device.GetViewport(viewport);
    EXPECT_EQ(std::vector<int>(viewport, viewport + 4), (std::vector<int>{1, 2, 3, 4}));

    // The sevens mark the buffer: a failed capture must return false and leave them as they were.
    std::uint8_t pixels[4] = {7, 7, 7, 7};
    EXPECT_FALSE(device.CaptureScreenshot(0, 0, 1, 1, pixels));
    EXPECT_EQ(pixels[0], 7);
    device.EndFrameStats();
    device.EndFrame();
    // Read after the statistics are closed; the 300 immediate vertices above must not have been
    // counted.
    EXPECT_TRUE(CountersAreZero(device.GetStats()));
}
