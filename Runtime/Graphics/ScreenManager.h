#pragma once
// The screen's size and mode, and the requests scripts and settings make to
// change them. A request is stored and applied once per frame by the player
// loop (ApplyPendingRequests), so a request made during a frame takes effect
// at the start of the next one. The base keeps the state and answers with
// neutral defaults; the platform's subclass answers with the real surface.
//
// Sections: the manager; the process-wide manager.

#include <vector>

struct ScreenResolution
{
    int width;
    int height;
    int refreshRate;
};

// ---- The manager --------------------------------------------------------------------------
class ScreenManager
{
public:
    // Enabled-orientation bits.
    enum
    {
        kPortraitBit = 1,
        kPortraitUpsideDownBit = 2,
        kLandscapeLeftBit = 4,
        kLandscapeRightBit = 8,
    };

    ScreenManager() = default;
    // Virtual: the process-wide manager is a platform subclass deleted through this base.
    virtual ~ScreenManager() = default;
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    // Stored as the pending request; -1 in a field means "not requested".
    void RequestResolution(int width, int height, bool fullscreen, int refreshRate);
    // Only 0 or 1 is applied.
    void RequestSetFullscreen(bool fullscreen) { m_RequestedFullscreenChange = fullscreen ? 1 : 0; }
    // The current resolution asked for again (after quality or player settings change).
    void RequestCurrentResolution();
    // False also unlocks the cursor.
    void SetAllowCursorLock(bool allow);
    bool GetAllowCursorLock() const { return m_AllowCursorLock; }
    void SetOrientationEnabled(int orientationBits, bool enabled);
    int GetEnabledOrientations() const { return m_EnabledOrientations; }
    bool IsOrientationEnabled(int orientationBit) const { return (m_EnabledOrientations & orientationBit) != 0; }
    // The orientation the settings or scripts ask for: 1 to 4, 5 automatic
    // rotation, 0 none. The platform's views follow it; the screen
    // orientation is what they are laid out for.
    int GetRequestedOrientation() const { return m_RequestedOrientation; }
    void SetRequestedOrientation(int orientation) { m_RequestedOrientation = orientation; }

    // ---- Virtual operations ----
    virtual void ApplyPendingRequests();
    // False: the base cannot change the resolution.
    virtual bool SetResolutionImmediate(int width, int height, bool fullscreen, int refreshRate);
    virtual std::vector<ScreenResolution> GetResolutions() const { return {}; }
    virtual ScreenResolution GetCurrentResolution() const { return {GetWidth(), GetHeight(), 0}; }
    virtual bool GetCursorInsideWindow() const { return true; }
    virtual void SetCursorInsideWindow(bool) {}
    virtual bool GetLockCursor() const { return false; }
    virtual void SetCursorLock(bool) {}
    virtual bool GetAllowFullscreenSwitch() const { return true; }
    virtual void SetAllowFullscreenSwitch(bool) {}
    // Seconds before the screen sleeps; -1 never.
    virtual int GetScreenTimeout() const { return -1; }
    virtual void SetScreenTimeout(int) {}
    virtual bool GetIsFocused() const { return true; }
    virtual void SetIsFocused(bool) {}
    virtual bool GetShowCursor() const { return m_ShowCursor; }
    virtual void SetShowCursor(bool show);
    virtual int GetWidth() const { return m_Width; }
    virtual int GetHeight() const { return m_Height; }
    virtual int GetRequestedWidth() const { return m_RequestedWidth; }
    virtual int GetRequestedHeight() const { return m_RequestedHeight; }
    virtual float GetDPI() const { return 0.0f; }
    virtual bool IsFullscreen() const { return m_IsFullscreen; }
    virtual int GetScreenOrientation() const { return m_Orientation; }
    virtual void SetScreenOrientation(int orientation) { m_Orientation = orientation; }
    // Asked by SetOrientationEnabled, before it changes the mask, to re-read
    // the enabled orientations (the platform's view controller).
    virtual void RefreshEnabledOrientations() {}
    virtual void SetCurrentResolution(int width, int height);

    bool HasPendingResolution() const { return m_RequestedWidth != -1 && m_RequestedHeight != -1; }
    int GetRequestedFullscreenChange() const { return m_RequestedFullscreenChange; }

protected:
    int m_RequestedWidth = -1;
    int m_RequestedHeight = -1;
    int m_RequestedFullscreenChange = -1;
    int m_RequestedRefreshRate = -1;
    bool m_RequestedFullscreen = false;
    bool m_AllowCursorLock = true;
    bool m_ShowCursor = false;
    bool m_IsFullscreen = false;
    int m_Width = 0;
    int m_Height = 0;
    int m_EnabledOrientations = 0;
    int m_Orientation = 1;
    int m_RequestedOrientation = 0;
};

// ---- The process-wide manager ---------------------------------------------------------------
// The platform's subclass, made when the engine starts.
using ScreenManagerFactory = ScreenManager* (*)();

void InitScreenManager(ScreenManagerFactory createPlatformScreenManager);
void ReleaseScreenManager();
ScreenManager& GetScreenManager();
// Null before InitScreenManager.
ScreenManager* GetScreenManagerPtr();
