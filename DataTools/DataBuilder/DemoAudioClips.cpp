/*
 * Turns each row of a private table into an AudioClip: synthesises a sine, encodes it as the row
 * asks and adds the clip to the given file in table order. The public list exposes the same rows'
 * names and types.
 */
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
    // Must agree with row.type, which the clip declares for these bytes, unless module is set.
    ClipEncoding encoding;
    bool module;
    float frequency;  // Hz of the sine
    bool is3D;
};

// The last is the first level's 3D tone (DemoLevelAudio.cpp).
const ClipSource kSources[] = {
    {{"SineWAV", AudioKit::kTypeWAV}, ClipEncoding::kWAV, false, 440.0f, false},
    {{"SineAIFF", AudioKit::kTypeAIFF}, ClipEncoding::kAIFF, false, 440.0f, false},
    {{"SineRaw", AudioKit::kTypeRaw}, ClipEncoding::kRaw, false, 440.0f, false},
    {{"SineVorbis", AudioKit::kTypeOggVorbis}, ClipEncoding::kOggVorbis, false, 440.0f, false},
    {{"SineMPEG", AudioKit::kTypeMPEG}, ClipEncoding::kMPEG, false, 440.0f, false},
    {{"SineMOD", AudioKit::kTypeMOD}, ClipEncoding::kWAV, true, 440.0f, false},
    {{"ToneWAV660", AudioKit::kTypeWAV}, ClipEncoding::kWAV, false, 660.0f, true},
};
} // namespace

// Copied by index: a row appended to kSources is built but stays unlisted until added here.
const DemoAudioClipRow kDemoAudioClips[] = {
    kSources[0].row, kSources[1].row, kSources[2].row, kSources[3].row,
    kSources[4].row, kSources[5].row, kSources[6].row,
};
const int kDemoAudioClipCount = sizeof(kDemoAudioClips) / sizeof(kDemoAudioClips[0]);

void AddDemoAudioClips(DemoDataBuild& build, const std::string& fileName)
{
    for (const ClipSource& source : kSources)
    {
        // As many samples as the rate: 44100 at 44100 Hz last one second.
        const std::vector<float> sine = MakeSineWave(source.frequency, kSampleRate, kSampleRate, 0.5f);
        AudioClip* clip = build.Create<AudioClip>();
        // Ends the whole loop: clips already added stay, later rows are skipped.
        if (clip == nullptr)
            return;
        clip->SetName(source.row.name);
        clip->SetType(source.row.type);
        // Raw bytes say nothing of their layout: the clip names it.
        clip->SetFormat(source.row.type == AudioKit::kTypeRaw ? AudioKit::kFormatPCM16 : AudioKit::kFormatNone);
        clip->Set3D(source.is3D);
        clip->SetLoadType(kDecompressOnLoad);
        // SineMOD takes the first branch, so its kWAV encoding and 440 Hz sine go unused.
        clip->SetAudioData(source.module ? WriteSineModule() : EncodeClip(source.encoding, sine, kSampleRate));
        build.AddObject(fileName, *clip);
    }
}
