// The player on the demo Data folder with one module taken out at a time,
// each in a process of its own: the engine starts, loads the first level,
// runs frames and shuts down, and the start-up report names the services the
// missing area leaves to their Nulls.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "Classes/ClassRegistration.h"
#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "PlatformDependent/Linux/LinuxApplicationShell.h"
#include "PlatformDependent/Linux/ScreenManagerIPhone.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Tests/Runtime/Misc/PlayerScenarioSupport.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// The report's "Service <name>: Null" rows.
std::set<std::string> NullServices(const std::string& console)
{
    std::set<std::string> names;
    std::istringstream lines(console);
    const std::string prefix = "Service ";
    const std::string suffix = ": Null";
    for (std::string line; std::getline(lines, line);)
        if (line.compare(0, prefix.size(), prefix) == 0 && line.size() > prefix.size() + suffix.size() &&
            line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.insert(line.substr(prefix.size(), line.size() - prefix.size() - suffix.size()));
    return names;
}

// The rows Null with every module installed: the scenario draws on a
// NullGfxDevice, and nothing provides movies, the pointer's cursor state, a
// touch screen, a networking kit or game services.
const std::set<std::string> kAlwaysNull = {
    "movie textures",  "cursor",
    "touch input", "game services", "graphics device",
    "networking kit"};

const int kFrames = 3;

void RunsWithoutModule(int removed)
{
    const std::string folder = MakeDataFolder("ovana-modules");
    WriteInSubprocess(PlayerClassList(), folder, [](const std::string& out) { return WriteDemoDataFolder(out); });

    LogCapture log;
    NullGfxDevice device;
    LinuxApplicationShell shell;
    SetNativeClassList(PlayerClassList().data(), static_cast<int>(PlayerClassList().size()));
    SetApplicationShell(&shell);
    InstallPlayerModules();
    const EngineModule& module = *GetPlayerModules()[removed];
    if (module.uninstall != nullptr)
        module.uninstall();

    const std::string bundle = folder.substr(0, folder.size() - 5);
    Check(PlayerInitEngineNoGraphics(folder, bundle), "PlayerInitEngineNoGraphics result");
    SetGfxDevice(&device);
    ReportPlayerServices();
    Check(PlayerInitEngineGraphics(), "PlayerInitEngineGraphics result");
    PlayerLoadFirstLevel();
    if (ScreenManagerIPhone* screen = dynamic_cast<ScreenManagerIPhone*>(GetScreenManagerPtr()))
        screen->SetNativeResolution(640, 480);
    for (int frame = 0; frame < kFrames; ++frame)
        PlayerLoop();
    Check(GetPlayerFrameCounter() == kFrames, "frames run");
    ShutdownPlayer(true, true);

    std::ostringstream nulls;
    for (const std::string& name : NullServices(log.Console()))
        if (kAlwaysNull.count(name) == 0)
            nulls << name << ";";
    // The death test's message is checked by the test: the rows this module's removal left Null.
    fprintf(stderr, "nulls=[%s]\n", nulls.str().c_str());
    SetApplicationShell(nullptr);
    ExitScenario(0);
}

struct Removal
{
    const char* module;
    // The report rows that turn Null without the module, in name order, each followed by ';'.
    const char* nulls;
};

// Every module of the player's table; a module without a row of its own
// here fails the test, so a new module says what its removal leaves.
const Removal kRemovals[] = {
    {"BaseClasses", ""},
    {"Graphics", ""},
    {"Input", ""},
    {"GameCode", ""},
    {"Misc", ""},
    {"Network", ""},
    {"GfxDevice", ""},
    {"Filters", "lightmaps;mesh batches;renderers;textures;"},
    {"Fonts", "font glyphs;"},
    {"Camera",
     "GUI textures;LOD and scene registry;camera scripts;capture;render manager query;skybox material;"},
    {"Preload", "level loader;"},
    {"WebPlugin", "web stream downloads;web stream files;"},
    {"IMGUI", "GUI repaint;GUI scripts;"},
    {"Mono", "script GUI callbacks;script render callbacks;scripting host;"},
    {"Shaders", "depth texture shaders;material shaders;shader runtime;"},
    {"Animation", ""},
    {"Dynamics", "physics cooking;physics kit;primitive colliders;"},
    {"Audio", "audio;audio scripts;"},
    {"ParticleSystem", "level random generators;particle batches;particle jobs;"},
    {"GameCenter", ""},
    {"ObjectBindings", ""},
    {"FontBindings", ""},
    {"RenderBindings", ""},
    {"GUIBindings", ""},
    {"SocialBindings", ""},
    {"PhysicsBindings", "script collisions;"},
    {"AnimationBindings", ""},
    {"AudioBindings", ""},
    {"ParticleBindings", ""},
};
} // namespace

class PlayerModuleRemoval : public ::testing::Test
{
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(PlayerModuleRemoval, EachModuleTakenOutLeavesItsNullsAndTheFramesRun)
{
    ASSERT_EQ(GetPlayerModuleCount(), int(sizeof(kRemovals) / sizeof(kRemovals[0])));
    for (int i = 0; i < GetPlayerModuleCount(); ++i)
    {
        const Removal& removal = kRemovals[i];
        EXPECT_STREQ(GetPlayerModules()[i]->name, removal.module);
        const std::string expected = std::string("nulls=\\[") + removal.nulls + "\\]";
        EXPECT_EXIT(RunsWithoutModule(i), ::testing::ExitedWithCode(0), expected) << removal.module;
    }
}
