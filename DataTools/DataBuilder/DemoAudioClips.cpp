#include "DataTools/DataBuilder/DemoAudioClips.h"

#include "DataTools/AudioClipWriter/AudioClipEncoder.h"
#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "Runtime/Audio/AudioClip.h"

namespace
{
const int kSampleRate = 44100;

struct ClipSource
{
    DemoAudioClipRow row;
    ClipEncoding encoding;
    bool module;
};

const ClipSource kSources[] = {
    {{"SineWAV", AudioKit::kTypeWAV}, ClipEncoding::kWAV, false},
    {{"SineAIFF", AudioKit::kTypeAIFF}, ClipEncoding::kAIFF, false},
    {{"SineRaw", AudioKit::kTypeRaw}, ClipEncoding::kRaw, false},
    {{"SineVorbis", AudioKit::kTypeOggVorbis}, ClipEncoding::kOggVorbis, false},
    {{"SineMPEG", AudioKit::kTypeMPEG}, ClipEncoding::kMPEG, false},
    {{"SineMOD", AudioKit::kTypeMOD}, ClipEncoding::kWAV, true},
};
} // namespace

const DemoAudioClipRow kDemoAudioClips[] = {
    kSources[0].row, kSources[1].row, kSources[2].row, kSources[3].row, kSources[4].row, kSources[5].row,
};
const int kDemoAudioClipCount = sizeof(kDemoAudioClips) / sizeof(kDemoAudioClips[0]);

void AddDemoAudioClips(DemoDataBuild& build, const std::string& fileName)
{
    const std::vector<float> sine = MakeSineWave(440.0f, kSampleRate, kSampleRate, 0.5f);
    for (const ClipSource& source : kSources)
    {
        AudioClip* clip = build.Create<AudioClip>();
        if (clip == nullptr)
            return;
        clip->SetName(source.row.name);
        clip->SetType(source.row.type);
        // Raw bytes say nothing of their layout: the clip names it.
        clip->SetFormat(source.row.type == AudioKit::kTypeRaw ? AudioKit::kFormatPCM16 : AudioKit::kFormatNone);
        clip->Set3D(false);
        clip->SetLoadType(kDecompressOnLoad);
        clip->SetAudioData(source.module ? WriteSineModule() : EncodeClip(source.encoding, sine, kSampleRate));
        build.AddObject(fileName, *clip);
    }
}
