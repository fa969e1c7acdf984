// Generated programs on the recording function table: keys built from the
// device state, the three caches, linking and the uniform scan, failed
// programs, clearing, and the combiners reaching the key.
#include "Tests/Runtime/GfxDevice/opengles20/GLES20DeviceFixture.h"

#include "Runtime/GfxDevice/opengles20/FixedFunctionStateGLES20.h"
#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/Runtime/TexEnv.h"
#include "External/prismoda/Library/TextureEnvironment.h"

namespace
{
// Tests read the device's state as a key, ask the caches for programs directly, or draw and count
// the calls recorded in gl. The inherited TearDown empties the program caches.
class FixedFunctionGLES20Test : public GLES20DeviceTest
{
protected:
    void SetUp() override
    {
        // Limits go in before MakeDevice. A test that needs another limit sets it and calls
        // MakeDevice again, which also clears the recorded calls.
        gl.integers[GL_MAX_VERTEX_ATTRIBS] = 16;
        gl.integers[GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS] = 8;
        MakeDevice();
    }

    // The vertices (0,0,0), (1,0,0) and (2,0,0) lie on one line. That does no harm, because the
    // tests look at recorded calls and not at pixels.
    void DrawTriangle()
    {
        device->ImmediateBegin(kPrimitiveTriangles);
        for (int i = 0; i < 3; ++i)
            device->ImmediateVertex(float(i), 0.0f, 0.0f);
        device->ImmediateEnd();
    }

    // Starts from a fresh key, so bytes the builder leaves alone keep their defaults. The fog mode
    // is passed separately because it does not come from GetState.
    FixedFunctionStateGLES20 CurrentKey() const
    {
        FixedFunctionStateGLES20 key;
        BuildFixedFunctionStateGLES20(device->GetState(), device->GetFogParams().mode, key);
        return key;
    }
};

// The closing parenthesis is left out so that the text matches whatever follows the value:
// GL_VERTEX_SHADER gives "glCreateShader(35633".
std::string WithArgument(const char* call, GLenum value) { return std::string(call) + "(" + std::to_string(value); }

// ---- Keys from the device state --------------------------------------------------------------------------------
TEST_F(FixedFunctionGLES20Test, LightCountsRoundUpUnlessEveryLightIsDirectional)
{
    GfxVertexLight light;
    // Type 1 is the directional one: three such lights stay three, while three of type 2, or a
    // single one of type 0, become four. No light at all counts as only directional.
    const struct
    {
        int type;
        int lights;
        int numLights;
        int onlyDirectional;
    } cases[] = {{1, 3, 3, 1}, {2, 3, 4, 0}, {0, 1, 4, 0}, {1, 0, 0, 1}};
    for (const auto& c : cases)
    {
        device->SetFFLighting(true, false, 0);
        light.type = c.type;
        for (int i = 0; i < c.lights; ++i)
            device->SetLight(i, light);
        // Switches off the slots from c.lights on. Without it the third case, with one light,
        // would still have slots 1 and 2 lit from the second.
        device->DisableLights(c.lights);
        const FixedFunctionStateGLES20 key = CurrentKey();
        EXPECT_EQ(key.lightingEnabled, 1);
        EXPECT_EQ(key.numLights, c.numLights) << c.type << " x" << c.lights;
        EXPECT_EQ(key.onlyDirectionalLights, c.onlyDirectional) << c.type << " x" << c.lights;
        EXPECT_EQ(key.specularEnabled, 0);
    }
    // Lighting off keeps the fresh specular byte and counts no light.
    device->SetFFLighting(false, false, 0);
    const FixedFunctionStateGLES20 off = CurrentKey();
    EXPECT_EQ(off.lightingEnabled, 0);
    EXPECT_EQ(off.numLights, 0);
    EXPECT_EQ(off.specularEnabled, 1);
}

TEST_F(FixedFunctionGLES20Test, ColourMaterialFogAndAlphaTestBytes)
{
    device->SetFFLighting(true, true, 1);
    EXPECT_EQ(CurrentKey().colorMaterialEmission, 1);
    device->SetFFLighting(true, true, 2);
    EXPECT_EQ(CurrentKey().colorMaterialAmbientDiffuse, 1);
    // Mode 7 is neither emission (1) nor ambient and diffuse (2), so both bytes stay 0 and the
    // mode is reported in the log.
    device->SetFFLighting(true, true, 7);
    const FixedFunctionStateGLES20 unsupported = CurrentKey();
    EXPECT_EQ(unsupported.colorMaterialEmission + unsupported.colorMaterialAmbientDiffuse, 0);
    EXPECT_TRUE(log.Contains("Unsupported color material mode"));

    EXPECT_EQ(CurrentKey().fogMode, 0); // the reset's -1
    GfxFogParams fog;
    fog.mode = kFogExp2;
    device->EnableFog(fog);
    EXPECT_EQ(CurrentKey().fogMode, kFogExp2);

    // An always-passing test rejects nothing, so it is stored as 0 like a disabled one and both
    // share a program. Never does reject pixels and keeps its own value.
    const struct
    {
        int function;
        int stored;
    } tests[] = {{kFuncDisabled, 0}, {kFuncAlways, 0}, {kFuncGreater, kFuncGreater}, {kFuncNever, kFuncNever}};
    for (const auto& t : tests)
    {
        GfxBlendState blend;
        blend.alphaTest = t.function;
        device->SetBlendState(device->CreateBlendState(blend), 0.5f);
        EXPECT_EQ(CurrentKey().alphaTest, t.stored) << t.function;
    }
    SetHasVertexColorGLES20(false);
    EXPECT_EQ(CurrentKey().useUniformColor, 1);
}

TEST_F(FixedFunctionGLES20Test, ThreeSpotLightsDrawWithFourLightBlocksThreeDirectionalWithThree)
{
    const struct
    {
        int type;
        int blocks;
    } cases[] = {{2, 4}, {1, 3}};
    for (const auto& c : cases)
    {
        // Drops the first case's sources so they are not counted again. The second case has
        // another light count in its key, so it generates a vertex shader of its own.
        gl.shaderSources.clear();
        GfxVertexLight light;
        light.type = c.type;
        device->SetFFLighting(true, true, 0);
        for (int i = 0; i < 3; ++i)
            device->SetLight(i, light);
        device->DisableLights(3);
        DrawTriangle();
        int vertexShaders = 0;
        for (const auto& source : gl.shaderSources)
        {
            // Only a vertex shader writes gl_Position, which tells the two kinds of source apart.
            if (source.second.find("gl_Position") == std::string::npos)
                continue;
            ++vertexShaders;
            int blocks = 0;
            // Each search restarts one character past the last hit, so every declaration is
            // counted once.
            for (size_t at = source.second.find("    LightSourceParameters light"); at != std::string::npos;
                 at = source.second.find("    LightSourceParameters light", at + 1))
                ++blocks;
            EXPECT_EQ(blocks, c.blocks) << c.type;
        }
        // Without this check a case that generated no vertex shader would pass, as the block count
        // above would never be compared.
        EXPECT_EQ(vertexShaders, 1) << c.type;
    }
}

// ---- The caches --------------------------------------------------------------------------------------------------------
TEST_F(FixedFunctionGLES20Test, KeysDifferingInAnAlphaCombinerShareTheVertexShader)
{
    FixedFunctionStateGLES20 a;
    a.texUnitCount = 1;
    a.colorCombiners[0] = a.alphaCombiners[0] = 0x01010100u;
    FixedFunctionStateGLES20 b = a;
    // In the layout that Combiner packs in the compile tests, this word has operation 0 and both
    // operands 1, where a's has operation 1 and both operands 0. Only the fragment shader depends
    // on it.
    b.alphaCombiners[0] = 0x01050004u;
    // Past the unit count nothing counts.
    FixedFunctionStateGLES20 c = a;
    c.colorCombiners[5] = 0x12345678u;
    c.cubeFlags[3] = 1;

    // The references are held while more programs are generated and are compared by address below,
    // so cached entries must not move when the cache grows.
    const FixedFunctionProgramGLES20& first = GetFixedFunctionProgramGLES20(a);
    const FixedFunctionProgramGLES20& second = GetFixedFunctionProgramGLES20(b);
    EXPECT_EQ(first.vertexShader, second.vertexShader);
    EXPECT_NE(first.fragmentShader, second.fragmentShader);
    EXPECT_NE(first.program, second.program);
    EXPECT_EQ(gl.Count(WithArgument("glCreateShader", GL_VERTEX_SHADER)), 1);
    EXPECT_EQ(gl.Count(WithArgument("glCreateShader", GL_FRAGMENT_SHADER)), 2);
    EXPECT_EQ(gl.Count("glCreateProgram"), 2);

    gl.ClearCalls();
    // The same address shows that c found a's entry, although its arrays differ in slots 3 and 5:
    // with a unit count of 1 only slot 0 is compared.
    EXPECT_EQ(&GetFixedFunctionProgramGLES20(c), &first);
    EXPECT_EQ(gl.Count(""), 0);

    // A lighting change needs a new vertex shader, not a new fragment shader.
    FixedFunctionStateGLES20 lit = a;
    lit.lightingEnabled = 1;
    const FixedFunctionProgramGLES20& third = GetFixedFunctionProgramGLES20(lit);
    EXPECT_NE(third.vertexShader, first.vertexShader);
    EXPECT_EQ(third.fragmentShader, first.fragmentShader);
}

TEST_F(FixedFunctionGLES20Test, LinkingBindsTheAttributeTableAndScansTheUniforms)
{
    // Lowers the fixture's 16 attributes to 8 and rebuilds the device, so the attribute table has
    // to be cut short.
    gl.integers[GL_MAX_VERTEX_ATTRIBS] = 8;
    MakeDevice();
    // What the recorder reports as the linked program's active uniforms: two matrices, two plain
    // values and one sampler, each with name, array size and type.
    gl.uniforms = {{"glstate_matrix_mvp", 1, GL_FLOAT_MAT4},
                   {"_glesNormalMatrix", 1, GL_FLOAT_MAT3},
                   {"_glesLightModel.ambient", 1, GL_FLOAT_VEC4},
                   {"_glesFrontMaterial.shininess", 1, GL_FLOAT},
                   {"u_sampler0", 1, GL_SAMPLER_2D}};
    FixedFunctionStateGLES20 key;
    key.texUnitCount = 1;
    const FixedFunctionProgramGLES20& program = GetFixedFunctionProgramGLES20(key);
    ASSERT_NE(program.program, 0u);

    // Locations 0 to 7 only; the unused name never.
    const std::vector<std::string> binds = gl.Calls("glBindAttribLocation(");
    EXPECT_EQ(binds.size(), 8u);
    for (const std::string& bind : binds)
        EXPECT_EQ(bind.find("_gles_unused__"), std::string::npos) << bind;
    EXPECT_EQ(gl.Count("glBindAttribLocation(" + std::to_string(program.program) + ", 7, _glesMultiTexCoord4)"), 1);
    // Eight assignments although the key has one unit and the list one sampler, so the number
    // follows neither of them.
    EXPECT_EQ(gl.Count("glUniform1i("), 8);

    EXPECT_GE(program.params.GetPerDrawMatrix(kShaderInstanceMatMVP).index, 0);
    EXPECT_EQ(program.params.GetPerDrawMatrix(kShaderInstanceMatNormalMatrix).rowCount, 3);
    const auto& values = program.params.GetValueParams();
    ASSERT_EQ(values.size(), 2u); // the sampler is not recorded
    // The GLSL name _glesLightModel.ambient is recorded under the engine's builtin name. The
    // values keep the order of the list, so values[1] is the shininess, a single float with one
    // column.
    EXPECT_EQ(values[0].name, FastPropertyName("glstate_lightmodel_ambient"));
    EXPECT_TRUE(values[0].name.IsBuiltinVector());
    EXPECT_EQ(values[1].colCount, 1);
}

// ---- Failed programs -----------------------------------------------------------------------------------------------------
TEST_F(FixedFunctionGLES20Test, AProgramThatDidNotLinkIsLoggedOnceAndItsDrawsSkipped)
{
    gl.linkSucceeds = false;
    // Zeroes the counters so that the drawCalls check below covers only the two skipped draws.
    device->ResetFrameStats();
    DrawTriangle();
    DrawTriangle();
    EXPECT_EQ(gl.Count("glDrawArrays("), 0);
    EXPECT_EQ(device->GetStats().counters.drawCalls, 0);
    // Two draws but one message, one link and one delete: the failure is cached under its key, so
    // the second draw neither retries nor logs again.
    EXPECT_EQ(log.Count("Fixed-function program could not be built"), 1);
    EXPECT_EQ(gl.Count("glLinkProgram("), 1);
    EXPECT_EQ(gl.Count("glDeleteProgram("), 1);
    EXPECT_TRUE(IsDrawSkippedGLES20());

    // Another key links and draws.
    gl.linkSucceeds = true;
    // Lighting changes the key, so this draw misses the failed entry and builds a program. A
    // successful draw also clears the skipped flag.
    device->SetFFLighting(true, false, 0);
    DrawTriangle();
    EXPECT_EQ(gl.Count("glDrawArrays("), 1);
    EXPECT_FALSE(IsDrawSkippedGLES20());
}

TEST_F(FixedFunctionGLES20Test, AShaderThatDidNotCompileStaysCached)
{
    // The switch fails every compile, so the vertex and the fragment shader both fail here. A
    // failed shader is kept like a good one and is not compiled again for the next key.
    gl.compileSucceeds = false;
    FixedFunctionStateGLES20 key;
    GetFixedFunctionProgramGLES20(key);
    EXPECT_TRUE(log.Console().find("-------- GLSL error: ") != std::string::npos);
    key.alphaTest = kFuncGreater;
    gl.ClearCalls();
    GetFixedFunctionProgramGLES20(key);
    // Only the fragment shader is new; the failed vertex shader is reused.
    EXPECT_EQ(gl.Count("glCreateShader("), 1);
}

// ---- Clearing -----------------------------------------------------------------------------------------------------------
TEST_F(FixedFunctionGLES20Test, ReloadResourcesDeletesEveryGeneratedObject)
{
    FixedFunctionStateGLES20 a;
    FixedFunctionStateGLES20 b;
    b.alphaTest = kFuncLess;
    GetFixedFunctionProgramGLES20(a);
    GetFixedFunctionProgramGLES20(b);
    gl.ClearCalls();
    device->ReloadResources();
    // The keys differ only in the alpha test, so they share one vertex shader and have a fragment
    // shader each: 1 + 2 = 3 shaders, and two programs.
    EXPECT_EQ(gl.Count("glDeleteShader("), 3);
    EXPECT_EQ(gl.Count("glDeleteProgram("), 2);

    gl.ClearCalls();
    // Building again proves that the cache entries went together with the objects. A leftover
    // entry would hand out a deleted program.
    GetFixedFunctionProgramGLES20(a);
    EXPECT_EQ(gl.Count("glCreateProgram"), 1);
}

// ---- Drawing -------------------------------------------------------------------------------------------------------------
TEST_F(FixedFunctionGLES20Test, AFixedFunctionDrawUploadsTheBuiltinsOfItsProgram)
{
    // Set before the draw because the uniforms are scanned at linking. One vector and one matrix
    // are listed, so exactly one upload of each kind is expected.
    gl.uniforms = {{"glstate_matrix_mvp", 1, GL_FLOAT_MAT4}, {"_glesFFColor", 1, GL_FLOAT_VEC4}};
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    device->SetColor(red);
    // Without vertex colours the key asks for the uniform colour, which is where the red from
    // SetColor has to arrive.
    SetHasVertexColorGLES20(false);
    DrawTriangle();
    EXPECT_EQ(gl.Count("glUseProgram("), 1);
    EXPECT_EQ(gl.Count("glUniform4fv("), 1);
    EXPECT_EQ(gl.Count("glUniformMatrix4fv("), 1);
    EXPECT_EQ(gl.Count("glDrawArrays("), 1);
    const Vector4f color = device->GetBuiltinParamValues().GetVectorParam(kShaderVecFFColor);
    EXPECT_EQ(color.x, 1.0f);
    EXPECT_EQ(color.y, 0.0f);

    // The same state again: the program stays bound, nothing is generated.
    gl.ClearCalls();
    DrawTriangle();
    EXPECT_EQ(gl.Count("glUseProgram("), 0);
    EXPECT_EQ(gl.Count("glCreate"), 0);
}

TEST_F(FixedFunctionGLES20Test, CombinersReachTheUnitsAndTheKey)
{
    const FastPropertyName mainTexture("_MainTex");
    Prismoda::PropertySheet sheet;
    sheet.GetOrCreateTextureProperty(mainTexture).texEnv->SetTexture(42, kTexDimCUBE, nullptr, nullptr);
    TextureEnvironmentRecord texEnvs[2];
    // Stage 0 names its texture and the sheet resolves the name to texture 42 with its cube
    // dimension, which gives both the bind target and the cube flag in the key.
    texEnvs[0].texture = mainTexture;
    texEnvs[0].colorCombiner = 0x01010100u;
    texEnvs[0].constantColor = Prismoda::VectorRef::Constant(0.25f, 0.5f, 0.75f, 1.0f);
    texEnvs[0].hasConstantColor = true;
    texEnvs[1].alphaCombiner = 0x02050004u;

    TextureCombinersHandle* combiners = device->CreateTextureCombiners(2, texEnvs, &sheet);
    ASSERT_NE(combiners, nullptr);
    device->SetTextureCombiners(combiners, &sheet);
    EXPECT_EQ(gl.Count("glBindTexture(" + std::to_string(GL_TEXTURE_CUBE_MAP) + ", 42)"), 1);
    const DeviceStateGLES20& state = device->GetState();
    EXPECT_EQ(state.unitCount, 2);
    EXPECT_EQ(state.units[0].envColor[2], 0.75f);
    EXPECT_EQ(state.units[0].texGen, 0);

    const FixedFunctionStateGLES20 key = CurrentKey();
    EXPECT_EQ(key.texUnitCount, 2);
    EXPECT_EQ(key.cubeFlags[0], 1);
    EXPECT_EQ(key.colorCombiners[0], 0x01010100u);
    // Stage 0 set no alpha word and stage 1 no colour word, so this line and the next expect the
    // defaults. Both have scale 1 and operation 0, and the alpha default also has both operands 1.
    EXPECT_EQ(key.alphaCombiners[0], 0x01050004u);
    EXPECT_EQ(key.colorCombiners[1], 0x01010000u);
    EXPECT_EQ(key.alphaCombiners[1], 0x02050004u);

    DrawTriangle();
    EXPECT_EQ(device->GetBuiltinParamValues().GetVectorParam(kShaderVecTextureEnvColor0).y, 0.5f);
    // The handle is passed by reference and set to null, so the caller keeps no dangling pointer.
    device->DeleteTextureCombiners(combiners);
    EXPECT_EQ(combiners, nullptr);
}

TEST_F(FixedFunctionGLES20Test, DamagedStagesReachNoUnitPastTheEighth)
{
    // With 32 attributes there is room for the coordinates of all twelve stages, so the attribute
    // limit cannot be what stops at eight.
    gl.integers[GL_MAX_VERTEX_ATTRIBS] = 32;
    MakeDevice();
    // More stages than units, and words whose operations and scales are out of range.
    TextureEnvironmentRecord texEnvs[12];
    for (TextureEnvironmentRecord& texEnv : texEnvs)
    {
        // Bit 15, which marks the three-argument form, is clear here, so bits 8 to 14 are read as
        // the operation: 0x7F, the 127 in the log message below. The alpha word has the bit set
        // and takes the other form.
        texEnv.colorCombiner = 0xFFFF7FFFu;
        texEnv.alphaCombiner = 0xFFFFFFFFu;
    }
    TextureCombinersHandle* combiners = device->CreateTextureCombiners(12, texEnvs, nullptr);
    ASSERT_NE(combiners, nullptr);
    device->SetTextureCombiners(combiners, nullptr);
    EXPECT_EQ(device->GetState().unitCount, 8);
    EXPECT_EQ(CurrentKey().texUnitCount, 8);
    DrawTriangle();
    EXPECT_EQ(gl.Count("glDrawArrays("), 1);
    EXPECT_TRUE(log.Contains("Error: Unsupported combiner operation 127\n"));
    device->DeleteTextureCombiners(combiners);
}
} // namespace
