/*
 * Translates between key codes and names through two maps. The maps are filled once, from the
 * named keys, then the patterned ranges, then the joystick buttons, and are only read afterwards.
 * A lookup that finds nothing gives an empty name or code 0.
 */
#include "Runtime/Input/KeyNames.h"

#include <cstdio>
#include <map>

namespace
{
struct KeyNameRow
{
    int code;
    const char* name;
};

// The keys with a name of their own; the character, "world", function-key,
// mouse and joystick rows are generated below.
const KeyNameRow kNamedKeys[] = {
    {8, "backspace"}, {9, "tab"}, {12, "clear"}, {13, "return"}, {19, "pause"}, {27, "escape"}, {32, "space"},
    {127, "delete"}, {256, "[0]"}, {257, "[1]"}, {258, "[2]"}, {259, "[3]"}, {260, "[4]"}, {261, "[5]"},
    {262, "[6]"}, {263, "[7]"}, {264, "[8]"}, {265, "[9]"}, {266, "[.]"}, {267, "[/]"}, {268, "[*]"},
    {269, "[-]"}, {270, "[+]"}, {271, "enter"}, {272, "equals"}, {273, "up"}, {274, "down"}, {275, "right"},
    {276, "left"}, {277, "insert"}, {278, "home"}, {279, "end"}, {280, "page up"}, {281, "page down"},
    {300, "numlock"}, {301, "caps lock"}, {302, "scroll lock"}, {303, "right shift"}, {304, "left shift"},
    {305, "right ctrl"}, {306, "left ctrl"}, {307, "right alt"}, {308, "left alt"}, {309, "right cmd"},
    {310, "left cmd"}, {311, "left super"}, {312, "right super"}, {313, "alt gr"}, {314, "compose"},
    {315, "help"}, {316, "print screen"}, {317, "sys req"}, {318, "break"}, {319, "menu"}, {320, "power"},
    {321, "euro"}, {322, "undo"},
};

// A run of codes whose names follow one pattern.
struct KeyNameRange
{
    // Both ends are inclusive.
    int first;
    int last;
    // A kCharacter name is the single character with that code: 97 is "a".
    enum Kind { kCharacter, kNumbered } kind;
    const char* format; // for kNumbered: printf with the offset plus base
    // Added to the offset from first: with base 1, code 282 is "f1" and 296 is "f15".
    int base;
};

// Codes in the gaps, such as 37 and 65 to 90, get no name.
const KeyNameRange kKeyRanges[] = {
    {33, 36, KeyNameRange::kCharacter, nullptr, 0},    {38, 64, KeyNameRange::kCharacter, nullptr, 0},
    {91, 122, KeyNameRange::kCharacter, nullptr, 0},   {160, 255, KeyNameRange::kNumbered, "world %d", 0},
    {282, 296, KeyNameRange::kNumbered, "f%d", 1},     {323, 329, KeyNameRange::kNumbered, "mouse %d", 0},
};

// 330 + 12 * 20 is 570, so the last button has code 569, the highest key code.
enum : int { kFirstJoystickButton = 330, kJoystickCount = 12, kJoystickButtons = 20 };

struct KeyNameTables
{
    std::map<int, std::string> names;
    std::map<std::string, int> codes;

    // Fills both directions together so that they agree; adding a name twice would leave it with
    // the later code.
    void Add(int code, const std::string& name)
    {
        names[code] = name;
        codes[name] = code;
    }

    KeyNameTables()
    {
        for (const KeyNameRow& row : kNamedKeys)
            Add(row.code, row.name);
        // The longest name, "joystick 11 button 19", takes 22 bytes with its terminator.
        char buffer[32];
        for (const KeyNameRange& range : kKeyRanges)
            for (int code = range.first; code <= range.last; ++code)
            {
                if (range.kind == KeyNameRange::kCharacter)
                    Add(code, std::string(1, static_cast<char>(code)));
                else
                {
                    std::snprintf(buffer, sizeof(buffer), range.format, code - range.first + range.base);
                    Add(code, buffer);
                }
            }
        for (int joystick = 0; joystick < kJoystickCount; ++joystick)
            for (int button = 0; button < kJoystickButtons; ++button)
            {
                // Joystick 0 stands for any joystick, so its names carry no joystick number.
                if (joystick == 0)
                    std::snprintf(buffer, sizeof(buffer), "joystick button %d", button);
                else
                    std::snprintf(buffer, sizeof(buffer), "joystick %d button %d", joystick, button);
                // "joystick button 0" is 330, "joystick 1 button 0" is 350 and "joystick 2 button
                // 3" is 373.
                Add(kFirstJoystickButton + kJoystickButtons * joystick + button, buffer);
            }
    }
};

const KeyNameTables& Tables()
{
    // Built on the first call, so lookups also work during another file's static initialisation.
    static const KeyNameTables tables;
    return tables;
}
} // namespace

std::string KeyCodeToName(int code)
{
    const auto found = Tables().names.find(code);
    return found != Tables().names.end() ? found->second : std::string();
}

int KeyNameToCode(const std::string& name)
{
    // The match is exact, including case and spaces: "Space" gives 0.
    const auto found = Tables().codes.find(name);
    return found != Tables().codes.end() ? found->second : 0;
}
