#pragma once
// A scripted input file: the presses and typing a test plays into the player
// (--input FILE), read whole before the engine starts so that a damaged file
// ends the run with its line number instead of playing half of it.
//
// One step a line; blank lines and lines starting with '#' are skipped:
//   <frame> mouse-down <x> <y>
//   <frame> mouse-up <x> <y>
//   <frame> keyboard-text <text>
//   <frame> keyboard-done
// A step is played before the loop of its frame (counted from 1, as --frames
// counts them); frames may repeat but never go back. Positions are in GUI
// pixels, x to the right and y down from the screen's top-left corner. The
// keyboard text is the rest of the line after one space (UTF-8, may be empty).

#include <string>
#include <vector>

enum class ScriptedInputKind
{
    MouseDown,
    MouseUp,
    KeyboardText,
    KeyboardDone,
};

struct ScriptedInputStep
{
    int frame = 0;
    ScriptedInputKind kind = ScriptedInputKind::MouseDown;
    float x = 0.0f;
    float y = 0.0f;
    std::string text;
};

// Larger files are refused without being parsed.
enum : long { kMaxScriptedInputFileBytes = 1 << 20 };

// Parses a whole file's contents. On the first bad line returns false and
// fills error with its line number and what is wrong; steps are then empty.
bool ParseScriptedInput(const std::string& contents, std::vector<ScriptedInputStep>& steps, std::string& error);

// Reads and parses the file; errors name the file.
bool ReadScriptedInputFile(const std::string& path, std::vector<ScriptedInputStep>& steps, std::string& error);
