#pragma once
// The Linux player's app shell, as far as the engine's managers it owns are
// built: the headless screen manager is made and deleted with the engine,
// answers the loop's screen-size and cursor questions, and hears when the
// cursor leaves the window (pause, quit). What is not built yet (GUI and
// input managers, preferences, keyboard) stays the Null shell's.

#include "Runtime/Misc/ApplicationShell.h"

class LinuxApplicationShell : public NullApplicationShell
{
public:
    void CreateScreenManager() override;
    void DeleteScreenManager() override;
    // The cursor is no longer inside the window and may not be locked.
    void CursorLeftWindow() override;
    bool GetScreenSize(int& width, int& height) override;
    void SetCursorInsideWindow(bool inside) override;
};
