#pragma once
// Ready-made game objects of five simple shapes: a mesh filter with a
// built-in mesh, a matching collider and a mesh renderer with the built-in
// default material.

#include <cstdint>

class Component;
class GameObject;

enum PrimitiveType : int32_t
{
    kPrimitiveSphere = 0,
    kPrimitiveCapsule = 1,
    kPrimitiveCylinder = 2,
    kPrimitiveCube = 3,
    kPrimitivePlane = 4,
};

// Null for a kind outside 0..4, and then nothing is created.
GameObject* CreatePrimitive(int32_t kind);

// The physics area owns the colliders; it installs how a capsule collider's
// height is set. Without it a capsule keeps its default height.
using CapsuleColliderHeightSetter = void (*)(Component& capsuleCollider, float height);
void SetCapsuleColliderHeightSetter(CapsuleColliderHeightSetter setter);
