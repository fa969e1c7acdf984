#include "PlatformDependent/Linux/LinuxApplicationShell.h"
#include "PlatformDependent/Linux/StandInKeyboard.h"

#include "PlatformDependent/Linux/ScreenManagerIPhone.h"
#include "PlatformDependent/Linux/SystemInformation.h"
#include "PlatformDependent/Linux/UserDefaults.h"
#include "Runtime/IMGUI/GUIManager.h"

namespace
{
// The user defaults keep no '@' in a script's key.
std::string PlayerPrefsKey(std::string key)
{
    for (char& c : key)
    {
        if (c == '@')
            c = '_';
    }
    return key;
}
}

void LinuxApplicationShell::CreateScreenManager()
{
    InitScreenManager(&CreateScreenManagerIPhone);
}

void LinuxApplicationShell::DeleteScreenManager()
{
    ReleaseScreenManager();
}

void LinuxApplicationShell::CreateGUIManager()
{
    ::CreateGUIManager();
}

void LinuxApplicationShell::DeleteGUIManager()
{
    DestroyGUIManager();
}

bool LinuxApplicationShell::GUIUsedLastMouseEvent()
{
    GUIManager* manager = GetGUIManagerPtr();
    return manager != nullptr && manager->GetMouseUsed();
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

bool SynchronizePlayerPrefs()
{
    return GetStandardUserDefaults().Synchronize();
}

int PlayerPrefsGetNumber(const std::string& key, int defaultValue)
{
    return GetStandardUserDefaults().GetInt(PlayerPrefsKey(key), defaultValue);
}

void LinuxApplicationShell::WritePlayerPreferences()
{
    SynchronizePlayerPrefs();
}

bool LinuxApplicationShell::ReadPreferenceNumber(const char* key, int defaultValue, int& value)
{
    value = PlayerPrefsGetNumber(key != nullptr ? key : "", defaultValue);
    return true;
}

bool LinuxApplicationShell::PlayerPrefsHasKey(const std::string& key)
{
    return GetStandardUserDefaults().HasKey(PlayerPrefsKey(key));
}

std::string LinuxApplicationShell::PlayerPrefsGetString(const std::string& key, const std::string& defaultValue)
{
    return GetStandardUserDefaults().GetString(PlayerPrefsKey(key), defaultValue);
}

// ---- The on-screen keyboard ------------------------------------------------------------------------
void LinuxApplicationShell::CreateKeyboard(OnScreenKeyboardRecord& record, const std::string& text, int keyboardType,
                                           bool autocorrection, bool multiline, bool secure, bool alert,
                                           const std::string& placeholder)
{
    NullApplicationShell::CreateKeyboard(record, text, keyboardType, autocorrection, multiline, secure, alert,
                                         placeholder);
    StandInKeyboard& keyboard = GetStandInKeyboard();
    keyboard.text = text;
    keyboard.done = false;
}

// Every record reads the one keyboard's text.
std::string LinuxApplicationShell::GetKeyboardText(const OnScreenKeyboardRecord&)
{
    return GetStandInKeyboard().text;
}

bool LinuxApplicationShell::IsKeyboardDone()
{
    return GetStandInKeyboard().done;
}

// ---- System information -------------------------------------------------------------------------------
int LinuxApplicationShell::GetSystemLanguage()
{
    return GetSystemLanguageCode();
}

int LinuxApplicationShell::GetInternetReachability()
{
    return ::GetInternetReachability();
}

void LinuxApplicationShell::OpenURL(const std::string& url)
{
    ::OpenURL(url);
}
