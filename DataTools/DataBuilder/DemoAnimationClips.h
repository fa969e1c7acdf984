#pragma once
// The demo's animation clips: one looping clip with rotation, position,
// light, material colour and script field curves and two events, and its
// copy with compressed rotations.

#include <string>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Mono/MonoScript.h"

class DemoDataBuild;
class AnimationClip;

// Names of the two clips, in the order they are added.
extern const char kDemoClipName[];
extern const char kDemoCompressedClipName[];

// Fills a clip with the demo's curves and events (2 s at 30 fps, looping);
// the script's "speed" field gets a curve when a script is given.
void FillDemoAnimationClip(AnimationClip& clip, const PPtr<MonoScript>& script = PPtr<MonoScript>());
void AddDemoAnimationClips(DemoDataBuild& build, const std::string& fileName, MonoScript* script);
