// Sections: the block; support; applying.
#include "External/prismoda/Library/Runtime/ShaderState.h"

#include "External/prismoda/Library/Runtime/Program.h"
#include "External/prismoda/Library/Runtime/SubProgram.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace Prismoda
{
namespace
{
// Read at each apply rather than stored in the blocks, so a change reaches a block with fogMode -1
// at its next draw.
int gSceneFogMode = kFogDisabled;

bool IsOwnSideColorFactor(int source, int destination)
{
    return source == kBlendSrcColor || source == kBlendOneMinusSrcColor || destination == kBlendDstColor ||
           destination == kBlendOneMinusDstColor;
}

bool IsSubtract(int op) { return op == kBlendOpSub || op == kBlendOpRevSub; }
bool IsMinMax(int op) { return op == kBlendOpMin || op == kBlendOpMax; }
} // namespace

// ---- The block ----------------------------------------------------------------------------------
ShaderState::ShaderState() = default;

ShaderState::~ShaderState()
{
    for (Program*& program : m_Programs)
    {
        if (program != nullptr)
            program->Release();
        program = nullptr;
    }
}

std::uint32_t ShaderState::SetProgram(int kind, Program* program)
{
    // Slot 0 stays empty, so kind 0 is refused along with null and out-of-range kinds; a return of
    // 0 does not by itself mean an unusable program.
    if (program == nullptr || kind <= 0 || kind >= kProgramSlotCount)
        return 0;
    if (!program->IsUsable())
    {
        // The flag is never cleared, so IsSupported stays false even if a usable program is set
        // later. The slot keeps what it held.
        m_UnusableProgram = true;
        return 0;
    }
    // The new reference is taken before the old one is released, so setting the program already in
    // the slot cannot drop its last reference.
    program->AddRef();
    if (m_Programs[kind] != nullptr)
        m_Programs[kind]->Release();
    m_Programs[kind] = program;
    return program->GetChannelMask();
}

bool ShaderState::HasShadowKeywordPrograms() const
{
    for (const Program* program : m_Programs)
        if (program != nullptr && program->HasShadowVariants())
            return true;
    return false;
}

// ---- Support ----------------------------------------------------------------------------------------
bool ShaderState::IsSupported() const
{
    if (m_UnusableProgram)
        return false;
    if (blendState == nullptr)
        return true;
    const GfxBlendState& blend = blendState->sourceState;
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    if (IsOwnSideColorFactor(blend.srcBlend, blend.dstBlend) && !caps.hasBlendSquare)
        return false;
    // A device with a single blend equation can still run the block when the alpha factors and
    // operation equal the colour ones.
    if (!caps.hasSeparateAlphaBlend && (blend.srcBlendAlpha != blend.srcBlend || blend.dstBlendAlpha != blend.dstBlend ||
                                        blend.blendOpAlpha != blend.blendOp))
        return false;
    if ((IsSubtract(blend.blendOp) || IsSubtract(blend.blendOpAlpha)) && !caps.hasBlendSub)
        return false;
    if ((IsMinMax(blend.blendOp) || IsMinMax(blend.blendOpAlpha)) && !caps.hasBlendMinMax)
        return false;
    return true;
}

// ---- Applying ------------------------------------------------------------------------------------------
const ChannelAssigns* ApplyShaderState(ShaderState& state, const PropertySheet* sheet)
{
    GfxDevice& device = GetGfxDevice();
    // The scene's mode replaces -1 before the test below, so such a block can still end up with
    // fog disabled.
    const int fogMode = state.fogMode == -1 ? gSceneFogMode : state.fogMode;
    if (fogMode != kFogDisabled)
        device.EnableFogFromProperties(FogMode(fogMode), state.fogStart, state.fogEnd, state.fogDensity,
                                       state.fogColor, sheet);
    else
        device.DisableFog();

    SubProgram* chosen[kProgramSlotCount] = {};
    // The matching variant is looked up once per slot and kept, so the shaders set below and the
    // channels returned come from the same sub-program.
    for (int kind = 1; kind < kProgramSlotCount; ++kind)
        if (Program* program = state.GetProgram(kind))
            chosen[kind] = program->GetMatchingSubProgram();
    // The OpenGL ES devices take the vertex and fragment kinds; the device
    // picks each sub-program's parameter set by the fog mode it draws with.
    GpuProgram* programs[kShaderTypeCount] = {};
    const GpuProgramParameters* params[kShaderTypeCount] = {};
    for (int kind = 1; kind < kShaderTypeCount; ++kind)
    {
        // An empty slot, or a program with no matching variant, leaves null entries in both arrays
        // for that kind.
        if (chosen[kind] == nullptr)
            continue;
        programs[kind] = chosen[kind]->GetGpuProgram();
        params[kind] = &chosen[kind]->GetParams(kFogDisabled);
    }
    device.SetShaders(programs, params, sheet);

    SubProgram* vertex = chosen[kShaderVertex];
    device.SetFFLighting(state.lighting, state.separateSpecular, state.colorMaterial);
    // Material values go out for a vertex program even with fixed-function lighting off; with
    // neither, they are not sent.
    if (state.lighting || vertex != nullptr)
        device.SetMaterialFromProperties(state.ambient, state.diffuse, state.specular, state.emission,
                                         state.shininess, sheet);
    device.SetColorFromProperties(state.color, sheet);
    device.SetBlendStateFromProperties(state.blendState, state.alphaRef, sheet);
    device.SetDepthState(state.depthState);
    device.SetRasterState(state.rasterState);
    // The result points into the sub-program, so it is valid only while that variant lives.
    return vertex != nullptr ? &vertex->GetChannels() : nullptr;
}

void SetSceneFogMode(int mode) { gSceneFogMode = mode; }
int GetSceneFogMode() { return gSceneFogMode; }
} // namespace Prismoda
