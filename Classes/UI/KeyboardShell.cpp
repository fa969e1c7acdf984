/*
 * Routes the shell's on-screen keyboard calls to the keyboard delegate. CreateKeyboard obtains it
 * as a reference through InitKeyboardDelegate, after the base shell has handled the record; the
 * two queries take a pointer that may be null and have an answer for that case.
 */
#include "Classes/UI/KeyboardShell.h"

#include "Classes/UI/KeyboardDelegate.h"

void KeyboardShell::CreateKeyboard(OnScreenKeyboardRecord& record, const std::string& text, int keyboardType,
                                   bool autocorrection, bool multiline, bool secure, bool alert,
                                   const std::string& placeholder)
{
    LinuxApplicationShell::CreateKeyboard(record, text, keyboardType, autocorrection, multiline, secure, alert,
                                          placeholder);
    KeyboardDelegate& keyboard = InitKeyboardDelegate();
    keyboard.SetText(text);
    keyboard.ShowKeyboard(keyboardType, autocorrection, multiline, secure, alert, placeholder);
}

std::string KeyboardShell::GetKeyboardText(const OnScreenKeyboardRecord& record)
{
    const KeyboardDelegate* keyboard = GetKeyboardDelegate();
    // Without a delegate the text is the record's own; with one, the record supplies only its
    // multiline flag.
    return keyboard != nullptr ? keyboard->GetKeyboardText(record.multiline) : record.text;
}

bool KeyboardShell::IsKeyboardDone()
{
    const KeyboardDelegate* keyboard = GetKeyboardDelegate();
    return keyboard != nullptr && keyboard->IsDone();
}

void KeyboardShell::HideOnScreenKeyboard() { HideKeyboard(); }
