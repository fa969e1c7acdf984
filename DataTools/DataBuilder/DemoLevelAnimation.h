#pragma once
// The first level's animated cube (see DemoLevelAnimation.cpp).

#include <string>

class DemoDataBuild;
class GameObject;

// "Demo Swing", whose Animation plays the demo's looping clip on the cube
// "Arm" below it; the game object that gets the behaviour hearing the
// clip's events, or null when the cube, its material or the clip is missing.
GameObject* AddDemoLevelAnimation(DemoDataBuild& build, const std::string& levelFile);
