// The kit's float mixer on 32 looping 3D voices against OpenAL Soft mixing 32
// sources of the same PCM on its loopback device, one 1024-frame block each;
// and a Vorbis clip decoded by the kit against sf_readf_float on the same
// bytes. Both count the process's CPU time (the kit has threads of its own).
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <cstring>
#include <vector>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "DataTools/AudioClipWriter/AudioClipEncoder.h"
#include "Runtime/Audio/Kit/AudioKit.h"
#include "Runtime/Audio/Kit/AudioKitOutput.h"
#include "Tests/TestSupport/AudioDemandOutput.h"

using namespace AudioKit;

namespace
{
// Sets the audio kit against two libraries on equal input: OpenAL Soft for mixing and libsndfile
// for Vorbis decoding. Each benchmark installs an AudioDemandOutput, creates its own System on it,
// and releases both when done. The mixing benchmark builds the same scene twice, from one block of
// PCM with matching positions. The decoding benchmark lets libsndfile read the encoded bytes from
// memory through the callbacks Length, Seek, Read, Write and Tell, which share a MemoryRead.
const int kVoices = 32;
const int kBlock = 1024;
const int kRate = 44100;

void BM_Mixing32VoicesAgainstOpenALSoft(benchmark::State& state)
{
    // One second holds 440 whole cycles, so the looping voices wrap without a jump.
    const std::vector<float> pcm = MakeSineWave(440.0f, kRate, kRate, 0.25f);
    const std::vector<uint8_t> wav = EncodeClip(ClipEncoding::kWAV, pcm, kRate);

    AudioDemandOutput output;
    SetPlatformOutput(&output);
    System* system = nullptr;
    System_Create(&system);
    // Set before init, so that one mixed block is 1024 frames, the amount the reference renders
    // per call.
    system->setDSPBufferSize(kBlock, 4);
    system->init(100, 0, nullptr);
    CreateSoundExInfo info = {};
    info.size = sizeof(info);
    info.length = static_cast<unsigned int>(wav.size());
    info.suggestedSoundType = kTypeWAV;
    Sound* sound = nullptr;
    // With kModeOpenMemory the first argument is the address of the data and not a file name, so
    // info.length has to give its size.
    system->createSound(reinterpret_cast<const char*>(wav.data()),
                        kModeOpenMemory | kModeSoftware | kMode3D | kModeLoopNormal, &info, &sound);
    for (int i = 0; i < kVoices; ++i)
    {
        Channel* channel = nullptr;
        system->playSound(kChannelFree, sound, false, &channel);
        // Places the voices in 4 rows of 8. Voice 13 gets x = 5 - 4 = 1 and z = 1 + 1 = 2; the
        // OpenAL sources below use the same formula.
        const Vector position{float(i % 8) - 4.0f, 0.0f, float(i / 8) + 1.0f};
        channel->set3DAttributes(&position, nullptr);
    }
    // Brings the new positions into the mix once. It stays outside the timed call, which covers
    // mixing alone.
    system->update();
    std::vector<float> mixed(size_t(kBlock) * 2);

    // OpenAL Soft: the same PCM in one buffer, 32 looping positioned sources.
    auto openLoopback = reinterpret_cast<ALCdevice*(ALC_APIENTRY*)(const ALCchar*)>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    // Loopback rendering is an OpenAL Soft extension, so its functions are looked up by name. Such
    // a device plays nothing itself and mixes only when render is called.
    auto render = reinterpret_cast<void(ALC_APIENTRY*)(ALCdevice*, ALCvoid*, ALCsizei)>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* device = openLoopback(nullptr);
    // Name and value pairs ended by a 0. The format has to fit the buffer given to render: stereo
    // floats, 2048 for a block.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, kRate, ALC_MONO_SOURCES, kVoices, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    // The al calls below act on the current context, so this comes before the first of them.
    alcMakeContextCurrent(context);
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // The size is in bytes: 44100 floats take 176400.
    alBufferData(buffer, alGetEnumValue("AL_FORMAT_MONO_FLOAT32"), pcm.data(), static_cast<ALsizei>(pcm.size() * 4), kRate);
    std::vector<ALuint> sources(kVoices);
    alGenSources(kVoices, sources.data());
    for (int i = 0; i < kVoices; ++i)
    {
        alSourcei(sources[i], AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(sources[i], AL_LOOPING, AL_TRUE);
        alSource3f(sources[i], AL_POSITION, float(i % 8) - 4.0f, 0.0f, float(i / 8) + 1.0f);
        alSourcePlay(sources[i]);
    }
    std::vector<float> rendered(size_t(kBlock) * 2);

    auto ours = [&] {
        system->mixBlocks(mixed.data(), 1);
        benchmark::DoNotOptimize(mixed.data());
    };
    auto reference = [&] {
        render(device, rendered.data(), kBlock);
        benchmark::DoNotOptimize(rendered.data());
    };
    benchmark_support::CompareWithReference(state, ours, reference, 1.0, 15, CLOCK_PROCESS_CPUTIME_ID);

    // Sources go before the buffer, because OpenAL refuses to delete a buffer still attached to a
    // source. The context is made not current before it is destroyed, and the device closes last.
    alDeleteSources(kVoices, sources.data());
    alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    // The System is released while its output still exists; the output is a local that ends with
    // this function.
    system->release();
    SetPlatformOutput(nullptr);
}
BENCHMARK(BM_Mixing32VoicesAgainstOpenALSoft);

// The state behind libsndfile's user pointer. The bytes are borrowed and must outlive the open
// handle; position is the offset of the next read.
struct MemoryRead
{
    const std::vector<uint8_t>* bytes;
    sf_count_t position;
};

sf_count_t Length(void* user)
{
    return static_cast<sf_count_t>(static_cast<MemoryRead*>(user)->bytes->size());
}
sf_count_t Seek(sf_count_t offset, int whence, void* user)
{
    MemoryRead& file = *static_cast<MemoryRead*>(user);
    // The offset counts from the start, the current position or the end: in 1000 bytes, -10 from
    // the end gives 990.
    file.position = (whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.position : Length(user)) + offset;
    return file.position;
}
sf_count_t Read(void* out, sf_count_t count, void* user)
{
    MemoryRead& file = *static_cast<MemoryRead*>(user);
    const sf_count_t left = Length(user) - file.position;
    // Cuts a request to what is left: 20 bytes asked for at position 90 of 100 yield 10. At or
    // beyond the end the result is 0, which tells libsndfile that the data is over.
    const sf_count_t n = count < left ? count : (left > 0 ? left : 0);
    std::memcpy(out, file.bytes->data() + file.position, static_cast<size_t>(n));
    file.position += n;
    return n;
}
// Fills the write slot of the callback table; the file is opened for reading, and 0 means nothing
// was written.
sf_count_t Write(const void*, sf_count_t, void*)
{
    return 0;
}
sf_count_t Tell(void* user)
{
    return static_cast<MemoryRead*>(user)->position;
}

void BM_VorbisThroughTheKitAgainstSndfile(benchmark::State& state)
{
    const std::vector<uint8_t> vorbis =
        EncodeClip(ClipEncoding::kOggVorbis, MakeSineWave(440.0f, kRate, kRate, 0.5f), kRate);
    AudioDemandOutput output;
    SetPlatformOutput(&output);
    System* system = nullptr;
    System_Create(&system);
    system->init(100, 0, nullptr);
    auto ours = [&] {
        CreateSoundExInfo info = {};
        info.size = sizeof(info);
        info.length = static_cast<unsigned int>(vorbis.size());
        info.suggestedSoundType = kTypeOggVorbis;
        Sound* sound = nullptr;
        system->createSound(reinterpret_cast<const char*>(vorbis.data()), kModeOpenMemory | kMode2D, &info, &sound);
        // Released within the timed call, so the next call has to create and decode the sound
        // again.
        sound->release();
    };
    std::vector<float> frames(kRate);
    auto reference = [&] {
        SF_VIRTUAL_IO io = {&Length, &Seek, &Read, &Write, &Tell};
        // A new reader at position 0 for each call, so a pass decodes from the first byte.
        MemoryRead file{&vorbis, 0};
        // libsndfile expects the format field to be 0 when it opens a file for reading, as it
        // fills the structure in itself.
        SF_INFO info = {};
        SNDFILE* handle = sf_open_virtual(&io, SFM_READ, &info, &file);
        // The clip is mono, so kRate frames fill the buffer exactly.
        sf_readf_float(handle, frames.data(), kRate);
        sf_close(handle);
        benchmark::DoNotOptimize(frames.data());
    };
    benchmark_support::CompareWithReference(state, ours, reference, 1.0, 15, CLOCK_PROCESS_CPUTIME_ID);
    system->release();
    SetPlatformOutput(nullptr);
}
BENCHMARK(BM_VorbisThroughTheKitAgainstSndfile)->Unit(benchmark::kMillisecond);
} // namespace


