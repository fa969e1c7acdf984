// The time family (OvanaEngine.Time, all static): reads and the scale of the
// time manager (set and read back). Before the managers exist every read is 0 and the scale is
// not kept.

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ObjectBindings.h"
#include "Runtime/Input/TimeManager.h"

namespace
{
// Inside a fixed step these are the fixed-step time and the fixed timestep.
float Time_get_time()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? static_cast<float>(time->GetCurTime()) : 0.0f;
}

float Time_get_deltaTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

int Time_get_frameCount()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}

float Time_get_realtimeSinceStartup()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? static_cast<float>(time->GetRealtime()) : 0.0f;
}

float Time_get_timeScale()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetTimeScale() : 0.0f;
}

// The manager refuses (and reports) a scale of 100 or more.
void Time_set_timeScale(float scale)
{
    if (TimeManager* time = GetTimeManagerPtr())
        time->SetTimeScale(scale);
}

const InternalCallEntry kTimeCalls[] = {
    {"OvanaEngine.Time::get_time", InternalCall(&Time_get_time)},
    {"OvanaEngine.Time::get_deltaTime", InternalCall(&Time_get_deltaTime)},
    {"OvanaEngine.Time::get_realtimeSinceStartup", InternalCall(&Time_get_realtimeSinceStartup)},
    {"OvanaEngine.Time::set_timeScale", InternalCall(&Time_set_timeScale)},
    {"OvanaEngine.Time::get_frameCount", InternalCall(&Time_get_frameCount)},
    // Beyond the five the player binds: scripts read the scale they set.
    {"OvanaEngine.Time::get_timeScale", InternalCall(&Time_get_timeScale)},
};
}

const InternalCallFamily kTimeInternalCalls = MakeInternalCallFamily("OvanaEngine.Time", kTimeCalls);
