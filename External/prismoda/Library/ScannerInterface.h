#pragma once
// What the generated scanner offers the driver and the grammar, and the
// pieces of scanning read by hand, one character at a time: block comments
// and the "#line", "#warning" and "#error" directives.

#include <cstddef>

union PRISMODA_YYSTYPE;

namespace Prismoda
{
class ParseState;

// Points a new scanner of the state at buffer, whose last two of size bytes
// are zero. False when the scanner cannot be made.
bool StartScanner(ParseState& state, char* buffer, size_t size);
void StopScanner(ParseState& state);
// The next token (0 at the end of input).
int Scan(PRISMODA_YYSTYPE* value, ParseState& state);

// The next character of the input, 0 at its end.
int ReadScannerChar(void* scanner);

// Each answers true when the input has ended (the error is then reported).
// The comment's "/*" has been read.
bool SkipBlockComment(ParseState& state, void* scanner);
// The line counter takes the directive's number.
bool ReadLineDirective(ParseState& state, void* scanner);
// The rest of the line becomes a warning or an error.
bool ReadMessageDirective(ParseState& state, void* scanner, bool warning);
} // namespace Prismoda
