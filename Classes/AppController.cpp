/*
 * Takes the player from launch to shutdown by calling the engine's subsystems in a fixed order and
 * gating frames on a few flags. Launch queues pending notifications, then brings up runtime,
 * engine and graphics device; PrepareRunLoop may follow only a successful launch, since it loads
 * the first level and sets the frame pacing. Repaint then takes a frame through surface check,
 * input, player loop and orientation. The inactive flag stops frames for a while, the shut-down
 * flag for good, and the recreating flag lets a frame be drawn without being presented. Scripted
 * input steps and notifications end in the engine's queues and tables.
 */
#include "Classes/AppController.h"

#include <cstdio>

#include "Classes/SendMessageQueue.h"
#include "PlatformDependent/Linux/ApplicationFolders.h"
#include "Classes/CreateGfxDevice.h"
#include "Classes/UI/DeviceOrientation.h"
#include "Classes/UI/KeyboardDelegate.h"
#include "Classes/UI/SplashScreen.h"
#include "Classes/UI/Views.h"
#include "Classes/UI/WindowAndViews.h"
#include "PlatformDependent/Linux/FrameDriver.h"
#include "PlatformDependent/Linux/MotionInput.h"
#include "PlatformDependent/Linux/NotificationQueues.h"
#include "PlatformDependent/Linux/ScreenManagerIPhone.h"
#include "PlatformDependent/Linux/SystemInformation.h"
#include "PlatformDependent/Linux/UserDefaults.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/MouseEmulation.h"
#include "Runtime/Input/TouchTable.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/GfxDevice/Module/GfxDeviceModule.h"
#include "Runtime/Misc/ApplicationShell.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Utilities/ApplicationPaths.h"
#include "Runtime/Utilities/DataFolderCheck.h"
#include "Runtime/Utilities/LogAssert.h"

// Sections: shell state; the shell's entry points; start-up; frames; the life
// cycle; notifications.

namespace
{
// Borrowed, not owned, so the driver has to outlive its time in this slot. Rate changes from
// scripts are ignored while it is null.
FrameDriver* gDisplayLink = nullptr;
const AppController* gPresentingController = nullptr;

// A free function because the query is installed as a plain function pointer, which cannot carry a
// controller. Before StartOvana stores one, presenting is not held back.
bool PresentSuppressed() { return gPresentingController != nullptr && gPresentingController->IsPresentSuppressed(); }

// The selectors' lines: standard output, also when the console is a log file.
void PrintSelectorLine(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    // Flushed line by line, because standard output is usually fully buffered when it goes to a
    // file, and lines would show up late or be lost in a crash.
    std::fflush(stdout);
}

// ---- Shell state ---------------------------------------------------------------------------------
struct VersionFlagRow
{
    const char* version;
    bool SystemVersionFlags::*flag;
};

// A flag without a row here keeps its default of false on every system version.
const VersionFlagRow kVersionFlags[] = {
    {"3.0", &SystemVersionFlags::osAtLeast30}, {"3.1", &SystemVersionFlags::osAtLeast31},
    {"4.3", &SystemVersionFlags::osAtLeast43}, {"5.0", &SystemVersionFlags::osAtLeast50},
    {"6.0", &SystemVersionFlags::osAtLeast60},
};

const int kDisplayRefreshRate = FrameDriver::kDisplayRefreshRate;

// Indexed by the player setting but holding the screen's own numbers, so the landscape entries are
// not in counting order: setting 2 gives 4 and setting 3 gives 3.
const int kRequestedOrientations[] = {1, 2, 4, 3, 5};
} // namespace

int RequestedOrientationFor(int defaultScreenOrientation)
{
    const int count = static_cast<int>(sizeof(kRequestedOrientations) / sizeof(kRequestedOrientations[0]));
    return defaultScreenOrientation >= 0 && defaultScreenOrientation < count
               ? kRequestedOrientations[defaultScreenOrientation]
               : 0;
}

int EnabledOrientationsFor(bool portrait, bool portraitUpsideDown, bool landscapeRight, bool landscapeLeft)
{
    return (portrait ? ScreenManager::kPortraitBit : 0) | (portraitUpsideDown ? ScreenManager::kPortraitUpsideDownBit : 0) |
           (landscapeRight ? ScreenManager::kLandscapeRightBit : 0) |
           (landscapeLeft ? ScreenManager::kLandscapeLeftBit : 0);
}

SystemVersionFlags SystemVersionFlagsFor(const std::string& systemVersion)
{
    SystemVersionFlags flags;
    // Each row is tested on its own, so the flags build up: "5.1" sets the flags for 3.0, 3.1, 4.3
    // and 5.0 and leaves the one for 6.0 false.
    for (const VersionFlagRow& row : kVersionFlags)
        flags.*(row.flag) = CompareVersionStrings(systemVersion, row.version) >= 0;
    return flags;
}

// ---- The shell's entry points ------------------------------------------------------------------------
void SetDisplayLink(FrameDriver* driver)
{
    gDisplayLink = driver;
}

void SetApplicationPaused(bool pause)
{
    SetPlayerPauseState(pause ? kPlayerPaused : kPlayerRunning);
    GetApplicationShell().WritePlayerPreferences();
}

void TerminateApplication()
{
    // Nothing here guards against a second call; the controller's m_ShutDown flag, set after this
    // returns, keeps ApplicationWillTerminate from repeating it.
    ShutdownPlayer(true, true);
    InputCleanup();
    ClearNotificationQueues();
}

int GetClampedTargetFrameRate()
{
    const int rate = GetTargetFrameRate();
    if (rate < 1)
        return 30;
    return rate > kDisplayRefreshRate ? kDisplayRefreshRate : rate;
}

void UpdateDisplayLinkFrameInterval(int targetFrameRate)
{
    if (gDisplayLink != nullptr)
        gDisplayLink->SetFrameInterval(FrameDriver::FrameIntervalForFrameRate(targetFrameRate));
}

int StartFrameInterval()
{
    // Whole-number division: at a refresh rate of 60, a rate of 30 gives 2 and one of 45 gives 1.
    // The clamp keeps the divisor between 1 and the refresh rate, so the result is at least 1.
    return kDisplayRefreshRate / GetClampedTargetFrameRate();
}

// ---- Start-up -----------------------------------------------------------------------------------------
bool AppController::ApplicationDidFinishLaunching()
{
    GetStandardUserDefaults().SetString("phoneLanguage", GetPreferredLanguageTag());
    PrintSelectorLine("-> applicationDidFinishLaunching()");
    ListenForNotifications();
    return StartOvana();
}

void AppController::ListenForNotifications()
{
    NotificationServiceKit& notifications = GetNotificationServiceKit();
    const NotificationLaunchOptions launch = notifications.GetLaunchOptions();
    if (launch.localNotification)
        QueueLocalNotification(*launch.localNotification);
    if (launch.remoteNotification)
        QueueRemoteNotification(*launch.remoteNotification);
    // Set after the launch notifications are queued, so those come ahead of later arrivals.
    notifications.SetListener(this);
}

bool AppController::StartOvana()
{
    m_Flags = SystemVersionFlagsFor(GetSystemVersion());

    // InitializeApplication: each failure prints its line through the console.
    const std::string dataFolder = GetApplicationDataPath();
    const std::string managedFolder = dataFolder + "/Managed";
    // Before anything reads the folder: a refused file changes nothing.
    if (!CheckDataFolderBeforeStart(dataFolder))
        return false;
    if (!InitializeMono({managedFolder}, managedFolder))
    {
        PrintfConsole("   mono intialization failed\n");
        return false;
    }
    if (!PlayerInitEngineNoGraphics(dataFolder, GetPlatformFolders().bundle))
    {
        PrintfConsole("   engine intialization failed\n");
        return false;
    }
    // The orientations the player settings allow and ask for; the views follow them.
    SetEnabledOrientationsChangedHandler(&SetAutorotationPending);
    ScreenManager* screen = GetScreenManagerPtr();
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    if (screen != nullptr && settings != nullptr)
    {
        const int enabled = EnabledOrientationsFor(
            settings->allowedAutorotateToPortrait, settings->allowedAutorotateToPortraitUpsideDown,
            settings->allowedAutorotateToLandscapeRight, settings->allowedAutorotateToLandscapeLeft);
        // The bits that are not allowed go off first, then the allowed ones on. With a mask of
        // 0x9, 0xF & ~0x9 is 0x6, so 0x6 is disabled and 0x9 enabled; with no flag set, all four
        // are disabled.
        screen->SetOrientationEnabled(0xF & ~enabled, false);
        screen->SetOrientationEnabled(enabled, true);
        screen->SetRequestedOrientation(RequestedOrientationFor(settings->defaultScreenOrientation));
    }
    // The controller and the query go in before the device is created, so the first present can
    // already ask whether it is held back.
    gPresentingController = this;
    SetPresentSuppressedQuery(&PresentSuppressed);
    if (!InitializeGfxDevice(&CreateGfxDevice))
    {
        PrintfConsole("   gfx device intialization failed\n");
        return false;
    }
    // Runs between device creation and the engine's graphics start, so the hook has acted before
    // PlayerInitEngineGraphics uses the device.
    if (m_GfxDeviceCreated != nullptr)
        m_GfxDeviceCreated();
    if (!PlayerInitEngineGraphics())
    {
        PrintfConsole("   gfx intialization failed\n");
        return false;
    }
    // The touch table at frame 1 and the keyboard delegate ready before the
    // first frame; this machine has no motion manager to start.
    ResetTouchInput();
    InitKeyboardDelegate();

    // The splash: its controller's orientation taken over, the loading indicator on it.
    if (SplashScreenController* splash = GetSplashScreenController())
    {
        SyncOrientationWithController(*splash);
        ShowActivityIndicator(splash->GetView(), settings != nullptr ? settings->iosShowActivityIndicatorOnLoading : -1);
    }
    return true;
}

void AppController::PrepareRunLoop(FrameDriver& driver)
{
    // FinishApplicationStartup.
    PlayerLoadFirstLevel();
    GetGfxDevice().BeginFrameStats();
    SetFirstLevelLoaded(true);
    ProbeGLExtensions();
    // From here on Repaint reports a started player to the orientation update, and RecreateSurface
    // may draw once a frame has run.
    m_PlayerStarted = true;
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    BuildViewHierarchy(settings == nullptr || settings->useOSAutorotation);

    // Cleared first, so the branch without a display link leaves none behind and
    // UpdateDisplayLinkFrameInterval does nothing there.
    SetDisplayLink(nullptr);
    // The link gets a number, which scripts change later through UpdateDisplayLinkFrameInterval.
    // The other branch hands the driver the function itself, so the clamped rate can be asked for
    // again during the run.
    if (m_Flags.osAtLeast31)
    {
        driver.SetFrameInterval(StartFrameInterval());
        SetDisplayLink(&driver);
    }
    else
    {
        // startRendering's pacing: one frame per 1/r of the clamped rate.
        driver.SetRatePacing(&GetClampedTargetFrameRate);
    }
}

// ---- Frames --------------------------------------------------------------------------------------------
namespace
{
// Until cameras clear the screen, the shell does, so every frame starts from
// the same colour.
void ClearScreen()
{
    static const float kScreenColor[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    if (IsGfxDevice())
        GetGfxDevice().Clear(kGfxClearAll, kScreenColor, 1.0f, 0);
}
} // namespace

void AppController::Repaint()
{
    if (m_AppInactive || m_ShutDown)
        return;
    if (GetMainSurface().colorRenderbuffer == 0 || IsSurfaceLayoutChanged())
    {
        RecreateSurface(true);
        // Cleared only after the rebuild; left set, it would rebuild the surface on every frame.
        SetSurfaceLayoutChanged(false);
    }
    ProcessInputFrame();
    RunPlayerLoopFrame();
    // Counts this path only, not the extra loops of RecreateSurface, which just asks whether it is
    // still 0.
    ++m_FramesRun;
    // The loop may have just ended the run on a script's quit, and the orientation update must not
    // touch an engine that is shut down.
    if (!m_ShutDown)
        UpdateOrientation(m_Flags.osAtLeast50, m_PlayerStarted);
}

void AppController::RecreateSurface(bool fromFrame)
{
    if (!IsContextReady())
        return;
    RebuildMainSurface();
    // The unpresented frame redraws the scene at the new size; before the
    // first frame there is nothing drawn to redraw, so none runs (the run's
    // frames stay the scripts' frames).
    if (!m_PlayerStarted || m_FramesRun == 0)
        return;
    // Makes IsPresentSuppressed return true while the loops below run. They are full player loops,
    // so scripts advance in them too.
    m_RecreatingSurface = true;
    RunPlayerLoopFrame();
    // Outside a frame no other loop follows, so a second one runs here and the result is presented
    // below; inside a frame, Repaint's own loop does both.
    if (!fromFrame)
        RunPlayerLoopFrame();
    if (IsGfxDevice())
        GetGfxDevice().FinishRendering();
    // Has to be lifted before PresentSurface, or the query would still answer that presenting is
    // suppressed.
    m_RecreatingSurface = false;
    if (!fromFrame)
        PresentSurface();
}

// The motion readings polled, then the touches that arrived since the last
// frame settled and the mouse emulated from them, before the loop reads the
// input. A paused engine runs no loop, so its input frame waits too: a touch
// that begins meanwhile is seen as Began by the first frame that runs.
void AppController::ProcessInputFrame()
{
    if (GetPlayerPause() != kPlayerRunning)
        return;
    const ScreenManager* screen = GetScreenManagerPtr();
    // No motion manager on this machine: zero readings, the orientation's attitude.
    UpdateMotionInput(nullptr, screen != nullptr ? screen->GetScreenOrientation() : 1, GetMotionReadings());
    AdvanceInputFrame(screen != nullptr ? static_cast<float>(screen->GetHeight()) : 0.0f);
}

void AppController::RunPlayerLoopFrame()
{
    if (GetPlayerPause() != kPlayerRunning)
        return;
    ClearScreen();
    PlayerLoop();
    // A quit withdrawn before the end of the loop has no effect.
    if (IsQuitRequested())
    {
        // Done here, after PlayerLoop has returned, so the loop does not go on over an engine
        // taken apart beneath it. m_ShutDown then stops later frames.
        TerminateApplication();
        m_ShutDown = true;
    }
}

// ---- The life cycle ----------------------------------------------------------------------------------------
void AppController::ApplicationWillResignActive()
{
    PrintSelectorLine("-> applicationWillResignActive()");
    if (m_ShutDown)
        return;
    SetApplicationPaused(true);
    m_AppInactive = true;
}

void AppController::ApplicationDidBecomeActive()
{
    PrintSelectorLine("-> applicationDidBecomeActive()");
    // Only an earlier resign is undone: a callback that finds the flag clear neither changes the
    // pause state nor writes the preferences.
    if (m_AppInactive && !m_ShutDown)
        SetApplicationPaused(false);
    m_AppInactive = false;
}

void AppController::ApplicationWillTerminate()
{
    PrintSelectorLine("-> applicationWillTerminate()");
    if (m_ShutDown)
        return;
    TerminateApplication();
    m_ShutDown = true;
}

void AppController::ApplicationDidEnterBackground()
{
    PrintSelectorLine("-> applicationDidEnterBackground()");
}

void AppController::ApplicationWillEnterForeground()
{
    PrintSelectorLine("-> applicationWillEnterForeground()");
}

void AppController::ApplicationDidReceiveMemoryWarning()
{
    PrintSelectorLine("WARNING -> applicationDidReceiveMemoryWarning()");
}

// ---- Notifications ------------------------------------------------------------------------------------------
void AppController::DidReceiveLocalNotification(const LocalNotification& notification)
{
    QueueLocalNotification(notification);
}

void AppController::DidReceiveRemoteNotification(const PlatformDictionary& payload)
{
    QueueRemoteNotification(payload);
}

void AppController::DidRegisterForRemoteNotifications(const std::vector<std::uint8_t>& deviceToken)
{
    SetDeviceToken(deviceToken);
}

void AppController::DidFailToRegisterForRemoteNotifications(const PlatformError* error)
{
    SetRegistrationError(error);
}

namespace
{
struct EventRow
{
    ScriptedInputKind kind;
    void (AppController::*selector)();
};

const EventRow kEvents[] = {
    {ScriptedInputKind::ResignActive, &AppController::ApplicationWillResignActive},
    {ScriptedInputKind::BecomeActive, &AppController::ApplicationDidBecomeActive},
    {ScriptedInputKind::EnterBackground, &AppController::ApplicationDidEnterBackground},
    {ScriptedInputKind::EnterForeground, &AppController::ApplicationWillEnterForeground},
    {ScriptedInputKind::MemoryWarning, &AppController::ApplicationDidReceiveMemoryWarning},
    {ScriptedInputKind::Terminate, &AppController::ApplicationWillTerminate},
};
} // namespace

void AppController::ApplicationEvent(ScriptedInputKind kind)
{
    // A kind without a row does nothing. There is no early exit, but the kinds in the table are
    // distinct, so at most one selector runs.
    for (const EventRow& row : kEvents)
        if (row.kind == kind)
            (this->*row.selector)();
}

void AppController::DeviceOrientationStep(int orientation)
{
    // Stored first, so the rotation attempted below works from the new orientation.
    SetDeviceOrientation(orientation);
    if (OvanaWindow* window = GetMainWindow())
        if (window->rootViewController != nullptr)
            AttemptRotationToDeviceOrientation(*window->rootViewController);
}

void AppController::KeyStep(int keyCode, bool down)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetKeyState(keyCode, down);
}

void AppController::KeyboardStep(ScriptedInputKind kind, const std::string& text)
{
    KeyboardDelegate* keyboard = GetKeyboardDelegate();
    if (keyboard == nullptr)
        return;
    if (kind == ScriptedInputKind::KeyboardText)
        keyboard->SetTypedText(text);
    else if (kind == ScriptedInputKind::KeyboardDone)
        keyboard->Done();
    else if (kind == ScriptedInputKind::KeyboardCancel)
        keyboard->Cancel();
}

void AppController::TouchesChanged(const PlatformTouch* changed, int changedCount, const std::uintptr_t* all,
                                   int allCount)
{
    const EAGLView* view = GetGLView();
    const ScreenManager* screen = GetScreenManagerPtr();
    // Touches are scaled from the view's size to the screen's, so a view with no width or height
    // gives no usable scale and its touches are dropped.
    if (view == nullptr || screen == nullptr || view->GetBounds().width <= 0.0f || view->GetBounds().height <= 0.0f)
        return;
    TouchViewGeometry geometry;
    geometry.viewWidth = view->GetBounds().width;
    geometry.viewHeight = view->GetBounds().height;
    geometry.screenWidth = static_cast<float>(screen->GetWidth());
    geometry.screenHeight = static_cast<float>(screen->GetHeight());
    GetTouchTable().Update(changed, changedCount, all, allCount, geometry);
}

void AppController::SendMessageStep(const ScriptedInputStep& step)
{
    SendMessageEntry entry;
    entry.objectName = step.objectName;
    entry.methodName = step.methodName;
    // The type and its matching value field are set together; ScriptedMessageArgument::None leaves
    // the argument at the entry's default.
    switch (step.argument)
    {
    case ScriptedMessageArgument::Integer:
        entry.argument.type = SendMessageValue::kInteger;
        entry.argument.integer = step.integer;
        break;
    case ScriptedMessageArgument::Float:
        entry.argument.type = SendMessageValue::kFloat;
        entry.argument.number = step.x;
        break;
    case ScriptedMessageArgument::Text:
        entry.argument.type = SendMessageValue::kString;
        entry.argument.text = step.text;
        break;
    case ScriptedMessageArgument::None:
        break;
    }
    // Only queued here: the method is called later, when the player loop reaches its
    // shell-messages step.
    GetSendMessageQueue().Push(std::move(entry));
}
