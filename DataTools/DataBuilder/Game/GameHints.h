#pragma once
// The hint queue and the segment listener as levels and test scenes hold
// them: the queue's panel texture, the queue's object (Tags.HintQueue) with
// its two text styles, hint lists of (text key, second-line key, duration)
// rows, and the segment listener on a giant spawner, subscribed by the
// spawner's start clip after the spawn.
//
// Sections: the panel; the queue; hint lists; the segment listener; the
// playable level's hints.

#include <string>
#include <vector>

#include "DataTools/DataBuilder/Game/GameSceneKit.h"

class MonoBehaviour;

// ---- The panel ---------------------------------------------------------------------------------------
// The queue's background texture, by this name; stored once in the file.
extern const char kHintPanelTexture[];
void AddHintPanelTexture(GameBuildContext& context, const std::string& file);

// ---- The queue --------------------------------------------------------------------------------------
// The queue's object of that name, tagged, with the panel and its text and
// second-line styles on child objects of their own; answers the queue.
MonoBehaviour* AddHintQueue(GameBuildContext& context, const std::string& file, const std::string& name);

// ---- Hint lists -------------------------------------------------------------------------------------
struct GameHintRow
{
    // GameConstants entries, or the keys themselves when keysAreConstants is false.
    std::string textKey;
    // Empty: a one-line hint.
    std::string subtextKey;
    float duration;
};

// A HintList of the rows, in order, on a new object of that name.
MonoBehaviour* AddHintList(GameBuildContext& context, const std::string& file, const std::string& name,
                           const std::vector<GameHintRow>& rows, bool keysAreConstants);

// ---- The segment listener -------------------------------------------------------------------------
// When the spawner's start clip subscribes the listener: after the spawn.
extern const float kSegmentListenerSubscribeSeconds;

// A SegmentListener on the spawner's object (AddGiantSpawner's, with a
// start clip), its giant link the spawner's PrefabSpawner; the start clip
// sends "Subscribe" (Messages.Subscribe) at kSegmentListenerSubscribeSeconds,
// unless subscribeFromClip is false (a level whose flow's start subscribes it).
MonoBehaviour* AddSegmentListener(GameBuildContext& context, const std::string& file, GameObject& spawner,
                                  bool subscribeFromClip = true);

// ---- The playable level's hints ---------------------------------------------------------------------
// "Hint Queue" (Objects.HintQueue) and the level's list of three hints:
// steering and tapping in two lines, grabbing in one.
void AddLevelHints(GameBuildContext& context, const std::string& file);
