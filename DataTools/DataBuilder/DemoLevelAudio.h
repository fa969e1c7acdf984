#pragma once
// The first level's sound (see DemoLevelAudio.cpp).

#include <string>

class DemoDataBuild;
class GameObject;

// The tone's distance ahead of the camera at the start (the demo's audio
// behaviour moves it to 8 m).
const float kDemoToneNearDistance = 2.0f;

// The game objects that get the demo's audio behaviours (any may be null).
struct DemoLevelAudioObjects
{
    // "Demo Tone": the behaviour that moves it.
    GameObject* tone = nullptr;
    // "Demo Script Clip": the behaviour that makes its clip and plays it.
    GameObject* scriptClip = nullptr;
    // "Main Camera", the listener: the script filter.
    GameObject* listener = nullptr;
};

// Adds the listener and the three sources to the level in fileName; the
// clips must have been made.
DemoLevelAudioObjects AddDemoLevelAudio(DemoDataBuild& build, const std::string& fileName);
