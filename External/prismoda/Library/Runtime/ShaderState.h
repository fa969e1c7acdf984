#pragma once
// The state block of a pass: the render states the device interned for it
// (blend with alpha test, depth, raster), the fixed-function lighting,
// material, colour and fog settings as constants or property references,
// and the pass's programs, one slot per program kind. ApplyShaderState hands
// it to the device each time the pass is drawn, resolving the references
// against the material's sheet.

#include <cstdint>

#include "External/prismoda/Library/PropertyReferences.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class ChannelAssigns;

namespace Prismoda
{
class PropertySheet;
class Program;

// Program kinds 1 vertex, 2 fragment, 3 geometry, 4 hull, 5 domain; 0 stays empty.
const int kProgramSlotCount = 6;

class ShaderState
{
public:
    ShaderState();
    // Releases each program held.
    ~ShaderState();
    ShaderState(const ShaderState&) = delete;
    ShaderState& operator=(const ShaderState&) = delete;

    // Holds a usable program (one more reference) and returns its channel
    // mask; an unusable one marks the block unsupported and returns 0.
    std::uint32_t SetProgram(int kind, Program* program);
    Program* GetProgram(int kind) const { return m_Programs[kind]; }
    bool IsSupported() const;
    bool HasShadowKeywordPrograms() const;

    DeviceBlendState* blendState = nullptr;
    DeviceDepthState* depthState = nullptr;
    DeviceRasterState* rasterState = nullptr;
    FloatRef alphaRef = FloatRef::Constant(0.0f);
    FloatRef shininess = FloatRef::Constant(0.0f);
    bool lighting = false;
    // The blend state carries the same setting; applying does not read this copy.
    bool alphaToMask = false;
    VectorRef color = VectorRef::Constant(0, 0, 0, 1);
    VectorRef diffuse = VectorRef::Constant(0, 0, 0, 1);
    VectorRef ambient = VectorRef::Constant(0, 0, 0, 1);
    VectorRef specular = VectorRef::Constant(0, 0, 0, 1);
    VectorRef emission = VectorRef::Constant(0, 0, 0, 1);
    bool separateSpecular = false;
    FloatRef fogStart = FloatRef::Constant(0.0f);
    FloatRef fogEnd = FloatRef::Constant(1.0f);
    FloatRef fogDensity = FloatRef::Constant(1.0f);
    VectorRef fogColor = VectorRef::Constant(0, 0, 0, 0);
    // 0 off, 1 linear, 2 exp, 3 exp2, -1 the scene's fog mode.
    std::int32_t fogMode = 0;
    // 0 none, 1 emission, 2 ambient and diffuse.
    std::int32_t colorMaterial = 0;

private:
    Program* m_Programs[kProgramSlotCount] = {};
    bool m_UnusableProgram = false;
};

// Fog, programs, fixed-function lighting, material (with lighting or a
// vertex program), colour, blend, depth and raster, in that order; never
// stencil. Returns the vertex sub-program's channel assigns, or null.
const ChannelAssigns* ApplyShaderState(ShaderState& state, const PropertySheet* sheet);

// The fog mode the scene's render settings publish (0 without fog), used
// by blocks whose fog mode is -1.
void SetSceneFogMode(int mode);
int GetSceneFogMode();
} // namespace Prismoda
