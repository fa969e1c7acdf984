// State blocks: the order ApplyShaderState hands them to the device, the
// scene's fog, program slots and the blend support rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/Runtime/Program.h"
#include "External/prismoda/Library/Runtime/ShaderState.h"
#include "External/prismoda/Library/Runtime/SubProgram.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Tests/External/prismoda/Library/Runtime/ShaderRuntimeTestSupport.h"

using Prismoda::Program;
using Prismoda::ShaderState;

namespace
{
// Checks ShaderState and ApplyShaderState against a recording device, which logs calls as text
// such as "SetShaders(program, none)" in device.calls. Tests fill a block with default state
// objects, apply it and compare either the order of the names or one entry's arguments. A test
// that applies more than once clears the log in between, so positions count from the latest
// application. The device capabilities are global, so the fixture saves them before a test and
// puts them back afterwards.
class ShaderStateTest : public ShaderRuntimeTest
{
protected:
    void SetUp() override
    {
        ShaderRuntimeTest::SetUp();
        savedCaps = GetDeviceCapabilities();
    }
    void TearDown() override
    {
        // GetDeviceCapabilities returns a reference, so this assignment writes the saved values
        // back into the global record. Without it, the blend test's switches would leak into later
        // tests.
        GetDeviceCapabilities() = savedCaps;
        ShaderRuntimeTest::TearDown();
    }
    // Creating these states adds nothing to device.calls; the order test relies on that when it
    // compares the whole log straight after calling this.
    void FillStates(ShaderState& state)
    {
        state.blendState = device.CreateBlendState(GfxBlendState());
        state.depthState = device.CreateDepthState(GfxDepthState());
        state.rasterState = device.CreateRasterState(GfxRasterState());
    }
    // The call names alone, in order.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        // The text up to the first parenthesis is kept, so "SetShaders(program, none)" becomes
        // "SetShaders". An entry without one is kept whole.
        for (const std::string& call : device.calls)
            names.push_back(call.substr(0, call.find('(')));
        return names;
    }
    // The caller owns the returned reference and must Release it, even after handing the program
    // to a state, which takes its own.
    Program* UsableProgram()
    {
        Program* program = new Program(1);
        program->AddSubProgram(NewTestSubProgram(), 0);
        return program;
    }

    DeviceCapabilities savedCaps;
};
} // namespace

TEST_F(ShaderStateTest, ANewBlockHasTheDefaults)
{
    ShaderState state;
    EXPECT_EQ(state.fogMode, 0);
    EXPECT_EQ(state.fogEnd.value, 1.0f);
    EXPECT_EQ(state.fogDensity.value, 1.0f);
    EXPECT_EQ(state.color.w.value, 1.0f);
    EXPECT_FALSE(state.color.property.IsValid());
    EXPECT_EQ(state.fogColor.w.value, 0.0f);
    // No state objects or programs have been set yet, and the block still counts as supported.
    EXPECT_TRUE(state.IsSupported());
    EXPECT_FALSE(state.HasShadowKeywordPrograms());
}

TEST_F(ShaderStateTest, ApplyCallsTheDeviceInOrderAndNeverStencil)
{
    ShaderState state;
    FillStates(state);
    state.lighting = true;
    state.fogMode = 1;
    // A null sheet is accepted, and the result is null because no vertex program is set.
    EXPECT_EQ(Prismoda::ApplyShaderState(state, nullptr), nullptr);
    // Fog comes first, then programs, then lighting and colour, with the three state objects last.
    const std::vector<std::string> lit = {"EnableFog",   "SetShaders",    "SetFFLighting",  "SetMaterial",
                                          "SetColor",    "SetBlendState", "SetDepthState",  "SetRasterState"};
    EXPECT_EQ(Names(), lit);

    // Lighting off: no material, unless a vertex program is set.
    device.calls.clear();
    // SetFFLighting is still called with lighting off, so the device learns that it is off;
    // SetMaterial is what drops out.
    state.lighting = false;
    state.fogMode = 0;
    Prismoda::ApplyShaderState(state, nullptr);
    const std::vector<std::string> unlit = {"DisableFog", "SetShaders",    "SetFFLighting", "SetColor",
                                            "SetBlendState", "SetDepthState", "SetRasterState"};
    EXPECT_EQ(Names(), unlit);

    Program* program = UsableProgram();
    state.SetProgram(kShaderVertex, program);
    program->Release();
    device.calls.clear();
    const ChannelAssigns* channels = Prismoda::ApplyShaderState(state, nullptr);
    ASSERT_NE(channels, nullptr);
    // The returned channels belong to the program's sub-program, so the pointer is valid only
    // while the program lives.
    EXPECT_EQ(channels, &program->GetSubProgram(0)->GetChannels());
    EXPECT_EQ(device.calls[1], "SetShaders(program, none)");
    // Lighting is still off here; the vertex program alone brings SetMaterial back, between
    // SetFFLighting at index 2 and SetColor.
    EXPECT_EQ(Names()[3], "SetMaterial");
    for (const std::string& name : Names())
        EXPECT_NE(name, "SetStencilState");
}

TEST_F(ShaderStateTest, FogMinusOneFollowsTheSceneAtEveryApplication)
{
    ShaderState state;
    FillStates(state);
    state.fogMode = -1;
    state.fogStart = Prismoda::FloatRef::Constant(2.0f);
    // The scene's mode is global and is read when the block is applied, so the same block switches
    // from fog to no fog without being edited.
    Prismoda::SetSceneFogMode(3);
    Prismoda::ApplyShaderState(state, nullptr);
    // Twelve characters cover "EnableFog(3," and leave the remaining fog arguments out of the
    // comparison.
    EXPECT_EQ(device.calls[0].substr(0, 12), "EnableFog(3,");
    Prismoda::SetSceneFogMode(0);
    device.calls.clear();
    Prismoda::ApplyShaderState(state, nullptr);
    EXPECT_EQ(device.calls[0], "DisableFog()");
    // Mode 0 turns fog off even when the scene has fog.
    state.fogMode = 0;
    Prismoda::SetSceneFogMode(2);
    device.calls.clear();
    Prismoda::ApplyShaderState(state, nullptr);
    EXPECT_EQ(device.calls[0], "DisableFog()");
}

TEST_F(ShaderStateTest, OperandsResolveAgainstTheSheetEachApplication)
{
    Prismoda::PropertySheet sheet;
    const FastPropertyName tint("_TintColor"), green("_GreenLevel");
    sheet.SetVector(tint, 1, 0.5f, 0.25f, 1);
    sheet.SetFloat(green, 0.75f);
    ShaderState state;
    FillStates(state);
    state.color = Prismoda::VectorRef::Property(tint);
    Prismoda::ApplyShaderState(state, &sheet);
    // With lighting off and no program there is no SetMaterial, so the log runs fog, programs,
    // lighting, colour, and SetColor sits at index 3.
    EXPECT_EQ(device.calls[2 + 1], "SetColor(1, 0.5, 0.25, 1)");
    // A component naming a float property.
    state.color = Prismoda::VectorRef::Constant(0.1f, 0, 0.3f, 1);
    // The other three components keep their constants, so (0.1, 0, 0.3, 1) resolves to (0.1, 0.75,
    // 0.3, 1).
    state.color.y = Prismoda::FloatRef::Property(green);
    device.calls.clear();
    Prismoda::ApplyShaderState(state, &sheet);
    EXPECT_EQ(device.calls[3], "SetColor(0.1, 0.75, 0.3, 1)");
}

TEST_F(ShaderStateTest, ProgramSlotsHoldUsableProgramsOnly)
{
    ShaderState state;
    Program* usable = UsableProgram();
    EXPECT_EQ(state.SetProgram(kShaderFragment, usable), 0u);
    // One reference is the test's and one is the slot's.
    EXPECT_EQ(usable->GetRefCount(), 2);
    EXPECT_TRUE(state.IsSupported());

    device.SetRendererType(kGfxRendererOpenGLES20);
    Program* broken = new Program(1);
    broken->AddSubProgram(NewTestSubProgram(false), 0);
    // A program that can't be used also returns 0, so the return value doesn't tell acceptance
    // from refusal. The slot stays null and no reference is taken, but the block remembers the
    // failure and reports itself unsupported.
    EXPECT_EQ(state.SetProgram(kShaderVertex, broken), 0u);
    EXPECT_EQ(state.GetProgram(kShaderVertex), nullptr);
    EXPECT_EQ(broken->GetRefCount(), 1);
    EXPECT_FALSE(state.IsSupported());
    broken->Release();
    usable->Release();
}

TEST_F(ShaderStateTest, BlendSupportFollowsTheDeviceCapabilities)
{
    // The four flags in the middle are the capabilities the device claims, and the last is the
    // answer expected from IsSupported.
    struct Case
    {
        const char* what;
        GfxBlendState blend;
        bool square, separate, subtract, minMax;
        bool supported;
    };
    GfxBlendState sourceColor;
    sourceColor.srcBlend = kBlendSrcColor;
    // Colour and alpha get the same factor, so this blend depends on blend square and not on
    // separate alpha.
    sourceColor.srcBlendAlpha = kBlendSrcColor;
    GfxBlendState destinationColor;
    destinationColor.dstBlend = kBlendDstColor;
    destinationColor.dstBlendAlpha = kBlendDstColor;
    GfxBlendState separateAlpha;
    // Changing the alpha factor alone makes colour and alpha differ, which is what calls for
    // separate alpha blending.
    separateAlpha.srcBlendAlpha = kBlendZero;
    GfxBlendState subtract;
    subtract.blendOp = subtract.blendOpAlpha = kBlendOpRevSub;
    GfxBlendState maximum;
    maximum.blendOp = maximum.blendOpAlpha = kBlendOpMax;
    // A missing capability matters only to a blend that needs it: the plain blend passes with all
    // four off, while the maximum blend fails as soon as min/max is missing.
    const Case cases[] = {
        {"source colour, no square", sourceColor, false, true, true, true, false},
        {"source colour, square", sourceColor, true, true, true, true, true},
        {"destination colour, no square", destinationColor, false, true, true, true, false},
        {"separate alpha, none", separateAlpha, true, false, true, true, false},
        {"separate alpha", separateAlpha, true, true, true, true, true},
        {"subtract, none", subtract, true, true, false, true, false},
        {"max, none", maximum, true, true, true, false, false},
        {"max", maximum, true, true, true, true, true},
        {"plain, nothing", GfxBlendState(), false, false, false, false, true},
    };
    for (const Case& c : cases)
    {
        // This is a reference to the global record, so the switches take effect at once; they are
        // set before the block and its blend state are made.
        DeviceCapabilities& caps = GetDeviceCapabilities();
        caps.hasBlendSquare = c.square;
        caps.hasSeparateAlphaBlend = c.separate;
        caps.hasBlendSub = c.subtract;
        caps.hasBlendMinMax = c.minMax;
        ShaderState state;
        state.blendState = device.CreateBlendState(c.blend);
        EXPECT_EQ(state.IsSupported(), c.supported) << c.what;
    }
}
