#include "PlatformDependent/Linux/ScriptedInputFile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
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
    while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t')
        ++pos;
    return line.substr(start, pos - start);
}

bool ParseFrame(const std::string& word, int& frame)
{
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
            code = (code << 6) | (*p & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        const unsigned int smallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < smallest[more] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
    }
    return true;
}

// ---- Steps ---------------------------------------------------------------------------------------
struct StepRecord
{
    const char* name;
    ScriptedInputKind kind;
    bool hasPosition;
    bool hasText;
};

const StepRecord kSteps[] = {
    {"mouse-down", ScriptedInputKind::MouseDown, true, false},
    {"mouse-up", ScriptedInputKind::MouseUp, true, false},
    {"keyboard-text", ScriptedInputKind::KeyboardText, false, true},
    {"keyboard-done", ScriptedInputKind::KeyboardDone, false, false},
};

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
    if (record->hasText)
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
    if (record->hasPosition)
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
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (IsSkipped(line))
            continue;
        ScriptedInputStep step;
        std::string reason;
        if (ParseStep(line, step, reason) && !steps.empty() && step.frame < steps.back().frame)
            reason = "frame " + std::to_string(step.frame) + " comes after frame " +
                     std::to_string(steps.back().frame);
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
        if (contents.size() > static_cast<size_t>(kMaxScriptedInputFileBytes))
        {
            tooLarge = true;
            break;
        }
    }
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
