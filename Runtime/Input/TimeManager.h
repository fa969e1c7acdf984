#pragma once
// TimeManager: the engine's clock. Once per frame it advances the frame time
// from the real clock (limited, scaled and smoothed); the player loop then asks
// it for fixed steps, during which the fixed time is what every reader sees.
//
// Sections: time records; the manager; access; transfer.
//
// Player loop use, per frame:
//     TimeManager& time = GetTimeManager();
//     time.Update();
//     while (time.StepFixedTime()) { ...one fixed step... }
// The refusing StepFixedTime also switches the active time back to frame time.

#include <cstdint>

#include "Runtime/BaseClasses/GameManager.h"

// ---- Time records --------------------------------------------------------------
struct TimeHolder
{
    double m_CurFrameTime = 0.0;
    double m_LastFrameTime = 0.0;
    float m_DeltaTime = 0.0f;
    float m_SmoothDeltaTime = 0.0f;
    float m_SmoothingWeight = 0.0f;
    float m_InvDeltaTime = 0.0f;
};

// 1/dt, or 1.0 for a step too short to divide by.
float CalculateInvDeltaTime(float deltaTime);

// ---- The manager -----------------------------------------------------------------
class TimeManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(TimeManager, kTimeManagerClassID, GlobalGameManager)
public:
    TimeManager(MemoryLabel label, ObjectCreationMode mode);
    ~TimeManager() override {}

    DECLARE_OBJECT_SERIALIZE()

    void FinishLoad(int mode) override;
    void CheckConsistency() override;

    // Per-frame time update (the manager's update operation).
    void Update();
    // True, with the active time switched to the fixed time, while a fixed step
    // is due; false, with the active time back on frame time, otherwise. A
    // frame gets at most the steps that fit in its advance, plus two.
    bool StepFixedTime();
    // The full reset: start-up and the first level.
    void ResetTime();
    // After a single-mode level load: the loading time never enters the scaled clock.
    void ResetTimeAfterLevelLoad();
    // The next frame advances by one nominal step instead of the real time spent paused.
    void SetPause(bool pause);
    // Refuses (with an error) anything not below 100.
    void SetTimeScale(float scale);

    // What readers see: the fixed record inside a fixed step, the frame record otherwise.
    double GetCurTime() const { return m_ActiveTime.m_CurFrameTime; }
    float GetDeltaTime() const { return m_ActiveTime.m_DeltaTime; }
    float GetSmoothDeltaTime() const { return m_ActiveTime.m_SmoothDeltaTime; }
    float GetInvDeltaTime() const { return m_ActiveTime.m_InvDeltaTime; }
    const TimeHolder& GetActiveTime() const { return m_ActiveTime; }
    const TimeHolder& GetFrameTime() const { return m_DynamicTime; }
    const TimeHolder& GetFixedTime() const { return m_FixedTime; }

    float GetFixedDeltaTime() const { return m_FixedTime.m_DeltaTime; }
    float GetMaximumTimestep() const { return m_MaximumTimestep; }
    float GetTimeScale() const { return m_TimeScale; }
    bool IsUsingFixedTimeStep() const { return m_InsideFixedStep; }

    int GetFrameCount() const { return m_FrameCount; }
    int GetRenderFrameCount() const { return m_RenderFrameCount; }
    // Real seconds since the last reset.
    double GetRealtime() const;
    double GetTimeSinceLevelLoad() const { return m_ActiveTime.m_CurFrameTime + m_LevelLoadOffset; }

private:
    void SetTime(double time);
    void UpdateFrameTime();
    void AllowFixedStepsForFrame();

    TimeHolder m_FixedTime;
    TimeHolder m_DynamicTime;
    TimeHolder m_ActiveTime;
    bool m_FirstFrame;
    bool m_FirstFrameAfterPause;
    bool m_FirstFixedFrameAfterReset;
    int32_t m_FrameCount;
    int32_t m_RenderFrameCount;
    double m_ZeroTime;
    double m_RealZeroTime;
    double m_LevelLoadOffset;
    bool m_InsideFixedStep;
    float m_TimeScale;
    float m_MaximumTimestep;
    // Fixed steps the current frame may still take.
    int m_FixedStepsLeftInFrame = 0;
};

DECLARE_CLASS_ENTRY(TimeManager)

// ---- Access -----------------------------------------------------------------------
// The manager in slot 7; the reference form is for callers that run only once
// the global managers exist (the player loop, scripts).
TimeManager& GetTimeManager();
TimeManager* GetTimeManagerPtr();

// The real clock the manager reads: the installed RealtimeClock's seconds
// since start-up (RealtimeClock.h).
double GetTimeManagerClock();

// ---- Transfer -----------------------------------------------------------------------
template <class TransferFunction>
void TimeManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer("Fixed Timestep", m_FixedTime.m_DeltaTime);
    transfer.Transfer("Maximum Allowed Timestep", m_MaximumTimestep);
    transfer.Transfer("m_TimeScale", m_TimeScale);
}
