// Fixed-function keys are built from shader data (combiner words, unit
// counts, fog modes, alpha tests): the generator and the key comparisons
// must take any key without reading past the eight units. The input's bytes
// overwrite a fresh key from its first byte on.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Runtime/GfxDevice/opengles20/FixedFunctionStateGLES20.h"
#include "Runtime/GfxDevice/opengles20/ShaderGeneratorGLES20.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FixedFunctionStateGLES20 key;
    std::memcpy(&key, data, size < sizeof(key) ? size : sizeof(key));
    const std::string vertex = GenerateVertexShaderGLES20(key);
    const std::string fragment = GenerateFragmentShaderGLES20(key);
    const FixedFunctionStateGLES20 fresh;
    // A strict order: never below and above at once.
    const bool below = FixedFunctionProgramKeyLess()(key, fresh);
    const bool above = FixedFunctionProgramKeyLess()(fresh, key);
    if ((below && above) || FixedFunctionProgramKeyLess()(key, key) || FixedFunctionVertexKeyLess()(key, key) ||
        FixedFunctionFragmentKeyLess()(key, key) || vertex.empty() || fragment.empty())
        __builtin_trap();
    return 0;
}
