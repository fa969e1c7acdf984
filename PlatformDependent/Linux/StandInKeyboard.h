#pragma once
// The Linux player's on-screen keyboard: there is no screen to type on, so
// one keyboard stands in whose text and done flag a test or a scripted input
// sets. Opening it takes the field's text and clears the done flag.

#include <string>

struct StandInKeyboard
{
    std::string text;
    bool done = false;
};

StandInKeyboard& GetStandInKeyboard();
