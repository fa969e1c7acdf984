// Immediate-mode drawing from scripts: the modes GL.Begin takes, the saved
// matrices, and the screen's size.
#include <gtest/gtest.h>

#include "BindingCalls.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"
#include "Tests/TestSupport/RecordingGfxDevice.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

// The device records its draws, which lets a test count what reached it. TearDown unsets the
// global pointer before the member is destroyed.
class GLBindings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetTestMonoManager();
        SetGfxDevice(&device);
    }
    void TearDown() override { SetGfxDevice(nullptr); }
    RecordingGfxDevice device;
};
} // namespace

// The four accepted modes leave one recorded call each. The six refused ones raise an exception
// and the count stays at 4, so a refused mode draws nothing.
TEST_F(GLBindings, BeginTakesOnlyTheFourScriptModes)
{
    for (int mode : {1, 4, 5, 7})
        EXPECT_EQ(BindingCall("GLCases", "Draw").Int(mode).Text(), "drawn") << mode;
    EXPECT_EQ(device.calls.size(), 4u);
    for (int mode : {0, 2, 3, 6, 8, -1})
        EXPECT_EQ(BindingCall("GLCases", "Draw").Int(mode).Text(), "OvanaEngine.OvanaException|Invalid mode for GL.Begin")
            << mode;
    EXPECT_EQ(device.calls.size(), 4u);
}

TEST_F(GLBindings, PoppingWithoutAPushIsRefusedByTheStacks)
{
    LogCapture log;
    // Popping an empty stack logs an error, three in this case, but raises no exception: the
    // script still reaches its end.
    EXPECT_EQ(BindingCall("GLCases", "PopWithoutPush").Text(), "popped");
    EXPECT_EQ(log.Count("Matrix stack empty"), 3);
}

TEST_F(GLBindings, APopRestoresTheMatricesOfThePush)
{
    // The offsets 1 and 2 and the orthographic projection are distinctive values, so a pop that
    // merely reset the matrices would not pass.
    Matrix4x4f view;
    view.Get(0, 3) = 1.0f;
    view.Get(1, 3) = 2.0f;
    Matrix4x4f projection;
    projection.SetOrtho(-5.0f, 5.0f, -5.0f, 5.0f, 0.1f, 50.0f);
    device.SetViewMatrix(view);
    device.SetProjectionMatrix(projection);
    EXPECT_EQ(BindingCall("GLCases", "OrthoBetweenPushAndPop").Text(), "restored");
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            // Exact equality suits floats here, as a restored matrix is a copy and not a
            // recomputed one.
            EXPECT_EQ(device.GetViewMatrix().Get(row, column), view.Get(row, column)) << row << column;
            EXPECT_EQ(device.GetProjectionMatrix().Get(row, column), projection.Get(row, column)) << row << column;
        }
}

TEST(ScreenBindings, TheSizeIsZeroWithoutAManagerAndTheManagersOnceMade)
{
    GetTestMonoManager();
    // A manager left by another test would change the "0x0" expected next, so its absence is
    // required first. The release at the end restores that state.
    ASSERT_EQ(GetScreenManagerPtr(), nullptr);
    EXPECT_EQ(BindingCall("GLCases", "ScreenSize").Text(), "0x0");
    InitScreenManager([]() { return new ScreenManager(); });
    GetScreenManager().SetCurrentResolution(640, 480);
    EXPECT_EQ(BindingCall("GLCases", "ScreenSize").Text(), "640x480");
    ReleaseScreenManager();
}
