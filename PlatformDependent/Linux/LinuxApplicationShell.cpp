#include "PlatformDependent/Linux/LinuxApplicationShell.h"

#include "PlatformDependent/Linux/ScreenManagerLinux.h"

void LinuxApplicationShell::CreateScreenManager()
{
    InitScreenManager(&CreateScreenManagerLinux);
}

void LinuxApplicationShell::DeleteScreenManager()
{
    ReleaseScreenManager();
}

void LinuxApplicationShell::CursorLeftWindow()
{
    if (ScreenManager* screen = GetScreenManagerPtr())
    {
        screen->SetCursorInsideWindow(false);
        screen->SetAllowCursorLock(false);
    }
}

bool LinuxApplicationShell::GetScreenSize(int& width, int& height)
{
    ScreenManager* screen = GetScreenManagerPtr();
    if (screen == nullptr)
        return false;
    width = screen->GetWidth();
    height = screen->GetHeight();
    return true;
}

void LinuxApplicationShell::SetCursorInsideWindow(bool inside)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetCursorInsideWindow(inside);
}
