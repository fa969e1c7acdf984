// Seeds: a tenth of a second of a 440 Hz sine in each encoding, each behind
// its type byte, under each load type; and the one-second module.
#include <cstdio>
#include <string>
#include <vector>

#include "DataTools/AudioClipWriter/AudioClipEncoder.h"
#include "Runtime/Audio/Kit/AudioKitTypes.h"
#include "Fuzz/FuzzSeedFile.h"

namespace
{
struct Seed
{
    const char* name;
    uint8_t typeByte;  // the fuzzer's index of the type
    std::vector<uint8_t> bytes;
};

bool Write(const std::string& path, uint8_t typeByte, uint8_t loadByte, const std::vector<uint8_t>& bytes)
{
    return WriteSeedFile(path, {typeByte, loadByte}, bytes.data(), bytes.size());
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    const std::vector<float> sine = MakeSineWave(440.0f, 44100, 4410, 0.5f);
    const Seed seeds[] = {
        {"wav", 8, EncodeClip(ClipEncoding::kWAV, sine, 44100)},
        {"aiff", 1, EncodeClip(ClipEncoding::kAIFF, sine, 44100)},
        {"raw", 6, EncodeClip(ClipEncoding::kRaw, sine, 44100)},
        {"vorbis", 5, EncodeClip(ClipEncoding::kOggVorbis, sine, 44100)},
        {"mpeg", 4, EncodeClip(ClipEncoding::kMPEG, sine, 44100)},
        {"mod", 3, WriteSineModule()},
    };
    for (const Seed& seed : seeds)
        for (uint8_t load = 0; load < 3; ++load)
            if (!Write(std::string(argv[1]) + "/" + seed.name + "-" + std::to_string(load), seed.typeByte, load,
                       seed.bytes))
                return 1;
    return 0;
}
