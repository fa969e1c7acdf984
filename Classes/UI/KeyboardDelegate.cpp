/*
 * Runs the on-screen keyboard as state on view records. ShowKeyboard prepares one input and its
 * toolbar, then BecomeFirstResponder posts the keyboard's geometry as notifications, which come
 * back through the observers to LayoutKeyboardInput. Typing changes the open input's text; Done
 * copies it to m_Text, Cancel clears m_Text, and both end in CloseKeyboard. m_Multiline,
 * m_InputView and m_Toolbar must describe the same input, so a keyboard that is still active is
 * closed before they change.
 */
#include "Classes/UI/KeyboardDelegate.h"

#include <memory>

#include "Classes/UI/DeviceOrientation.h"
#include "Classes/UI/NotificationCenter.h"
#include "Classes/UI/Views.h"
#include "Classes/UI/WindowAndViews.h"
#include "PlatformDependent/Linux/SystemInformation.h"

const char* const kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
const char* const kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
const char* const kKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";

namespace
{
// The system keyboard our platform shows: this high, across the root view's bottom.
const float kSystemKeyboardHeight = 216.0f;
const float kToolbarHeight = 48.0f;
// Width kept free beside the text field for the toolbar's buttons: a keyboard 320 wide leaves a
// field of 166.
const float kFieldButtonsWidth = 154.0f;
const float kHighDPITextViewHeight = 75.0f;
const float kTextViewHeight = 100.0f;
const float kHighDPI = 300.0f;
} // namespace

KeyboardDelegate::KeyboardDelegate(std::function<KeyboardScreen()> screen) : m_Screen(std::move(screen))
{
    // These frames are starting values. Layout replaces the toolbars' and the text view's frames
    // whole, but of the text field's it changes the width alone.
    m_TextView.frame = {0, 480, 480, 30};
    m_TextView.hidden = true;
    m_ViewToolbar.frame = {0, 160, 320, 64};
    m_ViewToolbar.hidden = true;
    m_TextField.frame = {0, 0, 120, 30};
    m_FieldToolbar.frame = {0, 160, 320, 64};
    m_FieldToolbar.hidden = true;
    m_Observers[0] = AddNotificationObserver(kKeyboardDidShowNotification, [this](const std::string&, const void* o) {
        KeyboardDidShow(static_cast<const KeyboardNotificationInfo*>(o));
    });
    m_Observers[1] = AddNotificationObserver(kKeyboardWillHideNotification, [this](const std::string&, const void* o) {
        KeyboardWillHide(static_cast<const KeyboardNotificationInfo*>(o));
    });
    m_Observers[2] =
        AddNotificationObserver(kKeyboardDidChangeFrameNotification, [this](const std::string&, const void* o) {
            KeyboardDidChangeFrame(static_cast<const KeyboardNotificationInfo*>(o));
        });
}

KeyboardDelegate::~KeyboardDelegate()
{
    // The callbacks capture this, so they must be removed before the object goes away.
    for (int handle : m_Observers)
        RemoveNotificationObserver(handle);
}

// ---- Opening and closing ---------------------------------------------------------------------------
void KeyboardDelegate::ShowKeyboard(int type, bool autocorrection, bool multiline, bool secure, bool alert,
                                    const std::string& placeholder)
{
    // Must come before m_Multiline changes: CloseKeyboard uses it and m_Toolbar to take the old
    // input's views out of the root view.
    if (m_Active)
        CloseKeyboard();
    m_Multiline = multiline;
    KeyboardViewRecord& input = InputView();
    if (!multiline)
        input.placeholder = placeholder;
    // The input opens with the recorded text, set by SetText or left by the last Done or Cancel.
    input.text = m_Text;
    input.keyboardType = type;
    input.autocorrectionType = autocorrection ? 0 : 1;
    input.secure = secure;
    input.appearance = alert ? 1 : 0;
    m_InputView = &input;
    m_Toolbar = multiline ? &m_ViewToolbar : &m_FieldToolbar;
    if (multiline)
        m_TextView.inRootView = true;
    m_Toolbar->inRootView = true;
    m_Done = false;
    m_Canceled = false;
    m_Active = true;
    // Comes last because the notifications it posts lead to handlers that read m_InputView,
    // m_Toolbar and m_Multiline.
    BecomeFirstResponder();
}

void KeyboardDelegate::CloseKeyboard()
{
    // Called directly rather than through a notification; the handler ignores its argument, so
    // null will do.
    KeyboardWillHide(nullptr);
    if (m_InputView != nullptr)
        ResignFirstResponder();
    if (m_Multiline)
        m_TextView.inRootView = false;
    // Valid even if no keyboard was ever shown, since m_Toolbar starts out pointing at the field's
    // toolbar.
    m_Toolbar->inRootView = false;
    // m_InputView keeps pointing at the closed input, so this flag is what makes later keys and
    // typed text be ignored.
    m_Done = true;
}

std::string KeyboardDelegate::GetKeyboardText(bool multiline) const
{
    // The input's text is live only while the keyboard is open: after Cancel
    // the input still holds what was typed, which must not come back.
    const KeyboardViewRecord& view = multiline ? m_TextView : m_TextField;
    if (!m_Done && m_InputView != nullptr && !view.text.empty())
        return view.text;
    return m_Text;
}

// ---- Done and cancel ----------------------------------------------------------------------------------
void KeyboardDelegate::TextFieldDone()
{
    // The text is recorded before closing, because GetKeyboardText returns m_Text once m_Done is
    // set.
    m_Text = m_TextField.text;
    CloseKeyboard();
}

bool KeyboardDelegate::TextFieldShouldReturn()
{
    TextFieldDone();
    return true;
}

void KeyboardDelegate::TextViewDone()
{
    m_Text = m_TextView.text;
    CloseKeyboard();
}

void KeyboardDelegate::TextFieldCancel()
{
    // Clears the recorded text alone; the input record keeps what was typed until the next
    // ShowKeyboard overwrites it.
    m_Text.clear();
    m_Canceled = true;
    CloseKeyboard();
}

// Cancelling reads neither input's text, so both inputs can share one path.
void KeyboardDelegate::TextViewCancel() { TextFieldCancel(); }

void KeyboardDelegate::Done()
{
    // A keyboard that is already closed keeps its result: a late Done can't record the text again
    // after a Cancel.
    if (!m_Active || m_Done)
        return;
    if (m_Multiline)
        TextViewDone();
    else
        TextFieldDone();
}

void KeyboardDelegate::Cancel()
{
    if (!m_Active || m_Done)
        return;
    if (m_Multiline)
        TextViewCancel();
    else
        TextFieldCancel();
}

void KeyboardDelegate::SetTypedText(const std::string& text)
{
    if (m_InputView != nullptr && !m_Done)
        m_InputView->text = text;
}

void KeyboardDelegate::KeyPressed(Key key, const std::string& text)
{
    if (m_InputView == nullptr || m_Done)
        return;
    std::string& typed = m_InputView->text;
    // Backspace example: é is the bytes C3 A9; the loop drops A9, whose top bits are 10, and the
    // pop after it drops the lead byte C3.
    switch (key)
    {
    case kKeyText:
        typed += text;
        break;
    case kKeyBackspace:
        // One whole UTF-8 character: continuation bytes go with their lead.
        while (!typed.empty() && (static_cast<unsigned char>(typed.back()) & 0xC0) == 0x80)
            typed.pop_back();
        if (!typed.empty())
            typed.pop_back();
        break;
    case kKeyReturn:
        // Applies to the multi-line input as well, so Return closes it rather than adding a line
        // break.
        Done();
        break;
    case kKeyEscape:
        Cancel();
        break;
    }
}

// ---- The system keyboard -------------------------------------------------------------------------------
// Our platform's keyboard comes up across the bottom of the root view and
// announces itself, as the system's does, once the input is first responder.
void KeyboardDelegate::BecomeFirstResponder()
{
    m_InputView->firstResponder = true;
    const ViewRect root = m_Screen().rootBounds;
    // The same rectangle is described twice, by centre and bounds and by end frame. With a root
    // view of 320 by 480 the centre is (160, 372) and the end frame starts at y 264. The record
    // lives on this stack frame, so an observer must not keep the pointer.
    KeyboardNotificationInfo info;
    info.bounds = {0.0f, 0.0f, root.width, kSystemKeyboardHeight};
    info.centerX = root.width / 2.0f;
    info.centerY = root.height - kSystemKeyboardHeight / 2.0f;
    info.frameEnd = {0.0f, root.height - kSystemKeyboardHeight, root.width, kSystemKeyboardHeight};
    PostNotification(kKeyboardDidShowNotification, &info);
    PostNotification(kKeyboardDidChangeFrameNotification, &info);
}

void KeyboardDelegate::ResignFirstResponder()
{
    // Posts no notification, so m_Visible and m_Active survive; ResumeKeyboardAfterRotation relies
    // on that.
    m_InputView->firstResponder = false;
}

void KeyboardDelegate::KeyboardDidShow(const KeyboardNotificationInfo* info)
{
    if (info == nullptr || m_InputView == nullptr)
        return;
    // From centre to top-left corner: a centre at y 372 with height 216 gives 264, the same top
    // edge that the frame notification carries.
    const float x = info->centerX - info->bounds.width / 2.0f;
    const float y = info->centerY - info->bounds.height / 2.0f;
    LayoutKeyboardInput(x, y, info->bounds.width);
    m_Toolbar->hidden = false;
    m_Active = true;
    m_Visible = true;
}

void KeyboardDelegate::KeyboardDidChangeFrame(const KeyboardNotificationInfo* info)
{
    if (info == nullptr)
        return;
    m_Toolbar->hidden = false;
    m_Active = true;
    m_Visible = true;
    // Our window and root view share their coordinates: no conversion.
    const ViewRect& frame = info->frameEnd;
    // A keyboard whose top edge is at or below the root view's bottom is off screen and counts as
    // hidden: in a root view 480 high, 264 is laid out and 480 hides everything.
    if (frame.y < m_Screen().rootBounds.height)
        LayoutKeyboardInput(frame.x, frame.y, frame.width);
    else
    {
        m_Active = false;
        m_Visible = false;
        m_Toolbar->hidden = true;
        m_TextView.hidden = true;
    }
}

void KeyboardDelegate::KeyboardWillHide(const KeyboardNotificationInfo*)
{
    if (m_InputView == nullptr)
        return;
    m_Toolbar->hidden = true;
    m_TextView.hidden = true;
    m_Active = false;
    m_Visible = false;
}

void KeyboardDelegate::LayoutKeyboardInput(float, float keyboardY, float keyboardWidth)
{
    const KeyboardScreen screen = m_Screen();
    if (!m_Multiline)
    {
        float offset = screen.applicationFrameHeight - screen.screenHeight;
        if (screen.deviceOrientation == 1 || screen.deviceOrientation == 2)
            offset = screen.applicationFrameWidth - screen.screenWidth;
        // With the keyboard's top at 264 and no offset, the toolbar sits at y 216. The text field
        // lies inside the toolbar, so its width is the one thing that follows the keyboard.
        m_FieldToolbar.frame = {0.0f, keyboardY - kToolbarHeight - offset, keyboardWidth, kToolbarHeight};
        m_TextField.frame.width = keyboardWidth - kFieldButtonsWidth;
        return;
    }
    m_ViewToolbar.frame = {0.0f, keyboardY - kToolbarHeight, keyboardWidth, kToolbarHeight};
    // The limit is inclusive: a screen of exactly 300 dpi gets the taller text view.
    const float height = screen.dpi <= kHighDPI ? kTextViewHeight : kHighDPITextViewHeight;
    // Stacked upwards from the keyboard: with its top at 264, the toolbar is at 216 and a text
    // view 100 high starts at 116.
    m_TextView.frame = {0.0f, keyboardY - kToolbarHeight - height, keyboardWidth, height};
    m_TextView.hidden = false;
}

// ---- Rotation --------------------------------------------------------------------------------------------
void KeyboardDelegate::SuspendKeyboardForRotation()
{
    // Hides the views but leaves m_Visible set, which is how ResumeKeyboardAfterRotation knows
    // there is a keyboard to bring back.
    if (!m_Visible)
        return;
    if (m_Multiline)
        m_TextView.hidden = true;
    m_Toolbar->hidden = true;
}

void KeyboardDelegate::ResumeKeyboardAfterRotation()
{
    if (!m_Visible || m_InputView == nullptr)
        return;
    if (m_Multiline)
        m_TextView.hidden = false;
    m_Toolbar->hidden = false;
    // Giving up and retaking first responder posts the keyboard's geometry again, now computed
    // from the rotated root bounds, and so lays out the input anew.
    ResignFirstResponder();
    BecomeFirstResponder();
}

// ---- Access ----------------------------------------------------------------------------------------------
namespace
{
std::unique_ptr<KeyboardDelegate> gDelegate;

KeyboardScreen MainScreen()
{
    KeyboardScreen screen;
    if (OvanaViewController* root = GetRootViewController())
        if (root->GetView() != nullptr)
            screen.rootBounds = root->GetView()->GetBounds();
    // Application frame and screen get the same size, so the offset in LayoutKeyboardInput comes
    // out as zero for this screen.
    screen.applicationFrameWidth = screen.screenWidth = screen.rootBounds.width;
    screen.applicationFrameHeight = screen.screenHeight = screen.rootBounds.height;
    screen.deviceOrientation = GetDeviceOrientation();
    screen.dpi = GetScreenDPI();
    return screen;
}
} // namespace

KeyboardDelegate& InitKeyboardDelegate()
{
    // The delegate gets the function rather than its result, so each layout reads the current
    // bounds, orientation and density.
    if (gDelegate == nullptr)
        gDelegate.reset(new KeyboardDelegate(&MainScreen));
    return *gDelegate;
}

KeyboardDelegate* GetKeyboardDelegate() { return gDelegate.get(); }

void HideKeyboard()
{
    // The delegate isn't created just to be closed. An existing one is closed without Done or
    // Cancel, so m_Text stays as it was.
    if (gDelegate != nullptr)
        gDelegate->CloseKeyboard();
}
