#pragma once
// The space a module's values are given in against the space the particles
// live in. Particles live in the emitter's local space while
// "moveWithTransform" is set, else in the world; a module whose values say
// "inWorldSpace" is carried into the particles' space by the inverse of the
// emitter's localToWorld (particles local, values world) or by localToWorld
// itself (particles in the world, values local). Only the 3x3 part is used
// (MultiplyVector3): the modules carry directions, never points.

#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"

// False (and the identity) when both spaces agree.
inline bool GetModuleToParticleSpace(bool particlesInWorld, bool moduleInWorld, const Matrix4x4f& localToWorld,
                                     Matrix4x4f& moduleToParticle)
{
    moduleToParticle.SetIdentity();
    if (particlesInWorld == moduleInWorld)
        return false;
    if (moduleInWorld)
        InvertMatrix4x4_General3D(localToWorld.GetPtr(), moduleToParticle.GetPtr());
    else
        moduleToParticle = localToWorld;
    return true;
}

// Both directions of the same choice.
inline bool GetSpaceTransforms(bool particlesInWorld, bool moduleInWorld, const Matrix4x4f& localToWorld,
                               Matrix4x4f& moduleToParticle, Matrix4x4f& particleToModule)
{
    particleToModule.SetIdentity();
    if (!GetModuleToParticleSpace(particlesInWorld, moduleInWorld, localToWorld, moduleToParticle))
        return false;
    if (moduleInWorld)
        particleToModule = localToWorld;
    else
        InvertMatrix4x4_General3D(localToWorld.GetPtr(), particleToModule.GetPtr());
    return true;
}

// A displacement box of a module whose values are in world space, carried
// into the emitter's frame: through the inverse of worldFrame (the
// transform's world rotation and position, no scale) with its translation
// zeroed, as a centre and extent, then back to corners.
inline void CarryDisplacementFromWorld(MinMaxAABB& box, const Matrix4x4f& worldFrame)
{
    Matrix4x4f inverse;
    InvertMatrix4x4_General3D(worldFrame.GetPtr(), inverse.GetPtr());
    inverse.SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
    AABB centred, carried;
    centred.SetMinMax(box.m_Min, box.m_Max);
    TransformAABB(centred, inverse, carried);
    box = MinMaxAABB(carried);
}
