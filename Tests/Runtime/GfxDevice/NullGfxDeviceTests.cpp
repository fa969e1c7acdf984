#include <gtest/gtest.h>

#include "Runtime/GfxDevice/NullGfxDevice.h"

TEST(NullGfxDevice, CannotReadTheFramebufferAndLeavesTheBufferAlone)
{
    NullGfxDevice device;
    std::uint8_t pixels[4 * 4] = {7, 7, 7, 7};
    EXPECT_FALSE(device.CaptureScreenshot(0, 0, 2, 2, pixels));
    EXPECT_EQ(pixels[0], 7);
}

TEST(NullGfxDevice, KeepsFrameFlagMatricesAndCapabilities)
{
    DeviceCapabilities capabilities;
    capabilities.maxVaryingVectors = 8;
    NullGfxDevice device(capabilities);
    EXPECT_EQ(device.GetPresentMode(), GfxDevice::kPresentAfterDraw);
    EXPECT_TRUE(device.IsValidState());
    EXPECT_EQ(device.GetCapabilities().maxVaryingVectors, 8);

    EXPECT_FALSE(device.IsInsideFrame());
    device.BeginFrame();
    EXPECT_TRUE(device.IsInsideFrame());
    device.EndFrame();
    EXPECT_FALSE(device.IsInsideFrame());

    Matrix4x4f world, view, projection;
    world.SetTranslate(Vector3f(1, 2, 3));
    view.SetScale(Vector3f(2, 2, 2));
    projection.SetZero();
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
    device.SetProjectionMatrix(projection);
    EXPECT_EQ(device.GetWorldMatrix()[12], 1.0f);
    EXPECT_EQ(device.GetViewMatrix()[0], 2.0f);
    EXPECT_EQ(device.GetProjectionMatrix()[15], 0.0f);
}

TEST(GfxDeviceAccessor, ReportsTheInstalledDevice)
{
    EXPECT_FALSE(IsGfxDevice());
    NullGfxDevice device;
    SetGfxDevice(&device);
    EXPECT_TRUE(IsGfxDevice());
    EXPECT_EQ(&GetGfxDevice(), &device);
    SetGfxDevice(nullptr);
    EXPECT_FALSE(IsGfxDevice());
}
