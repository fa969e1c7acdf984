#include "Runtime/Graphics/ParticleSystem/ParticleSystemModules.h"

#include <algorithm>
#include <cmath>

const char* const kCurveFieldName = "curve";
const char* const kGradientFieldName = "gradient";
const char* const kSizeModuleName = "SizeModule";
const char* const kRotationModuleName = "RotationModule";
const char* const kColorModuleName = "ColorModule";
const char* const kSizeBySpeedModuleName = "SizeBySpeedModule";
const char* const kRotationBySpeedModuleName = "RotationBySpeedModule";
const char* const kColorBySpeedModuleName = "ColorBySpeedModule";

namespace
{
// Not-a-number counts as below the range.
float Clamp(float value, float low, float high) { return value >= low ? std::min(value, high) : low; }
float AtLeast(float value, float low) { return value >= low ? value : low; }
} // namespace

ShapeModule::ShapeModule()
    : ParticleSystemModule(true), type(4), radius(1.0f), angle(25.0f), length(5.0f), boxX(1.0f), boxY(1.0f),
      boxZ(1.0f), placementMode(0), randomDirection(false), random(0)
{
}

void ShapeModule::CheckConsistency()
{
    type = std::clamp(type, 0, kShapeTypeCount - 1);
    placementMode = std::clamp(placementMode, 0, kPlacementModeCount - 1);
    angle = Clamp(angle, 0.0f, 90.0f);
    radius = AtLeast(radius, 0.01f);
    length = AtLeast(length, 0.0f);
    boxX = AtLeast(boxX, 0.0f);
    boxY = AtLeast(boxY, 0.0f);
    boxZ = AtLeast(boxZ, 0.0f);
}

UVModule::UVModule()
    : ParticleSystemModule(false), tilesX(1), tilesY(1), animationType(0), rowIndex(0), cycles(1.0f), randomRow(true)
{
}

void UVModule::CheckConsistency()
{
    animationType = animationType < 0 ? 0 : (animationType >= 2 ? 1 : animationType);
    tilesX = std::max(tilesX, 1);
    tilesY = std::max(tilesY, 1);
    // Truncated to a whole number; what cannot be one (or is below 2) is 1.
    const float whole = std::isfinite(cycles) ? std::trunc(cycles) : 1.0f;
    cycles = whole < 2.0f ? 1.0f : whole;
    rowIndex = std::clamp(rowIndex, 0, tilesY - 1);
    frameOverTime.SetScalar(Clamp(frameOverTime.scalar, 0.0f, 1.0f));
}

void ClampVelocityModule::CheckConsistency()
{
    dampen = Clamp(dampen, 0.0f, 1.0f);
    for (MinMaxCurve* curve : {&x, &y, &z, &magnitude})
        curve->SetScalar(std::max(curve->scalar, 0.0f));
}

CollisionModule::CollisionModule()
    : ParticleSystemModule(false), type(kPlanes), dampen(0.0f), bounce(1.0f), energyLossOnCollision(0.0f),
      minKillSpeed(0.0f), particleRadius(0.01f), collidesWith(0xFFFFFFFFu), quality(0), voxelSize(0.5f)
{
}

void CollisionModule::CheckConsistency()
{
    dampen = Clamp(dampen, 0.0f, 1.0f);
    bounce = Clamp(bounce, 0.0f, 2.0f);
    energyLossOnCollision = Clamp(energyLossOnCollision, 0.0f, 1.0f);
    particleRadius = AtLeast(particleRadius, 0.01f);
}
