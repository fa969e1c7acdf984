#pragma once
// Light-probe interpolation: the spherical-harmonics light at a position,
// blended from the probes of the tetrahedron that holds it (inner cells) or
// of the hull triangle it lies beyond (outer cells). No class registers a
// probe set, so the selection never calls this; the set is plain arrays.
//
// Sections: the set; interpolation.

#include <cstdint>

#include "Runtime/Camera/LightManager.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

// ---- The set ----------------------------------------------------------------------------------
struct LightProbeTetrahedron
{
    // The fourth is negative for an outer cell: -1 cubic, other values quadratic.
    int32_t indices[4];
    // Neighbour i lies across the face opposite vertex i.
    int32_t neighbors[4];
    // Inner: 3x3 (column-major) from the position relative to the fourth
    // probe to b0..b2. Outer: 3x4 (column-major, constant last) from the
    // position to the polynomial's coefficients k2, k1, k0.
    float matrix[12];
};

struct LightProbeSet
{
    const Vector3f* positions = nullptr;
    const float* coefficients = nullptr; // kSHCoefficientCount per probe
    const LightProbeTetrahedron* tetrahedra = nullptr;
    int tetrahedronCount = 0;
    const Vector3f* hullRays = nullptr;
};

// ---- Interpolation ----------------------------------------------------------------------------
// index: the starting cell, then the cell the walk ended in. lastIndex (a
// renderer's remembered cell, or null) starts a walk whose index is out of
// range and takes the final cell.
void InterpolateLightProbes(const LightProbeSet& probes, const Vector3f& position, int32_t* lastIndex,
                            float out[kSHCoefficientCount], int& index, Vector4f& weights, float& t);

// Barycentric weights of a position in one cell; t is the outer cell's
// polynomial root (or the inner-side dot product).
Vector4f GetLightProbeBarycentric(const LightProbeSet& probes, int cell, const Vector3f& position, float& t);
// The real root of t^3 + a t^2 + b t + c (Cardano, in double precision).
double CubicPolynomialRoot(double a, double b, double c);
// The root of a t^2 + b t + c that the outer cells use.
float QuadraticPolynomialRoot(float a, float b, float c);
