/*
 * Synthesises the game's sounds from small tables of tones and stores them as engine clips, so no
 * recorded audio is needed. A row is rendered to 16-bit samples, wrapped as a WAV file in memory
 * and added to a build file; an AudioAsset then refers to the clip by name and carries its
 * playback settings. Scenes refer to the asset, again by name. The remaining functions put a
 * listener or a music cue into a scene.
 */
#include "DataTools/DataBuilder/Game/GameAudio.h"

#include <cmath>
#include <cstring>

#include "DataTools/AudioClipWriter/AudioClipEncoder.h"
#include "DataTools/DataBuilder/DemoScriptFields.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"

const char kTitleMusicAsset[] = "TitleMusic";
const char kLevelMusicAsset[] = "LevelMusic";
const char kWindmillCreakAsset[] = "WindmillCreak";
const char kClickAsset[] = "Click";

namespace
{
// Both the rendering and the WAV header use this rate; if they differed, clips would play at the
// wrong pitch and length.
const int kSampleRate = 44100;
const double kTwoPi = 6.283185307179586;
// Serves as the key for finding the script and as the class in references to such assets.
const char kAudioAssetClass[] = "AudioAsset";
} // namespace

// ---- Clips ----------------------------------------------------------------------------------------
std::vector<int16_t> RenderGameToneClip(const GameToneClipRow& row)
{
    // Rounded to the nearest frame: 0.25 seconds gives 11025 frames.
    const int frames = int(std::lround(row.seconds * kSampleRate));
    // A count below 1 is taken as mono. AddGameToneClips applies the same rule to the header, and
    // the two must agree or the data would be read with the wrong layout.
    const int channels = row.channels < 1 ? 1 : row.channels;
    std::vector<int16_t> samples(size_t(frames) * channels);
    for (int frame = 0; frame < frames; ++frame)
    {
        const double t = double(frame) / kSampleRate;
        // With a switch at 0.12 seconds, frames 0 to 5291 use the first set and frame 5292 starts
        // the later one. A switch at 1e9 lies beyond the clip's end, so the later set is not used.
        // Time runs on across the switch rather than starting again.
        const float* frequencies = t < row.switchAt ? row.frequencies : row.laterFrequencies;
        double value = 0.0;
        // A frequency of 0 marks an empty slot. The amplitude applies to each tone, so three tones
        // at 0.08 can add up to 0.24.
        for (int i = 0; i < 3; ++i)
            if (frequencies[i] > 0.0f)
                value += row.amplitude * std::sin(kTwoPi * frequencies[i] * t);
        // Tones that add up beyond full scale are cut off here; unclamped, the conversion to 16
        // bits could wrap round and crackle.
        value = value > 1.0 ? 1.0 : value < -1.0 ? -1.0 : value;
        const int16_t sample = int16_t(std::lround(value * 32767.0));
        // Channels are interleaved within a frame, and each gets the same sample.
        for (int channel = 0; channel < channels; ++channel)
            samples[size_t(frame) * channels + channel] = sample;
    }
    return samples;
}

void AddGameToneClips(DemoDataBuild& build, const std::string& file, const GameToneClipRow* rows, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const GameToneClipRow& row = rows[i];
        const std::vector<int16_t> samples = RenderGameToneClip(row);
        const uint32_t dataBytes = uint32_t(samples.size() * sizeof(int16_t));
        std::vector<uint8_t> bytes = PCMWavHeader(16, row.channels < 1 ? 1 : row.channels, kSampleRate, dataBytes);
        // The header's length is noted before the buffer grows, because the samples are written
        // from that offset on.
        const size_t header = bytes.size();
        bytes.resize(header + dataBytes);
        // Little-endian, as the WAV file keeps it.
        for (size_t s = 0; s < samples.size(); ++s)
        {
            // The cast to unsigned keeps the bit pattern of negative samples: -2 becomes 0xFFFE
            // and is stored as FE, then FF.
            bytes[header + 2 * s] = uint8_t(uint16_t(samples[s]) & 0xFF);
            bytes[header + 2 * s + 1] = uint8_t(uint16_t(samples[s]) >> 8);
        }
        AudioClip* clip = build.Create<AudioClip>();
        // Stops at the first clip that can't be created; rows before it stay in the build and
        // later ones are skipped.
        if (clip == nullptr)
            return;
        clip->SetName(row.name);
        // The bytes are a complete WAV file, header included, so the type has to say so.
        clip->SetType(AudioKit::kTypeWAV);
        clip->SetFormat(AudioKit::kFormatNone);
        clip->Set3D(row.is3D);
        clip->SetLoadType(kDecompressOnLoad);
        clip->SetAudioData(bytes);
        build.AddObject(file, *clip);
    }
}

// ---- Data assets -------------------------------------------------------------------------------------
MonoBehaviour* AddGameAudioAsset(GameBuildContext& context, const std::string& file, const char* assetName,
                                 const char* clipName, std::vector<GameFieldRow> settings)
{
    // The script is looked up first, so a missing class is reported before an object has been
    // created.
    const auto script = context.scripts.find(kAudioAssetClass);
    if (script == context.scripts.end())
    {
        context.Fail(std::string("no script image of the build has the data-asset class ") + kAudioAssetClass);
        return nullptr;
    }
    MonoBehaviour* asset = context.build.Create<MonoBehaviour>();
    if (asset == nullptr)
        return nullptr;
    // A MonoBehaviour without a GameObject is how the engine stores a data asset. The script is
    // set before the binding, and the field rows follow once the object is bound.
    asset->SetScriptReferenceInternal(PPtr<MonoScript>(script->second));
    asset->SetName(assetName);
    context.build.AddObject(file, *asset);
    BindDemoBehaviour(*asset);
    // A null clip name gives an asset without a clip reference.
    if (clipName != nullptr)
        context.fields.Add(asset, FieldReference("clip", clipName, "AudioClip"));
    // The settings were passed by value, so the rows can be moved out of the local vector.
    for (GameFieldRow& row : settings)
        context.fields.Add(asset, std::move(row));
    return asset;
}

// ---- The game's sound ------------------------------------------------------------------------------------
namespace
{
// Soft chords that loop seamlessly in four seconds, and the windmill's short high creak.
const GameToneClipRow kGameClips[] = {
    {"GameTitleMusic", 1, 4.0f, {196.0f, 247.0f, 294.0f}, {}, 1e9f, 0.08f, false},
    {"GameLevelMusic", 1, 4.0f, {220.0f, 277.0f, 330.0f}, {}, 1e9f, 0.08f, false},
    {"GameWindmillCreak", 1, 0.25f, {1760.0f}, {}, 1e9f, 0.6f, true},
    // The screens' button press: a short high tick, heard the same anywhere.
    {"GameClick", 1, 0.08f, {2500.0f}, {}, 1e9f, 0.5f, false},
};
} // namespace

void AddGameSounds(GameBuildContext& context, const std::string& file)
{
    // The music loops without a click because its tones are whole numbers of hertz: 196 Hz over 4
    // seconds is exactly 784 cycles, so the end meets the start at the same phase.
    AddGameToneClips(context.build, file, kGameClips, int(sizeof(kGameClips) / sizeof(kGameClips[0])));
    AddGameAudioAsset(context, file, kTitleMusicAsset, "GameTitleMusic", {FieldFloat("volume", 0.5f)});
    AddGameAudioAsset(context, file, kLevelMusicAsset, "GameLevelMusic", {FieldFloat("volume", 0.5f)});
    // Heard across the meadow: the level's camera stands some 40 m from the windmill.
    AddGameAudioAsset(context, file, kWindmillCreakAsset, "GameWindmillCreak",
                      {FieldFloat("minDistance", 10.0f), FieldFloat("maxDistance", 90.0f)});
    // No settings are passed, so the click keeps the script's defaults.
    AddGameAudioAsset(context, file, kClickAsset, "GameClick");
}

// ---- Scene parts ------------------------------------------------------------------------------------------
void AddGameListener(DemoDataBuild& build, const std::string& file, GameObject* camera)
{
    AddGameComponent<AudioListener>(build, file, camera);
}

// Places an object with a MusicCue that refers to an audio asset by name. The asset may live in
// another build file than the cue, as the file given here is the cue's own.
MonoBehaviour* AddGameMusicCue(GameBuildContext& context, const std::string& file, const char* objectName,
                               const char* assetName)
{
    MonoBehaviour* cue =
        AddGameBehaviour(context, file, AddPlacedObject(context.build, file, objectName, GamePlacement()), "MusicCue");
    context.fields.Add(cue, FieldReference("asset", assetName, kAudioAssetClass));
    return cue;
}
