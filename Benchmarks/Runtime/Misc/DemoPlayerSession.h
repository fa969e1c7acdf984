#pragma once
// The demo's Data folder started in this process as the player starts it: the
// application folders, the player's modules, the scripting runtime, the
// shell's OpenGL ES 2.0 device on the portrait main screen of the settings'
// 640 x 480 (480 x 640: no views turn it here), the first level; each
// frame cleared by the shell and run by the player loop. One session per
// process (the scripting runtime starts once).

#include <benchmark/benchmark.h>

#include <string>

#include "Classes/ClassRegistration.h"
#include "PlatformDependent/Linux/ApplicationFolders.h"
#include "Classes/CreateGfxDevice.h"
#include "PlatformDependent/Linux/LinuxApplicationShell.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Module/GfxDeviceModule.h"
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Utilities/ApplicationPaths.h"

class DemoPlayerSession
{
public:
    // False, with the benchmark skipped, when the player does not start.
    bool Start(benchmark::State& state, const std::string& dataFolder)
    {
        SetApplicationShell(&m_Shell);
        GetMemoryManager().ThreadInitialize(MemoryManager::kMainThreadTempSize);
        std::string error;
        if (!InstallApplicationFolders(dataFolder, error))
        {
            state.SkipWithError(error.c_str());
            return false;
        }
        const std::string data = GetApplicationDataPath();
        SetNativeClassList(GetPlayerClassEntries(), GetPlayerClassEntryCount());
        InstallPlayerModules();
        m_Started = true;
        SetShellGfxDeviceKind(kShellDeviceGLES20);
        if (!InitializeMono({data + "/Managed"}, data + "/Managed") ||
            !PlayerInitEngineNoGraphics(data, GetPlatformFolders().bundle) || !InitializeGfxDevice(&CreateGfxDevice) ||
            !PlayerInitEngineGraphics())
        {
            state.SkipWithError("the player did not start on the demo folder");
            return false;
        }
        PlayerLoadFirstLevel();
        m_Running = true;
        return true;
    }

    // One frame as the player runs it, finished on the device.
    static void Frame()
    {
        static const float kScreenColor[4] = {0.2f, 0.4f, 0.6f, 1.0f};
        GetGfxDevice().Clear(kGfxClearAll, kScreenColor, 1.0f, 0);
        PlayerLoop();
        GetGfxDevice().FinishRendering();
    }

    ~DemoPlayerSession()
    {
        if (m_Running)
            ShutdownPlayer(true, true);
        SetGfxDevice(nullptr);
        DestroyShellGfxDevice();
        if (m_Started)
            UninstallPlayerModules();
        SetApplicationShell(nullptr);
    }

private:
    LinuxApplicationShell m_Shell;
    bool m_Started = false;
    bool m_Running = false;
};
