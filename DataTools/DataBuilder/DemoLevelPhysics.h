#pragma once
// The first level's falling bodies (see DemoLevelPhysics.cpp).

#include <string>

class DemoDataBuild;
class GameObject;

enum : int { kDemoPhysicsBodyCount = 3 };

// The bodies, in order; each gets the behaviour that logs its fall.
void AddDemoLevelPhysics(DemoDataBuild& build, const std::string& fileName, GameObject* bodies[kDemoPhysicsBodyCount]);
