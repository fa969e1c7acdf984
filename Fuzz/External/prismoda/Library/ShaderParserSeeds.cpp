// Seeds of the shader parser fuzzer: each of the project's shader sources,
// and a shader reaching the fuzzer's fixture shaders, for each device.
#include <cstdio>
#include <cstring>
#include <string>

#include "DataTools/DataBuilder/DemoShaderSources.h"

namespace
{
// Borrows from one fixture, falls back to the one that names it back.
const char kReachesFixtures[] =
    "Shader \"Fuzzed\" { SubShader { UsePass \"Fixture/Base/BASE\" UsePass \"Fixture/Programs/LIT\" } "
    "SubShader { Pass { Name \"BASE\" } } Fallback \"Fixture/NamesFuzzed\" }";

bool WriteSeed(const std::string& path, int device, const char* text, size_t length)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    std::fputc(device, file);
    std::fwrite(text, 1, length, file);
    std::fclose(file);
    return true;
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
    }
    return 0;
}
