// Sections: loop state; hooks and queries; timing; the steps; the step
// tables; the loop; render and present.
#include "Runtime/Misc/PlayerLoop.h"

#include <cmath>
#include <cstring>

#include "Runtime/Utilities/PlatformClock.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ApplicationShell.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Misc/SoftwareCursor.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- Loop state ------------------------------------------------------------------------
namespace
{
// State that outlives a single frame. The anonymous-namespace functions and the public ones below
// share it, and ResetPlayerLoopState replaces it whole.
struct LoopState
{
    bool insideLoop = false;
    // Set once PlayerRender has drawn a frame and cleared by PresentFrame. In
    // present-before-update mode it carries the drawn frame from one PlayerLoop call to step 4 of
    // the next.
    bool presentPending = false;
    bool firstPresentDone = false;
    // Raised in step 39, so during the first frame steps 2 to 38 read 0 and the steps after it
    // read 1.
    uint32_t frameCounter = 0;
    FrameStats stats = {};
};
LoopState gLoop;

// What one frame carries from step to step.
struct FrameContext
{
    // Read from the device once, in step 3, so that steps 4, 35.4 and 43 decide by the same mode
    // even if the device's mode changes during the frame.
    int presentMode = GfxDevice::kPresentAfterDraw;
    // Fixed steps completed so far in this frame. While a fixed step runs, it is that step's
    // zero-based index.
    int fixedStepCount = 0;
    bool textFieldInputAtStep16 = false;
};
// Kept at file scope because the step tables hold plain functions without parameters. PlayerLoop
// resets it at the start of each accepted frame.
FrameContext gFrame;

// ---- Hooks -----------------------------------------------------------------------
PlayerLoopStepObserver gObserver = nullptr;

inline void RunHook(PlayerLoopHook hook)
{
    RunPlayerLoopHook(hook);
}

// Calls come before the step's work, so an observer sees the state the step starts from.
inline void Observe(int step, int substep)
{
    if (gObserver != nullptr)
        gObserver(PlayerLoopStepID{step, substep});
}

// ---- Timing ----------------------------------------------------------------------------
// Adds the ticks spent in its scope to one field of the frame statistics.
class ScopedFrameTimer
{
public:
    // The field is chosen by a pointer to member, so one class serves each of the 64-bit tick
    // fields. The clock is read here, and work done before construction is not counted.
    explicit ScopedFrameTimer(uint64_t FrameStats::*field) : m_Field(field), m_Start(GetAbsoluteTime()) {}
    // Adding instead of assigning lets several scopes share a field: 300 ticks in step 20 and 120
    // in step 25 give a behaviourTime of 420. Running in the destructor, it also covers early
    // returns.
    ~ScopedFrameTimer() { gLoop.stats.*m_Field += GetAbsoluteTime() - m_Start; }
    // A copy would add the same interval a second time when it is destroyed.
    ScopedFrameTimer(const ScopedFrameTimer&) = delete;
    ScopedFrameTimer& operator=(const ScopedFrameTimer&) = delete;

private:
    uint64_t FrameStats::*m_Field;
    uint64_t m_Start;
};

// ---- Managers the steps use ----------------------------------------------------------------
GameManager* PhysicsManager()
{
    // The slot can be empty, so callers test the result before using it.
    return GetManagerFromSlot(kPhysicsManager);
}

TimeManager* Time()
{
    return static_cast<TimeManager*>(GetManagerFromSlot(kTimeManager));
}

// The pass value selects which group of delayed calls is due: start-up, fixed rate, per frame or
// end of frame. Without a manager the pass is skipped.
void RunDelayedCalls(int pass)
{
    if (GameManager* manager = GetManagerFromSlot(kDelayedCallManager))
        static_cast<DelayedCallManager*>(manager)->Update(pass);
}

// The existence test must come first, since GetGfxDevice is only meant to be reached when there is
// a device.
bool DeviceIsValid()
{
    return IsGfxDevice() && GetGfxDevice().IsValidState();
}

bool TextFieldHasInput()
{
    return GetApplicationShell().TextFieldHasInput();
}

// ---- The steps ---------------------------------------------------------------------------------
void StepCursorInsideWindow() { UpdateCursorInsideWindow(); }

void StepReadPresentMode()
{
    gFrame.presentMode = IsGfxDevice() ? GetGfxDevice().GetPresentMode() : int(GfxDevice::kPresentAfterDraw);
}

// Shows the frame drawn by the previous PlayerLoop call, before this frame's update begins. In the
// other modes the work is left to steps 35.4 and 43.
void StepPresentPendingFrame()
{
    if (gFrame.presentMode != GfxDevice::kPresentBeforeUpdate)
        return;
    // Nothing is pending on the first frame, or when the last PlayerRender returned without
    // drawing. The device's own statistics are still reset below.
    if (gLoop.presentPending)
        PresentFrame();
    if (IsGfxDevice())
        GetGfxDevice().ResetFrameStats();
}

// Must stay ahead of steps 13 and 14, which read the time scale and ask the time manager for fixed
// steps.
void StepTimeUpdate()
{
    if (TimeManager* time = Time())
        time->Update();
}

void StepWebStreams() { RunHook(kHookUpdateWebStreams); }
void StepPreloading() { RunHook(kHookUpdatePreloading); }
void StepSceneBeginFrame() { RunHook(kHookSceneBeginFrame); }
void StepRenderTexturePool() { RunHook(kHookRenderTexturePool); }
void StepTextMeshCache() { RunHook(kHookTextMeshCache); }
void StepInputProcess() { RunHook(kHookInputProcess); }

void StepStartupDelayedCalls()
{
    ScopedFrameTimer timer(&FrameStats::delayedCallTime);
    RunDelayedCalls(kRunStartupFrame);
}

// Tells physics that time stands still. The comparison has a tolerance, so a scale of 0 or
// 0.0000005 counts as stopped while 0.01 does not.
void StepZeroTimeStep()
{
    TimeManager* time = Time();
    GameManager* physics = PhysicsManager();
    if (time != nullptr && physics != nullptr && std::fabs(time->GetTimeScale()) < 1e-6f)
        physics->ZeroTimeStep();
}

// Sub-steps of one fixed step (14.1 to 14.9).
void FixedPhysicsPreStep()
{
    // Only the first fixed step of a frame passes this test, because sub-step 14.9 raises the
    // count. With three steps granted, PreFixedStep runs once and FixedStep three times.
    if (gFrame.fixedStepCount == 0)
        if (GameManager* physics = PhysicsManager())
            physics->PreFixedStep();
}
void FixedAudio() { RunHook(kHookAudioFixedUpdate); }
void FixedBehaviours()
{
    ScopedFrameTimer timer(&FrameStats::fixedBehaviourTime);
    GetFixedBehaviourManager().Update();
}
void FixedAnimatorPass1() { RunHook(kHookAnimatorFixedPass1); }
// Shares its hook and its statistics field with step 22, so animationTime sums the fixed and the
// per-frame animation work.
void FixedAnimation()
{
    ScopedFrameTimer timer(&FrameStats::animationTime);
    RunHook(kHookAnimationUpdate);
}
void FixedPhysicsStep()
{
    ScopedFrameTimer timer(&FrameStats::physicsTime);
    if (GameManager* physics = PhysicsManager())
        physics->FixedStep();
}
void FixedAnimatorPass2() { RunHook(kHookAnimatorFixedPass2); }
void FixedDelayedCalls()
{
    ScopedFrameTimer timer(&FrameStats::delayedCallTime);
    RunDelayedCalls(kRunFixedFrameRate);
}
// Has to be the last sub-step. Counting earlier would change the index that the sub-steps after it
// see.
void FixedCount() { ++gFrame.fixedStepCount; }

// Declared ahead because the frame table names it, while its body needs the sub-step table defined
// after that.
void StepFixedSteps();

// Runs once per frame even when no fixed step was granted, so physics can place its objects
// between two fixed steps.
void StepInterpolate()
{
    if (GameManager* physics = PhysicsManager())
        physics->InterpolateStep();
}

// Sampled before the GUI receives input in step 17, so that step 40 can tell whether a text field
// gained input during this frame.
void StepRememberTextFieldInput() { gFrame.textFieldInputAtStep16 = TextFieldHasInput(); }
void StepGUIDispatchInput() { RunHook(kHookGUIDispatchInput); }

void StepSendMouseEvents()
{
    BuildSettings* build = GetBuildSettingsPtr();
    if (build == nullptr || !build->usesOnMouseEvents)
        return;
    ApplicationShell& shell = GetApplicationShell();
    // The first argument is 1 when the GUI used the last mouse event. This relies on step 17
    // having dispatched GUI input already.
    shell.SendMouseEvents(shell.GUIUsedLastMouseEvent() ? 1 : 0, 1);
}

void StepNavigation() { RunHook(kHookNavigationUpdate); }

void StepUpdateBehaviours()
{
    ScopedFrameTimer timer(&FrameStats::behaviourTime);
    GetBehaviourManager().Update();
}

// Listed twice in the frame table, as steps 21 and 26: once after the behaviours' update and once
// after their late update.
void StepFrameDelayedCalls()
{
    ScopedFrameTimer timer(&FrameStats::delayedCallTime);
    RunDelayedCalls(kRunDynamicFrameRate);
}

// The animation hook runs between the two animator passes, and only that middle part is timed.
void StepAnimation()
{
    RunHook(kHookAnimatorPass1);
    {
        ScopedFrameTimer timer(&FrameStats::animationTime);
        RunHook(kHookAnimationUpdate);
    }
    RunHook(kHookAnimatorPass2);
}

void StepNetworkUpdate()
{
    if (GameManager* network = GetManagerFromSlot(kNetworkManager))
        network->NetworkUpdate();
    if (GameManager* masterServer = GetManagerFromSlot(kMasterServerInterface))
        masterServer->NetworkUpdate();
}

void StepParticlesBegin() { RunHook(kHookParticlesBegin); }

void StepLateUpdateBehaviours()
{
    ScopedFrameTimer timer(&FrameStats::behaviourTime);
    GetLateBehaviourManager().Update();
}

void StepAudioUpdate() { RunHook(kHookAudioUpdate); }
void StepLegacyParticles() { RunHook(kHookLegacyParticles); }

void StepClothUpdate()
{
    if (!DeviceIsValid())
        return;
    if (GameManager* physics = PhysicsManager())
        physics->ClothUpdate();
}

void StepParticlesEnd() { RunHook(kHookParticlesEnd); }
void StepRendererUpdate() { RunHook(kHookRendererUpdate); }

// The device is tested before the timer starts, so a skipped step adds nothing to skinningTime.
void StepSkinnedMeshes()
{
    if (!DeviceIsValid())
        return;
    ScopedFrameTimer timer(&FrameStats::skinningTime);
    RunHook(kHookSkinnedMeshes);
}

void StepShellMessages() { RunHook(kHookShellMessages); }

void StepPlayingTextures()
{
    if (DeviceIsValid())
        RunHook(kHookPlayingTextures);
}

// Sub-steps of the render step (35.1 to 35.4).
void RenderPlayer() { PlayerRender(); }
// Runs after the cameras, GUI and cursor are drawn but before EndFrame and the present, so these
// calls can still work with the finished picture. Their ticks go to renderTime, not
// delayedCallTime.
void RenderEndOfFrameCalls() { RunDelayedCalls(kEndOfFrame); }
void RenderEndFrame()
{
    if (IsGfxDevice())
        GetGfxDevice().EndFrame();
}
void RenderPresent() { PresentAfterDraw(gFrame.presentMode); }

void StepRender();

void StepSceneEndFrame() { RunHook(kHookSceneEndFrame); }
void StepScreenManager() { RunHook(kHookScreenManagerUpdate); }
void StepInputEndFrame() { RunHook(kHookInputEndFrame); }
void StepFrameCounter() { ++gLoop.frameCounter; }

// Reacts only to the change from no input to input. False at step 16 and true now runs the hook;
// true at both, or false now, does not.
void StepResetInputAxesAfterTextField()
{
    if (TextFieldHasInput() && !gFrame.textFieldInputAtStep16)
        RunHook(kHookResetInputAxes);
}

void StepTemporaryMemory() { GetMemoryManager().FrameMaintenance(); }
void StepGameCenter() { RunHook(kHookGameCenterCallbacks); }

// Counterpart of the reset in step 4. Whichever of the two modes is active, the device statistics
// are reset in one of the two places.
void StepResetDeviceFrameStats()
{
    if (gFrame.presentMode == GfxDevice::kPresentAfterDraw && IsGfxDevice())
        GetGfxDevice().ResetFrameStats();
}

// ---- The step tables ---------------------------------------------------------------------------
struct StepRecord
{
    // Only a label for the observer. The order of execution is the order of the array, so a moved
    // entry needs its number changed too.
    int step;
    void (*run)();
};

// Steps 1 and 44 (entering and leaving) belong to PlayerLoop itself.
const StepRecord kFrameSteps[] = {
    {2, &StepCursorInsideWindow},
    {3, &StepReadPresentMode},
    {4, &StepPresentPendingFrame},
    {5, &StepTimeUpdate},
    {6, &StepWebStreams},
    {7, &StepPreloading},
    {8, &StepSceneBeginFrame},
    {9, &StepRenderTexturePool},
    {10, &StepTextMeshCache},
    {11, &StepInputProcess},
    {12, &StepStartupDelayedCalls},
    {13, &StepZeroTimeStep},
    {14, &StepFixedSteps},
    {15, &StepInterpolate},
    {16, &StepRememberTextFieldInput},
    {17, &StepGUIDispatchInput},
    {18, &StepSendMouseEvents},
    {19, &StepNavigation},
    {20, &StepUpdateBehaviours},
    {21, &StepFrameDelayedCalls},
    {22, &StepAnimation},
    {23, &StepNetworkUpdate},
    {24, &StepParticlesBegin},
    {25, &StepLateUpdateBehaviours},
    {26, &StepFrameDelayedCalls},
    {27, &StepAudioUpdate},
    {28, &StepLegacyParticles},
    {29, &StepClothUpdate},
    {30, &StepParticlesEnd},
    {31, &StepRendererUpdate},
    {32, &StepSkinnedMeshes},
    {33, &StepShellMessages},
    {34, &StepPlayingTextures},
    {35, &StepRender},
    {36, &StepSceneEndFrame},
    {37, &StepScreenManager},
    {38, &StepInputEndFrame},
    {39, &StepFrameCounter},
    {40, &StepResetInputAxesAfterTextField},
    {41, &StepTemporaryMemory},
    {42, &StepGameCenter},
    {43, &StepResetDeviceFrameStats},
};

const StepRecord kFixedSubsteps[] = {
    {1, &FixedPhysicsPreStep},
    {2, &FixedAudio},
    {3, &FixedBehaviours},
    {4, &FixedAnimatorPass1},
    {5, &FixedAnimation},
    {6, &FixedPhysicsStep},
    {7, &FixedAnimatorPass2},
    {8, &FixedDelayedCalls},
    {9, &FixedCount},
};

const StepRecord kRenderSubsteps[] = {
    {1, &RenderPlayer},
    {2, &RenderEndOfFrameCalls},
    {3, &RenderEndFrame},
    {4, &RenderPresent},
};

// The array is taken by reference so that its length is deduced, and a sub-step added to a table
// is run without a count to update.
template <size_t N>
void RunSubsteps(int step, const StepRecord (&records)[N])
{
    for (const StepRecord& record : records)
    {
        Observe(step, record.step);
        record.run();
    }
}

void StepFixedSteps()
{
    gFrame.fixedStepCount = 0;
    TimeManager* time = Time();
    // StepFixedTime is asked again before each pass, and the first refusal ends the loop. A frame
    // can therefore run no fixed step, one or several.
    while (time != nullptr && time->StepFixedTime())
        RunSubsteps(14, kFixedSubsteps);
    // Copied after the loop, so it reports the total. The next PresentFrame zeroes it, in step
    // 35.4 of this frame or in step 4 of the next.
    gLoop.stats.fixedStepCount = static_cast<uint32_t>(gFrame.fixedStepCount);
}

void StepRender()
{
    // One interval for the four sub-steps; the present inside zeroes the
    // statistics, so this frame's render time is reported with the next frame.
    ScopedFrameTimer timer(&FrameStats::renderTime);
    RunSubsteps(35, kRenderSubsteps);
}
} // namespace

// ---- Observer and queries ------------------------------------------------------------
void SetPlayerLoopStepObserver(PlayerLoopStepObserver observer)
{
    gObserver = observer;
}

// Refers to the live statistics, not a snapshot. Copy the values to keep them past the next
// present.
const FrameStats& GetFrameStats()
{
    return gLoop.stats;
}

uint32_t GetPlayerFrameCounter()
{
    return gLoop.frameCounter;
}

bool IsInsidePlayerLoop()
{
    return gLoop.insideLoop;
}

// The observer and the installed hooks are left in place. Calling this inside a frame would clear
// the guard against recursion.
void ResetPlayerLoopState()
{
    gLoop = LoopState();
    gFrame = FrameContext();
}

// ---- The loop --------------------------------------------------------------------------------------
bool PlayerLoop()
{
    // Reported before the recursion test, so an observer also sees step 1 of a refused call.
    Observe(1, 0);
    if (gLoop.insideLoop)
    {
        ErrorString("PlayerLoop called recursively!");
        // Leaves before gFrame is reset, because the outer frame is still using it.
        return true;
    }
    gLoop.insideLoop = true;
    gFrame = FrameContext();

    for (const StepRecord& record : kFrameSteps)
    {
        Observe(record.step, 0);
        record.run();
    }

    Observe(44, 0);
    // Cleared after step 44 is observed, so an observer that starts another frame from there is
    // still refused.
    gLoop.insideLoop = false;
    return true;
}

// ---- Render and present ---------------------------------------------------------------------------
void UpdateCursorInsideWindow()
{
    ApplicationShell& shell = GetApplicationShell();
    float x = 0.0f;
    float y = 0.0f;
    int width = 0;
    int height = 0;
    const bool known = shell.GetMousePosition(x, y) && shell.GetScreenSize(width, height);
    // Both edges count as inside: on an 800 by 600 screen x = 800 passes and x = 800.5 does not.
    // If the shell cannot give the position or the size, the cursor counts as outside.
    const bool inside = known && x >= 0.0f && x <= static_cast<float>(width) && y >= 0.0f &&
                        y <= static_cast<float>(height);
    shell.SetCursorInsideWindow(inside);
}

void PlayerRender()
{
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    // A device frame may already be open, in which case it is continued instead of begun twice.
    if (!device.IsInsideFrame())
        device.BeginFrame();
    if (!device.IsValidState())
    {
        LogString("Skipped rendering frame because GfxDevice is in invalid state (device lost)");
        device.HandleInvalidState();
        // Leaves presentPending as it was, so a skipped frame does not ask for a present in step
        // 4.
        return;
    }
    // The order sets what covers what: the GUI is drawn over the cameras' picture and the software
    // cursor over both.
    RunHook(kHookRenderCameras);
    RunHook(kHookGUIRepaint);
    DrawSoftwareCursor();
    gLoop.presentPending = true;
}

void PresentAfterDraw(int presentMode)
{
    // The first frame is presented at once in any mode. With present-before-update, frame 1
    // appears right after it is drawn, while frame 2 waits for step 4 of frame 3.
    if (presentMode == GfxDevice::kPresentAfterDraw || !gLoop.firstPresentDone)
        PresentFrame();
    gLoop.firstPresentDone = true;
}

void PresentFrame()
{
    if (IsGfxDevice())
    {
        // The finished frame is read back before the device presents it,
        // unless the device's present reads it once resolved.
        if (IsScreenshotQueued() && !GetGfxDevice().ReadsQueuedScreenshotInPresent())
            UpdateCaptureScreenshot();
        GetGfxDevice().PresentFrame();
    }
    gLoop.presentPending = false;
    // Starts a new statistics interval, even without a device. A timer still open here adds its
    // whole interval afterwards.
    std::memset(&gLoop.stats, 0, sizeof(gLoop.stats));
}
