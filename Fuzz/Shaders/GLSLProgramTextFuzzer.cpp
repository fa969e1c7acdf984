// GLSL ES program texts come from data files: the block splitter and the fog
// patch must take any text without crashing or reading past it. The first
// byte picks the fog mode and form; the rest is the program text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/GfxDevice/opengles20/GlslGpuProgramGLES20.h"
#include "Runtime/Shaders/GLSLFogPatching.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int fogMode = data[0] & 3;
    const bool premultiplied = (data[0] & 4) != 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string remainder;
    const std::string vertexBlock = ExtractShaderBlock("VERTEX", text, remainder);
    const std::string fragmentBlock = ExtractShaderBlock("FRAGMENT", remainder, remainder);
    std::string vertex = remainder + vertexBlock;
    std::string fragment = remainder + fragmentBlock;
    CanUsePremultipliedFog(vertex, 8);
    PatchShaderForFog(vertex, fragment, fogMode, premultiplied);
    bool endsWithArrayZero = false;
    IsUniformArray(text.c_str(), text.size(), int(size), endsWithArrayZero);
    return 0;
}
