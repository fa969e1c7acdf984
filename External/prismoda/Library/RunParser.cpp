#include "External/prismoda/Library/RunParser.h"

#include <cstring>
#include <vector>

#include "External/prismoda/Library/ParseState.h"
#include "External/prismoda/Library/ScannerInterface.h"
#include "External/prismoda/Library/ShaderErrors.h"
#include "PrismodaGrammar.hpp"

namespace Prismoda
{
namespace
{
std::string& CurrentShaderName()
{
    static std::string* name = new std::string();
    return *name;
}

ParseStatistics& LastStatistics()
{
    static ParseStatistics statistics;
    return statistics;
}
} // namespace

const ParseStatistics& GetLastParseStatistics() { return LastStatistics(); }

const std::string& GetCurrentShaderName() { return CurrentShaderName(); }

void SetCurrentShaderName(const std::string& name) { CurrentShaderName() = name; }

bool IsSubProgramForOtherAPI(int apiCode, const char* apiString)
{
    // The name each API looks for in the sub-program's list; null: the
    // answer is fixed (4 and 7 keep every sub-program, 5 none).
    static const char* const kApiNames[] = {"opengl", "d3d9",    "d3d11", "ps3",   nullptr,      nullptr,
                                            "xbox360", nullptr, "gles ", "flash", "glesdesktop "};
    if (apiString == nullptr || apiCode < 0 || apiCode >= int(sizeof(kApiNames) / sizeof(kApiNames[0])))
        return false;
    if (apiCode == 5)
        return true;
    const char* name = kApiNames[apiCode];
    return name != nullptr && std::strstr(apiString, name) == nullptr;
}

std::unique_ptr<ParserShader> RunParser(const char* source, size_t length, int apiCode, ShaderErrors& errors)
{
    // A zero byte ends the input, as it would end the text for the scanner.
    if (const void* zero = std::memchr(source, 0, length))
        length = size_t(static_cast<const char*>(zero) - source);

    CurrentShaderName().clear();
    ParseState state(apiCode, errors);

    // The scanner reads the text in place: a copy ending in two zero bytes.
    std::vector<char> buffer(length + 2, '\0');
    if (length != 0)
        std::memcpy(buffer.data(), source, length);
    if (!StartScanner(state, buffer.data(), buffer.size()))
    {
        state.ParseError("memory exhausted");
        return nullptr;
    }
    const int result = prismoda_yyparse(&state);
    StopScanner(state);
    LastStatistics().tempStringPeakBytes = state.TempStrings().GetPeakAllocatedMemorySize();
    LastStatistics().tempStringsOutsideBlock = state.TempStringsOutsideBlock();
    if (result != 0)
        return nullptr;
    return state.TakeShader();
}
} // namespace Prismoda
