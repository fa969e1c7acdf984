/*
 * Drives the OpenGL ES 2.0 device against a recording GL and checks which calls come out, what the
 * device's state holds and what is logged. A test usually sets something through the device,
 * clears the recorded calls, acts again and then counts or compares calls as text, an empty
 * pattern matching any call. The renderer and extension strings are changed before MakeDevice, so
 * that the new device starts with them. Later checks depend on the calls and cached state left by
 * earlier lines, so the steps within a test cannot be reordered freely.
 */
#include <cmath>

#include "Tests/Runtime/GfxDevice/opengles20/GLES20DeviceFixture.h"

namespace
{
// ---- State caches ----------------------------------------------------------------------------
TEST_F(GLES20DeviceTest, RepeatedStateSettingsIssueNoGLCall)
{
    GfxBlendState blend;
    blend.srcBlend = kBlendSrcAlpha;
    blend.dstBlend = kBlendOneMinusSrcAlpha;
    DeviceBlendState* blendState = device->CreateBlendState(blend);
    GfxDepthState depth;
    DeviceDepthState* depthState = device->CreateDepthState(depth);
    device->SetBlendState(blendState, 0.5f);
    device->SetDepthState(depthState);
    device->SetTexture(kShaderFragment, 0, 0, 7, kTexDim2D, 0.0f);
    SetUsedProgramGLES20(3);
    // Shows that the first round does reach GL; without it the empty list below would prove
    // nothing.
    EXPECT_GT(gl.Count(""), 0);

    gl.ClearCalls();
    device->SetBlendState(blendState, 0.5f);
    device->SetDepthState(depthState);
    device->SetTexture(kShaderFragment, 0, 0, 7, kTexDim2D, 0.0f);
    SetUsedProgramGLES20(3);
    EXPECT_EQ(gl.Calls(), std::vector<std::string>());

    // Viewport and scissor rectangles always reach GL.
    device->SetViewport(0, 0, 64, 32);
    device->SetViewport(0, 0, 64, 32);
    device->SetScissorRect(1, 2, 3, 4);
    device->SetScissorRect(1, 2, 3, 4);
    EXPECT_EQ(gl.Count("glViewport("), 2);
    EXPECT_EQ(gl.Count("glScissor("), 2);
    // Only the rectangle is sent twice; the scissor test itself is switched on once.
    EXPECT_EQ(gl.Count("glEnable("), 1);
}

TEST_F(GLES20DeviceTest, OneZeroOneZeroBlendDisablesBlending)
{
    // The default factors are one and zero for colour and alpha, so even a subtraction gives
    // source * 1 - destination * 0 = source, and blending can stay off.
    GfxBlendState blend;
    blend.blendOp = kBlendOpSub; // the operations do not matter
    device->SetBlendState(device->CreateBlendState(blend), 0.0f);
    EXPECT_EQ(gl.Calls("glDisable("), std::vector<std::string>{"glDisable(" + std::to_string(GL_BLEND) + ")"});
    EXPECT_EQ(gl.Count("glBlendFuncSeparate("), 0);
    EXPECT_EQ(gl.Count("glEnable("), 0);
    EXPECT_EQ(device->GetState().blendEnabled, 0);
}

TEST_F(GLES20DeviceTest, PowerVRDropsAnAlphaTestGreaterThanAlmostZero)
{
    GfxBlendState blend;
    blend.alphaTest = kFuncGreater;
    struct Case
    {
        const char* renderer;
        float reference;
        int alphaFunc;
    };
    // On PowerVR a greater-than test against 0.005 is dropped, while one against 0.02 is kept;
    // another renderer keeps the test even at 0.005.
    const Case cases[] = {
        {"PowerVR SGX 543", 0.005f, kFuncDisabled},
        {"PowerVR SGX 543", 0.02f, kFuncGreater},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 0.005f, kFuncGreater},
    };
    for (const Case& c : cases)
    {
        gl.renderer = c.renderer;
        MakeDevice();
        device->SetBlendState(device->CreateBlendState(blend), c.reference);
        EXPECT_EQ(device->GetState().alphaFunc, c.alphaFunc) << c.renderer << " " << c.reference;
        EXPECT_EQ(device->GetState().alphaRef, c.reference);
    }
}

// ---- Faults mended -----------------------------------------------------------------------------
TEST_F(GLES20DeviceTest, InvalidateStateReappliesTheSameRecords)
{
    GfxBlendState blend;
    blend.srcBlend = kBlendSrcAlpha;
    blend.dstBlend = kBlendOneMinusSrcAlpha;
    DeviceBlendState* blendState = device->CreateBlendState(blend);
    DeviceDepthState* depthState = device->CreateDepthState(GfxDepthState());
    device->SetBlendState(blendState, 0.0f);
    device->SetDepthState(depthState);

    // Forgets what GL was last told, so records equal to the current ones have to be sent again;
    // without this call the counts below would be 0, as in the repeated-settings test.
    device->InvalidateState();
    gl.ClearCalls();
    device->SetDepthState(depthState);
    device->SetBlendState(blendState, 0.0f);
    EXPECT_EQ(gl.Count("glDepthFunc("), 1);
    EXPECT_EQ(gl.Count("glDepthMask("), 1);
    EXPECT_EQ(gl.Count("glBlendFuncSeparate("), 1);
    EXPECT_EQ(device->GetState().blendSrc, GL_SRC_ALPHA);
}

TEST_F(GLES20DeviceTest, QuadIndexBufferLivesUntilResourcesReload)
{
    for (int round = 0; round < 2; ++round)
    {
        device->ImmediateBegin(kPrimitiveQuads);
        for (int i = 0; i < 4; ++i)
            device->ImmediateVertex(float(i), 0.0f, 0.0f);
        device->ImmediateEnd();
        device->InvalidateState();
    }
    EXPECT_EQ(gl.Count("glGenBuffers("), 1);
    EXPECT_NE(device->GetImmediateQuadBuffer(), 0u);
    EXPECT_EQ(gl.Count("glDeleteBuffers("), 0);

    // Reloading resources, unlike InvalidateState, deletes the buffer and sets its name to 0, so
    // the stale name is not used again.
    device->ReloadResources();
    EXPECT_EQ(gl.Count("glDeleteBuffers("), 1);
    EXPECT_EQ(device->GetImmediateQuadBuffer(), 0u);
}

// ---- Fixed-function values -----------------------------------------------------------------------
TEST_F(GLES20DeviceTest, LinearFogWithoutRangeUploadsOnlyTheDensityFactors)
{
    GfxFogParams fog;
    fog.mode = kFogLinear;
    // With start equal to end the range is 0 and dividing by it is impossible, so z and w stay 0;
    // x and y come from the density alone.
    fog.start = fog.end = 10.0f;
    fog.density = 0.5f;
    device->EnableFog(fog);
    device->BeforeDrawCall(false);
    const Vector4f params = device->GetBuiltinParamValues().GetVectorParam(kShaderVecFFFogParams);
    EXPECT_EQ(params.x, 0.5f * 1.2011224f);
    EXPECT_EQ(params.y, 0.5f * 1.4426950f);
    EXPECT_EQ(params.z, 0.0f);
    EXPECT_EQ(params.w, 0.0f);

    fog.end = 20.0f;
    device->EnableFog(fog);
    device->BeforeDrawCall(false);
    const Vector4f ranged = device->GetBuiltinParamValues().GetVectorParam(kShaderVecFFFogParams);
    // With a range of 20 - 10 = 10, z is -1 / 10 and w is 20 / 10, so distance * z + w falls from
    // 1 at the start to 0 at the end.
    EXPECT_EQ(ranged.z, -1.0f / 10.0f);
    EXPECT_EQ(ranged.w, 20.0f / 10.0f);
}

TEST_F(GLES20DeviceTest, ShininessIsClampedAndScaled)
{
    const float color[4] = {1.0f, 1.0f, 1.0f, 0.5f};
    const struct
    {
        float shininess;
        float stored;
    } cases[] = {{2.0f, 128.0f}, {-1.0f, 0.0f}, {0.5f, 64.0f}};
    // Shininess is clamped to 0..1 and multiplied by 128: 2.0 becomes 1.0 and then 128, -1.0
    // becomes 0, 0.5 gives 64.
    for (const auto& c : cases)
    {
        device->SetMaterial(color, color, color, color, c.shininess);
        EXPECT_EQ(device->GetState().matShininess, c.stored) << c.shininess;
    }
    // NaN passes through the clamp and stays NaN, so the order of its comparisons matters.
    device->SetMaterial(color, color, color, color, std::nanf(""));
    EXPECT_TRUE(std::isnan(device->GetState().matShininess));
    // Ambient alpha is forced to 1 although 0.5 was passed in; diffuse keeps its 0.5.
    EXPECT_EQ(device->GetState().matAmbient[3], 1.0f);
    EXPECT_EQ(device->GetState().matDiffuse[3], 0.5f);
}

TEST_F(GLES20DeviceTest, LightsFourToSevenChangeNothing)
{
    GfxVertexLight light;
    light.color = ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f);
    light.type = 2;
    // A copy, not a reference, so the byte comparison after the loop sees whether SetLight wrote
    // anything.
    const BuiltinShaderParamValues before = device->GetBuiltinParamValues();
    for (int index = 4; index < 8; ++index)
        device->SetLight(index, light);
    EXPECT_EQ(std::memcmp(&before, &device->GetBuiltinParamValues(), sizeof(before)), 0);
    // Slot 3 still has its type 1 and not the 2 of the light passed in, so an index from 4 up does
    // not spill into it.
    EXPECT_EQ(device->GetState().lightTypes[3], 1);

    device->SetLight(3, light);
    EXPECT_EQ(device->GetBuiltinParamValues().GetVectorParam(BuiltinShaderVectorParam(kShaderVecLightColor0 + 3)).y, 0.5f);
    device->DisableLights(0);
    EXPECT_EQ(device->GetState().lightCount, 0);
    const Vector4f position = device->GetBuiltinParamValues().GetVectorParam(BuiltinShaderVectorParam(kShaderVecLightPosition0 + 3));
    EXPECT_EQ(position.z, 1.0f);
}

// ---- Immediate mode ----------------------------------------------------------------------------------
int DrawsBeforeVertex(GfxDeviceGLES20& device, RecordingGLES20Functions& gl, GfxPrimitiveType mode, int vertexCount)
{
    device.ImmediateBegin(mode);
    for (int i = 0; i < vertexCount; ++i)
        device.ImmediateVertex(float(i), 0.0f, 0.0f);
    // Counted before ImmediateEnd, so this covers just the draws forced by a full buffer and not
    // the one that sends the rest.
    const int draws = gl.Count("glDrawArrays(") + gl.Count("glDrawElements(");
    device.ImmediateEnd();
    return draws;
}

TEST_F(GLES20DeviceTest, ImmediateGeometryFlushesOnWholePrimitives)
{
    // 2046 vertices are 682 whole triangles and stay buffered; vertex 2047 forces those 2046 out
    // first, so that no triangle is split between two draws.
    EXPECT_EQ(DrawsBeforeVertex(*device, gl, kPrimitiveTriangles, 2046), 0);
    gl.ClearCalls();
    EXPECT_EQ(DrawsBeforeVertex(*device, gl, kPrimitiveTriangles, 2047), 1);
    EXPECT_EQ(gl.Calls("glDrawArrays(")[0], "glDrawArrays(" + std::to_string(GL_TRIANGLES) + ", 0, 2046)");
    gl.ClearCalls();
    // 2044 vertices are 511 quads; vertex 2045 sends them as two triangles each, 511 * 6 = 3066
    // indices.
    EXPECT_EQ(DrawsBeforeVertex(*device, gl, kPrimitiveQuads, 2044), 0);
    gl.ClearCalls();
    EXPECT_EQ(DrawsBeforeVertex(*device, gl, kPrimitiveQuads, 2045), 1);
    EXPECT_EQ(gl.Calls("glDrawElements(")[0],
              "glDrawElements(" + std::to_string(GL_TRIANGLES) + ", 3066, " + std::to_string(GL_UNSIGNED_SHORT) + ", ptr)");
}

TEST_F(GLES20DeviceTest, EightQuadVerticesDrawTwelveIndices)
{
    device->ResetFrameStats();
    device->ImmediateBegin(kPrimitiveQuads);
    for (int i = 0; i < 8; ++i)
        device->ImmediateVertex(float(i), 0.0f, 0.0f);
    device->ImmediateEnd();
    EXPECT_EQ(gl.Calls("glDrawElements("),
              std::vector<std::string>{"glDrawElements(" + std::to_string(GL_TRIANGLES) + ", 12, " +
                                       std::to_string(GL_UNSIGNED_SHORT) + ", ptr)"});
    // Two quads give 2 * 2 = 4 triangles and 12 indices, but the statistics count the 8 vertices
    // submitted.
    EXPECT_EQ(device->GetStats().counters.triangles, 4);
    EXPECT_EQ(device->GetStats().counters.vertices, 8);
    EXPECT_EQ(device->GetStats().counters.drawCalls, 1);

    // The first ImmediateEnd emptied the buffer, so a second one has nothing to draw and must not
    // touch GL.
    gl.ClearCalls();
    device->ImmediateEnd();
    EXPECT_EQ(gl.Count(""), 0);
}

TEST_F(GLES20DeviceTest, PresentGoesToTheDisplay)
{
    device->PresentFrame();
    EXPECT_EQ(display.presents, 1);
    EXPECT_NE(log.Console().find("Creating OpenGLES2.0 graphics device\n"), std::string::npos);
    EXPECT_EQ(device->GetRenderer(), kGfxRendererOpenGLES20);
}
} // namespace

namespace
{
// ---- Textures and clears -----------------------------------------------------------------------
TEST_F(GLES20DeviceTest, ABoundTextureIsBoundAgainOnlyAboveTheUnitsInUse)
{
    device->SetTexture(kShaderFragment, 1, 1, 9, kTexDim2D, 0.0f);
    EXPECT_EQ(device->GetState().unitCount, 2);
    gl.ClearCalls();
    device->SetTexture(kShaderFragment, 1, 1, 9, kTexDim2D, 0.0f);
    EXPECT_EQ(gl.Count(""), 0);

    // Combiners of one stage leave unit 1 outside the units in use.
    TextureCombinersHandle* combiners = device->CreateTextureCombiners(1, nullptr, nullptr);
    ASSERT_NE(combiners, nullptr);
    device->SetTextureCombiners(combiners, nullptr);
    gl.ClearCalls();
    // The unit count is now 1, so the remembered binding of texture 9 on unit 1 is not relied on
    // and both calls go out again.
    device->SetTexture(kShaderFragment, 1, 1, 9, kTexDim2D, 0.0f);
    EXPECT_EQ(gl.Calls(), (std::vector<std::string>{"glActiveTexture(" + std::to_string(GL_TEXTURE1) + ")",
                                                    "glBindTexture(" + std::to_string(GL_TEXTURE_2D) + ", 9)"}));
    device->DeleteTextureCombiners(combiners);
    EXPECT_EQ(combiners, nullptr);
}

TEST_F(GLES20DeviceTest, TrilinearWithoutMipmapsFiltersLinearly)
{
    // A trilinear minifying filter reads mip levels; on a texture with only level 0 that would
    // make it incomplete in ES 2.0, so GL_LINEAR takes its place.
    device->SetTextureParams(5, kTexDim2D, kTexFilterTrilinear, kTexWrapClamp, 1, false);
    const std::string linear = std::to_string(GL_LINEAR);
    EXPECT_EQ(gl.Count("glTexParameteri(" + std::to_string(GL_TEXTURE_2D) + ", " +
                       std::to_string(GL_TEXTURE_MAG_FILTER) + ", " + linear + ")"), 1);
    EXPECT_EQ(gl.Count("glTexParameteri(" + std::to_string(GL_TEXTURE_2D) + ", " +
                       std::to_string(GL_TEXTURE_MIN_FILTER) + ", " + linear + ")"), 1);
    EXPECT_EQ(gl.Count("glTexParameteri(" + std::to_string(GL_TEXTURE_2D) + ", " +
                       std::to_string(GL_TEXTURE_WRAP_S) + ", " + std::to_string(GL_CLAMP_TO_EDGE) + ")"), 1);
}

TEST_F(GLES20DeviceTest, ClearingADepthTargetClearsOnlyDepthAndStencil)
{
    gl.extensions += " GL_OES_depth_texture";
    MakeDevice();
    // The depth texture is made by the colour surface call and bound in the colour slot, with no
    // separate depth surface.
    RenderSurfaceBase* depth = device->CreateRenderColorSurface(3, 16, 16, 1, kTexDim2D, kRTFormatDepth, 0);
    device->SetRenderTargets(1, &depth, nullptr, 0);
    const float color[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    gl.ClearCalls();
    device->Clear(kGfxClearAll, color, 1.0f, 0);
    // kGfxClearAll asks for colour as well, but this target has none, so the colour bit and
    // glClearColor are left out.
    EXPECT_EQ(gl.Count("glClearColor("), 0);
    EXPECT_EQ(gl.Calls("glClear("),
              std::vector<std::string>{"glClear(" + std::to_string(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT) + ")"});
    device->DestroyRenderSurface(depth);
    EXPECT_EQ(depth, nullptr);
}

TEST_F(GLES20DeviceTest, ThreeDTexturesAreRefused)
{
    device->UploadTexture3D(1, nullptr, 4, 4, 4, 4, 1, 0);
    EXPECT_TRUE(log.Contains("3D textures are not supported by OpenGLES!"));
    device->ImmediateTexCoord(8, 1.0f, 1.0f, 1.0f);
    EXPECT_TRUE(log.Contains("Invalid unit for texcoord"));
}
} // namespace
