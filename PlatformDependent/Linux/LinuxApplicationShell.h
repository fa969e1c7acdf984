#pragma once
// The Linux player's app shell, as far as the engine's managers it owns are
// built: the headless screen manager is made and deleted with the engine,
// answers the loop's screen-size and cursor questions, and hears when the
// cursor leaves the window (pause, quit); scripts read preference strings and
// keys from the user defaults. The GUI manager is made and destroyed with the
// engine, and its last dispatch tells the loop whether the GUI took the mouse.
// The on-screen keyboard is the app shell's (Classes/UI/KeyboardDelegate.h).
// Preferences are written out and read as numbers; the language and the
// reachability are the system information services'.
// The quit request, the mouse position and the text-field flag are the input
// manager's; the touch emulation's mouse events go to the GUI manager,
// carrying the modifier keys the input manager holds.

#include <functional>

#include "Runtime/Misc/ApplicationShell.h"

// The user defaults written out; false (with a message) when they could not be.
bool SynchronizePlayerPrefs();
// The integer stored under the key ('@' read as '_'); anything else gives the default.
int PlayerPrefsGetNumber(const std::string& key, int defaultValue);
// The GUI event's modifier bits (1 shift, 2 control, 4 alt, 8 command) of the
// modifier keys held, left or right (key codes 303 to 310), as the input
// manager answers whether a key is held.
int HeldGUIModifiers(const std::function<bool(int)>& isHeld);

class LinuxApplicationShell : public NullApplicationShell
{
public:
    void CreateScreenManager() override;
    void DeleteScreenManager() override;
    void CreateGUIManager() override;
    void DeleteGUIManager() override;
    bool GUIUsedLastMouseEvent() override;
    // The cursor is no longer inside the window and may not be locked.
    void CursorLeftWindow() override;
    bool GetScreenSize(int& width, int& height) override;

    // The input manager's: the quit request, the mouse, the text-field flag.
    void SetQuitRequested(bool requested) override;
    bool IsQuitRequested() override;
    bool GetMousePosition(float& x, float& y) override;
    bool TextFieldHasInput() override;
    void SetTextFieldInput(bool input) override;
    void ResetInputState() override;
    void SetCursorInsideWindow(bool inside) override;

    // The user defaults written out (SynchronizePlayerPrefs).
    void WritePlayerPreferences() override;
    // Only an integer stored under the key is read; anything else gives the default.
    bool ReadPreferenceNumber(const char* key, int defaultValue, int& value) override;
    bool PlayerPrefsHasKey(const std::string& key) override;
    std::string PlayerPrefsGetString(const std::string& key, const std::string& defaultValue) override;

    // The system information services (SystemInformation.h).
    int GetSystemLanguage() override;
    int GetInternetReachability() override;
    void OpenURL(const std::string& url) override;
};
