#pragma once
// RealtimeClock: the real clock the time manager and the GUI read, in seconds
// since start-up. Unlike the other services its fallback is no Null: the
// platform's monotonic clock (PlatformClock.h) answers until another clock
// is installed, which only tests do, to drive frames of exact length.
//
// Sections: the interface; the installer.

// ---- The interface -------------------------------------------------------------------------
class RealtimeClock
{
public:
    virtual ~RealtimeClock() = default;
    virtual double GetTimeSinceStartup() = 0;
};

class PlatformRealtimeClock : public RealtimeClock
{
public:
    double GetTimeSinceStartup() override;
};

// ---- The installer ----------------------------------------------------------------------------
// The caller keeps ownership; null puts the platform's clock back.
void SetRealtimeClock(RealtimeClock* clock);
RealtimeClock& GetRealtimeClock();
