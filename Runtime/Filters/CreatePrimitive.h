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

// ---- What the primitives ask of the colliders' area ----------------------------------------
// The physics area owns the colliders and installs these; until then the
// NullPrimitiveColliders answers: a capsule keeps its default height.
class PrimitiveColliders
{
public:
    virtual ~PrimitiveColliders() = default;
    virtual void SetCapsuleColliderHeight(Component& capsuleCollider, float height) = 0;
};

class NullPrimitiveColliders : public PrimitiveColliders
{
public:
    void SetCapsuleColliderHeight(Component&, float) override {}
};

// The caller keeps ownership; null puts the NullPrimitiveColliders back.
void SetPrimitiveColliders(PrimitiveColliders* colliders);
PrimitiveColliders& GetPrimitiveColliders();
bool IsPrimitiveCollidersInstalled();
