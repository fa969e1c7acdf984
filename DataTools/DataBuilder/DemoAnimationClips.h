#pragma once
// The demo's animation clips: one looping clip with rotation, position and
// float curves and two events, and its copy with compressed rotations.

#include <string>

class DemoDataBuild;
class AnimationClip;

// Names of the two clips, in the order they are added.
extern const char kDemoClipName[];
extern const char kDemoCompressedClipName[];

// Fills a clip with the demo's curves and events (2 s at 30 fps, looping).
void FillDemoAnimationClip(AnimationClip& clip);
void AddDemoAnimationClips(DemoDataBuild& build, const std::string& fileName);
