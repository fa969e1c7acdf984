// Arbitrary bytes, zero bytes included, through the shader parser: the
// first byte's low bit picks the device (OpenGL ES 1.1 or 2.0), the rest is
// the source. Every outcome is a parse tree or a null one with an error in
// the list; never a crash or a leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "External/prismoda/Library/RunParser.h"
#include "External/prismoda/Library/ShaderErrors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int apiCode = (data[0] & 1) ? 8 : 7;
    Prismoda::ShaderErrors errors;
    std::unique_ptr<Prismoda::ParserShader> shader =
        Prismoda::RunParser(reinterpret_cast<const char*>(data + 1), size - 1, apiCode, errors);
    // A failed parse always says why.
    if (shader == nullptr && !errors.HasErrors())
        std::abort();
    return 0;
}
