#pragma once
// ApplicationShell: what the player, its loop, the engine start-up and the
// level loads ask of the app shell and the managers it owns (the screen and
// GUI managers, the input manager's flags, the platform's preferences and
// keyboard). Provided by the app shell (Classes/), installed from its module;
// until then the NullApplicationShell answers: nothing is created or told,
// queries answer "no", and the quit request is a flag of its own.
//
// The operations keep the names of the service entries and loop queries they
// replaced.
//
// Sections: the on-screen keyboard record; the interface; the installer.

#include <string>

// ---- The on-screen keyboard record ---------------------------------------------------------
// What a script's keyboard object keeps of the keyboard it opened; the shell
// fills it, and frees its text when the script lets the keyboard go.
struct OnScreenKeyboardRecord
{
    std::string text;
    std::string placeholder;
    int keyboardType = 0;
    bool autocorrection = false;
    bool multiline = false;
    bool secure = false;
    bool alert = false;
};

// ---- The interface -------------------------------------------------------------------------
class ApplicationShell
{
public:
    virtual ~ApplicationShell() = default;

    // -- The player.
    virtual void OnPlayerResume() = 0;
    // The screen manager: the cursor left the window; cursor locking is forbidden.
    virtual void CursorLeftWindow() = 0;
    virtual void WritePlayerPreferences() = 0;
    virtual void ResetInputState() = 0;
    // The shell recomputes its frame interval from the new rate.
    virtual void TargetFrameRateChanged(int framesPerSecond) = 0;
    // The input manager's quit-requested flag.
    virtual void SetQuitRequested(bool requested) = 0;
    virtual bool IsQuitRequested() = 0;

    // -- Engine start-up and clean-up.
    virtual void CreateScreenManager() = 0;
    virtual void CreateGUIManager() = 0;
    virtual void DeleteGUIManager() = 0;
    virtual void DeleteScreenManager() = 0;

    // -- The platform's preference store (quality settings at load time).
    // The stored number, or defaultValue when the key is not stored; false
    // (value untouched) when there is no store.
    virtual bool ReadPreferenceNumber(const char* key, int defaultValue, int& value) = 0;
    // -- What scripts read of it ('@' in a key reads as '_').
    virtual bool PlayerPrefsHasKey(const std::string& key) = 0;
    // The stored string, or defaultValue when the key is absent or holds no string.
    virtual std::string PlayerPrefsGetString(const std::string& key, const std::string& defaultValue) = 0;

    // -- The on-screen keyboard (one for the whole application).
    // Fills the record and shows the keyboard.
    virtual void CreateKeyboard(OnScreenKeyboardRecord& record, const std::string& text, int keyboardType,
                                bool autocorrection, bool multiline, bool secure, bool alert,
                                const std::string& placeholder) = 0;
    // What the player has typed so far.
    virtual std::string GetKeyboardText(const OnScreenKeyboardRecord& record) = 0;
    virtual bool IsKeyboardDone() = 0;
    // Frees the record's text; the caller frees the record.
    virtual void DestroyKeyboardRecord(OnScreenKeyboardRecord& record) = 0;

    // -- The copy buffer, local to the process.
    virtual std::string GetSystemCopyBuffer() = 0;
    virtual void SetSystemCopyBuffer(const std::string& text) = 0;

    // -- What scripts ask of the platform.
    // 0 not reachable, 1 through the carrier data network, 2 through a local area network.
    virtual int GetInternetReachability() = 0;
    // The system's language, 0 to 39, or 40 when unknown.
    virtual int GetSystemLanguage() = 0;
    // Hands a script's URL to the platform; text that is no URL is ignored.
    virtual void OpenURL(const std::string& url) = 0;

    // -- Level loads.
    virtual void HideOnScreenKeyboard() = 0;
    // The shell's level-loaded hook.
    virtual void LevelLoaded() = 0;

    // -- The loop's queries.
    virtual bool GetMousePosition(float& x, float& y) = 0;
    virtual bool GetScreenSize(int& width, int& height) = 0;
    virtual void SetCursorInsideWindow(bool inside) = 0;
    // The text-field-input flag: set by scripts while a text field has
    // keyboard focus, cleared by the GUI before every repaint pass.
    virtual bool TextFieldHasInput() = 0;
    virtual void SetTextFieldInput(bool input) = 0;
    virtual bool GUIUsedLastMouseEvent() = 0;
    // The managed SendMouseEvents.DoSendMouseEvents(guiUsedEvent, 1).
    virtual void SendMouseEvents(int guiUsedEvent, int second) = 0;
};

// The shell of a process without one (tools, tests).
class NullApplicationShell : public ApplicationShell
{
public:
    void OnPlayerResume() override {}
    void CursorLeftWindow() override {}
    void WritePlayerPreferences() override {}
    void ResetInputState() override {}
    void TargetFrameRateChanged(int) override {}
    void SetQuitRequested(bool requested) override { m_QuitRequested = requested; }
    bool IsQuitRequested() override { return m_QuitRequested; }

    void CreateScreenManager() override {}
    void CreateGUIManager() override {}
    void DeleteGUIManager() override {}
    void DeleteScreenManager() override {}

    bool ReadPreferenceNumber(const char*, int, int&) override { return false; }
    bool PlayerPrefsHasKey(const std::string&) override { return false; }
    std::string PlayerPrefsGetString(const std::string&, const std::string& defaultValue) override
    {
        return defaultValue;
    }

    // No keyboard is shown: the record keeps the text it was opened with.
    void CreateKeyboard(OnScreenKeyboardRecord& record, const std::string& text, int keyboardType,
                        bool autocorrection, bool multiline, bool secure, bool alert,
                        const std::string& placeholder) override
    {
        record.text = text;
        record.placeholder = placeholder;
        record.keyboardType = keyboardType;
        record.autocorrection = autocorrection;
        record.multiline = multiline;
        record.secure = secure;
        record.alert = alert;
    }
    std::string GetKeyboardText(const OnScreenKeyboardRecord& record) override { return record.text; }
    bool IsKeyboardDone() override { return false; }
    void DestroyKeyboardRecord(OnScreenKeyboardRecord& record) override
    {
        std::string().swap(record.text);
        std::string().swap(record.placeholder);
    }

    std::string GetSystemCopyBuffer() override { return m_CopyBuffer; }
    void SetSystemCopyBuffer(const std::string& text) override { m_CopyBuffer = text; }

    int GetInternetReachability() override { return 0; }
    int GetSystemLanguage() override { return kUnknownSystemLanguage; }
    void OpenURL(const std::string&) override {}
    enum : int { kUnknownSystemLanguage = 40 };

    void HideOnScreenKeyboard() override {}
    void LevelLoaded() override {}

    bool GetMousePosition(float&, float&) override { return false; }
    bool GetScreenSize(int&, int&) override { return false; }
    void SetCursorInsideWindow(bool) override {}
    // Kept here until an input manager holds it.
    bool TextFieldHasInput() override { return m_TextFieldInput; }
    void SetTextFieldInput(bool input) override { m_TextFieldInput = input; }
    bool GUIUsedLastMouseEvent() override { return false; }
    void SendMouseEvents(int, int) override {}

private:
    bool m_QuitRequested = false;
    bool m_TextFieldInput = false;
    std::string m_CopyBuffer;
};

// ---- The installer ----------------------------------------------------------------------------
// The caller keeps ownership; null puts the NullApplicationShell back.
void SetApplicationShell(ApplicationShell* shell);
// The installed shell, else the NullApplicationShell.
ApplicationShell& GetApplicationShell();
bool IsApplicationShellInstalled();
