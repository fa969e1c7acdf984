#pragma once
// The first level's sound (see DemoLevelAudio.cpp).

#include <string>

class DemoDataBuild;
class GameObject;

// The tone's distance ahead of the camera at the start (the demo's audio
// behaviour moves it to 8 m).
const float kDemoToneNearDistance = 2.0f;

// Adds the listener and the two sources to the level in fileName; the clips
// must have been made. Answers "Demo Tone", which gets the behaviour that
// moves it, or null.
GameObject* AddDemoLevelAudio(DemoDataBuild& build, const std::string& fileName);
