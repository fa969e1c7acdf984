/*
 * Turns a text file of timed input steps into a vector of ScriptedInputStep, or into one error
 * message. ReadScriptedInputFile loads the bytes under a size limit and hands them to
 * ParseScriptedInput, which cuts them into lines and gives those with a step to ParseStep.
 * ParseStep looks the name up in kSteps, whose operand kind selects how the rest of the line is
 * read. The cursor pos moves along the line with NextWord, so words must be taken in written
 * order. A failing step leaves its cause in reason, and the callers put the line number and file
 * name in front.
 */
#include "PlatformDependent/Linux/ScriptedInputFile.h"
#include "Runtime/Utilities/TextUtilities.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Sections: words and numbers; text; steps; the file.

namespace
{
// ---- Words and numbers ---------------------------------------------------------------------------
const int kMaxFrame = 1000000000;

// The next space-separated word of line from pos (tabs count as spaces).
std::string NextWord(const std::string& line, size_t& pos)
{
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
        ++pos;
    const size_t start = pos;
    // Leaves pos on the separator after the word, not past it; the keyboard-text step counts on
    // that to drop just one character.
    while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t')
        ++pos;
    return line.substr(start, pos - start);
}

bool ParseFrame(const std::string& word, int& frame)
{
    // Ten digits are enough for kMaxFrame, and the digit-only test refuses signs, so "+5" fails
    // here. A longer run such as 99999999999 never reaches strtol.
    if (word.empty() || word.size() > 10 || word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long value = std::strtol(word.c_str(), nullptr, 10);
    if (value < 1 || value > kMaxFrame)
        return false;
    frame = static_cast<int>(value);
    return true;
}

// A finite decimal number; "nan", "inf" and hexadecimal floats are refused.
bool ParseCoordinate(const std::string& word, float& out)
{
    if (word.empty() || word.find_first_not_of("0123456789+-.eE") != std::string::npos)
        return false;
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(word.c_str(), &end);
    // A word strtof can't use up, such as "1.2.3" or "-", leaves end on the first character it did
    // not read. ERANGE catches 1e40, which overflows a float.
    if (*end != '\0' || errno == ERANGE || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

// ---- Text --------------------------------------------------------------------------------------
// Well-formed UTF-8 without NUL: the keyboard's text becomes a script string.
bool IsUTF8Text(const std::string& text)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = p + text.size();
    while (p < end)
    {
        const unsigned char lead = *p++;
        if (lead == 0)
            return false;
        if (lead < 0x80)
            continue;
        int more;
        unsigned int code;
        // The lead byte gives the number of following bytes and the top bits of the code point. C0
        // and C1 could only start overlong forms, and F5 and up would pass U+10FFFF, so neither
        // range is accepted.
        if (lead >= 0xC2 && lead <= 0xDF) { more = 1; code = lead & 0x1F; }
        else if (lead >= 0xE0 && lead <= 0xEF) { more = 2; code = lead & 0x0F; }
        else if (lead >= 0xF0 && lead <= 0xF4) { more = 3; code = lead & 0x07; }
        else return false;
        if (end - p < more)
            return false;
        for (int i = 0; i < more; ++i, ++p)
        {
            if ((*p & 0xC0) != 0x80)
                return false;
            // Each following byte adds six bits: E2 82 AC starts with 2, becomes 0x82 and ends as
            // 0x20AC.
            code = (code << 6) | (*p & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        const unsigned int smallest[] = {0, 0x80, 0x800, 0x10000};
        // The table is indexed by the number of following bytes: E0 80 80 decodes to 0, below the
        // 0x800 where three-byte forms start, and is refused.
        if (code < smallest[more] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
    }
    return true;
}

// ---- Steps ---------------------------------------------------------------------------------------
enum class StepOperands
{
    None,
    Position,
    Text,
    Message,
    Orientation,
    Touch,
    Key,
};

// Ties a step's name in the file to its kind and to the operands ParseStep must read. A new kind
// also needs a case in PlayStep, whose default passes it on as an application event.
struct StepRecord
{
    const char* name;
    ScriptedInputKind kind;
    StepOperands operands;
};

const StepRecord kSteps[] = {
    {"mouse-down", ScriptedInputKind::MouseDown, StepOperands::Position},
    {"mouse-up", ScriptedInputKind::MouseUp, StepOperands::Position},
    {"keyboard-text", ScriptedInputKind::KeyboardText, StepOperands::Text},
    {"keyboard-done", ScriptedInputKind::KeyboardDone, StepOperands::None},
    {"keyboard-cancel", ScriptedInputKind::KeyboardCancel, StepOperands::None},
    {"touch", ScriptedInputKind::Touch, StepOperands::Touch},
    {"resign-active", ScriptedInputKind::ResignActive, StepOperands::None},
    {"become-active", ScriptedInputKind::BecomeActive, StepOperands::None},
    {"enter-background", ScriptedInputKind::EnterBackground, StepOperands::None},
    {"enter-foreground", ScriptedInputKind::EnterForeground, StepOperands::None},
    {"memory-warning", ScriptedInputKind::MemoryWarning, StepOperands::None},
    {"terminate", ScriptedInputKind::Terminate, StepOperands::None},
    {"send-message", ScriptedInputKind::SendMessage, StepOperands::Message},
    {"device-orientation", ScriptedInputKind::DeviceOrientation, StepOperands::Orientation},
    {"key-down", ScriptedInputKind::KeyDown, StepOperands::Key},
    {"key-up", ScriptedInputKind::KeyUp, StepOperands::Key},
};

// The key codes the input manager's key arrays hold.
const int kKeyCodeLimit = 570;

// A name word with %XX decoded; false for a broken escape, a NUL or text that is not UTF-8.
bool DecodeName(const std::string& word, std::string& name)
{
    name.clear();
    for (size_t i = 0; i < word.size(); ++i)
    {
        if (word[i] != '%')
        {
            name += word[i];
            continue;
        }
        // Both digits must lie inside the word, so "a%2" fails. low stays -1 whenever high is
        // negative, so one test on low covers both. %20 gives 2 * 16 + 0 = 32, a space.
        const int high = i + 2 < word.size() ? HexDigitValue(word[i + 1]) : -1;
        const int low = high >= 0 ? HexDigitValue(word[i + 2]) : -1;
        if (low < 0)
            return false;
        name += static_cast<char>(high * 16 + low);
        i += 2;
    }
    // Checked after decoding, since escapes can build any byte: %C3%A9 passes as one character,
    // while %C3 alone or %00 fails.
    return IsUTF8Text(name);
}

bool ParseInteger(const std::string& text, int& out)
{
    if (text.empty() || text.size() > 11 || text.find_first_not_of("+-0123456789") != std::string::npos)
        return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The sign may still be misplaced, as in "5-" or "+-5"; strtol stops early there and *end is
    // not NUL. The range test matters where long is wider than int.
    if (*end != '\0' || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return false;
    out = static_cast<int>(value);
    return true;
}

// The object, the method and the optional argument of a send-message step.
bool ParseMessage(const std::string& line, size_t& pos, ScriptedInputStep& step, std::string& reason)
{
    const std::string objectWord = NextWord(line, pos);
    const std::string methodWord = NextWord(line, pos);
    if (objectWord.empty() || methodWord.empty())
    {
        reason = "'send-message' needs an object and a method name";
        return false;
    }
    if (!DecodeName(objectWord, step.objectName) || !DecodeName(methodWord, step.methodName))
    {
        reason = "a name of 'send-message' has a broken %XX escape or is not UTF-8 text";
        return false;
    }
    // The spaces are skipped by hand rather than with NextWord, because an s: argument keeps its
    // own spaces up to the end of the line.
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
        ++pos;
    // No argument leaves step.argument at None; a bare "s:" is different, a Text argument with an
    // empty string.
    if (pos == line.size())
        return true;
    const std::string rest = line.substr(pos);
    pos = line.size();
    const std::string value = rest.size() >= 2 ? rest.substr(2) : std::string();
    if (rest.compare(0, 2, "s:") == 0)
    {
        step.argument = ScriptedMessageArgument::Text;
        step.text = value;
        if (!IsUTF8Text(step.text))
        {
            reason = "the message's text is not UTF-8 text";
            return false;
        }
        return true;
    }
    if (rest.compare(0, 2, "i:") == 0 && ParseInteger(value, step.integer))
    {
        step.argument = ScriptedMessageArgument::Integer;
        return true;
    }
    if (rest.compare(0, 2, "f:") == 0 && ParseCoordinate(value, step.x))
    {
        step.argument = ScriptedMessageArgument::Float;
        return true;
    }
    reason = "the message's argument '" + rest + "' is not i:<integer>, f:<finite number> or s:<text>";
    return false;
}

// The phase names of a touch step, in phase order (0 began to 4 canceled).
const char* const kTouchPhaseNames[] = {"began", "moved", "stationary", "ended", "canceled"};
// Bounds the finger number that PlayTouch uses as an array index, so it must not exceed
// kScriptedFingerCount.
const int kTouchFingerCount = 16;

// PHASE FINGER X Y of a touch step.
bool ParseTouch(const std::string& line, size_t& pos, ScriptedInputStep& step, std::string& reason)
{
    const std::string phaseWord = NextWord(line, pos);
    // -1 marks an unknown phase, and the loop replaces it with the index of the matching name:
    // "ended" gives 3.
    step.integer = -1;
    for (int phase = 0; phase < 5; ++phase)
        if (phaseWord == kTouchPhaseNames[phase])
            step.integer = phase;
    const std::string fingerWord = NextWord(line, pos);
    const std::string xWord = NextWord(line, pos);
    const std::string yWord = NextWord(line, pos);
    if (step.integer < 0)
        reason = "'touch' needs a phase (began, moved, stationary, ended or canceled), got '" + phaseWord + "'";
    else if (!ParseInteger(fingerWord, step.finger) || step.finger < 0 || step.finger >= kTouchFingerCount)
        reason = "'touch' needs a finger from 0 to 15, got '" + fingerWord + "'";
    else if (!ParseCoordinate(xWord, step.x) || !ParseCoordinate(yWord, step.y))
        reason = "'touch' needs a position of two finite numbers";
    // Depends on the caller passing an empty reason, as ParseScriptedInput does with a new string
    // for each parsed line.
    return reason.empty();
}

const StepRecord* FindStep(const std::string& name)
{
    for (const StepRecord& record : kSteps)
        if (name == record.name)
            return &record;
    return nullptr;
}

// One line that is not blank or a comment; false with the reason.
bool ParseStep(const std::string& line, ScriptedInputStep& step, std::string& reason)
{
    size_t pos = 0;
    const std::string frameWord = NextWord(line, pos);
    if (!ParseFrame(frameWord, step.frame))
    {
        reason = "'" + frameWord + "' is not a frame number from 1 to " + std::to_string(kMaxFrame);
        return false;
    }
    const std::string name = NextWord(line, pos);
    const StepRecord* record = FindStep(name);
    if (record == nullptr)
    {
        reason = name.empty() ? std::string("no step after the frame number") : "unknown step '" + name + "'";
        return false;
    }
    step.kind = record->kind;
    // Message and text steps return before the check for extra words, since the rest of their line
    // belongs to the argument.
    if (record->operands == StepOperands::Message)
        return ParseMessage(line, pos, step, reason);
    // Of two spaces after the name, the first separates and the second belongs to the text; with
    // nothing after the name the text is empty.
    if (record->operands == StepOperands::Text)
    {
        // One separating space; the rest is the text, spaces included.
        step.text = pos < line.size() ? line.substr(pos + 1) : std::string();
        if (!IsUTF8Text(step.text))
        {
            reason = "the keyboard text is not UTF-8 text";
            return false;
        }
        return true;
    }
    if (record->operands == StepOperands::Orientation)
    {
        const std::string word = NextWord(line, pos);
        if (!ParseInteger(word, step.integer) || step.integer < 1 || step.integer > 4)
        {
            reason = "'device-orientation' needs an orientation from 1 to 4, got '" + word + "'";
            return false;
        }
    }
    if (record->operands == StepOperands::Touch && !ParseTouch(line, pos, step, reason))
        return false;
    if (record->operands == StepOperands::Key)
    {
        const std::string word = NextWord(line, pos);
        if (!ParseInteger(word, step.integer) || step.integer < 0 || step.integer >= kKeyCodeLimit)
        {
            reason = "'" + name + "' needs a key code from 0 to " + std::to_string(kKeyCodeLimit - 1) + ", got '" +
                     word + "'";
            return false;
        }
    }
    if (record->operands == StepOperands::Position)
    {
        const std::string xWord = NextWord(line, pos);
        const std::string yWord = NextWord(line, pos);
        if (!ParseCoordinate(xWord, step.x) || !ParseCoordinate(yWord, step.y))
        {
            reason = std::string("'") + name + "' needs a position of two finite numbers";
            return false;
        }
    }
    const std::string extra = NextWord(line, pos);
    if (!extra.empty())
    {
        reason = "unexpected '" + extra + "' after the step";
        return false;
    }
    return true;
}

bool IsSkipped(const std::string& line)
{
    const size_t first = line.find_first_not_of(" \t");
    return first == std::string::npos || line[first] == '#';
}
} // namespace

// Goes line by line and keeps frames from decreasing, which PlayStepsDue needs because it stops at
// the first step whose frame is still ahead.
bool ParseScriptedInput(const std::string& contents, std::vector<ScriptedInputStep>& steps, std::string& error)
{
    steps.clear();
    size_t start = 0;
    int lineNumber = 0;
    while (start < contents.size())
    {
        size_t end = contents.find('\n', start);
        if (end == std::string::npos)
            end = contents.size();
        std::string line = contents.substr(start, end - start);
        start = end + 1;
        // Counted before the skip, so blank and comment lines are included in the reported number.
        ++lineNumber;
        // Drops the CR of a CRLF line, which would otherwise stick to the last word or to the
        // text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (IsSkipped(line))
            continue;
        ScriptedInputStep step;
        std::string reason;
        // The order test runs only after a good parse, when step.frame is set. Equal frames pass;
        // a step for 5 after one for 9 gives "frame 5 comes after frame 9".
        if (ParseStep(line, step, reason) && !steps.empty() && step.frame < steps.back().frame)
            reason = "frame " + std::to_string(step.frame) + " comes after frame " +
                     std::to_string(steps.back().frame);
        // A failed ParseStep leaves a reason in every case, so this one test covers both kinds of
        // error.
        if (!reason.empty())
        {
            error = "line " + std::to_string(lineNumber) + ": " + reason;
            steps.clear();
            return false;
        }
        steps.push_back(std::move(step));
    }
    return true;
}

// ---- The file ------------------------------------------------------------------------------------
bool ReadScriptedInputFile(const std::string& path, std::vector<ScriptedInputStep>& steps, std::string& error)
{
    steps.clear();
    const std::string prefix = "input file '" + path + "'";
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        error = prefix + " cannot be read";
        return false;
    }
    std::string contents;
    char buffer[4096];
    size_t got;
    bool tooLarge = false;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
    {
        contents.append(buffer, got);
        // Tested after each block, so at most one block beyond the limit is held. Exactly 1048576
        // bytes pass and one more is refused.
        if (contents.size() > static_cast<size_t>(kMaxScriptedInputFileBytes))
        {
            tooLarge = true;
            break;
        }
    }
    // fread returns 0 both at the end and on an error, so the stream's error flag decides, and it
    // must be read before fclose.
    const bool readFailed = std::ferror(file) != 0;
    std::fclose(file);
    if (readFailed)
    {
        error = prefix + " cannot be read";
        return false;
    }
    if (tooLarge)
    {
        error = prefix + " is larger than " + std::to_string(kMaxScriptedInputFileBytes) + " bytes";
        return false;
    }
    std::string reason;
    if (!ParseScriptedInput(contents, steps, reason))
    {
        error = prefix + ", " + reason;
        return false;
    }
    return true;
}
