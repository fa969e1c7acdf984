#pragma once
// The messages of a shader's parse and build: an ordered set, by line and
// then by text (byte order), so a message repeated at one line is kept once
// and messages without a line (-1) come first. It belongs to the shader
// asset, which passes it to every parse.

#include <set>
#include <string>

namespace Prismoda
{
struct ShaderError
{
    std::string message;
    std::string file; // always empty: sources come from one text
    int line = -1;    // -1: not tied to a line
    bool warning = false;
};

class ShaderErrors
{
public:
    struct Order
    {
        bool operator()(const ShaderError& a, const ShaderError& b) const
        {
            if (a.line != b.line)
                return a.line < b.line;
            return a.message < b.message;
        }
    };
    using ErrorSet = std::set<ShaderError, Order>;

    void AddShaderError(const std::string& message, int line, bool warning);
    // True when any message is not a warning.
    bool HasErrors() const;
    void Clear() { m_Errors.clear(); }

    const ErrorSet& GetErrors() const { return m_Errors; }

private:
    ErrorSet m_Errors;
};
} // namespace Prismoda
