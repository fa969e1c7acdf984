#pragma once
// The local-space bounds a collider fits itself to: the game object's
// enabled renderer's, else its mesh filter's mesh's.

#include "Runtime/Math/AABB.h"

class GameObject;

// False, with centre and extents (0, 0, 0), when the object has neither.
bool CalculateColliderFitBounds(GameObject& gameObject, AABB& bounds);
