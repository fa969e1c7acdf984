// Process entry of the player: the command line, the managed modules, then
// the app controller's launch, frames and shutdown (AppController.h).
//
// Sections: the module table; start-up; frames; entry.

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Classes/AppController.h"
#include "Classes/AppShellModule.h"
#include "Classes/ClassRegistration.h"
#include "Classes/CreateGfxDevice.h"
#include "Classes/UI/MainScreen.h"
#include "Classes/UI/SplashScreen.h"
#include "Classes/RegisterMonoModules.h"
#include "Classes/LevelSequence.h"
#include "PlatformDependent/Linux/ApplicationFolders.h"
#include "PlatformDependent/Linux/FrameCapture.h"
#include "PlatformDependent/Linux/FrameDriver.h"
#include "PlatformDependent/Linux/AudioCapture.h"
#include "PlatformDependent/Linux/FrameStepClock.h"
#include "PlatformDependent/Linux/PointerTouch.h"
#include "Classes/UI/KeyboardDelegate.h"
#include "Classes/UI/WindowAndViews.h"
#include "Runtime/Input/RealtimeClock.h"
#include "PlatformDependent/Linux/FrameWatchdog.h"
#include "PlatformDependent/Linux/LinuxApplicationShell.h"
#include "PlatformDependent/Linux/LocalGameServicesKit.h"
#include "PlatformDependent/Linux/MainRunLoop.h"
#include "PlatformDependent/Linux/PlayerOptions.h"
#include "PlatformDependent/Linux/ScriptedInput.h"
#include "PlatformDependent/Linux/SystemInformation.h"
#include "PlatformDependent/Linux/UserDefaults.h"
#include "PlatformDependent/Linux/XlibWindow.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Module/GfxDeviceModule.h"
#include "Runtime/Misc/ApplicationShell.h"
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Mono/ManagedStackCapture.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Utilities/ApplicationPaths.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// ---- The module table ---------------------------------------------------------------------------
// The app shell's row first, then every engine module; taken down in reverse.
void InstallModules()
{
    kAppShellModule.install();
    InstallPlayerModules();
}

void UninstallModules()
{
    UninstallPlayerModules();
    kAppShellModule.uninstall();
}

// ---- Start-up -------------------------------------------------------------------------------
FrameCapture gFrameCapture;
AppController gController;
// With an X display (and no --headless) the frames are shown in a window.
bool gWantWindow = false;
XlibWindow gWindow;
std::vector<std::uint8_t> gWindowFrame;

// The window's hide, show and close are the application's life-cycle callbacks.
class WindowEvents : public XlibWindowListener
{
public:
    void WindowHidden() override { gController.ApplicationWillResignActive(); }
    void WindowShown() override { gController.ApplicationDidBecomeActive(); }
    void WindowClosed() override
    {
        if (!gController.IsShutDown())
            gController.ApplicationWillTerminate();
    }
    void PointerButton(bool down, int x, int y, unsigned long time) override
    {
        PlatformTouch touch;
        std::uintptr_t all[1];
        int allCount = 0;
        if (m_Pointer.Button(down, ViewPoint(x, y), time, Now(), touch, all, allCount))
            gController.TouchesChanged(&touch, 1, all, allCount);
    }
    void PointerMoved(int x, int y, unsigned long) override
    {
        PlatformTouch touch;
        std::uintptr_t all[1];
        int allCount = 0;
        if (m_Pointer.Moved(ViewPoint(x, y), Now(), touch, all, allCount))
            gController.TouchesChanged(&touch, 1, all, allCount);
    }

    // Keys type into the on-screen keyboard while it is open.
    void KeyPressed(Key key, const std::string& text) override
    {
        static const KeyboardDelegate::Key kKeys[] = {KeyboardDelegate::kKeyText, KeyboardDelegate::kKeyBackspace,
                                                      KeyboardDelegate::kKeyReturn, KeyboardDelegate::kKeyEscape};
        if (KeyboardDelegate* keyboard = GetKeyboardDelegate())
            keyboard->KeyPressed(kKeys[key], text);
    }

private:
    // Window pixels to the GL view's points: the window shows the view's surface.
    static Vector2f ViewPoint(int x, int y)
    {
        const EAGLView* view = GetGLView();
        if (view == nullptr || gWindow.GetWidth() <= 0 || gWindow.GetHeight() <= 0)
            return Vector2f(float(x), float(y));
        return Vector2f(float(x) * view->GetBounds().width / float(gWindow.GetWidth()),
                        float(y) * view->GetBounds().height / float(gWindow.GetHeight()));
    }
    static double Now() { return GetRealtimeClock().GetTimeSinceStartup(); }

    PointerTouch m_Pointer;
};
WindowEvents gWindowEvents;

// The window opens with the first presented frame, so it starts at the size
// the frames have once the views are laid out (the surface is made upright first).
void ShowInWindow(const GLSurfaceDesc& surface)
{
    const int width = int(surface.surfaceWidth), height = int(surface.surfaceHeight);
    if (!gWindow.IsOpen())
    {
        std::string error;
        gWantWindow = gWindow.Open(width, height, "ovana-player", error);
        if (!gWantWindow)
        {
            PrintfConsole("No window (%s): the frames are drawn headless\n", error.c_str());
            return;
        }
    }
    gWindowFrame.resize(size_t(width) * size_t(height) * 4);
    if (ReadSurfacePixels(surface, 0, 0, width, height, gWindowFrame.data()))
        gWindow.Show(gWindowFrame.data(), width, height);
}

// The launch image until the first level is in (the splash view's image, ARGB).
void ShowSplashInWindow()
{
    const SplashScreen* splash = GetSplashScreen();
    if (!gWantWindow || splash == nullptr || splash->GetPixels().empty())
        return;
    const int width = splash->GetImageWidth(), height = splash->GetImageHeight();
    std::string error;
    if (!gWindow.IsOpen() && !gWindow.Open(width, height, "ovana-player", error))
        return; // the first present says why
    const std::vector<std::uint8_t>& argb = splash->GetPixels();
    gWindowFrame.resize(argb.size());
    for (size_t i = 0; i + 3 < argb.size(); i += 4)
    {
        gWindowFrame[i] = argb[i + 1];
        gWindowFrame[i + 1] = argb[i + 2];
        gWindowFrame[i + 2] = argb[i + 3];
        gWindowFrame[i + 3] = argb[i];
    }
    gWindow.Show(gWindowFrame.data(), width, height);
}

void GfxDeviceCreated()
{
    // The frame as presented: the main framebuffer at the surface's size.
    SetPresentObserver([](const GLSurfaceDesc& surface) {
        const int width = int(surface.surfaceWidth), height = int(surface.surfaceHeight);
        gFrameCapture.FramePresented(width, height, [&surface, width, height](std::uint8_t* rgba32) {
            return ReadSurfacePixels(surface, 0, 0, width, height, rgba32);
        });
        if (gWantWindow)
            ShowInWindow(surface);
    });
    ReportPlayerServices();
}

// SIGTERM and SIGINT end the run as the platform's terminate would.
volatile sig_atomic_t gTerminateSignal = 0;

void OnTerminateSignal(int)
{
    gTerminateSignal = 1;
}

void InstallTerminateSignals()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = &OnTerminateSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

// ---- Frames ------------------------------------------------------------------------------------
// The --input steps, played at every display-link tick, paused or not, as the
// platform's input and callbacks would arrive.
ScriptedInput gScriptedInput;
// --audio-capture: outlives the modules, whose audio close still plays into it.
AudioCapture gAudioCapture;

// A run that walks the levels goes on past its frame count until the queued
// loads are in: the loading thread wakes only every tenth of a second, so a
// short run would otherwise end before any level loads.
struct FrameRun
{
    int frameCount;
    int framesRun;
    LevelSequence* levels;
    FrameWatchdog* watchdog;
    FrameStepClock* frameClock; // --frame-time: advanced once a frame; null: the real clock
};

bool RunOneTick(void* user)
{
    FrameRun& run = *static_cast<FrameRun*>(user);
    gScriptedInput.PlayStepsDue(run.framesRun + 1);
    gWindow.PollEvents(gWindowEvents);
    if (gTerminateSignal != 0 && !gController.IsShutDown())
        gController.ApplicationWillTerminate();
    // The calls performed at the run loop's next turn, before the frame.
    RunMainRunLoopTurn();
    gController.Repaint();
    if (run.levels != nullptr && !gController.IsShutDown())
        run.levels->Update();
    ++run.framesRun;
    if (run.frameClock != nullptr)
        run.frameClock->FrameFinished();
    // The time this frame covered, its audio step done.
    gAudioCapture.CaptureUntil(GetRealtimeClock().GetTimeSinceStartup());
    if (run.watchdog != nullptr)
        run.watchdog->FrameFinished();
    if (gController.IsShutDown())
        return false;
    const bool countReached = run.frameCount >= 0 && run.framesRun >= run.frameCount;
    return !countReached || (run.levels != nullptr && !run.levels->IsFinished());
}

int RunFrames(const PlayerOptions& options, FrameWatchdog* watchdog, FrameStepClock* frameClock)
{
    FrameDriver driver(options.realTime);
    gController.PrepareRunLoop(driver);
    gScriptedInput.SetListener(&gController);
    LevelSequence levels;
    FrameRun run{options.frameCount, 0, options.loadLevels ? &levels : nullptr, watchdog, frameClock};
    const int frames = driver.Run(run.levels != nullptr && options.frameCount != 0 ? -1 : options.frameCount, &RunOneTick, &run);
    gScriptedInput.SetListener(nullptr);
    SetDisplayLink(nullptr);
    ClearMainRunLoop();
    return frames;
}
} // namespace

// ---- Entry -------------------------------------------------------------------------------------------
int main(int argc, char** argv)
{
    SetLogMainThreadToCurrent();
    RecordCommandLine(argc, argv);
    RegisterMonoModules();
    std::printf("-> registered mono modules %p\n", static_cast<void*>(&gController));
    std::fflush(stdout);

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
    if (options.stallSeconds < 1)
    {
        fprintf(stderr, "ovana-player: --stall-seconds needs a whole number of seconds of at least 1\n%s",
                PlayerOptionsUsage());
        return 1;
    }
    ShellGfxDeviceKind deviceKind = kShellDeviceFromPlayerSettings;
    if (!ParseShellGfxDeviceName(options.gfxDevice, deviceKind))
    {
        fprintf(stderr, "ovana-player: unknown graphics device '%s'\n%s", options.gfxDevice.c_str(),
                PlayerOptionsUsage());
        return 1;
    }
    SetShellGfxDeviceKind(deviceKind);
    SystemInformationOverrides overrides;
    overrides.machine = options.machine;
    overrides.systemVersion = options.systemVersion;
    if (!options.contentScale.empty())
        ParseContentScale(options.contentScale, overrides.contentScale, error);
    SetSystemInformationOverrides(overrides);
    SetJobWorkerCount(options.jobWorkers);
    // Installed before the start-up reads the clock: the first frame is at 0.
    std::unique_ptr<FrameStepClock> frameClock;
    if (options.frameSeconds > 0.0)
    {
        frameClock.reset(new FrameStepClock(options.frameSeconds));
        SetRealtimeClock(frameClock.get());
    }
    std::unique_ptr<LocalGameServicesKit> gameServices;
    if (options.gameService == "local")
    {
        gameServices.reset(new LocalGameServicesKit);
        SetGameServicesKit(gameServices.get());
    }
    if (options.screenWidth > 0)
        SetMainScreenSize(options.screenWidth, options.screenHeight);
    const char* display = std::getenv("DISPLAY");
    gWantWindow = !options.headless && display != nullptr && *display != '\0';
    if (!options.frameCaptureFolder.empty() &&
        !gFrameCapture.Open(options.frameCaptureFolder, options.captureEvery, options.frameCount, error))
    {
        fprintf(stderr, "ovana-player: %s\n", error.c_str());
        return 1;
    }
    gFrameCapture.SetWritesFirstFrame(options.captureFirst);
    if (!options.inputFile.empty())
    {
        std::vector<ScriptedInputStep> steps;
        if (!ReadScriptedInputFile(options.inputFile, steps, error))
        {
            fprintf(stderr, "ovana-player: %s\n", error.c_str());
            return 1;
        }
        gScriptedInput = ScriptedInput(std::move(steps));
    }
    if (!options.audioCaptureFile.empty() && !gAudioCapture.Open(options.audioCaptureFile, error))
    {
        fprintf(stderr, "ovana-player: %s\n", error.c_str());
        return 1;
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

    // A bounded (headless) run must end: a frame stuck in a call, the start's
    // first level load included, ends it with its stacks.
    std::unique_ptr<FrameWatchdog> watchdog;
    if (options.frameCount >= 0)
        watchdog.reset(new FrameWatchdog(options.stallSeconds, &CaptureManagedStackInSignalHandler));

    int status = 0;
    InstallTerminateSignals();
    SetNativeClassList(GetPlayerClassEntries(), GetPlayerClassEntryCount());
    InstallModules();
    // Before the first level starts the sound system: it opens the loopback device.
    if (!options.audioCaptureFile.empty())
        AudioKit::SetPlatformOutput(&gAudioCapture.Output());
    gController.SetGfxDeviceCreatedHook(&GfxDeviceCreated);
    if (gController.ApplicationDidFinishLaunching())
    {
        ShowSplashInWindow();
        if (watchdog)
            watchdog->FrameFinished();
        const int frames = RunFrames(options, watchdog.get(), frameClock.get());
        PrintfConsole("Ran %d frames.\n", frames);
        if (gAudioCapture.IsOpen())
        {
            const long long captured = gAudioCapture.GetFrameCount();
            if (!gAudioCapture.Finish())
            {
                fprintf(stderr, "ovana-player: the audio capture file could not be written\n");
                status = 1;
            }
            PrintfConsole("Audio capture: wrote %lld sample frames\n", captured);
        }
        // The kit's thread ends before the runtime does: no handler may run
        // into a runtime that is shutting down.
        if (gameServices)
            gameServices->Stop();
        if (!gController.IsShutDown())
            TerminateApplication();
        // A preferences file found damaged is replaced by a good one; a run
        // that was refused never gets here, so it changes no file.
        if (GetStandardUserDefaults().NeedsWriting())
            GetStandardUserDefaults().Synchronize();
        PrintfConsole("Player shut down.\n");
    }
    else
    {
        status = 1;
    }
    if (gFrameCapture.GetFailedCount() > 0)
    {
        fprintf(stderr, "ovana-player: %d captured frames could not be written\n", gFrameCapture.GetFailedCount());
        status = 1;
    }
    watchdog.reset();
    gWindow.Close();
    SetGfxDevice(nullptr);
    DestroyShellGfxDevice();
    UninstallModules();

    SetConsoleStream(nullptr);
    // A log that could not be written (a full disk) is lost: the run failed to
    // give its account, whatever its own outcome.
    if (logFile != nullptr)
    {
        const bool written = fflush(logFile) == 0 && ferror(logFile) == 0;
        if (fclose(logFile) != 0 || !written)
        {
            fprintf(stderr, "ovana-player: could not write the log file '%s'\n", options.logFile.c_str());
            status = 1;
        }
    }
    SetRealtimeClock(nullptr);
    return status;
}
