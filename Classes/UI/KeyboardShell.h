#pragma once
// The Linux shell whose on-screen keyboard is the keyboard delegate's: a
// script's keyboard object opens it with the object's text and settings,
// reads its text and done flag while it holds its record, and lets go of the
// record without closing the keyboard; a level load closes it.

#include "PlatformDependent/Linux/LinuxApplicationShell.h"

class KeyboardShell : public LinuxApplicationShell
{
public:
    void CreateKeyboard(OnScreenKeyboardRecord& record, const std::string& text, int keyboardType,
                        bool autocorrection, bool multiline, bool secure, bool alert,
                        const std::string& placeholder) override;
    std::string GetKeyboardText(const OnScreenKeyboardRecord& record) override;
    bool IsKeyboardDone() override;
    void HideOnScreenKeyboard() override;
};
