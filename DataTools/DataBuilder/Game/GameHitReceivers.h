#pragma once
// The road of a hit as scene data (the giant's rage meter, which grabs
// reach, is GameGiantRage.h's): a unit's trigger forwarder with its hit
// receiver (replacing, animated or model swap); the score sounds; and the
// scoring object's score keeper, score listener, game statistics and results.
//
// Sections: units; scoring.

#include <string>
#include <vector>

#include "DataTools/DataBuilder/Game/GameSceneKit.h"

class GameObject;
class MonoBehaviour;
struct GameSharedAssets;

// ---- Units ---------------------------------------------------------------------------------------
// A HitForwarder on the unit's object passing its trigger contacts to a new
// receiver of the class there; answers the receiver.
MonoBehaviour* AddUnitHitReceiver(GameBuildContext& context, const std::string& file, GameObject& unit,
                                  const std::string& receiverClass);
// The same with its replacement, a prefab (a game object under an inactive
// holder): for ReplacingHitReceiver and ModelSwapHitReceiver.
MonoBehaviour* AddReplacingHitReceiver(GameBuildContext& context, const std::string& file, GameObject& unit,
                                       const std::string& receiverClass, GameObject* replacement);

// The two shakes of a struck fence (kFenceShakeClips), which rock the
// fence's child of the name kFenceBoards, in the file.
void AddFenceShakeClips(DemoDataBuild& build, const std::string& file);
extern const char* const kFenceShakeClips[2];
extern const char kFenceBoards[];
// The unit's Animation of the two shakes and its AnimatedHitReceiver
// blending one of them (the unit's boards are its child of that name).
MonoBehaviour* AddFenceHitReceiver(GameBuildContext& context, const std::string& file, GameObject& fence);

// The cart's crash sound and the score sounds: their clips and audio assets, in the file.
void AddHitSoundAssets(GameBuildContext& context, const std::string& file);

// The playable level's props ("House N", "Cart N", "Fence N", made before):
// each house a ReplacingHitReceiver leaving "House Rubble" (its streamed
// spawner, when it has one, releasing its peasants); each fence its shakes
// (its parts moved under its child kFenceBoards); each cart a
// ModelSwapHitReceiver swapping it for "Broken Cart" (a ModelSwapHolder),
// its anchor "Cart N Crash" holding a targeted sound player of the crash.
// The two prefabs stand under the inactive "Rubble Prefabs".
void AddLevelPropHitReceivers(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);

// ---- Scoring ---------------------------------------------------------------------------------------

// One ObjectiveRule: its unit types' numbers and its numbers (ObjectiveMeasure,
// ObjectiveComparison and ObjectiveValueMode by value).
struct GameObjective
{
    std::vector<float> unitTypes;
    int id;
    int measure;
    int comparison;
    float threshold;
    int ratioMode;
    int reward;
};

struct GameScoringParts
{
    int rageMultiplier = 2;
    int weaponMultiplier = 3;
    // Summed with credited strikes, grabs and credited strikes.
    std::vector<float> unitsA;
    std::vector<float> unitsB;
    std::vector<float> unitsC;
    std::vector<GameObjective> objectives;
};

// On the scoring object, which holds the ScoringInfo: ScoreKeeper,
// ScoreListener (its keeper that one), GameStats and ResultsBehaviour (its
// statistics and keeper those), and beside it the score sounds
// (GameConstants.Objects.ScoreSounds: an AudioPlayer and a SoundPair).
void AddScoringParts(GameBuildContext& context, const std::string& file, GameObject& scoring,
                     const GameScoringParts& parts);
// The playable level's: rage 2, weapon 3; the peasants' credited strikes,
// grabs and the buildings' credited strikes; four objectives (buildings
// struck, a share of the peasants hit, grabs, friends struck at most).
GameScoringParts LevelScoringParts();
