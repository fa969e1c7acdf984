/*
 * Checks what the null device keeps and what it refuses: frame flag, matrices and capabilities are
 * stored and read back, while a screenshot fails. The later tests install a device in the
 * process-wide slot, because destroyed shader programs hand their sub-programs back through it. A
 * device on the stack must be taken out of the slot before its scope ends.
 */
#include <gtest/gtest.h>

#include "External/prismoda/Library/Runtime/Program.h"
#include "External/prismoda/Library/Runtime/SubProgram.h"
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
    // Translation lies in elements 12 to 14, as in a column-major matrix, so 12 holds the x of 1.
    EXPECT_EQ(device.GetWorldMatrix()[12], 1.0f);
    EXPECT_EQ(device.GetViewMatrix()[0], 2.0f);
    // An identity matrix would hold 1 here, so 0 shows that the zeroed projection arrived.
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

namespace
{
// Counts its ends: freeing a sub-program frees the program it owns.
class EndCountingProgram : public GpuProgram
{
public:
    explicit EndCountingProgram(int& ends) : m_Ends(ends) {}
    ~EndCountingProgram() override { ++m_Ends; }

private:
    // Refers to the test's counter, which must outlive the program.
    int& m_Ends;
};

Prismoda::SubProgram* NewCountedSubProgram(int& ends)
{
    Prismoda::SubProgram* subProgram = new Prismoda::SubProgram();
    subProgram->SetGpuProgram(new EndCountingProgram(ends));
    return subProgram;
}
} // namespace

// A player without graphics parses every shader: the programs it drops go
// back through the null device, which must free them like the real ones.
TEST(NullGfxDevice, FreesTheSubProgramsOfDestroyedPrograms)
{
    NullGfxDevice device;
    SetGfxDevice(&device);
    int ends = 0;
    {
        Prismoda::Program program(2);
        program.AddSubProgram(NewCountedSubProgram(ends), 0);
        program.AddSubProgram(NewCountedSubProgram(ends), 0);
        // Past the program's capacity: dropped at once.
        program.AddSubProgram(NewCountedSubProgram(ends), 0);
        // The capacity is 2, so the third sub-program is freed on the spot (1 end); leaving the
        // scope frees the two held ones, which makes 3. The null device must still be installed
        // then.
        EXPECT_EQ(ends, 1);
    }
    EXPECT_EQ(ends, 3);
    device.DestroySubProgram(nullptr);
    SetGfxDevice(nullptr);
}
