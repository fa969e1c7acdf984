#pragma once
// The mesh cooking of the Bullet kit, installed by the dynamics module.

#include "Runtime/Filters/Mesh/PhysicsCookingKit.h"

PhysicsCookingKit& GetBulletCookingKit();
