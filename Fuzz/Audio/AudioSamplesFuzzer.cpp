// One input drives either a download's file callbacks or a clip's sample
// access. First byte even: a download whose body and progress come from the
// input, opened, then read, seeked and grown by the following steps; odd: a
// clip of 8, 16, 24 or 32-bit samples (or a script clip of floats) of the
// input's length and channels, read and written at the input's offsets and
// counts into arrays of exactly the size asked. Every array is its own heap
// block, so a copy past one is reported.
#include <cstdint>
#include <cstring>
#include <vector>

#include "DataTools/AudioClipWriter/AudioClipEncoder.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/Kit/AudioKitOutput.h"
#include "Tests/TestSupport/AudioDemandOutput.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Network/WWW.h"

using namespace AudioKit;

namespace
{
class FuzzDownload : public WWW
{
public:
    FuzzDownload() : WWW("http://example.invalid/fuzz") {}
    bool IsDone() const override { return false; }
    const std::uint8_t* GetPartialData() const override { return body.empty() ? nullptr : body.data(); }
    std::size_t GetPartialSize() const override { return body.size(); }
    std::uint32_t GetSizeHint() const override { return 0; }
    float GetProgress() const override { return progress; }
    std::vector<std::uint8_t> body;
    float progress = 0.0f;

private:
    ~FuzzDownload() override = default;
};

// The input read front to back; zeros once it runs out.
struct Reader
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint32_t Byte() { return at < size ? data[at++] : 0u; }
    uint32_t Word() { return Byte() | (Byte() << 8); }
    uint32_t Long() { return Word() | (Word() << 16); }
    bool Done() const { return at >= size; }
};

AudioDemandOutput gOutput;
AudioManager* gManager = nullptr;

void Start()
{
    const ClassEntryFunction entries[] = {&RegisterClass_AudioManager, &RegisterClass_AudioClip};
    RegisterAllClasses(entries, 2);
    InitializeObjectModel();
    CallClassInitializeFunctions();
    BuildMessageHandlerTable();
    SetPlatformOutput(&gOutput);
    gManager = static_cast<AudioManager*>(CreateObjectFromClassID(kAudioManagerClassID, 0, kMemBaseObject, kCreateAndRegister));
    SetManagerPtrInContext(kAudioManager, gManager);
    gManager->FinishLoad(0);
}

const float kProgresses[] = {0.0f, 0.5f, 1.0f, 0.25f, 2.0f, -1.0f, 1e-30f, 0.999f};

void FuzzDownloadFile(Reader& in)
{
    FuzzDownload* download = new FuzzDownload();
    const uint32_t first = in.Word() % 2048;
    for (uint32_t i = 0; i < first; ++i)
        download->body.push_back(uint8_t(in.Byte()));
    download->progress = kProgresses[in.Byte() % 8];
    unsigned int size = 0;
    void* handle = nullptr;
    void* record = nullptr;
    if (AudioManager::DownloadFileOpen(reinterpret_cast<const char*>(download), 0, &size, &handle, &record) == kOK)
    {
        for (int step = 0; step < 64 && !in.Done(); ++step)
        {
            switch (in.Byte() % 3)
            {
            case 0:
            {
                const unsigned int count = in.Word() % 4096;
                std::vector<uint8_t> buffer(count);
                unsigned int read = 0;
                AudioManager::DownloadFileRead(handle, buffer.data(), count, &read, record);
                if (read > count)
                    __builtin_trap();
                break;
            }
            case 1: AudioManager::DownloadFileSeek(handle, in.Long() % (size + 64u), record); break;
            default:
            {
                const uint32_t more = in.Byte();
                for (uint32_t i = 0; i < more; ++i)
                    download->body.push_back(uint8_t(i));
                break;
            }
            }
        }
        AudioManager::DownloadFileClose(handle, record);
    }
    download->Release();
}

std::vector<uint8_t> WavBytes(int bits, int channels, uint32_t frames, Reader& in)
{
    const uint32_t bytesPerSample = uint32_t(bits / 8);
    const uint32_t dataBytes = frames * uint32_t(channels) * bytesPerSample;
    std::vector<uint8_t> out = PCMWavHeader(bits, channels, 44100, dataBytes);
    for (uint32_t i = 0; i < dataBytes; ++i)
        out.push_back(uint8_t(in.Byte()));
    return out;
}

void FuzzClipSamples(Reader& in)
{
    AudioClip* clip = static_cast<AudioClip*>(CreateObjectFromClassID(kAudioClipClassID, 0, kMemBaseObject, kCreateAndRegister));
    const uint32_t kind = in.Byte() % 5;
    const int channels = int(in.Byte() % 4);
    const uint32_t frames = in.Word() % 1024;
    if (kind == 4)
        clip->Init("fuzz", frames, channels, 44100, false, false);
    else
    {
        clip->SetAudioData(WavBytes(8 * int(kind + 1), channels > 0 ? channels : 1, frames, in));
        clip->SetType(kTypeWAV);
        clip->FinishLoad(0);
    }
    const uint32_t arrayChannels = uint32_t(clip->GetChannelCount() > 0 ? clip->GetChannelCount() : 1);
    for (int step = 0; step < 32 && !in.Done(); ++step)
    {
        const bool write = (in.Byte() & 1) != 0;
        const uint32_t count = in.Word() % 2048;
        // Offsets inside, at and past the end, and far past it.
        const uint32_t offset = (in.Byte() & 1) != 0 ? in.Long() : in.Word() % (frames + 8);
        std::vector<float> values(size_t(count) * arrayChannels);
        for (float& value : values)
            value = float(int8_t(in.Byte())) / 64.0f;
        if (write)
            clip->SetData(values.data(), count, offset);
        else
            clip->GetData(values.data(), count, offset);
    }
    DestroyEngineObject(clip);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (gManager == nullptr)
        Start();
    if (size < 2)
        return 0;
    Reader in{data + 1, size - 1};
    if ((data[0] & 1) == 0)
        FuzzDownloadFile(in);
    else
        FuzzClipSamples(in);
    return 0;
}
