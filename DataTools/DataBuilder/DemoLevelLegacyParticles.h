#pragma once
// The first level's legacy particles (see DemoLevelLegacyParticles.cpp).

#include <string>

class DemoDataBuild;
class GameObject;

// "Legacy": the game object's name.
extern const char* const kDemoLegacyParticlesName;

// "Legacy" with its emitter, animator, world collider and particle renderer
// (stored switched off unless rendererEnabled), in fileName; null when any
// cannot be made.
GameObject* AddDemoLegacyParticles(DemoDataBuild& build, const std::string& fileName, bool rendererEnabled);
