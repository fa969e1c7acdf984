/*
 * Connects the engine loop's shell calls to the screen, GUI and input managers, the user defaults
 * and the system information functions. Managers are looked up through their getters at each call
 * and may be absent, so the queries then answer false or fall back to the base shell, and the
 * setters skip the missing manager. Mouse events from the touch emulation go the other way: the
 * emulation hands them to one file-level queue object, which adds the held modifiers and passes
 * them to the GUI manager. That object is registered after the GUI manager is created and
 * withdrawn before it is destroyed.
 */
#include "PlatformDependent/Linux/LinuxApplicationShell.h"

#include "PlatformDependent/Linux/ScreenManagerIPhone.h"
#include "PlatformDependent/Linux/SystemInformation.h"
#include "PlatformDependent/Linux/UserDefaults.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/MouseEmulation.h"

namespace
{
// The keys whose holding the shell's mouse events carry, as the GUI event's
// modifier bits: a keyboard beside the touch screen (the scripted key steps).
struct ModifierKey
{
    int keyCode;
    int bit;
};
const ModifierKey kModifierKeys[] = {
    {303, 1}, {304, 1}, // right and left shift
    {305, 2}, {306, 2}, // right and left control
    {307, 4}, {308, 4}, // right and left alt
    {309, 8}, {310, 8}, // right and left command
};
} // namespace

// Each held key ORs its bit in, so left shift (304) with right control (305) gives 1 | 2 = 3, and
// both shifts together still give 1. Adding the bits instead would turn two shifts into control.
int HeldGUIModifiers(const std::function<bool(int)>& isHeld)
{
    int modifiers = 0;
    for (const ModifierKey& key : kModifierKeys)
        if (isHeld(key.keyCode))
            modifiers |= key.bit;
    return modifiers;
}

namespace
{
// The touch emulation's mouse events, into the GUI manager's queue, with the modifier keys held.
class GUIManagerMouseEvents : public EmulatedMouseEventQueue
{
public:
    void QueueMouseEvent(const EmulatedMouseEvent& emulated) override
    {
        // Looked up per event, so an event that arrives while no GUI manager exists is dropped and
        // not kept for a later one.
        GUIManager* manager = GetGUIManagerPtr();
        if (manager == nullptr)
            return;
        NativeGUIEvent event;
        // A plain cast, so the emulation's type numbers have to stay equal to those of
        // GUIEventType.
        event.type = static_cast<GUIEventType>(emulated.type);
        event.mousePosition = emulated.position;
        event.button = emulated.button;
        event.pressure = emulated.pressure;
        event.clickCount = emulated.clickCount;
        // Without an input manager the event keeps the modifiers it was constructed with.
        if (const InputManager* input = GetInputManagerPtr())
            event.modifiers = HeldGUIModifiers([input](int key) { return input->GetKey(key); });
        manager->QueueEvent(event);
    }
};

// Registered by address in CreateGUIManager; having static storage, it outlives the managers it
// serves.
GUIManagerMouseEvents gGUIMouseEvents;

// The user defaults keep no '@' in a script's key.
std::string PlayerPrefsKey(std::string key)
{
    // The key came in by value, so the caller's string is untouched. "a@b" becomes "a_b", which
    // means those two keys name the same entry.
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
    SetEmulatedMouseEventQueue(&gGUIMouseEvents);
}

void LinuxApplicationShell::DeleteGUIManager()
{
    // Withdrawn first, so that no mouse event is sent towards a GUI manager that is being
    // destroyed.
    SetEmulatedMouseEventQueue(nullptr);
    DestroyGUIManager();
}

// ---- The input manager's flags and mouse -------------------------------------------------------------
// Before the input manager is loaded (and after it is gone) the shell keeps
// the quit request itself, as the Null shell does.
void LinuxApplicationShell::SetQuitRequested(bool requested)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetQuitRequested(requested);
    // Stored in the base as well even when the input manager took it, so IsQuitRequested still
    // finds the last value set here once that manager is gone.
    NullApplicationShell::SetQuitRequested(requested);
}

bool LinuxApplicationShell::IsQuitRequested()
{
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr ? input->IsQuitRequested() : NullApplicationShell::IsQuitRequested();
}

bool LinuxApplicationShell::GetMousePosition(float& x, float& y)
{
    const InputManager* input = GetInputManagerPtr();
    // x and y are left as they were when there is no input manager; the caller must test the
    // result first.
    if (input == nullptr)
        return false;
    x = input->GetMousePosition().x;
    y = input->GetMousePosition().y;
    return true;
}

bool LinuxApplicationShell::TextFieldHasInput()
{
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->GetTextFieldInput();
}

void LinuxApplicationShell::SetTextFieldInput(bool inputFlag)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetTextFieldInput(inputFlag);
}

void LinuxApplicationShell::ResetInputState()
{
    if (InputManager* input = GetInputManagerPtr())
        input->ResetInputAxes();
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
    // A null key is read as the empty key, since building a std::string from null is undefined.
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

// ---- System information -------------------------------------------------------------------------------
int LinuxApplicationShell::GetSystemLanguage()
{
    return GetSystemLanguageCode();
}

int LinuxApplicationShell::GetInternetReachability()
{
    // The leading :: picks the free function; without it this member would call itself without
    // end.
    return ::GetInternetReachability();
}

void LinuxApplicationShell::OpenURL(const std::string& url)
{
    ::OpenURL(url);
}
