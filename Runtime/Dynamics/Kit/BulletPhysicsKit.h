#pragma once
// The physics kit over the Bullet library: the one kit the dynamics module
// installs. Only the files of this folder include Bullet.

#include "Runtime/Dynamics/PhysicsKit.h"

PhysicsKit& GetBulletPhysicsKit();
