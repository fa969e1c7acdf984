#pragma once
// The parser driver: turns a shader's source text into its parse tree.
// Parses must not overlap (the current shader name is process-wide).

#include <cstddef>
#include <memory>
#include <string>

#include "External/prismoda/Library/ParseTree.h"

namespace Prismoda
{
class ShaderErrors;

// The parse tree, or null when the text does not parse; messages go to
// errors (a tree may come back with errors too). apiCode is the device's
// graphics API code, which chooses the sub-programs kept. A zero byte ends
// the input.
std::unique_ptr<ParserShader> RunParser(const char* source, size_t length, int apiCode, ShaderErrors& errors);

// The name the last parse read after "Shader" (empty when it failed before
// it): emptied when a parse starts and left after it. The shader lookup of
// a build saves and restores it around a nested parse.
const std::string& GetCurrentShaderName();
void SetCurrentShaderName(const std::string& name);

// What the last parse used of its temporary string block: the scanner's
// strings are meant to fit in it, so that scanning touches no other
// allocator.
struct ParseStatistics
{
    size_t tempStringPeakBytes = 0;
    size_t tempStringsOutsideBlock = 0;
};
const ParseStatistics& GetLastParseStatistics();

// True when a sub-program listed for apiString must be skipped on the
// device of apiCode; a null apiString is never skipped.
bool IsSubProgramForOtherAPI(int apiCode, const char* apiString);
} // namespace Prismoda
