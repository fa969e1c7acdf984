/*
 * Consumes block comments and the text of line, warning and error directives, pulling single
 * characters from the scanner until the construct ends. A zero character means the end of input.
 * Line numbers and messages go into the ParseState passed in. Nothing read is pushed back, so each
 * function leaves the scanner just past the last character it examined.
 */
#include <climits>
#include <string>

#include "External/prismoda/Library/ParseState.h"
#include "External/prismoda/Library/ScannerInterface.h"

namespace Prismoda
{
namespace
{
bool IsBlank(int c) { return c == ' ' || c == '\t'; }

bool CommentNotClosed(ParseState& state)
{
    state.ParseError("Block comment not closed (EOF in comment)");
    return true;
}
} // namespace

// Nested comments; a character "dropped unexamined" is not counted even when
// it is a newline.
bool SkipBlockComment(ParseState& state, void* scanner)
{
    // The opener already read is level one, so a comment holding one nested comment goes 1, 2, 1,
    // 0.
    int depth = 1;
    for (;;)
    {
        int c = ReadScannerChar(scanner);
        if (c == 0)
            return CommentNotClosed(state);
        if (c == '\n')
            ++state.line;
        else if (c == '\r')
        {
            ++state.line;
            // A newline after the carriage return is swallowed here, so the pair counts as one
            // line.
            c = ReadScannerChar(scanner);
            if (c == 0)
                return CommentNotClosed(state);
            if (c == '\r')
                ++state.line;
        }
        else if (c == '*')
        {
            // Skipping the whole run lets two stars and a slash close a level, since the last star
            // still meets the slash.
            do
                c = ReadScannerChar(scanner);
            while (c == '*');
            if (c == 0)
                return CommentNotClosed(state);
            if (c == '/')
            {
                if (--depth == 0)
                    return false;
                // A star, a slash and a star close one level and open another.
                c = ReadScannerChar(scanner);
                if (c == 0)
                    return CommentNotClosed(state);
                if (c == '*')
                    ++depth;
            }
        }
        else if (c == '/')
        {
            c = ReadScannerChar(scanner);
            if (c == 0)
                return CommentNotClosed(state);
            if (c == '*')
                ++depth;
        }
    }
}

// The character that ends the directive (normally its newline) is consumed
// uncounted, so the next line has the directive's number.
bool ReadLineDirective(ParseState& state, void* scanner)
{
    const int kMaxDigits = 255;
    int c = ReadScannerChar(scanner);
    while (IsBlank(c))
        c = ReadScannerChar(scanner);
    int digits = 0;
    long long number = 0;
    for (;; c = ReadScannerChar(scanner))
    {
        // Blanks between digits are skipped too, so "1 2" gives 12.
        if (IsBlank(c))
            continue;
        if (c < '0' || c > '9' || digits == kMaxDigits)
            break;
        ++digits;
        // Saturates rather than wrapping.
        if (number <= INT_MAX)
            number = number * 10 + (c - '0');
    }
    // The last step can pass INT_MAX, reaching about 21 billion at most, which long long holds.
    // With no digits the line becomes 0.
    state.line = number > INT_MAX ? INT_MAX : int(number);
    return c == 0;
}

bool ReadMessageDirective(ParseState& state, void* scanner, bool warning)
{
    const char* const notTerminated = warning ? "#warning not terminated" : "#error not terminated";
    int c = ReadScannerChar(scanner);
    while (IsBlank(c))
        c = ReadScannerChar(scanner);
    std::string message;
    for (;; c = ReadScannerChar(scanner))
    {
        // An empty message is reported like the end of input, and text cut off by that end is
        // dropped.
        if (c == 0 || ((c == '\r' || c == '\n') && message.empty()))
        {
            state.ParseError(notTerminated);
            return true;
        }
        if (c == '\r' || c == '\n')
            break;
        message += char(c);
    }
    state.AddError(message, warning);
    return false;
}
} // namespace Prismoda
