// A native button and label drawn by the real player's GUI on the OpenGL ES
// 2.0 device (llvmpipe on the headless display), read back and compared with
// a golden PNG: the built-in GUI shaders and materials, the clip texture,
// the nine-sliced background and the built-in font's text in DejaVu Sans.
// In a process of its own, since it starts the player.
#include <gtest/gtest.h>

#include <string>

#include "Classes/ClassRegistration.h"
#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "PlatformDependent/Linux/HeadlessDisplay.h"
#include "PlatformDependent/Linux/LinuxApplicationShell.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionProgramGLES20.h"
#include "Runtime/GfxDevice/opengles20/GLES20Functions.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture/GeneratedTextures.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIScreenQueries.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Utilities/ApplicationPaths.h"
#include "Tests/Runtime/IMGUI/HeadlessGUIScreen.h"
#include "Tests/Runtime/Misc/PlayerScenarioSupport.h"
#include "Tests/TestSupport/GoldenImage.h"
#include "Tests/TestSupport/TemporaryFolder.h"

namespace
{
// Size of the window, the readback and the screen queries alike. The button covers x 8 to 72 and
// the label 84 to 156, so both fit into the 160 pixels.
const int kButtonFrameWidth = 160;
const int kButtonFrameHeight = 48;

// A light grey button face with a dark two-pixel frame.
void ButtonTexel(Texture2D*, std::uint8_t* pixel, int x, int y, int width, int height)
{
    // In the 8 by 8 face used below, columns and rows 0, 1, 6 and 7 are frame, which leaves a 4 by
    // 4 light centre.
    const bool frame = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
    const std::uint8_t value = frame ? 60 : 200;
    pixel[0] = pixel[1] = pixel[2] = value;
    pixel[3] = 255;
}

// Wraps a literal as control content and leaves the other fields at their defaults.
GUIContent Text(const char* text)
{
    GUIContent content;
    content.text = UTF16String(text);
    return content;
}

// Draws both controls in one repaint pass straight into the current frame and compares the pixels.
// The engine's graphics and GUI must already be running.
void DrawLabelAndButton(GfxDeviceGLES20& device, const std::string& scratch)
{
    const float background[4] = {0.1f, 0.2f, 0.35f, 1.0f};
    device.Clear(kGfxClearAll, background, 1.0f, 0);

    GUIStyle button;
    Texture2D* face = CreateGeneratedTexture(8, 8, kTexFormatRGBA32, &ButtonTexel, false);
    Check(face != nullptr, "the button face is made");
    button.states[kStyleNormal].background = PPtr<Texture2D>(face);
    // A border of 3 covers the two-pixel frame and one light pixel, so the frame keeps its
    // thickness when the small face is stretched to 64 by 28.
    button.border.left = button.border.right = button.border.top = button.border.bottom = 3;
    button.padding.left = button.padding.right = 6;
    button.alignment = 4;
    button.states[kStyleNormal].textColor = ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f);
    GUIStyle label;
    label.alignment = 3;
    label.states[kStyleNormal].textColor = ColorRGBAf(1.0f, 1.0f, 0.6f, 1.0f);

    GUIFrameState& state = GetGUIState();
    NativeGUIEvent& event = state.GetEvent();
    event.type = kGUIRepaint;
    // Far outside both rectangles, so the mouse cannot affect how the controls look.
    event.mousePosition = Vector2f(-100.0f, -100.0f);
    ObjectGUIState script;
    state.clipState.BeginOnGUI(event);
    state.BeginOnGUI(script);
    DoButton(state, Rectf(8.0f, 10.0f, 64.0f, 28.0f), Text("Press"), button);
    DoLabel(state, Rectf(84.0f, 10.0f, 72.0f, 28.0f), Text("Label"), label);
    state.EndOnGUI();
    state.clipState.EndOnGUI(event);

    // Read back only after the pass has ended, and over the whole frame, so stray drawing outside
    // the controls would show up as well.
    Image frame(kButtonFrameWidth, kButtonFrameHeight, kTexFormatRGBA32);
    Check(device.ReadbackImage(frame, 0, 0, kButtonFrameWidth, kButtonFrameHeight, 0, 0), "the frame reads back");
    ExpectImageMatchesGolden(frame, std::string(OVANA_TEST_SOURCE_DIR) + "/Golden/NativeLabelAndButton.png", scratch);
}

// Body of the child process: it writes a data folder, brings up display, device and player by
// hand, draws, then takes everything down in a fixed order. It ends through ExitScenario, and the
// exit code carries the result.
void TheLabelAndButtonMatchTheGolden()
{
    const std::string folder = MakeDataFolder("ovana-gui-golden");
    // The data is written by a separate process, which leaves this one to start the player itself.
    WriteInSubprocess(PlayerClassList(), folder, [](const std::string& data) { return WriteDemoDataFolder(data); });

    HeadlessDisplay display;
    // The context has to exist before the GL functions are fetched and the device is created on
    // it.
    Check(display.CreateContext(kButtonFrameWidth, kButtonFrameHeight, GfxDisplay::kRequestGLES20) == GfxDisplay::kContextGLES20,
          "an ES 2.0 context");
    GLES20Functions functions = MakeRealGLES20Functions(&display);
    // Registers the address of a local variable, so it must be unregistered before this function's
    // end.
    SetGLES20Functions(&functions);
    GfxDeviceGLES20* device = CreateGfxDeviceGLES20(display);

    // The built-in font draws on the system's DejaVu faces.
    PlatformFolders folders = GetPlatformFolders();
    folders.fonts = "/usr/share/fonts/truetype/dejavu";
    SetPlatformFolders(folders);
    LinuxApplicationShell shell;
    SetNativeClassList(PlayerClassList().data(), static_cast<int>(PlayerClassList().size()));
    SetApplicationShell(&shell);
    InstallPlayerModules();
    // The second path is the data folder without its last five characters, so the folder name has
    // to end in a suffix of that length.
    Check(PlayerInitEngineNoGraphics(folder, folder.substr(0, folder.size() - 5)), "engine start");
    // The device goes in between the two start steps: the first runs without graphics, the second
    // needs it.
    SetGfxDevice(device);
    Check(PlayerInitEngineGraphics(), "graphics start");
    Check(GetGUIStatePtr() != nullptr, "the GUI is up");
    // Replaces the screen queries once the GUI exists, so the GUI sees the fixed frame size.
    SetGUIScreenQueries(&HeadlessGUIScreen<kButtonFrameWidth, kButtonFrameHeight>());

    TemporaryFolder scratch;
    Check(scratch.Create("gui-golden"), "a scratch folder");
    DrawLabelAndButton(*device, scratch.Path());
    // Image differences are recorded as test failures in this process, which the parent cannot
    // see. They are turned into a flag here and into the exit code at the end.
    const bool matched = !::testing::Test::HasFailure();

    // The player goes first, while its device is still there to release resources on. The device
    // follows, then the GL function table, and the display with its context last.
    Check(ShutdownPlayer(true, true), "shutdown");
    // Generated programs outlive the device but not the context.
    ClearFixedFunctionProgramCacheGLES20();
    SetGfxDevice(nullptr);
    delete device;
    SetGLES20Functions(nullptr);
    display.Destroy();
    SetApplicationShell(nullptr);
    ExitScenario(matched ? 0 : 1);
}
} // namespace

TEST(GUIGolden, ANativeLabelAndButtonMatchTheGolden)
{
    // This style runs the test binary again for the child instead of continuing from a plain fork,
    // so the player starts in a process without leftover threads or state from other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(TheLabelAndButtonMatchTheGolden(), ::testing::ExitedWithCode(0), "");
}
