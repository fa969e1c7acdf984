#pragma once
// The test scenes of the sound players, the music manager and the animation
// library (rows of the builder's test-scene table), with the test clips,
// audio assets and animation clips they play.

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

// Audio assets' defaults, a delayed stereo play beside an undelayed one,
// rolloff modes kept and replaced, and a one-shot player at a point.
GameObject* BuildAudioPlayers(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// Random sound players started in one frame with and without rapid
// repeats, a chance of 0, a cycling relay over three players and a random
// start range past the clip's length.
GameObject* BuildRandomSoundPlayers(GameBuildContext& context, const std::string& file,
                                    const GameSharedAssets& assets);
// Every sound relay and trigger, a periodic trigger and a targeted player.
GameObject* BuildSoundRelays(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// A fade of a looping player while the game's time scale is 0.
GameObject* BuildAudioFade(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// The music manager's requests, and a load of the playable level.
GameObject* BuildMusicManager(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// Characters with animation libraries: two sharing a clip, colliding
// trigger texts, speeds and scaled lengths, a late clip, an empty library,
// an exclusive mixing list with an unset item, and a library copy.
GameObject* BuildAnimationLibrary(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// A sound trigger whose asset is unset and a relay without a random sound player.
GameObject* BuildAudioFailures(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// A character's animation sets and speed controller, and a cart whose speed
// picks its clip (its target left empty).
GameObject* BuildAnimationSets(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
