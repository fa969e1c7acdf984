// One input: a type byte, a load-type byte, then the clip's bytes. The kit
// creates the sound from memory with the clip's mode for that load type,
// locks a sample's frames, plays it and mixes two blocks on demand.
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Audio/Kit/AudioKit.h"
#include "Runtime/Audio/Kit/AudioKitOutput.h"
#include "Tests/TestSupport/AudioDemandOutput.h"

using namespace AudioKit;

namespace
{
const int kTypes[] = {kTypeUnknown, kTypeAIFF, kTypeIT,  kTypeMOD, kTypeMPEG, kTypeOggVorbis,
                      kTypeRaw,     kTypeS3M,  kTypeWAV, kTypeXM,  kTypeAudioQueue};
const uint32_t kLoadModes[] = {kModeOpenMemory, kModeOpenMemory | kModeCreateCompressedSample,
                               kModeOpenMemory | kModeCreateStream};
const unsigned int kBlockFrames = 256;

AudioDemandOutput gOutput;
System* gSystem = nullptr;
std::vector<float> gMix(kBlockFrames * 2 * 2);
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    if (gSystem == nullptr)
    {
        SetPlatformOutput(&gOutput);
        System_Create(&gSystem);
        gSystem->setDSPBufferSize(kBlockFrames, 4);
        gSystem->init(100, 0, nullptr);
    }
    const int type = kTypes[data[0] % (sizeof(kTypes) / sizeof(kTypes[0]))];
    // Modules (and bytes of any type, which may be one) stream: a damaged tempo
    // can make a module minutes long, and decoding it whole would be the run's time.
    const bool module = type == kTypeUnknown || type == kTypeMOD || type == kTypeS3M || type == kTypeXM || type == kTypeIT;
    const uint32_t mode = (module ? kModeOpenMemory | kModeCreateStream : kLoadModes[data[1] % 3]) | kModeSoftware |
                          kMode2D | kModeLoopOff;
    // The kit reads a stream's bytes while it plays: they stay alive until the sound goes.
    std::vector<uint8_t> clip(data + 2, data + size);
    CreateSoundExInfo info = {};
    info.size = sizeof(info);
    info.length = static_cast<unsigned int>(clip.size());
    info.suggestedSoundType = type;
    Sound* sound = nullptr;
    if (gSystem->createSound(reinterpret_cast<const char*>(clip.data()), mode, &info, &sound) != kOK)
        return 0;
    void* frames = nullptr;
    unsigned int bytes = 0;
    if (sound->lock(0, 0xFFFFFFFFu, &frames, nullptr, &bytes, nullptr) == kOK && bytes >= sizeof(float))
    {
        volatile float last = static_cast<const float*>(frames)[bytes / sizeof(float) - 1];
        (void)last;
        sound->unlock(frames, nullptr, bytes, 0);
    }
    unsigned int length = 0;
    sound->getLength(&length, kTimeUnitMS);
    Channel* channel = nullptr;
    if (gSystem->playSound(kChannelFree, sound, false, &channel) == kOK)
        gSystem->mixBlocks(gMix.data(), 2);
    sound->release();
    return 0;
}

// libsndfile 1.2 leaks the Vorbis header block when it gives up on a damaged
// Ogg stream inside sf_open_virtual (it returns no handle to close); the
// library's fault, not the kit's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:vorbis_info_init\n";
}
