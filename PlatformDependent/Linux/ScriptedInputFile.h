#pragma once
// A scripted input file: the presses and typing a test plays into the player
// (--input FILE), read whole before the engine starts so that a damaged file
// ends the run with its line number instead of playing half of it.
//
// One step a line; blank lines and lines starting with '#' are skipped:
//   <frame> mouse-down <x> <y>
//   <frame> mouse-up <x> <y>
//   <frame> keyboard-text <text>
//   <frame> keyboard-done | keyboard-cancel
//   <frame> touch <began|moved|stationary|ended|canceled> <finger 0 to 15> <x> <y>
//   <frame> resign-active | become-active | enter-background |
//           enter-foreground | memory-warning | terminate
//   <frame> send-message <object> <method> [i:<int>|f:<float>|s:<text>]
//   <frame> device-orientation <1 to 4>
//   <frame> key-down <key code> | key-up <key code>
// A step is played at the tick of its frame, before its loop, also while the
// player is paused (counted from 1, as --frames
// counts them); frames may repeat but never go back. Positions are in GUI
// pixels, x to the right and y down from the screen's top-left corner. The
// keyboard text is the rest of the line after one space (UTF-8, may be empty).
// The life-cycle steps are the platform's application callbacks. A message's
// object and method names are one word each, with %XX for a byte (a space is
// %20); its argument is an integer, a finite float, or text that takes the
// rest of the line. The device is held upright until a device-orientation
// step turns it: 1 portrait, 2 upside down, 3 landscape left, 4 landscape
// right (the interface orientations' numbers). A key step presses or
// releases the key of that code (the script library's KeyCode numbers, 0 to
// 569; 32 is the space bar, 308 left Alt) in the input manager.

#include <string>
#include <vector>

enum class ScriptedInputKind
{
    MouseDown,
    MouseUp,
    KeyboardText,
    KeyboardDone,
    KeyboardCancel,
    Touch,
    ResignActive,
    BecomeActive,
    EnterBackground,
    EnterForeground,
    MemoryWarning,
    Terminate,
    SendMessage,
    DeviceOrientation,
    KeyDown,
    KeyUp,
};

// A message's argument, as the native-to-script queue carries it.
enum class ScriptedMessageArgument
{
    None,
    Integer,
    Float,
    Text,
};

struct ScriptedInputStep
{
    int frame = 0;
    ScriptedInputKind kind = ScriptedInputKind::MouseDown;
    float x = 0.0f; // a position's x, or a message's float argument
    float y = 0.0f;
    std::string text; // the keyboard text, or a message's text argument
    // send-message
    std::string objectName;
    std::string methodName;
    ScriptedMessageArgument argument = ScriptedMessageArgument::None;
    int integer = 0; // a message's integer argument, the device orientation, a touch's phase or a key code
    int finger = 0;  // a touch's finger
};

// Larger files are refused without being parsed.
enum : long { kMaxScriptedInputFileBytes = 1 << 20 };

// Parses a whole file's contents. On the first bad line returns false and
// fills error with its line number and what is wrong; steps are then empty.
bool ParseScriptedInput(const std::string& contents, std::vector<ScriptedInputStep>& steps, std::string& error);

// Reads and parses the file; errors name the file.
bool ReadScriptedInputFile(const std::string& path, std::vector<ScriptedInputStep>& steps, std::string& error);
