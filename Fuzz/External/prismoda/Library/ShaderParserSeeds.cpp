// Seeds of the shader parser fuzzer: each of the project's shader sources,
// a shader reaching the fuzzer's fixture shaders and one of numbers out of
// the int range, for each device.
#include <cstdio>
#include <cstring>
#include <string>

#include "DataTools/DataBuilder/DemoShaderSources.h"
#include "Fuzz/FuzzSeedFile.h"

namespace
{
// Borrows from one fixture, falls back to the one that names it back.
const char kReachesFixtures[] =
    "Shader \"Fuzzed\" { SubShader { UsePass \"Fixture/Base/BASE\" UsePass \"Fixture/Programs/LIT\" } "
    "SubShader { Pass { Name \"BASE\" } } Fallback \"Fixture/NamesFuzzed\" }";

// Numbers beyond the int range wherever the text's numbers become integers.
const char kNumbersOutOfRange[] =
    "Shader \"Numbers\" { SubShader { LOD 99999999999 Pass { Offset 0, 3000000000 } "
    "Pass { Offset -3000000000, -3000000000 Program \"vp\" { SubProgram { \"text\" "
    "Vector 3000000000 [_V] 3000000000 Matrix -3000000000 [_M] 3000000000 "
    "SetTexture 3000000000 [_T] 2D 3000000000 SetBuffer -3000000000 [_B] } } } } }";

bool WriteSeed(const std::string& path, int device, const char* text, size_t length)
{
    return WriteSeedFile(path, {std::uint8_t(device)}, text, length);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    const std::string folder = argv[1];
    for (int device = 0; device < 2; ++device)
    {
        for (int i = 0; i < kDemoShaderSourcesCount; ++i)
            if (!WriteSeed(folder + "/seed-" + std::to_string(i) + "-" + std::to_string(device), device,
                           kDemoShaderSources[i].text, kDemoShaderSources[i].length))
                return 1;
        if (!WriteSeed(folder + "/seed-fixtures-" + std::to_string(device), device, kReachesFixtures,
                       std::strlen(kReachesFixtures)))
            return 1;
        if (!WriteSeed(folder + "/seed-numbers-" + std::to_string(device), device, kNumbersOutOfRange,
                       std::strlen(kNumbersOutOfRange)))
            return 1;
    }
    return 0;
}
