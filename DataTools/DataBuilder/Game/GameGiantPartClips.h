#pragma once
// The clips that turn one of the giant's parts (an arm, the torso) through
// a row of poses: each key holds the part's rotation and its centre, which
// turns with it about a pivot (a shoulder), with smoothed tangents. The
// combat's and the attack's clips are made through here.

#include <string>
#include <utility>
#include <vector>

#include "DataTools/DataBuilder/Game/GameSceneKit.h"
#include "Runtime/Math/Vector3.h"

class AnimationClip;

// The part's turn at a share of the clip, in degrees about the giant's axes.
struct GiantPose
{
    float at;
    Vector3f euler;
};

struct GiantPartMotion
{
    const char* part; // the part's object, a child of the giant
    // The centre lies centreFromPivot from the pivot in the part's turned
    // space; a part that turns in place has it zero.
    Vector3f pivot;
    Vector3f centreFromPivot;
    float seconds;
    int keysPerClip; // the clip holds keysPerClip + 1 keys, evenly spaced
    const std::vector<GiantPose>* poses;
};

// The pose at a share of the clip, the turns linear between the poses.
Vector3f GiantPoseAt(const std::vector<GiantPose>& poses, float at);

// A clip of the name holding the part's motion, its events (each a share of
// the clip and a function name), at 30 samples a second in the wrap mode,
// into the file. Null, with nothing added, when the name is empty or the
// clip cannot be made.
AnimationClip* AddGiantPartClip(GameBuildContext& context, const std::string& file, const std::string& name,
                                const GiantPartMotion& motion, int wrapMode,
                                const std::vector<std::pair<float, std::string>>& events);
