/*
 * Holds the one StandInKeyboard, built on the first GetStandInKeyboard call.
 */
#include "PlatformDependent/Linux/StandInKeyboard.h"

StandInKeyboard& GetStandInKeyboard()
{
    static StandInKeyboard keyboard;
    return keyboard;
}
