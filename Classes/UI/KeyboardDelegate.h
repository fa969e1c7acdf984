#pragma once
// The on-screen keyboard: one process-wide delegate holding a single-line
// input (a text field in a toolbar with Done and Cancel) and a multi-line
// input (a text view above a toolbar), kept as our records of those views.
// Showing an input makes it first responder; the system keyboard then comes
// up and announces its frame through the notification centre, and the
// delegate lays its toolbar out above it. Done copies the input's text,
// Cancel empties it; either closes the keyboard. Only one keyboard is open
// at a time: opening another closes the current one first.
//
// Sections: view records; the screen; the delegate; access.

#include <functional>
#include <string>

#include "Classes/UI/ViewGeometry.h"

// ---- View records ---------------------------------------------------------------------------------
struct KeyboardViewRecord
{
    ViewRect frame;
    bool hidden = false;
    bool inRootView = false;
    bool firstResponder = false;
    // Text fields and views only.
    std::string text;
    std::string placeholder;
    int keyboardType = 0;
    int autocorrectionType = 0; // 0 default, 1 off
    bool secure = false;
    int appearance = 0; // 1 alert
};

// What a keyboard notification carries: the keyboard's centre and bounds
// (did show), its end frame in window coordinates (did change frame).
struct KeyboardNotificationInfo
{
    float centerX = 0.0f, centerY = 0.0f;
    ViewRect bounds;
    ViewRect frameEnd;
};

extern const char* const kKeyboardDidShowNotification;
extern const char* const kKeyboardWillHideNotification;
extern const char* const kKeyboardDidChangeFrameNotification;

// ---- The screen --------------------------------------------------------------------------------------
// What the layout reads of the screen when it runs.
struct KeyboardScreen
{
    ViewRect rootBounds;
    float applicationFrameWidth = 0.0f, applicationFrameHeight = 0.0f;
    float screenWidth = 0.0f, screenHeight = 0.0f;
    int deviceOrientation = 1;
    float dpi = 163.0f;
};

// ---- The delegate --------------------------------------------------------------------------------------
class KeyboardDelegate
{
public:
    // screen: read at each layout; the system keyboard's height is what
    // our stand-in for the platform's keyboard takes of the root view.
    explicit KeyboardDelegate(std::function<KeyboardScreen()> screen);
    ~KeyboardDelegate();
    KeyboardDelegate(const KeyboardDelegate&) = delete;
    KeyboardDelegate& operator=(const KeyboardDelegate&) = delete;

    void ShowKeyboard(int type, bool autocorrection, bool multiline, bool secure, bool alert,
                      const std::string& placeholder);
    void CloseKeyboard();
    // The text of the open keyboard's input; once closed, the recorded text.
    std::string GetKeyboardText(bool multiline) const;
    void SetText(const std::string& text) { m_Text = text; }

    // The buttons and the return key.
    void TextFieldDone();
    void TextFieldCancel();
    void TextViewDone();
    void TextViewCancel();
    bool TextFieldShouldReturn();
    // Done or Cancel of whichever input is open.
    void Done();
    void Cancel();
    // The player typed: the open input's whole text.
    void SetTypedText(const std::string& text);
    // A key of a hardware keyboard while the keyboard is open: text is
    // appended, backspace takes the last character off, Return is Done and
    // Escape is Cancel.
    enum Key { kKeyText, kKeyBackspace, kKeyReturn, kKeyEscape };
    void KeyPressed(Key key, const std::string& text);

    // The notification observers.
    void KeyboardDidShow(const KeyboardNotificationInfo* info);
    void KeyboardWillHide(const KeyboardNotificationInfo* info);
    void KeyboardDidChangeFrame(const KeyboardNotificationInfo* info);
    void LayoutKeyboardInput(float keyboardX, float keyboardY, float keyboardWidth);

    void SuspendKeyboardForRotation();
    void ResumeKeyboardAfterRotation();

    bool IsActive() const { return m_Active; }
    bool IsDone() const { return m_Done; }
    bool IsCanceled() const { return m_Canceled; }
    bool IsVisible() const { return m_Visible; }
    bool IsMultiline() const { return m_Multiline; }
    const KeyboardViewRecord& GetTextField() const { return m_TextField; }
    const KeyboardViewRecord& GetTextView() const { return m_TextView; }
    const KeyboardViewRecord& GetToolbar() const { return *m_Toolbar; }

private:
    KeyboardViewRecord& InputView() { return m_Multiline ? m_TextView : m_TextField; }
    void BecomeFirstResponder();
    void ResignFirstResponder();

    std::function<KeyboardScreen()> m_Screen;
    std::string m_Text;
    KeyboardViewRecord m_TextView;
    KeyboardViewRecord m_TextField;
    KeyboardViewRecord m_ViewToolbar;
    KeyboardViewRecord m_FieldToolbar;
    KeyboardViewRecord* m_InputView = nullptr;
    KeyboardViewRecord* m_Toolbar = &m_FieldToolbar;
    bool m_Multiline = false;
    bool m_Active = false;
    bool m_Done = false;
    bool m_Canceled = false;
    bool m_Visible = false;
    int m_Observers[3] = {};
};

// ---- Access -------------------------------------------------------------------------------------------
// The process's delegate, made on first use over the main window's root view.
KeyboardDelegate& InitKeyboardDelegate();
// Null until made.
KeyboardDelegate* GetKeyboardDelegate();
// Closes the keyboard when the delegate exists (level loads).
void HideKeyboard();
