// Seeds for the connection delegate fuzzer: web containers of both kinds
// delivered in pieces, a plain body, a refused status, failed trust and
// repeated challenges.
#include <cstdio>
#include <string>
#include <vector>

#include "DataTools/WebContainerWriter/WebContainerWriter.h"
#include "Fuzz/PlatformDependent/Linux/ConnectionScript.h"
#include "Fuzz/FuzzSeedFile.h"

int main(int argc, char** argv)
{
    using namespace ConnectionScript;
    if (argc < 2)
        return 1;
    const std::vector<ContainedFile> files = {{"mainData", MakePatternBytes(600, 1)}, {"level0", MakePatternBytes(300, 2)}};
    std::vector<std::vector<std::uint8_t>> seeds;
    for (bool compressed : {false, true})
    {
        WebContainerOptions options;
        options.compressed = compressed;
        const Bytes container = MakeWebContainer(files, options);
        std::vector<std::uint8_t> seed;
        Response(seed, 200, static_cast<std::uint32_t>(container.size()));
        Chunks(seed, container, compressed ? 7 : 200);
        seed.push_back(kFinish);
        seeds.push_back(seed);
    }
    {
        std::vector<std::uint8_t> seed;
        Response(seed, 200, 0, false);
        Chunks(seed, MakePatternBytes(3000, 5), 1000);
        seed.push_back(kFinish);
        seeds.push_back(seed);
    }
    {
        std::vector<std::uint8_t> seed;
        Response(seed, 304, 100);
        Chunks(seed, MakePatternBytes(100, 6), 50);
        seeds.push_back(seed);
    }
    {
        const std::string url = "http://user:secret@example.invalid/x";
        std::vector<std::uint8_t> seed = {kURL, static_cast<std::uint8_t>(url.size())};
        seed.insert(seed.end(), url.begin(), url.end());
        for (std::uint8_t method : {1, 1, 0})
        {
            seed.push_back(kChallenge);
            seed.push_back(method);
            seed.push_back(0);
        }
        Response(seed, 200, 10);
        seed.push_back(kBodySent);
        Put16(seed, 5);
        Put16(seed, 10);
        seeds.push_back(seed);
    }
    for (std::size_t i = 0; i < seeds.size(); ++i)
    {
        if (!WriteSeedFile(std::string(argv[1]) + "/seed" + std::to_string(i), seeds[i]))
            return 1;
    }
    return 0;
}
