#pragma once
// The game's sound: generated 16-bit PCM clips (sums of sines), AudioAsset
// data assets (script objects of the game's AudioAsset class on no game
// object, their fields set by the field table), the listener on a level's
// main camera, and a level's MusicCue.
//
// Sections: clips; data assets; the game's sound; scene parts.

#include <string>
#include <vector>

#include "DataTools/DataBuilder/Game/GameSceneKit.h"

class MonoBehaviour;

// ---- Clips ----------------------------------------------------------------------------------------
// A clip of sines at 44100 Hz: the first frequencies (0 for none) until
// switchAt seconds, the later ones after it, each at the amplitude, in every
// channel. A whole number of cycles of each frequency in the clip's length
// makes a seamless loop.
struct GameToneClipRow
{
    const char* name;
    int channels;
    float seconds;
    float frequencies[3];
    float laterFrequencies[3];
    float switchAt;
    float amplitude;
    bool is3D;
};

// The row's samples as interleaved 16-bit frames.
std::vector<int16_t> RenderGameToneClip(const GameToneClipRow& row);
// Makes the clips (WAV, decompressed on load) in the file.
void AddGameToneClips(DemoDataBuild& build, const std::string& file, const GameToneClipRow* rows, int count);

// ---- Data assets -------------------------------------------------------------------------------------
// An AudioAsset of the clip, named, in the file; settings are field rows of
// the asset ("volume", "maxDistance", ...). Null (the reason kept) when the
// class has no script asset.
MonoBehaviour* AddGameAudioAsset(GameBuildContext& context, const std::string& file, const char* assetName,
                                 const char* clipName, std::vector<GameFieldRow> settings = {});

// ---- The game's sound ------------------------------------------------------------------------------------
// The levels' music, the windmill's creak and the screens' click, clips and assets, in the file.
void AddGameSounds(GameBuildContext& context, const std::string& file);
extern const char kTitleMusicAsset[];
extern const char kLevelMusicAsset[];
extern const char kWindmillCreakAsset[];
// The screens' button press.
extern const char kClickAsset[];

// ---- Scene parts ------------------------------------------------------------------------------------------
// The scene's listener, on its main camera.
void AddGameListener(DemoDataBuild& build, const std::string& file, GameObject* camera);
// An object of the name holding a MusicCue of the asset (mode 0, volume 1, fade 1 s, no delay).
MonoBehaviour* AddGameMusicCue(GameBuildContext& context, const std::string& file, const char* objectName,
                               const char* assetName);
