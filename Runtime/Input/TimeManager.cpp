// Sections: clock and access; construction and loading; the frame clock;
// fixed steps; resets and settings.

#include "Runtime/Input/TimeManager.h"

#include <cmath>
#include <limits>

#include "Runtime/Input/RealtimeClock.h"
#include "Runtime/Utilities/PlatformClock.h"
#include "Runtime/Utilities/ServiceSlot.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

IMPLEMENT_OBJECT_CLASS(TimeManager, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(TimeManager)

namespace
{
const float kDefaultFixedTimestep = 0.02f;
const float kDefaultMaximumTimestep = 1.0f / 3.0f;
const float kMinimumFixedTimestep = 0.0001f;
const float kMaximumFixedTimestep = 10.0f;
// The step of a frame that starts a clock (after a reset or a pause).
const float kStartupDeltaTime = 0.02f;
const float kStartupInvDeltaTime = 50.0f;
const double kMinimumFrameStep = 1e-5;
const float kMaximumTimeScale = 100.0f;
const float kDefaultTimeScale = 1.0f;
// Beyond the steps that fit in a frame's advance: one for the part of a step
// the fixed clock trailed by, one for the first step after a reset.
const int kExtraFixedStepsPerFrame = 2;

// An exponentially weighted mean whose weight starts at 0, so the first
// smoothed value equals the first delta instead of being pulled towards 0.
void SmoothDeltaTime(TimeHolder& time)
{
    time.m_SmoothingWeight = time.m_SmoothingWeight * 0.8f + 0.2f;
    const float k = 0.2f / time.m_SmoothingWeight;
    time.m_SmoothDeltaTime = time.m_DeltaTime * k + (1.0f - k) * time.m_SmoothDeltaTime;
}
}

// ---- Clock and access --------------------------------------------------------------
float CalculateInvDeltaTime(float deltaTime)
{
    return deltaTime > 1e-5f ? 1.0f / deltaTime : 1.0f;
}

double PlatformRealtimeClock::GetTimeSinceStartup()
{
    return ::GetTimeSinceStartup();
}

namespace
{
ServiceSlot<RealtimeClock, PlatformRealtimeClock> gClock;
}

void SetRealtimeClock(RealtimeClock* clock) { gClock.Set(clock); }
RealtimeClock& GetRealtimeClock() { return gClock.Get(); }

double GetTimeManagerClock()
{
    return gClock.Get().GetTimeSinceStartup();
}

TimeManager* GetTimeManagerPtr()
{
    return static_cast<TimeManager*>(GetManagerFromSlot(kTimeManager));
}

TimeManager& GetTimeManager()
{
    return *GetTimeManagerPtr();
}

// ---- Construction and loading ----------------------------------------------------------
TimeManager::TimeManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_FirstFrame(true),
      m_FirstFrameAfterPause(true),
      m_FirstFixedFrameAfterReset(true),
      m_FrameCount(0),
      m_RenderFrameCount(0),
      m_ZeroTime(0.0),
      m_RealZeroTime(0.0),
      m_LevelLoadOffset(0.0),
      m_InsideFixedStep(false),
      m_TimeScale(kDefaultTimeScale),
      m_MaximumTimestep(kDefaultMaximumTimestep)
{
    m_FixedTime.m_DeltaTime = kDefaultFixedTimestep;
    ResetTime();
}

void TimeManager::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    m_FixedTime.m_SmoothDeltaTime = m_FixedTime.m_DeltaTime;
    m_FixedTime.m_InvDeltaTime = 1.0f / m_FixedTime.m_DeltaTime;
}

void TimeManager::CheckConsistency()
{
    Super::CheckConsistency();
    // Written so that a stored NaN fails the test and takes the bound.
    float& fixedTimestep = m_FixedTime.m_DeltaTime;
    if (!(fixedTimestep >= kMinimumFixedTimestep))
        fixedTimestep = kMinimumFixedTimestep;
    else if (fixedTimestep > kMaximumFixedTimestep)
        fixedTimestep = kMaximumFixedTimestep;
    if (!(m_MaximumTimestep >= fixedTimestep))
        m_MaximumTimestep = fixedTimestep;
    // A stored time scale obeys the setter's rule: one it refuses leaves the default.
    const float storedScale = m_TimeScale;
    m_TimeScale = kDefaultTimeScale;
    SetTimeScale(storedScale);
}

// ---- The frame clock ---------------------------------------------------------------------
void TimeManager::SetTime(double time)
{
    m_DynamicTime.m_LastFrameTime = m_DynamicTime.m_CurFrameTime;
    m_DynamicTime.m_CurFrameTime = time;
    m_DynamicTime.m_DeltaTime = static_cast<float>(time - m_DynamicTime.m_LastFrameTime);
    if (time == 0.0)
    {
        m_DynamicTime.m_DeltaTime = kStartupDeltaTime;
        m_DynamicTime.m_InvDeltaTime = kStartupInvDeltaTime;
    }
    else
        m_DynamicTime.m_InvDeltaTime = CalculateInvDeltaTime(m_DynamicTime.m_DeltaTime);
    SmoothDeltaTime(m_DynamicTime);
    m_ActiveTime = m_DynamicTime;
    // From here on the real clock and the scaled clock agree again.
    m_ZeroTime = GetTimeManagerClock() - m_DynamicTime.m_CurFrameTime;
}

void TimeManager::AllowFixedStepsForFrame()
{
    // The fixed steps are bounded through the frame's advance, which the
    // maximum allowed timestep limits. Counting them as well means that a
    // clock too large to move by one step, or no longer finite, cannot keep
    // the fixed-step loop from ending.
    const double advance = m_DynamicTime.m_CurFrameTime - m_DynamicTime.m_LastFrameTime;
    const double steps = advance / m_FixedTime.m_DeltaTime;
    const double limit = double(std::numeric_limits<int>::max() - kExtraFixedStepsPerFrame);
    int allowed = 0;
    if (steps > 0.0 && steps < limit)
        allowed = static_cast<int>(std::ceil(steps));
    else if (steps >= limit && std::isfinite(advance))
        allowed = static_cast<int>(limit);
    m_FixedStepsLeftInFrame = allowed + kExtraFixedStepsPerFrame;
}

void TimeManager::Update()
{
    ++m_FrameCount;
    ++m_RenderFrameCount;
    UpdateFrameTime();
    AllowFixedStepsForFrame();
}

void TimeManager::UpdateFrameTime()
{
    if (m_FirstFrame)
    {
        m_FirstFrame = false;
        return;
    }

    const double current = m_DynamicTime.m_CurFrameTime;
    if (m_FirstFrameAfterPause)
    {
        m_FirstFrameAfterPause = false;
        SetTime(current + kStartupDeltaTime * m_TimeScale);
        m_DynamicTime.m_SmoothingWeight = 0.0f;
        m_ActiveTime.m_SmoothingWeight = 0.0f;
        return;
    }

    const double real = GetTimeManagerClock() - m_ZeroTime;
    const double elapsed = real - current;
    if (elapsed > m_MaximumTimestep)
        SetTime(current + m_MaximumTimestep * m_TimeScale);
    else if (elapsed < kMinimumFrameStep)
        SetTime(current + static_cast<float>(kMinimumFrameStep) * m_TimeScale);
    else if (std::fabs(m_TimeScale - 1.0f) >= 1e-6f)
        SetTime(current + static_cast<float>(elapsed) * m_TimeScale);
    else
    {
        // Unscaled: follow the real clock without resynchronising it.
        m_DynamicTime.m_LastFrameTime = current;
        m_DynamicTime.m_CurFrameTime = real;
        m_DynamicTime.m_DeltaTime = static_cast<float>(elapsed);
        m_DynamicTime.m_InvDeltaTime = CalculateInvDeltaTime(m_DynamicTime.m_DeltaTime);
        SmoothDeltaTime(m_DynamicTime);
        m_ActiveTime = m_DynamicTime;
    }
}

// ---- Fixed steps -----------------------------------------------------------------------------
bool TimeManager::StepFixedTime()
{
    const double next = m_FixedTime.m_CurFrameTime + m_FixedTime.m_DeltaTime;
    // Written so that a clock that is not a number grants no step, and a step
    // too small to move the fixed clock is not taken.
    const bool due = next <= m_DynamicTime.m_CurFrameTime && next > m_FixedTime.m_CurFrameTime &&
                     m_FixedStepsLeftInFrame > 0;
    if (!due && !m_FirstFixedFrameAfterReset)
    {
        m_ActiveTime = m_DynamicTime;
        m_InsideFixedStep = false;
        return false;
    }
    m_FixedTime.m_LastFrameTime = m_FixedTime.m_CurFrameTime;
    // The first step after a reset runs at the current fixed time, whatever the frame time.
    if (!m_FirstFixedFrameAfterReset)
        m_FixedTime.m_CurFrameTime = next;
    m_ActiveTime = m_FixedTime;
    m_InsideFixedStep = true;
    m_FirstFixedFrameAfterReset = false;
    --m_FixedStepsLeftInFrame;
    return true;
}

// ---- Resets and settings -----------------------------------------------------------------------
void TimeManager::ResetTime()
{
    m_DynamicTime.m_CurFrameTime = 0.0;
    m_DynamicTime.m_LastFrameTime = 0.0;
    m_DynamicTime.m_DeltaTime = kStartupDeltaTime;
    m_DynamicTime.m_InvDeltaTime = kStartupInvDeltaTime;
    m_DynamicTime.m_SmoothDeltaTime = 0.0f;
    m_DynamicTime.m_SmoothingWeight = 0.0f;

    m_FixedTime.m_CurFrameTime = 0.0;
    m_FixedTime.m_LastFrameTime = 0.0;
    m_FixedTime.m_InvDeltaTime = 1.0f / m_FixedTime.m_DeltaTime;

    m_ActiveTime = m_DynamicTime;
    m_InsideFixedStep = false;

    m_FirstFrame = true;
    m_FirstFrameAfterPause = true;
    m_FirstFixedFrameAfterReset = true;
    m_FrameCount = 0;
    m_RenderFrameCount = 0;
    AllowFixedStepsForFrame();

    m_ZeroTime = GetTimeManagerClock();
    m_RealZeroTime = m_ZeroTime;
    m_LevelLoadOffset = 0.0;
}

void TimeManager::ResetTimeAfterLevelLoad()
{
    m_LevelLoadOffset = -m_DynamicTime.m_CurFrameTime;
    m_FirstFrame = true;
    m_FirstFrameAfterPause = true;
}

void TimeManager::SetPause(bool)
{
    m_FirstFrameAfterPause = true;
}

void TimeManager::SetTimeScale(float scale)
{
    // Written so that a NaN is refused too.
    if (scale < kMaximumTimeScale)
        m_TimeScale = scale;
    else
        ErrorString("Time.timeScale is out of range. Needs to be between 0.01 and 100.");
}

double TimeManager::GetRealtime() const
{
    return GetTimeManagerClock() - m_RealZeroTime;
}
