// Process entry of the player: the app shell's start-up order, the frames,
// and the shutdown.
//
// Sections: the shell's player services; start-up; frames; entry.

#include <cstdio>
#include <string>

#include "Classes/ClassRegistration.h"
#include "Classes/LevelSequence.h"
#include "PlatformDependent/Linux/ApplicationFolders.h"
#include "PlatformDependent/Linux/FrameDriver.h"
#include "PlatformDependent/Linux/PlayerOptions.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Misc/ApplicationShell.h"
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Utilities/ApplicationPaths.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// ---- The shell's player services -------------------------------------------------------
FrameDriver* gFrameDriver = nullptr;

// The window, screen, GUI and input managers are not built yet: their
// operations stay the Null shell's.
class PlayerApplicationShell : public NullApplicationShell
{
public:
    void TargetFrameRateChanged(int framesPerSecond) override
    {
        if (gFrameDriver != nullptr)
            gFrameDriver->SetFrameInterval(FrameDriver::FrameIntervalForFrameRate(framesPerSecond));
    }
};

PlayerApplicationShell gShell;

// The shell first, then every engine module; taken down in reverse.
void InstallModules()
{
    SetApplicationShell(&gShell);
    InstallPlayerModules();
}

void UninstallModules()
{
    UninstallPlayerModules();
    SetApplicationShell(nullptr);
}

// ---- Start-up -------------------------------------------------------------------------------
// Each failure prints the shell's line; the caller ends the process with 1.
bool StartPlayer(GfxDevice& device)
{
    const std::string contentsFolder = GetPlatformFolders().bundle;
    const std::string dataFolder = GetApplicationDataPath();
    SetNativeClassList(GetPlayerClassEntries(), GetPlayerClassEntryCount());
    InstallModules();

    if (!PlayerInitEngineNoGraphics(dataFolder, contentsFolder))
    {
        PrintfConsole("   engine intialization failed\n");
        return false;
    }
    // The OpenGL ES device replaces this one once it is built.
    SetGfxDevice(&device);
    ReportPlayerServices();
    if (!PlayerInitEngineGraphics())
    {
        PrintfConsole("   gfx intialization failed\n");
        return false;
    }
    PlayerLoadFirstLevel();
    device.BeginFrameStats();
    return true;
}

// ---- Frames ------------------------------------------------------------------------------------
// A run that walks the levels goes on past its frame count until the queued
// loads are in: the loading thread wakes only every tenth of a second, so a
// short run would otherwise end before any level loads.
struct FrameRun
{
    int frameCount;
    int framesRun;
    LevelSequence* levels;
};

bool RunOneFrame(void* user)
{
    FrameRun& run = *static_cast<FrameRun*>(user);
    if (GetPlayerPause() == kPlayerRunning)
        PlayerLoop();
    if (run.levels != nullptr)
        run.levels->Update();
    ++run.framesRun;
    if (IsQuitRequested())
        return false;
    const bool countReached = run.frameCount >= 0 && run.framesRun >= run.frameCount;
    return !countReached || (run.levels != nullptr && !run.levels->IsFinished());
}

int RunFrames(const PlayerOptions& options)
{
    FrameDriver driver(options.realTime);
    driver.SetFrameInterval(FrameDriver::FrameIntervalForFrameRate(GetTargetFrameRate()));
    gFrameDriver = &driver;
    LevelSequence levels;
    FrameRun run{options.frameCount, 0, options.loadLevels ? &levels : nullptr};
    const int frames = driver.Run(run.levels != nullptr && options.frameCount != 0 ? -1 : options.frameCount, &RunOneFrame, &run);
    gFrameDriver = nullptr;
    return frames;
}
} // namespace

// ---- Entry -------------------------------------------------------------------------------------------
int main(int argc, char** argv)
{
    SetLogMainThreadToCurrent();
    RecordCommandLine(argc, argv);

    PlayerOptions options;
    std::string error;
    if (!ParsePlayerOptions(argc, argv, options, error))
    {
        fprintf(stderr, "ovana-player: %s\n%s", error.c_str(), PlayerOptionsUsage());
        return 1;
    }
    if (options.showHelp)
    {
        fputs(PlayerOptionsUsage(), stdout);
        return 0;
    }
    if (!InstallApplicationFolders(options.dataFolder, error))
    {
        fprintf(stderr, "ovana-player: %s\n", error.c_str());
        return 1;
    }

    FILE* logFile = nullptr;
    if (!options.logFile.empty())
    {
        logFile = fopen(options.logFile.c_str(), "w");
        if (logFile == nullptr)
        {
            fprintf(stderr, "ovana-player: cannot write the log file '%s'\n", options.logFile.c_str());
            return 1;
        }
        SetConsoleStream(logFile);
    }

    GetMemoryManager().ThreadInitialize(MemoryManager::kMainThreadTempSize);
    PrintfConsole("Player started.\n");

    int status = 0;
    NullGfxDevice device;
    if (StartPlayer(device))
    {
        const int frames = RunFrames(options);
        PrintfConsole("Ran %d frames.\n", frames);
        ShutdownPlayer(true, true);
        PrintfConsole("Player shut down.\n");
    }
    else
    {
        status = 1;
    }
    SetGfxDevice(nullptr);
    UninstallModules();

    SetConsoleStream(nullptr);
    if (logFile)
        fclose(logFile);
    return status;
}
