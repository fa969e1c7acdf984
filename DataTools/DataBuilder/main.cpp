// ovana-databuilder [options] <output folder>: writes the demo "Data" folder,
// or a variant of it for tests, or with --game the game's (from the script
// images already in its "Managed" folder), with its manifest; or, with
// --write-manifest, only the manifest of a folder changed on purpose.
#include <string>

#include "Classes/ClassRegistration.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/Utilities/DataManifest.h"
#include "Runtime/Utilities/LogAssert.h"
#include "DataTools/DataBuilder/DataManifestWriter.h"
#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "DataTools/DataBuilder/DemoLevelLegacyParticles.h"
#include "DataTools/DataBuilder/DemoLevelParticles.h"
#include "DataTools/DataBuilder/DemoScriptFields.h"
#include "DataTools/DataBuilder/Game/GameDataFolder.h"

// The managed runtime the builder starts keeps its own allocations until the
// process ends; a leak-checking build must not count them. Among them are
// the native records of script GUIStyles, freed by finalizers the runtime
// does not run for objects alive at its shutdown: a style that script code
// made (a layout grid's cell styles) has no runtime frame on its short stack.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libmonosgen-2.0\nleak:mono_\nleak:__vasprintf_internal\nleak:GUIStyle_Init\n";
}

namespace
{
// [--camera-script <image> <class>] [--renderer-script <image> <class>]
// [--without-gui] [--particle-renderers-off] [--particle-renderer-off <system>]...
// [--particle-module-off <module>]... [--particle-module-off-in <system> <module>]...
// [--anti-aliasing <samples>]
// [--set Class.field=value]... <output folder>,
// --game [--test-scene <name>] [--camera-script <image> <class>] [--game-texts <folder>] <output folder>, or
// --write-manifest <folder>; false on anything else.
struct BuilderArguments
{
    DemoDataVariant variant;
    bool game = false;
    GameDataVariant gameVariant;
    std::string folder;
    bool manifestOnly = false;
};

// The options the game's build takes: the others change the demo.
bool IsGameOption(const std::string& argument)
{
    return argument == "--game" || argument == "--test-scene" || argument == "--camera-script" ||
           argument == "--game-texts";
}

bool ParseArguments(int argc, char** argv, BuilderArguments& arguments)
{
    DemoDataVariant& variant = arguments.variant;
    std::string& folder = arguments.folder;
    bool& manifestOnly = arguments.manifestOnly;
    bool demoOption = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument.compare(0, 2, "--") == 0 && !IsGameOption(argument) && argument != "--write-manifest")
            demoOption = true;
        if (argument == "--write-manifest" && i + 1 < argc && folder.empty())
        {
            manifestOnly = true;
            folder = argv[++i];
        }
        else if (argument == "--game")
            arguments.game = true;
        else if (argument == "--test-scene" && i + 1 < argc)
            arguments.gameVariant.testScene = argv[++i];
        else if (argument == "--game-texts" && i + 1 < argc)
            arguments.gameVariant.textsFolder = argv[++i];
        else if (argument == "--camera-script" && i + 2 < argc)
        {
            variant.cameraScriptImage = arguments.gameVariant.cameraScriptImage = argv[++i];
            variant.cameraScriptClass = arguments.gameVariant.cameraScriptClass = argv[++i];
        }
        else if (argument == "--renderer-script" && i + 2 < argc)
        {
            variant.rendererScriptImage = argv[++i];
            variant.rendererScriptClass = argv[++i];
        }
        else if (argument == "--without-gui")
            variant.withoutGUI = true;
        else if (argument == "--particle-renderers-off")
            variant.particleRenderersOff = true;
        else if (argument == "--particle-renderer-off" && i + 1 < argc)
        {
            const std::string name = argv[++i];
            if (!IsDemoParticleSystemName(name) && name != kDemoLegacyParticlesName)
                return false;
            variant.particleRenderersOffNamed.push_back(name);
        }
        else if (argument == "--particle-module-off" && i + 1 < argc)
        {
            const std::string module = argv[++i];
            if (!IsDemoParticleModuleName(module))
                return false;
            variant.particleModulesOff.push_back(module);
        }
        else if (argument == "--particle-module-off-in" && i + 2 < argc)
        {
            const std::string system = argv[++i];
            const std::string module = argv[++i];
            if (!IsDemoParticleSystemName(system) || !IsDemoParticleModuleName(module))
                return false;
            variant.particleModulesOffIn.push_back({system, module});
        }
        else if (argument == "--anti-aliasing" && i + 1 < argc)
        {
            const std::string value = argv[++i];
            if (value.empty() || value.size() > 2 || value.find_first_not_of("0123456789") != std::string::npos)
                return false;
            variant.antiAliasing = std::stoi(value);
        }
        else if (argument == "--set" && i + 1 < argc)
        {
            ManagerFieldSetting setting;
            std::string reason;
            if (!ParseManagerFieldSetting(argv[++i], setting, reason))
            {
                PrintfConsole("--set: %s\n", reason.c_str());
                return false;
            }
            variant.managerSettings.push_back(setting);
        }
        else if (folder.empty() && argument.compare(0, 2, "--") != 0)
            folder = argument;
        else
            return false;
    }
    if (arguments.game && demoOption)
        return false;
    if ((!arguments.gameVariant.testScene.empty() || !arguments.gameVariant.textsFolder.empty()) && !arguments.game)
        return false;
    return !folder.empty() && !(manifestOnly && argc != 3);
}

int WriteManifestOf(const std::string& folder)
{
    std::string error;
    if (!WriteDataManifest(folder, error))
    {
        PrintfConsole("ovana-databuilder: %s\n", error.c_str());
        return 1;
    }
    PrintfConsole("wrote %s/%s\n", folder.c_str(), kDataManifestFileName);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    SetLogMainThreadToCurrent();
    BuilderArguments arguments;
    const DemoDataVariant& variant = arguments.variant;
    const std::string& folder = arguments.folder;
    if (!ParseArguments(argc, argv, arguments))
    {
        const char* name = argc > 0 ? argv[0] : "ovana-databuilder";
        PrintfConsole("usage: %s [--camera-script <script image> <class>] [--renderer-script <script image> <class>] "
                      "[--without-gui] [--particle-renderers-off] [--particle-renderer-off <system>]... "
                      "[--particle-module-off <module>]... [--particle-module-off-in <system> <module>]... "
                      "[--anti-aliasing <samples>] [--set Class.field=value]... "
                      "<output folder>\n"
                      "       %s --game [--test-scene <name>] [--camera-script <script image> <class>] "
                      "[--game-texts <folder>] <Data folder>\n"
                      "       %s --write-manifest <Data folder>\n",
                      name, name, name);
        return 2;
    }
    const bool manifestOnly = arguments.manifestOnly;
    if (manifestOnly)
        return WriteManifestOf(folder);
    // Every class of the player, so the files hold what the player reads.
    RegisterAllClasses(GetPlayerClassEntries(), GetPlayerClassEntryCount());
    InitializeObjectModel();
    CallClassInitializeFunctions();
    std::string refused;
    if (!CheckManagerFieldSettings(variant.managerSettings, refused))
    {
        PrintfConsole("--set refused: %s\n", refused.c_str());
        return 2;
    }
    if (arguments.game)
    {
        // The game's constants, behaviours and fields come from its script
        // image: without the runtime there is no game to write.
        if (!StartDemoScriptRuntime(folder, kGameScriptsImage))
        {
            PrintfConsole("ovana-databuilder: the game's script image %s/Managed/%s could not be started\n",
                          folder.c_str(), kGameScriptsImage);
            return 1;
        }
        std::string error;
        if (!WriteGameDataFolder(folder, arguments.gameVariant, error))
        {
            PrintfConsole("ovana-databuilder: the game's data refused: %s\n", error.c_str());
            return 1;
        }
        PrintfConsole("wrote the game's data into %s\n", folder.c_str());
        return WriteManifestOf(folder);
    }
    // The script images built into the folder give the demo behaviours their stored fields.
    StartDemoScriptRuntime(folder);
    if (!WriteDemoDataFolder(folder, variant))
        return 1;
    for (int i = 0; i < kDemoDataFileCount; ++i)
        PrintfConsole("wrote %s/%s\n", folder.c_str(), kDemoDataFiles[i].fileName);
    // Last, so it covers every file the folder now holds.
    return WriteManifestOf(folder);
}
