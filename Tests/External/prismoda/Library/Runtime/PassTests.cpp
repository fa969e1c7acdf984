// A pass's end with and without a graphics device: the texture combiners it
// made go back to the device, or are freed when no device is left.
#include <gtest/gtest.h>

#include "External/prismoda/Library/Runtime/Pass.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"

namespace
{
// The counter is held by reference and raised in the destructor, so a handle counts its end
// whichever path deletes it. The int must outlive the handle.
struct CountedCombiners : TextureCombinersHandle
{
    explicit CountedCombiners(int& ends) : ends(ends) {}
    ~CountedCombiners() override { ++ends; }
    int& ends;
};

class CombinerCountingDevice : public NullGfxDevice
{
public:
    TextureCombinersHandle* CreateTextureCombiners(int, const TextureEnvironmentRecord*,
                                                   const Prismoda::PropertySheet*) override
    {
        return new CountedCombiners(ends);
    }
    void DeleteTextureCombiners(TextureCombinersHandle*& combiners) override
    {
        // Counted apart from ends, so the test can tell a deletion through the device from a
        // direct one.
        ++deletedByDevice;
        delete combiners;
        combiners = nullptr;
    }
    int ends = 0;
    int deletedByDevice = 0;
};
} // namespace

TEST(Pass, ItsCombinersGoBackToTheDeviceOrAreFreedWithoutOne)
{
    for (const bool deviceLeft : {true, false})
    {
        CombinerCountingDevice device;
        SetGfxDevice(&device);
        Prismoda::Pass* pass = new Prismoda::Pass(Prismoda::Pass::kNormalPass);
        ASSERT_TRUE(pass->IsSupported(nullptr));
        ASSERT_NE(pass->GetCombiners(), nullptr);
        // The device object still lives on the stack here, so ends stays readable. With it
        // uninstalled, the expected counts are ends 1 and deletedByDevice 0, against 1 and 1.
        if (!deviceLeft)
            SetGfxDevice(nullptr);
        pass->Release();
        EXPECT_EQ(device.ends, 1) << "device left: " << deviceLeft;
        EXPECT_EQ(device.deletedByDevice, deviceLeft ? 1 : 0) << "device left: " << deviceLeft;
        // Uninstalls the device before it goes out of scope at the end of the round.
        SetGfxDevice(nullptr);
    }
}
