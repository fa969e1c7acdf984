// Seeds of the texture-upload fuzzer: a header, then data sized for the
// texture's levels in its format (sometimes a little short).
#include <cstdio>
#include <string>
#include <vector>

#include "Fuzz/GfxDevice/TextureUploadHeader.h"
#include "Fuzz/FuzzSeedFile.h"

int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    const TextureUploadHeader headers[] = {
        {16, 16, 4, 5, 0, 0x0F, 0, 0, 8, 8, 8, 8, 4, 0},   {8, 8, 5, 4, 1, 0x00, 1, 1, 4, 4, 8, 4, 7, 3},
        {16, 8, 10, 5, 0, 0x01, 0, 0, 16, 8, 16, 8, 3, 0}, {8, 8, 11, 4, 0, 0x00, 0, 0, 8, 8, 8, 8, 1, 0},
        {8, 8, 32, 4, 0, 0x00, 2, 2, 8, 8, 4, 4, 5, 1},    {32, 16, 30, 6, 2, 0x04, 0, 0, 1, 1, 1, 1, 4, 0},
        {6, 6, 34, 3, 0, 0x02, 0, 0, 6, 6, 6, 6, 8, 0},    {12, 4, 36, 3, 0, 0x00, 0, 0, 2, 2, 1, 1, 2, 0},
        {200, 3, 37, 8, 0, 0x18, 0, 0, 3, 3, 3, 3, 13, 0}, {4096, 2, 1, 13, 0, 0x10, 0, 0, 1, 1, 1, 1, 4, 0},
    };
    int index = 0;
    for (const TextureUploadHeader& header : headers)
    {
        const std::string path = std::string(argv[1]) + "/seed-" + std::to_string(index++);
        // The header, then pixel bytes; every third seed is cut short.
        std::vector<std::uint8_t> seed(reinterpret_cast<const std::uint8_t*>(&header),
                                       reinterpret_cast<const std::uint8_t*>(&header) + sizeof(header));
        seed.resize(seed.size() + std::size_t(header.width) * header.height * 2 + 64 - (index % 3 == 0 ? 7 : 0), 0x5A);
        if (!WriteSeedFile(path, seed))
            return 1;
    }
    return 0;
}
