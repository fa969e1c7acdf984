#pragma once
// Lights as shader constants: folding a light into the nine spherical-
// harmonics coefficients of an object, the coefficients and the four vertex
// lights as built-in values of the forward base pass, one additive light's
// values, and the fixed-function lights of the vertex-lit loop.
//
// Sections: coefficients; forward constants; vertex lights.

#include "Runtime/Camera/LightManager.h"

class BuiltinShaderParamValues;
class Light;
struct VisibleNode;

// ---- Coefficients -----------------------------------------------------------------------------
// 2 x sqrt(pi): the ambient's factor into coefficient 0.
const float kAmbientSHScale = 3.54490781f;

void AddLightToSH(const VisibleNode& node, const Light& light, ObjectLightBlock& block, float weight);
void SetSHConstants(const float sh[kSHCoefficientCount], BuiltinShaderParamValues& values);

// ---- Forward constants ------------------------------------------------------------------------
void SetupForwardBaseLights(const ObjectLightBlock& block);
void SetupForwardAddLight(const Light& light, float blend);

// ---- Vertex lights ----------------------------------------------------------------------------
void SetupVertexLights(int count, Light* const* lights);
