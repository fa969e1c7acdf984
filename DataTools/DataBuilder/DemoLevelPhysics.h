#pragma once
// The first level's falling bodies, the ground's collider and the trigger
// in the ball's path (see DemoLevelPhysics.cpp). Made after the meshes.

#include <string>

class DemoDataBuild;
class GameObject;

enum : int { kDemoPhysicsBodyCount = 3 };

// The bodies, in order, and the trigger; each gets the behaviour that logs
// its fall, its touches and its ray cast.
void AddDemoLevelPhysics(DemoDataBuild& build, const std::string& fileName, GameObject* bodies[kDemoPhysicsBodyCount],
                         GameObject*& trigger);
