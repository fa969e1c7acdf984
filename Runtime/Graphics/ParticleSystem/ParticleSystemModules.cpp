#include "Runtime/Graphics/ParticleSystem/ParticleSystemModules.h"

#include <algorithm>

const char* const kCurveFieldName = "curve";
const char* const kGradientFieldName = "gradient";
const char* const kSizeModuleName = "SizeModule";
const char* const kRotationModuleName = "RotationModule";
const char* const kColorModuleName = "ColorModule";
const char* const kSizeBySpeedModuleName = "SizeBySpeedModule";
const char* const kRotationBySpeedModuleName = "RotationBySpeedModule";
const char* const kColorBySpeedModuleName = "ColorBySpeedModule";

CollisionModule::CollisionModule()
    : ParticleSystemModule(false), type(kPlanes), dampen(0.0f), bounce(1.0f), energyLossOnCollision(0.0f),
      minKillSpeed(0.0f), particleRadius(0.01f), collidesWith(0xFFFFFFFFu), quality(0), voxelSize(0.5f)
{
}

void CollisionModule::CheckConsistency()
{
    dampen = ClampParameter(dampen, 0.0f, 1.0f);
    bounce = ClampParameter(bounce, 0.0f, 2.0f);
    energyLossOnCollision = ClampParameter(energyLossOnCollision, 0.0f, 1.0f);
    particleRadius = AtLeastParameter(particleRadius, 0.01f);
}
