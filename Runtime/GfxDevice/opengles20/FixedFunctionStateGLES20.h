#pragma once
// The key of a generated program: the fixed-function state an OpenGL ES 2.0
// draw without a GLSL program of its own needs, condensed so that equal keys
// mean equal program texts. The device builds it before each such draw; the
// generator turns it into texts and the program cache compares it.
//
// Sections: the key; comparisons; building from the device state.

#include <cstdint>

struct DeviceStateGLES20;

// ---- The key ----------------------------------------------------------------------------------------
const int kFixedFunctionMaxUnitsGLES20 = 8;

// Combiner descriptor (32 bits): bits 16-17 source and 18-23 operand of
// argument 0; bits 0-1 source and 2-7 operand of argument 1; bits 24-31 the
// scale. Bit 15 clear: bits 8-15 the operation. Bit 15 set: the
// three-argument form, bits 8-9 the source of argument 2 and bits 13-14 the
// selector (0 interpolate, 1 multiply-add, 3 multiply-subtract, 2 none).
// Sources: 0 previous stage, 1 texture, 2 stage constant, 3 vertex colour.
// Operands: 0 colour, 1 alpha, 2 one minus colour, 3 one minus alpha.
enum CombinerOperationGLES20
{
    kCombinerReplace = 0,
    kCombinerModulate = 1,
    kCombinerAdd = 2,
    kCombinerAddSigned = 3,
    kCombinerSubtract = 4,
    kCombinerInterpolate = 5,
    kCombinerDot3 = 6,
    kCombinerDot3RGBA = 7,
    kCombinerMultiplyAdd = 8,
    kCombinerMultiplySubtract = 9
};

// Texture-coordinate generation modes of a unit.
enum TexGenModeGLES20
{
    kTexGenNone = 0,
    kTexGenSphereMap = 1,
    kTexGenObject = 2,
    kTexGenEyeLinear = 3,
    kTexGenCubeReflect = 4,
    kTexGenCubeNormal = 5
};

// A fresh key: combiner words -1, every other byte 0 except specular.
struct FixedFunctionStateGLES20
{
    std::uint32_t colorCombiners[kFixedFunctionMaxUnitsGLES20];
    std::uint32_t alphaCombiners[kFixedFunctionMaxUnitsGLES20];
    std::uint8_t cubeFlags[kFixedFunctionMaxUnitsGLES20];
    std::int32_t texGenModes[kFixedFunctionMaxUnitsGLES20];
    std::int32_t texUnitCount;
    std::uint8_t lightingEnabled;
    std::uint8_t specularEnabled;
    std::uint8_t onlyDirectionalLights;
    // Rounded up to a multiple of 4 when some light is not directional.
    std::int8_t numLights;
    std::int8_t fogMode;
    // Compare-function number; Always is stored as 0.
    std::uint8_t alphaTest;
    // The geometry has no vertex colour: "_glesFFColor" replaces it.
    std::uint8_t useUniformColor;
    std::uint8_t colorMaterialAmbientDiffuse;
    std::uint8_t colorMaterialEmission;

    FixedFunctionStateGLES20();
};

// The units a key uses, 0 to 8 whatever the key holds: a key from damaged
// data never reaches past the eighth unit.
int GetFixedFunctionUnitCount(const FixedFunctionStateGLES20& key);

// ---- Comparisons ----------------------------------------------------------------------------------------
// Strict orders over the parts of the key a text depends on; units beyond
// the count are ignored.
struct FixedFunctionProgramKeyLess
{
    bool operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const;
};
struct FixedFunctionVertexKeyLess
{
    bool operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const;
};
struct FixedFunctionFragmentKeyLess
{
    bool operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const;
};

// ---- Building from the device state ---------------------------------------------------------------------------
// The key of the device's current fixed-function state and fog mode. Logs
// "Unsupported color material mode" for a colour-material mode other than
// 0, 1 and 2.
void BuildFixedFunctionStateGLES20(const DeviceStateGLES20& state, int fogMode, FixedFunctionStateGLES20& outKey);
