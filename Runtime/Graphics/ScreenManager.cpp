// Sections: requests; the per-frame application; the process-wide manager.
#include "Runtime/Graphics/ScreenManager.h"

namespace
{
// Owned here: InitScreenManager fills it and ReleaseScreenManager deletes it.
ScreenManager* gScreenManager = nullptr;
} // namespace

// ---- Requests ----------------------------------------------------------------------------
void ScreenManager::RequestResolution(int width, int height, bool fullscreen, int refreshRate)
{
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_RequestedFullscreen = fullscreen;
    m_RequestedRefreshRate = refreshRate;
}

void ScreenManager::RequestCurrentResolution()
{
    // A pending size wins over the current one, chosen per axis; mode and refresh rate are the
    // current ones.
    const int width = GetRequestedWidth() != -1 ? GetRequestedWidth() : GetWidth();
    const int height = GetRequestedHeight() != -1 ? GetRequestedHeight() : GetHeight();
    RequestResolution(width, height, IsFullscreen(), GetCurrentResolution().refreshRate);
}

void ScreenManager::SetAllowCursorLock(bool allow)
{
    // Stored before the unlock, so an overriding SetCursorLock already sees the new permission.
    // Allowing again does not relock.
    m_AllowCursorLock = allow;
    if (!allow)
        SetCursorLock(false);
}

void ScreenManager::SetOrientationEnabled(int orientationBits, bool enabled)
{
    // Must come first: a refresh after the change could overwrite the bits just set or cleared.
    RefreshEnabledOrientations();
    if (enabled)
        m_EnabledOrientations |= orientationBits;
    else
        m_EnabledOrientations &= ~orientationBits;
}

bool ScreenManager::SetResolutionImmediate(int, int, bool, int) { return false; }

void ScreenManager::SetShowCursor(bool show)
{
    m_ShowCursor = show;
    // Hands the present value back so that a platform override can act on the new m_ShowCursor;
    // the base does nothing.
    SetCursorInsideWindow(GetCursorInsideWindow());
}

void ScreenManager::SetCurrentResolution(int width, int height)
{
    m_Width = width;
    m_Height = height;
}

// ---- The per-frame application -------------------------------------------------------------
void ScreenManager::ApplyPendingRequests()
{
    if (HasPendingResolution())
    {
        SetResolutionImmediate(m_RequestedWidth, m_RequestedHeight, m_RequestedFullscreen, m_RequestedRefreshRate);
        // Cleared whatever the call returned, so a refused request is not retried every frame.
        m_RequestedWidth = -1;
        m_RequestedHeight = -1;
    }
    // Handled after the resolution, so the mode comparison and the size passed on reflect what
    // that step changed.
    if (m_RequestedFullscreenChange == 0 || m_RequestedFullscreenChange == 1)
    {
        // No OpenGL ES device forbids full screen.
        const bool wanted = m_RequestedFullscreenChange == 1;
        if (wanted != IsFullscreen())
            SetResolutionImmediate(GetWidth(), GetHeight(), wanted, 0);
        m_RequestedFullscreenChange = -1;
    }
}

// ---- The process-wide manager ----------------------------------------------------------------
void InitScreenManager(ScreenManagerFactory createPlatformScreenManager)
{
    // Deletes an earlier manager, so repeated initialisation does not leak it.
    ReleaseScreenManager();
    gScreenManager = createPlatformScreenManager != nullptr ? createPlatformScreenManager() : new ScreenManager();
}

void ReleaseScreenManager()
{
    delete gScreenManager;
    gScreenManager = nullptr;
}

// Dereferences without a check: call it only between InitScreenManager and ReleaseScreenManager.
ScreenManager& GetScreenManager() { return *gScreenManager; }
ScreenManager* GetScreenManagerPtr() { return gScreenManager; }
