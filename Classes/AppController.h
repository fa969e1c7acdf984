#pragma once
// The app controller: the application delegate the platform drives. Its
// selectors bring up the managed runtime, the engine and the graphics device
// in order, run one frame per display-link tick, turn the application's
// life-cycle callbacks into the engine's pause states and shutdown, and end
// the run when a script quits. Every line a selector prints goes to standard
// output, whatever the console's destination.
//
// Sections: shell state; the shell's entry points; the controller.

#include <string>

#include "PlatformDependent/Linux/NotificationServiceKit.h"
#include "PlatformDependent/Linux/ScriptedInput.h"

class FrameDriver;

// ---- Shell state ---------------------------------------------------------------------------------
struct SystemVersionFlags
{
    bool osAtLeast30 = false;
    bool osAtLeast31 = false;
    bool osAtLeast43 = false;
    bool osAtLeast50 = false;
    bool osAtLeast60 = false;
};
// Each flag whose version the system version is not below (numbers compared, not text).
SystemVersionFlags SystemVersionFlagsFor(const std::string& systemVersion);

// The screen's requested orientation for the player settings'
// "defaultScreenOrientation": 0 portrait (1), 1 upside down (2), 2 landscape
// right (4), 3 landscape left (3), 4 automatic rotation (5), else 0.
int RequestedOrientationFor(int defaultScreenOrientation);
// The enabled-orientation mask of the four "allowedAutorotateTo..." flags.
int EnabledOrientationsFor(bool portrait, bool portraitUpsideDown, bool landscapeRight, bool landscapeLeft);

// ---- The shell's entry points ------------------------------------------------------------------------
// Pause state 2 or 0, then the preferences written out.
void SetApplicationPaused(bool pause);
// The forced shutdown with cleanup; the input state and the notification
// queues are emptied.
void TerminateApplication();
// The target frame rate, 30 below 1 and 60 above 60.
int GetClampedTargetFrameRate();
// The display link's interval for a rate scripts set: max(1, trunc(60 / r)),
// r = 60 below 1. Nothing without a display link.
void UpdateDisplayLinkFrameInterval(int targetFrameRate);
// The display link's interval when it is made: trunc(60 / the clamped rate).
int StartFrameInterval();

// ---- The controller -----------------------------------------------------------------------------------
class AppController : public ScriptedInputListener, public NotificationServiceListener
{
public:

    // -- Start-up. False after a start-up failure, whose line is printed: the
    // process ends with 1.
    bool ApplicationDidFinishLaunching();
    // The notification service's launch notifications go to their queues,
    // and it tells this controller from then on (part of the launch; the
    // delegate lives for the process, so the kit is never told to stop).
    void ListenForNotifications();
    bool StartOvana();
    // The first level, then the frame driver (a display link from system 3.1,
    // else the pacing of startRendering).
    void PrepareRunLoop(FrameDriver& driver);

    // -- Frames.
    // One frame: nothing while inactive; else the surface rebuilt when it has
    // no colour buffer or the GL view changed size, the input pass, the
    // player loop (which presents) and the orientation update.
    void Repaint();
    // The surface rebuilt at the screen's size; after start-up a frame is
    // drawn into it unpresented (from a frame, that frame's own loop presents).
    void RecreateSurface(bool fromFrame);
    // While a recreation's frame runs or the application is inactive.
    bool IsPresentSuppressed() const { return m_RecreatingSurface || m_AppInactive; }
    // After a script's quit or a terminate: the engine is shut down.
    bool IsShutDown() const { return m_ShutDown; }

    // -- The application's life cycle.
    void ApplicationWillResignActive();
    void ApplicationDidBecomeActive();
    void ApplicationWillTerminate();
    void ApplicationDidEnterBackground();
    void ApplicationWillEnterForeground();
    void ApplicationDidReceiveMemoryWarning();

    // -- Notifications (NotificationServiceListener): received ones go to
    // their queues, the device token and a registration failure to the
    // notification records.
    void DidReceiveLocalNotification(const LocalNotification& notification) override;
    void DidReceiveRemoteNotification(const PlatformDictionary& payload) override;
    void DidRegisterForRemoteNotifications(const std::vector<std::uint8_t>& deviceToken) override;
    void DidFailToRegisterForRemoteNotifications(const PlatformError* error) override;

    const SystemVersionFlags& GetVersionFlags() const { return m_Flags; }
    // Called once the graphics device exists (the frame capture's hook).
    void SetGfxDeviceCreatedHook(void (*hook)()) { m_GfxDeviceCreated = hook; }
    bool IsInactive() const { return m_AppInactive; }

    // ScriptedInputListener
    void ApplicationEvent(ScriptedInputKind kind) override;
    void SendMessageStep(const ScriptedInputStep& step) override;
    // The platform rotates the window's root controller when it allows it.
    void DeviceOrientationStep(int orientation) override;
    void KeyStep(int keyCode, bool down) override;
    // Typing, done and cancel on the open on-screen keyboard.
    void KeyboardStep(ScriptedInputKind kind, const std::string& text) override;
    // The GL view's touches into the touch table, its points mapped to the screen.
    void TouchesChanged(const PlatformTouch* changed, int changedCount, const std::uintptr_t* all,
                        int allCount) override;

private:
    void ProcessInputFrame();
    void RunPlayerLoopFrame();

    SystemVersionFlags m_Flags;
    bool m_AppInactive = false;
    bool m_PlayerStarted = false;
    bool m_RecreatingSurface = false;
    int m_FramesRun = 0;
    bool m_ShutDown = false;
    void (*m_GfxDeviceCreated)() = nullptr;
};

// The installed display link (null without one).
void SetDisplayLink(FrameDriver* driver);
