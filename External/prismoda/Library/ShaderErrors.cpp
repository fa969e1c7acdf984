/*
 * Stores messages and scans them for one that is not a warning.
 */
#include "External/prismoda/Library/ShaderErrors.h"

namespace Prismoda
{
void ShaderErrors::AddShaderError(const std::string& message, int line, bool warning)
{
    ShaderError error;
    error.message = message;
    error.line = line;
    error.warning = warning;
    // An equal line and text keeps the first entry, its warning flag included.
    m_Errors.insert(std::move(error));
}

bool ShaderErrors::HasErrors() const
{
    for (const ShaderError& error : m_Errors)
        if (!error.warning)
            return true;
    return false;
}
} // namespace Prismoda
