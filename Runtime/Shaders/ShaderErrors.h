#pragma once
// The errors a shader collects while it is loaded and its programs are made;
// the shader module reports them with the shader.

#include <string>
#include <vector>

class ShaderErrors
{
public:
    struct Error
    {
        std::string message;
        int line; // -1: not tied to a line
    };

    void AddShaderError(const std::string& message, int line) { m_Errors.push_back({message, line}); }
    const std::vector<Error>& GetErrors() const { return m_Errors; }
    bool HasErrors() const { return !m_Errors.empty(); }
    void Clear() { m_Errors.clear(); }

private:
    std::vector<Error> m_Errors;
};
