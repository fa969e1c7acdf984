// Seeds of the shader parser fuzzer: each of the project's shader sources,
// for each device.
#include <cstdio>
#include <string>

#include "DataTools/DataBuilder/DemoShaderSources.h"

int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    for (int i = 0; i < kDemoShaderSourcesCount; ++i)
        for (int device = 0; device < 2; ++device)
        {
            const std::string path = std::string(argv[1]) + "/seed-" + std::to_string(i) + "-" + std::to_string(device);
            FILE* file = std::fopen(path.c_str(), "wb");
            if (file == nullptr)
                return 1;
            std::fputc(device, file);
            std::fwrite(kDemoShaderSources[i].text, 1, kDemoShaderSources[i].length, file);
            std::fclose(file);
        }
    return 0;
}
