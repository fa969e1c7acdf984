// The real player's start-up on the demo "Data" folder, in a process of its
// own, seen through a device that records what reaches it: the built-in
// textures are device textures, the first level's render settings turned
// every fixed-function light off and installed the fog values, and the
// demo's sun is the scene's main light.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/ClassRegistration.h"
#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "PlatformDependent/Linux/LinuxApplicationShell.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture/Builtin/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Shaders/Properties/BuiltinShaderParams.h"
#include "Tests/Runtime/Misc/PlayerScenarioSupport.h"

namespace
{
// Passes everything on to the device it stands in front of, recording the
// light calls and the textures made.
class RecordingDevice : public NullGfxDevice
{
public:
    void DisableLights(int startLight) override
    {
        // Keeps the index each call started from, in call order, so the first entry tells what the
        // first call switched off.
        disabledFrom.push_back(startLight);
        NullGfxDevice::DisableLights(startLight);
    }
    void SetLight(int light, const GfxVertexLight& data) override
    {
        ++lightsSet;
        NullGfxDevice::SetLight(light, data);
    }
    void UploadTexture2D(TextureID texture, TextureDimension dimension, const std::uint8_t* srcData, int srcSize,
                         int width, int height, int format, int mipCount, std::uint32_t uploadFlags,
                         int skipMipLevels) override
    {
        // An id is added on every upload and may appear more than once; Uploaded only asks whether
        // it is there.
        uploads.push_back(texture);
        NullGfxDevice::UploadTexture2D(texture, dimension, srcData, srcSize, width, height, format, mipCount,
                                       uploadFlags, skipMipLevels);
    }

    std::vector<int> disabledFrom;
    std::vector<TextureID> uploads;
    int lightsSet = 0;
};

// Finds a built-in vector by its shader name and returns its x, where the scalar fog values are
// held. The lookup writes the index, so the -1 is only a placeholder until the name has been
// found.
float BuiltinVectorX(const char* name)
{
    int index = -1;
    Check(IsBuiltinVectorParam(name, index), std::string("built-in ") + name);
    return GetActiveBuiltinParamValues().GetVectorParam(static_cast<BuiltinShaderVectorParam>(index)).x;
}

// A missing texture or an id of 0 counts as not uploaded, so a texture object that never reached
// the device fails instead of matching by chance.
bool Uploaded(const RecordingDevice& device, const Texture2D* texture)
{
    if (texture == nullptr || texture->GetTextureID() == 0)
        return false;
    for (TextureID id : device.uploads)
        if (id == texture->GetTextureID())
            return true;
    return false;
}

// Runs start-up in the player's own order and looks at the state before the first frame. It must
// end through ExitScenario, since the test below waits for an exit code.
void TheDemoSunLightsTheFirstLevel()
{
    const std::string folder = MakeDataFolder("ovana-lights");
    // The folder has to be complete before the engine starts, because start-up reads from it.
    WriteInSubprocess(PlayerClassList(), folder, [](const std::string& data) { return WriteDemoDataFolder(data); });

    RecordingDevice device;
    LinuxApplicationShell shell;
    SetNativeClassList(PlayerClassList().data(), static_cast<int>(PlayerClassList().size()));
    SetApplicationShell(&shell);
    InstallPlayerModules();
    // Takes the last five characters, the length of "/Data", off the path to get the folder above
    // it.
    Check(PlayerInitEngineNoGraphics(folder, folder.substr(0, folder.size() - 5)), "engine start");
    // Has to come before the graphics start. The built-in textures are made there, and a device
    // installed later would have missed their uploads.
    SetGfxDevice(&device);
    Check(PlayerInitEngineGraphics(), "graphics start");
    InitializeEngineGraphics();
    Check(AreBuiltinTexturesInitialized(), "the built-in textures are made with the graphics");
    Check(Uploaded(device, GetAttenuationTexture()), "the attenuation texture is a device texture");
    Check(Uploaded(device, GetRenderSettingsBuiltinTexture()), "the halo falloff is a device texture");
    PlayerLoadFirstLevel();

    Check(GetRenderSettingsPtr() != nullptr, "slot 19 holds the level's render settings");
    // A first call starting at light 0 covers all of them. No frame has run yet, so the call can
    // only come from start-up or from loading the level.
    Check(!device.disabledFrom.empty() && device.disabledFrom.front() == 0, "every fixed-function light is off");
    // Exact comparison is fine here: 10000, 20000 and 0 have exact float values and are stored,
    // not computed.
    Check(BuiltinVectorX("ovana_FogStart") == 10000.0f && BuiltinVectorX("ovana_FogEnd") == 20000.0f &&
              BuiltinVectorX("ovana_FogDensity") == 0.0f,
          "the fog values of fog off");
    Light* main = GetLightManager().GetMainLight();
    // The pointer checks come first in the chain, so the name is read only when there is a light
    // with a game object.
    Check(main != nullptr && main->GetGameObjectPtr() != nullptr &&
              std::string(main->GetGameObject().GetName()) == "Demo Light",
          "the demo light is the main light");
    Check(main->GetType() == kLightDirectional && main->GetShadowSettings().m_Type == 1, "a sun with hard shadows");
    PlayerLoop();

    Check(ShutdownPlayer(true, true), "shutdown");
    // The device and the shell live on this function's stack. The globals let go of them only
    // after shutdown, which may still need both.
    SetGfxDevice(nullptr);
    SetApplicationShell(nullptr);
    ExitScenario(0);
}
} // namespace

TEST(PlayerLights, TheDemoSunLightsTheFirstLevel)
{
    // In this style the child process starts the test program anew instead of carrying on from a
    // fork, so the player begins with fresh globals and without threads left over from other
    // tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Passes only if the child exits with code 0; a crash or a plain return from the scenario
    // fails the test.
    EXPECT_EXIT(TheDemoSunLightsTheFirstLevel(), ::testing::ExitedWithCode(0), "");
}
