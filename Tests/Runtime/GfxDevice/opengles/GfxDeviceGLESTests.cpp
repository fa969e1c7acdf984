/*
 * Holds the fixed-function OpenGL ES 1.1 device to the GL calls it makes, one behaviour per test.
 * The fixture supplies the device, a recorder named gl and a log; a test sets state on the device,
 * then compares the recorded calls as an ordered list or counts those that match a text. Many
 * tests apply a state, clear the record and apply it again, which shows what the device's caches
 * hold back. Comparisons of a whole list also fix the order of calls, so reordering them in the
 * device fails a test even where GL would end up in the same state.
 */
#include <cmath>

#include "Runtime/GfxDevice/VertexIndexRange.h"
#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/Runtime/TexEnv.h"
#include "External/prismoda/Library/Runtime/SubProgram.h"
#include "External/prismoda/Library/TextureEnvironment.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESDeviceFixture.h"

namespace
{
// ---- Creation and probe ------------------------------------------------------------------------
TEST_F(GLESDeviceTest, CreationPrintsTheDeviceAndFillsTheFixedFunctionCaps)
{
    // SetUp has already made a device. A new capture and a second device give a console text that
    // belongs to the creation under test.
    LogCapture fresh;
    MakeDevice();
    EXPECT_NE(fresh.Console().find("Version:  OpenGL ES-CM 1.1 Mesa 22.3.6\n"), std::string::npos);
    EXPECT_NE(fresh.Console().find("Creating OpenGLES1.x graphics device\n"), std::string::npos);
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    EXPECT_EQ(caps.shaderCaps, 6);
    EXPECT_EQ(caps.maxLights, 8);
    EXPECT_EQ(caps.maxTexUnits, 8);
    EXPECT_EQ(caps.maxTexCoords, 2);
    EXPECT_EQ(caps.maxTexImageUnits, 0);
    EXPECT_EQ(caps.maxRenderTextureSize, 8192);
    // Listed, but this driver's ES-CM contexts offer none of its calls.
    EXPECT_FALSE(caps.hasGLESVertexArrayObject);
    EXPECT_TRUE(caps.hasGLESDepth24);
    // The recorder's framebuffers are always complete: every probed format passes.
    EXPECT_TRUE(caps.supportsRenderTextureFormat[kRTFormatRGB565]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[kRTFormatARGB4444]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[kRTFormatARGB1555]);
    // The recorder calls every framebuffer complete, so this refusal cannot come from a failed
    // probe.
    EXPECT_FALSE(caps.supportsRenderTextureFormat[kRTFormatDepth]);
    EXPECT_EQ(device->GetRenderer(), kGfxRendererOpenGLES);
    EXPECT_TRUE(device->UsesOpenGLTextureCoords());
    EXPECT_FALSE(device->UsesHalfTexelOffset());
}

// Reports of 0, 2 and 16 units become 1, 2 and 8. The count is read while the device is made, so
// each case needs a new one.
TEST_F(GLESDeviceTest, UnitCountIsClampedToOneToEight)
{
    const struct
    {
        GLint reported;
        int units;
    } cases[] = {{0, 1}, {2, 2}, {16, 8}};
    for (const auto& c : cases)
    {
        gl.integers[GL_MAX_TEXTURE_UNITS] = c.reported;
        MakeDevice();
        EXPECT_EQ(GetDeviceCapabilities().maxTexUnits, c.units) << c.reported;
    }
}

// ---- State caches ----------------------------------------------------------------------------
TEST_F(GLESDeviceTest, RepeatedStateSettingsIssueNoGLCall)
{
    GfxBlendState blend;
    blend.srcBlend = kBlendSrcAlpha;
    blend.dstBlend = kBlendOneMinusSrcAlpha;
    // An alpha test has to be on for the 0.5 given to SetBlendState to reach glAlphaFunc below.
    blend.alphaTest = kFuncGreater;
    DeviceBlendState* blendState = device->CreateBlendState(blend);
    DeviceDepthState* depthState = device->CreateDepthState(GfxDepthState());
    GfxRasterState raster;
    // A bias other than zero, so that the raster state has a polygon offset to send and then to
    // hold back.
    raster.depthBias = 1;
    DeviceRasterState* rasterState = device->CreateRasterState(raster);
    const float color[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    const float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    GfxFogParams fog;
    fog.mode = kFogLinear;
    fog.start = 1.0f;
    fog.end = 10.0f;
    // Run twice with the same handles and values. The first run fills the caches, the second shows
    // which settings get past them.
    const auto applyAll = [&] {
        device->SetBlendState(blendState, 0.5f);
        device->SetDepthState(depthState);
        device->SetRasterState(rasterState);
        device->SetTexture(kShaderFragment, 0, 0, 7, kTexDim2D, 0.0f);
        // Mode 2 turns colour material on. GL then copies the current colour into the ambient and
        // diffuse material, so the values last sent no longer tell what GL holds.
        device->SetFFLighting(true, false, 2);
        device->SetMaterial(color, color, color, color, 0.5f);
        device->SetColor(color);
        device->SetAmbient(ambient);
        device->SetNormalizationBackface(2, false);
        device->EnableFog(fog);
    };
    applyAll();
    EXPECT_EQ(gl.Count("glBlendFunc("), 1);
    EXPECT_EQ(gl.Calls("glAlphaFunc("), std::vector<std::string>{"glAlphaFunc(" + N(GL_GREATER) + ", 0.5)"});
    EXPECT_EQ(gl.Count("glPolygonOffset("), 1);

    gl.ClearCalls();
    applyAll();
    // Colour material makes the ambient and diffuse caches untrue: only they are sent again.
    EXPECT_EQ(gl.Calls(), (std::vector<std::string>{
                              "glMaterialfv(" + N(GL_FRONT_AND_BACK) + ", " + N(GL_AMBIENT) + ", 0.5, 0.5, 0.5, 1)",
                              "glMaterialfv(" + N(GL_FRONT_AND_BACK) + ", " + N(GL_DIFFUSE) + ", 0.5, 0.5, 0.5, 1)",
                          }));
}

// The value is clamped to the range 0 to 1 and multiplied by 128, the largest exponent GL takes:
// 0.5 gives 64, 2 is cut to 1 and gives 128, and -1 gives 0. Neighbouring cases differ in the
// value sent, so the cache does not swallow a call.
TEST_F(GLESDeviceTest, ShininessIsClampedAndScaledTo128)
{
    const float color[4] = {1.0f, 1.0f, 1.0f, 0.5f};
    const struct
    {
        float shininess;
        const char* sent;
    } cases[] = {{0.5f, "64"}, {2.0f, "128"}, {-1.0f, "0"}};
    for (const auto& c : cases)
    {
        gl.ClearCalls();
        device->SetMaterial(color, color, color, color, c.shininess);
        EXPECT_EQ(gl.Calls("glMaterialf("), std::vector<std::string>{"glMaterialf(" + N(GL_FRONT_AND_BACK) + ", " +
                                                                     N(GL_SHININESS) + ", " + c.sent + ")"})
            << c.shininess;
    }
}

// The alpha of 0 in the array shared by ambient, specular and emission goes out as 1, while
// diffuse keeps its 0.25. In fixed-function lighting the alpha of a lit vertex is taken from the
// diffuse material, so that is the one that matters.
TEST_F(GLESDeviceTest, MaterialColoursSentOpaqueExceptDiffuse)
{
    const float ambient[4] = {0.1f, 0.2f, 0.3f, 0.0f};
    const float diffuse[4] = {0.4f, 0.5f, 0.6f, 0.25f};
    device->SetMaterial(ambient, diffuse, ambient, ambient, 0.0f);
    const std::string face = "glMaterialfv(" + N(GL_FRONT_AND_BACK) + ", ";
    EXPECT_EQ(gl.Calls("glMaterialfv("), (std::vector<std::string>{
                                             face + N(GL_AMBIENT) + ", 0.1, 0.2, 0.3, 1)",
                                             face + N(GL_DIFFUSE) + ", 0.4, 0.5, 0.6, 0.25)",
                                             face + N(GL_SPECULAR) + ", 0.1, 0.2, 0.3, 1)",
                                             face + N(GL_EMISSION) + ", 0.1, 0.2, 0.3, 1)",
                                         }));
}

TEST_F(GLESDeviceTest, ColorMaterialModes)
{
    // Mode 1 is reported as unsupported, yet colour material and lighting are both switched on.
    device->SetFFLighting(true, false, 1);
    EXPECT_EQ(log.Count("Unsupported color material mode (only AmbientAndDiffuse is supported by OpenGLES)!"), 1);
    EXPECT_EQ(gl.Count("glEnable(" + N(GL_COLOR_MATERIAL) + ")"), 1);
    EXPECT_EQ(gl.Count("glEnable(" + N(GL_LIGHTING) + ")"), 1);

    log.Clear();
    gl.ClearCalls();
    device->SetFFLighting(true, false, 2);
    EXPECT_TRUE(log.Messages().empty());
    // Going from mode 1 to 2 sends the colour material enable again, although it is already on.
    // Lighting has not changed and is held back.
    EXPECT_EQ(gl.Calls(), std::vector<std::string>{"glEnable(" + N(GL_COLOR_MATERIAL) + ")"});
    // Mode 0 switches colour material off, and the first argument does the same for lighting.
    device->SetFFLighting(false, false, 0);
    EXPECT_EQ(gl.Count("glDisable(" + N(GL_COLOR_MATERIAL) + ")"), 1);
    EXPECT_EQ(gl.Count("glDisable(" + N(GL_LIGHTING) + ")"), 1);
}

TEST_F(GLESDeviceTest, ClearOfColourMakesTheSameBlendHandleRestoreItsMask)
{
    GfxBlendState blend;
    // 8 + 4 + 2 leaves out bit 1, which stands for alpha, so the mask closes the fourth channel.
    blend.renderTargetWriteMask = 8 | 4 | 2;
    DeviceBlendState* state = device->CreateBlendState(blend);
    device->SetBlendState(state, 0.0f);
    const std::string mask = "glColorMask(1, 1, 1, 0)";
    EXPECT_EQ(gl.Calls("glColorMask("), std::vector<std::string>{mask});

    gl.ClearCalls();
    const float color[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // glClear obeys the colour mask, so Clear opens all four channels first. That leaves GL with
    // another mask than the one in the blend state applied last.
    device->Clear(kGfxClearColor, color, 1.0f, 0);
    EXPECT_EQ(gl.Calls("glColorMask("), std::vector<std::string>{"glColorMask(1, 1, 1, 1)"});
    EXPECT_EQ(gl.Count("glClear(" + N(GL_COLOR_BUFFER_BIT) + ")"), 1);
    gl.ClearCalls();
    // The handle is the one set before the clear. If the device compared handles alone, it would
    // skip this call and leave alpha open to writes.
    device->SetBlendState(state, 0.0f);
    EXPECT_EQ(gl.Calls("glColorMask("), std::vector<std::string>{mask});
}

// The first clear asks GL which framebuffer is bound and keeps the answer, so two clears make one
// query. The clears themselves are both sent.
TEST_F(GLESDeviceTest, ClearLearnsTheMainFramebufferOnce)
{
    const float color[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    device->Clear(kGfxClearAll, color, 1.0f, 0);
    device->Clear(kGfxClearAll, color, 1.0f, 0);
    EXPECT_EQ(gl.Count("glGetIntegerv(" + N(GL_FRAMEBUFFER_BINDING_OES) + ")"), 1);
    EXPECT_EQ(gl.Count("glClear(" + N(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT) + ")"), 2);
}

// Each pair holds one factor that ES 1.1 does not take on that side: source colour as a source,
// destination colour or alpha saturate as a destination. The device warns and turns blending off
// instead of passing the factor on.
TEST_F(GLESDeviceTest, UnsupportedBlendFactorsWarnAndDrawUnblended)
{
    const struct
    {
        int src, dst;
        const char* warning;
    } cases[] = {
        {kBlendSrcColor, kBlendZero, "Blend mode not supported by OpenGLES! Check source factor"},
        {kBlendOneMinusSrcColor, kBlendZero, "Blend mode not supported by OpenGLES! Check source factor"},
        {kBlendOne, kBlendDstColor, "Blend mode not supported by OpenGLES! Check destination factor"},
        {kBlendOne, kBlendSrcAlphaSaturate, "Blend mode not supported by OpenGLES! Check destination factor"},
    };
    GfxBlendState supported;
    supported.srcBlend = kBlendSrcAlpha;
    supported.dstBlend = kBlendOneMinusSrcAlpha;
    DeviceBlendState* other = device->CreateBlendState(supported);
    for (const auto& c : cases)
    {
        // Applied first so that blending is on; otherwise the glDisable expected below could be
        // held back as no change.
        device->SetBlendState(other, 0.0f);
        GfxBlendState blend;
        blend.srcBlend = c.src;
        blend.dstBlend = c.dst;
        DeviceBlendState* state = device->CreateBlendState(blend);
        // Cleared after the state is created, so the warning counted next comes from applying it.
        log.Clear();
        gl.ClearCalls();
        device->SetBlendState(state, 0.0f);
        EXPECT_EQ(log.Count(c.warning), 1) << c.src << " " << c.dst;
        EXPECT_EQ(gl.Calls("glDisable("), std::vector<std::string>{"glDisable(" + N(GL_BLEND) + ")"});
        EXPECT_EQ(gl.Count("glBlendFunc("), 0);
        // Applied again after another handle: warned again.
        device->SetBlendState(other, 0.0f);
        device->SetBlendState(state, 0.0f);
        EXPECT_EQ(log.Count(c.warning), 2);
    }
}

// One and zero for both colour and alpha just copy the source, so blending is switched off. A
// difference in the alpha pair alone is enough to switch it on.
TEST_F(GLESDeviceTest, BlendingOnlyForOtherThanOneZeroOneZero)
{
    device->SetBlendState(device->CreateBlendState(GfxBlendState()), 0.0f);
    EXPECT_EQ(gl.Calls("glDisable(" + N(GL_BLEND)), std::vector<std::string>{"glDisable(" + N(GL_BLEND) + ")"});
    GfxBlendState alphaOne;
    alphaOne.dstBlendAlpha = kBlendOne;
    gl.ClearCalls();
    device->SetBlendState(device->CreateBlendState(alphaOne), 0.0f);
    // The alpha factors differ from the colour factors here, but glBlendFunc takes a single pair
    // and gets the colour one.
    EXPECT_EQ(gl.Calls("glBlendFunc("), std::vector<std::string>{"glBlendFunc(" + N(GL_ONE) + ", " + N(GL_ZERO) + ")"});
    EXPECT_EQ(gl.Count("glEnable(" + N(GL_BLEND) + ")"), 1);
}

TEST_F(GLESDeviceTest, StencilAndDepthStatesUseTheES11Tables)
{
    GfxStencilState stencil;
    stencil.stencilEnable = 1;
    // ES 1.1 has no wrapping increment among its core stencil operations, so this goes out as the
    // saturating GL_INCR.
    stencil.stencilPassOpFront = kStencilOpIncrWrap;
    // The 3 is the reference value, and it arrives as the second argument of glStencilFunc.
    device->SetStencilState(device->CreateStencilState(stencil), 3);
    EXPECT_EQ(gl.Calls("glStencilOp("),
              std::vector<std::string>{"glStencilOp(" + N(GL_KEEP) + ", " + N(GL_KEEP) + ", " + N(GL_INCR) + ")"});
    EXPECT_EQ(gl.Calls("glStencilFunc("), std::vector<std::string>{"glStencilFunc(" + N(GL_ALWAYS) + ", 3, 255)"});

    GfxDepthState off;
    // A disabled depth function turns the test off and sends no comparison, as there is no GL
    // function to name.
    off.depthFunc = kFuncDisabled;
    device->SetDepthState(device->CreateDepthState(off));
    EXPECT_EQ(gl.Count("glDisable(" + N(GL_DEPTH_TEST) + ")"), 1);
    EXPECT_EQ(gl.Count("glDepthFunc("), 0);
}

// Mode 1 rescales normals and mode 2 normalizes them fully. The two GL switches exclude each
// other, so a change of mode turns one off and the other on.
TEST_F(GLESDeviceTest, NormalizationModesAndFrontFace)
{
    device->SetNormalizationBackface(1, false);
    EXPECT_EQ(gl.Calls(), (std::vector<std::string>{"glDisable(" + N(GL_NORMALIZE) + ")",
                                                    "glEnable(" + N(GL_RESCALE_NORMAL) + ")"}));
    gl.ClearCalls();
    device->SetNormalizationBackface(2, true);
    EXPECT_EQ(gl.Calls(), (std::vector<std::string>{"glEnable(" + N(GL_NORMALIZE) + ")",
                                                    "glDisable(" + N(GL_RESCALE_NORMAL) + ")",
                                                    "glFrontFace(" + N(GL_CCW) + ")"}));
    gl.ClearCalls();
    // The backface flag set just before already turned the winding to counter-clockwise. The user
    // flag flips it once more, so the two together give clockwise, the order InvalidateState
    // starts from.
    device->SetUserBackfaceMode(true);
    EXPECT_EQ(gl.Calls(), std::vector<std::string>{"glFrontFace(" + N(GL_CW) + ")"});
}

// ---- Lights and fog -------------------------------------------------------------------------
TEST_F(GLESDeviceTest, DirectionalLightIsSentAsTheOppositePosition)
{
    GfxVertexLight light;
    // A w of 0 marks a directional light. The vector is negated on its way to GL, which expects
    // the direction towards the light, so (0, 1, 0) is sent as (0, -1, 0).
    light.position = Vector4f(0.0f, 1.0f, 0.0f, 0.0f);
    light.color = ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f);
    device->SetLight(0, light);
    const std::string prefix = "glLightfv(" + N(GL_LIGHT0) + ", ";
    EXPECT_EQ(gl.Calls("glLightfv("), (std::vector<std::string>{
                                          prefix + N(GL_POSITION) + ", 0, -1, 0, 0)",
                                          prefix + N(GL_DIFFUSE) + ", 1, 0.5, 0.25, 1)",
                                          prefix + N(GL_SPECULAR) + ", 1, 0.5, 0.25, 1)",
                                          prefix + N(GL_AMBIENT) + ", 0, 0, 0, 0)",
                                      }));
    EXPECT_EQ(gl.Count("glEnable(" + N(GL_LIGHT0) + ")"), 1);
    // With the default spot angle the cutoff is 180, GL's value for a light that is not a spot.
    EXPECT_EQ(gl.Calls("glLightf("), (std::vector<std::string>{
                                         "glLightf(" + N(GL_LIGHT0) + ", " + N(GL_CONSTANT_ATTENUATION) + ", 1)",
                                         "glLightf(" + N(GL_LIGHT0) + ", " + N(GL_QUADRATIC_ATTENUATION) + ", 0)",
                                         "glLightf(" + N(GL_LIGHT0) + ", " + N(GL_SPOT_CUTOFF) + ", 180)",
                                     }));
    // The same light again: position and colours, no attenuation or cutoff, no enable.
    gl.ClearCalls();
    // GL transforms a light's position by the modelview matrix current at the call. The same
    // position can therefore mean another place after the view changes, and has to be sent again.
    device->SetLight(0, light);
    EXPECT_EQ(gl.Count("glLightf("), 0);
    EXPECT_EQ(gl.Count("glEnable("), 0);
    EXPECT_EQ(gl.Count("glLightfv("), 4);
}

// The angle is that of the full cone while GL's cutoff is measured from the axis, so 60 becomes
// 30. With a w of 1 the position is sent as it is, not negated as for a directional light.
TEST_F(GLESDeviceTest, SpotLightOfSixtyDegrees)
{
    GfxVertexLight light;
    light.position = Vector4f(1.0f, 2.0f, 3.0f, 1.0f);
    light.spotDirection = Vector4f(0.0f, 0.0f, -1.0f, 0.0f);
    light.spotAngle = 60.0f;
    device->SetLight(3, light);
    const std::string prefix = "glLightf(" + N(GL_LIGHT3) + ", ";
    EXPECT_EQ(gl.Count(prefix + N(GL_SPOT_CUTOFF) + ", 30)"), 1);
    EXPECT_EQ(gl.Count(prefix + N(GL_SPOT_EXPONENT) + ", 12)"), 1);
    EXPECT_EQ(gl.Count("glLightfv(" + N(GL_LIGHT3) + ", " + N(GL_POSITION) + ", 1, 2, 3, 1)"), 1);
    EXPECT_EQ(gl.Count("glLightfv(" + N(GL_LIGHT3) + ", " + N(GL_SPOT_DIRECTION) + ", 0, 0, -1, 0)"), 1);
}

// The argument is the first light to switch off, so 2 covers lights 2 to 7, six in all.
// InvalidateState leaves the cached enables unknown, and an unknown light is disabled as if it
// were on.
TEST_F(GLESDeviceTest, DisableLightsAfterResetDisablesEveryUnknownLight)
{
    device->InvalidateState();
    gl.ClearCalls();
    device->DisableLights(2);
    EXPECT_EQ(gl.Count("glDisable("), 6);
    for (int light = 2; light < 8; ++light)
    {
        EXPECT_EQ(gl.Count("glDisable(" + N(GL_LIGHT0 + light) + ")"), 1) << light;
        // The diffuse colour is set to black together with the disable.
        EXPECT_EQ(gl.Count("glLightfv(" + N(GL_LIGHT0 + light) + ", " + N(GL_DIFFUSE) + ", 0, 0, 0, 0)"), 1);
    }
    gl.ClearCalls();
    device->DisableLights(2);
    EXPECT_EQ(gl.Calls(), std::vector<std::string>());
    // An enabled light is disabled again.
    device->SetLight(5, GfxVertexLight());
    gl.ClearCalls();
    // Lights 0 and 1 were below the earlier start of 2 and are still unknown, and light 5 has just
    // been enabled. The other five are known to be off, so three calls remain.
    device->DisableLights(0);
    EXPECT_EQ(gl.Calls("glDisable("), (std::vector<std::string>{"glDisable(" + N(GL_LIGHT0) + ")",
                                                               "glDisable(" + N(GL_LIGHT1) + ")",
                                                               "glDisable(" + N(GL_LIGHT5) + ")"}));
}

// Each fog value is cached by itself. Linear fog is described by start and end, so the first call
// sends no density.
TEST_F(GLESDeviceTest, FogSendsOnlyWhatChanged)
{
    GfxFogParams fog;
    fog.mode = kFogLinear;
    fog.color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    fog.start = 0.0f;
    fog.end = 1.0f;
    device->EnableFog(fog);
    EXPECT_EQ(gl.Calls(), (std::vector<std::string>{
                              "glFogx(" + N(GL_FOG_MODE) + ", " + N(GL_LINEAR) + ")",
                              "glEnable(" + N(GL_FOG) + ")",
                              "glFogf(" + N(GL_FOG_START) + ", 0)",
                              "glFogf(" + N(GL_FOG_END) + ", 1)",
                              "glFogfv(" + N(GL_FOG_COLOR) + ", 1, 1, 1, 1)",
                          }));
    gl.ClearCalls();
    fog.end = 2.0f;
    device->EnableFog(fog);
    EXPECT_EQ(gl.Calls(), std::vector<std::string>{"glFogf(" + N(GL_FOG_END) + ", 2)"});
    gl.ClearCalls();
    // The second call finds the fog off already and sends nothing. The first also sets the density
    // to 0.
    device->DisableFog();
    device->DisableFog();
    EXPECT_EQ(gl.Calls(), (std::vector<std::string>{"glFogf(" + N(GL_FOG_DENSITY) + ", 0)",
                                                    "glDisable(" + N(GL_FOG) + ")"}));
}

// ---- Textures, texture generation and programs ---------------------------------------------------
TEST_F(GLESDeviceTest, CubeTexGenLoadsTheIdentityAndWarnsOnEveryDraw)
{
    // The unit needs a texture before texture generation has any effect on a draw.
    device->SetTexture(kShaderFragment, 1, 1, 5, kTexDim2D, 0.0f);
    device->SetTextureTransform(1, kTexDim2D, 5, false, Matrix4x4f().GetPtr());
    gl.ClearCalls();
    // The unsupported mode is not remembered as dealt with: each draw loads the identity and warns
    // again. Both times the matrix mode goes back to modelview, so that a later matrix load does
    // not land on the texture stack.
    device->BeforeDrawCall(false);
    device->BeforeDrawCall(false);
    EXPECT_EQ(log.Count("TexGen cube modes are not supported by OpenGLES!"), 2);
    EXPECT_EQ(gl.Count("glLoadIdentity("), 2);
    EXPECT_EQ(gl.Calls("glMatrixMode("), (std::vector<std::string>{"glMatrixMode(" + N(GL_TEXTURE) + ")",
                                                                  "glMatrixMode(" + N(GL_MODELVIEW) + ")",
                                                                  "glMatrixMode(" + N(GL_TEXTURE) + ")",
                                                                  "glMatrixMode(" + N(GL_MODELVIEW) + ")"}));
}

TEST_F(GLESDeviceTest, IdentityTextureMatrixIsLoadedOnceThenSkipped)
{
    device->SetTexture(kShaderFragment, 0, 0, 5, kTexDim2D, 0.0f);
    // The matrix pointer is null, which is allowed here because the flag before it says that the
    // transform is the identity.
    device->SetTextureTransform(0, kTexDim2D, 0, true, nullptr);
    gl.ClearCalls();
    device->BeforeDrawCall(false);
    EXPECT_EQ(gl.Count("glLoadIdentity("), 1);
    gl.ClearCalls();
    device->BeforeDrawCall(false);
    EXPECT_EQ(gl.Calls(), std::vector<std::string>());
}

// Positions serve as texture coordinates, and the texture matrix is unit x view x world, so the
// world matrix acts first. The vertex (1, 0, 0) is scaled to (2, 0, 0), moved by the view to (3,
// 0, 0) and by the unit to (3, 3, 0).
TEST_F(GLESDeviceTest, EyeLinearTexGenMultipliesUnitViewAndWorld)
{
    Matrix4x4f view, world, unit;
    view.SetTranslate(Vector3f(1.0f, 0.0f, 0.0f));
    world.SetScale(Vector3f(2.0f, 2.0f, 2.0f));
    unit.SetTranslate(Vector3f(0.0f, 3.0f, 0.0f));
    device->SetViewMatrix(view);
    device->SetWorldMatrix(world);
    device->SetTexture(kShaderFragment, 0, 0, 5, kTexDim2D, 0.0f);
    device->SetTextureTransform(0, kTexDim2D, 3, false, unit.GetPtr());
    EXPECT_TRUE(device->IsPositionRequiredForTexGen());
    EXPECT_TRUE(device->IsPositionRequiredForTexGenUnit(0));
    EXPECT_FALSE(device->IsNormalRequiredForTexGen());
    device->BeforeDrawCall(false);
    // Built in the same order as the expected product above, view with world first, so the floats
    // can be compared exactly.
    Matrix4x4f viewWorld, expected;
    MultiplyMatrices4x4(&view, &world, &viewWorld);
    MultiplyMatrices4x4(&unit, &viewWorld, &expected);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(gl.lastMatrix[i], expected[i]) << i;
}

TEST_F(GLESDeviceTest, SphereMapTexGenScalesByTheFirstColumn)
{
    Matrix4x4f world;
    // The normal is scaled by 4 in the world matrix and by 0.5 / 4 in the texture matrix. That
    // leaves 0.5, so components from -1 to 1 land in 0 to 1 once 0.5 is added.
    world.SetScale(Vector3f(4.0f, 4.0f, 4.0f));
    world.SetPosition(Vector3f(7.0f, 8.0f, 9.0f));
    device->SetViewMatrix(Matrix4x4f());
    device->SetWorldMatrix(world);
    device->SetTexture(kShaderFragment, 0, 0, 5, kTexDim2D, 0.0f);
    device->SetTextureTransform(0, kTexDim2D, 1, true, nullptr);
    EXPECT_TRUE(device->IsNormalRequiredForTexGenUnit(0));
    device->BeforeDrawCall(false);
    // 0.5 / 4 on the diagonal, the translation dropped, (0.5, 0.5) added.
    EXPECT_EQ(gl.lastMatrix[0], 0.5f);
    EXPECT_EQ(gl.lastMatrix[5], 0.5f);
    EXPECT_EQ(gl.lastMatrix[10], 0.0f);
    // Elements 12 to 14 are the translation of a column-major matrix. The world's 7, 8 and 9 would
    // show up here if they were not dropped, since a normal has a direction but no place.
    EXPECT_EQ(gl.lastMatrix[12], 0.5f);
    EXPECT_EQ(gl.lastMatrix[13], 0.5f);
    EXPECT_EQ(gl.lastMatrix[14], 0.0f);
}

TEST_F(GLESDeviceTest, TextureBindsOnlyOnChangeAndDeleteForgetsIt)
{
    device->SetTexture(kShaderFragment, 0, 0, 9, kTexDim2D, 0.0f);
    device->SetTexture(kShaderFragment, 0, 0, 9, kTexDim2D, 0.0f);
    EXPECT_EQ(gl.Count("glBindTexture("), 1);
    // GL drops the binding of a deleted texture and may hand out its name again. A cache that
    // still held 9 would skip the next bind and leave the unit without its texture.
    device->DeleteTexture(9);
    device->SetTexture(kShaderFragment, 0, 0, 9, kTexDim2D, 0.0f);
    EXPECT_EQ(gl.Count("glBindTexture("), 2);
}

TEST_F(GLESDeviceTest, ProgramsAreRefused)
{
    struct FakeProgram : GpuProgram
    {
    } program;
    GpuProgram* programs[kShaderTypeCount] = {nullptr, &program, nullptr};
    const GpuProgramParameters* params[kShaderTypeCount] = {};
    device->SetShaders(programs, params, nullptr);
    EXPECT_EQ(log.Count("Shaders are not supported by OpenGLES!"), 1);
    // Clearing the programs is ordinary use, so an array of null pointers adds no second message.
    GpuProgram* none[kShaderTypeCount] = {};
    device->SetShaders(none, params, nullptr);
    EXPECT_EQ(log.Count("Shaders are not supported by OpenGLES!"), 1);
    EXPECT_FALSE(device->IsShaderActive(kShaderVertex));
}

// The pixel pointers are null, so the refusal must come before any data is read.
TEST_F(GLESDeviceTest, UnsupportedTextureKindsAreErrors)
{
    device->UploadTextureCube(1, nullptr, 0, 4, 4, 1, 0);
    device->UploadTexture3D(1, nullptr, 4, 4, 4, 4, 1, 0);
    EXPECT_EQ(log.Count("Cube textures are not supported by OpenGLES!"), 1);
    EXPECT_EQ(log.Count("3D textures are not supported by OpenGLES!"), 1);
}

// ---- Texture combiners ---------------------------------------------------------------------------
// A combiner word: argument 0 in bits 16-19, argument 1 in bits 0-3, the
// function byte in bits 8-15 and the scale in bits 24-31.
std::uint32_t Word(int function, int source0, int operand0, int source1, int operand1, int scale)
{
    // Each argument takes four bits, the source in the lower two and the operand in the upper two.
    // Word(1, 1, 0, 3, 0, 2) is 0x02010103: scale 2, texture, function 1, primary colour.
    return std::uint32_t(source1 | (operand1 << 2) | (function << 8) | (source0 << 16) | (operand0 << 18) |
                         (scale << 24));
}

// Sources read 0 for the previous stage, 1 for the texture, 2 for the constant and 3 for the
// primary colour. Operand 0 means the colour in a colour word and the alpha in an alpha word.
// Replace needs one argument, but the second is sent all the same.
TEST_F(GLESDeviceTest, CombinerWordsBecomeTexEnvCalls)
{
    const std::string env = "glTexEnvi(" + N(GL_TEXTURE_ENV) + ", ";
    // Colour: texture x primary colour, doubled; alpha: replace with the texture's alpha.
    device->ApplyTextureCombinerWords(1, Word(1, 1, 0, 3, 0, 2), Word(0, 1, 0, 0, 0, 1));
    EXPECT_EQ(gl.Calls(), (std::vector<std::string>{
                              "glActiveTexture(" + N(GL_TEXTURE1) + ")",
                              env + N(GL_TEXTURE_ENV_MODE) + ", " + N(GL_COMBINE) + ")",
                              env + N(GL_COMBINE_RGB) + ", " + N(GL_MODULATE) + ")",
                              env + N(GL_SRC0_RGB) + ", " + N(GL_TEXTURE) + ")",
                              env + N(GL_OPERAND0_RGB) + ", " + N(GL_SRC_COLOR) + ")",
                              env + N(GL_SRC1_RGB) + ", " + N(GL_PRIMARY_COLOR) + ")",
                              env + N(GL_OPERAND1_RGB) + ", " + N(GL_SRC_COLOR) + ")",
                              "glTexEnvf(" + N(GL_TEXTURE_ENV) + ", " + N(GL_RGB_SCALE) + ", 2)",
                              env + N(GL_TEXTURE_ENV_MODE) + ", " + N(GL_COMBINE) + ")",
                              env + N(GL_COMBINE_ALPHA) + ", " + N(GL_REPLACE) + ")",
                              env + N(GL_SRC0_ALPHA) + ", " + N(GL_TEXTURE) + ")",
                              env + N(GL_OPERAND0_ALPHA) + ", " + N(GL_SRC_ALPHA) + ")",
                              env + N(GL_SRC1_ALPHA) + ", " + N(GL_PREVIOUS) + ")",
                              env + N(GL_OPERAND1_ALPHA) + ", " + N(GL_SRC_ALPHA) + ")",
                              "glTexEnvf(" + N(GL_TEXTURE_ENV) + ", " + N(GL_ALPHA_SCALE) + ", 1)",
                          }));
    gl.ClearCalls();
    // The words are cached per unit. When both match, not even the active texture is changed.
    device->ApplyTextureCombinerWords(1, Word(1, 1, 0, 3, 0, 2), Word(0, 1, 0, 0, 0, 1));
    EXPECT_EQ(gl.Calls(), std::vector<std::string>());
}

TEST_F(GLESDeviceTest, InterpolateAndDotProductCombiners)
{
    // Interpolate (bit 15) between the texture and the previous colour by the
    // constant's one-minus alpha (source 2 in bits 8-9, operand 3 in bits 11-12).
    const std::uint32_t interpolate = Word(0, 1, 0, 0, 0, 1) | 0x8000u | (2u << 8) | (3u << 11);
    device->ApplyTextureCombinerWords(0, interpolate, interpolate);
    const std::string env = "glTexEnvi(" + N(GL_TEXTURE_ENV) + ", ";
    EXPECT_EQ(gl.Count(env + N(GL_COMBINE_RGB) + ", " + N(GL_INTERPOLATE) + ")"), 1);
    EXPECT_EQ(gl.Count(env + N(GL_SRC2_RGB) + ", " + N(GL_CONSTANT) + ")"), 1);
    EXPECT_EQ(gl.Count(env + N(GL_OPERAND2_RGB) + ", " + N(GL_ONE_MINUS_SRC_ALPHA) + ")"), 1);
    EXPECT_EQ(gl.Count(env + N(GL_SRC2_ALPHA) + ", " + N(GL_CONSTANT) + ")"), 1);

    // A dot product: the alpha word is remembered, never applied.
    gl.ClearCalls();
    device->ApplyTextureCombinerWords(0, Word(6, 1, 0, 3, 0, 4), Word(0, 1, 0, 0, 0, 1));
    EXPECT_EQ(gl.Count(env + N(GL_COMBINE_RGB) + ", " + N(GL_DOT3_RGB) + ")"), 1);
    // The text stops before the value, so a combine function of whatever kind for alpha would be
    // counted.
    EXPECT_EQ(gl.Count(env + N(GL_COMBINE_ALPHA)), 0);
    EXPECT_EQ(device->GetState().units[0].alphaCombiner, std::int32_t(Word(0, 1, 0, 0, 0, 1)));
}

// A combiner set states how many units it uses. Units beyond that which still have a texture would
// go on affecting the draw, so applying the set turns them off.
TEST_F(GLESDeviceTest, CombinersSwitchOffUnitsPastTheirCount)
{
    device->SetTexture(kShaderFragment, 2, 2, 4, kTexDim2D, 0.0f);
    device->SetTexture(kShaderFragment, 0, 0, 3, kTexDim2D, 0.0f);
    // Null environments and a null sheet are accepted. Such a set binds nothing and just ends the
    // units after its count, which is why unit 0 keeps its texture.
    TextureCombinersHandle* combiners = device->CreateTextureCombiners(1, nullptr, nullptr);
    ASSERT_NE(combiners, nullptr);
    gl.ClearCalls();
    device->SetTextureCombiners(combiners, nullptr);
    // Unit 1 was already off and causes no call. Unit 0 is made active again at the end.
    EXPECT_EQ(gl.Calls(), (std::vector<std::string>{"glActiveTexture(" + N(GL_TEXTURE2) + ")",
                                                    "glDisable(" + N(GL_TEXTURE_2D) + ")",
                                                    "glActiveTexture(" + N(GL_TEXTURE0) + ")"}));
    EXPECT_TRUE(device->GetState().units[0].enabled);
    EXPECT_FALSE(device->GetState().units[2].enabled);

    // Within the vertex-lit loop the same combiners are not applied again.
    device->SetTexture(kShaderFragment, 2, 2, 4, kTexDim2D, 0.0f);
    device->SetInsideVertexLitLoop(true);
    gl.ClearCalls();
    device->SetTextureCombiners(combiners, nullptr);
    EXPECT_EQ(gl.Calls(), std::vector<std::string>());
    // Forgets which combiners were applied last, so the same handle takes effect again even inside
    // the loop.
    device->ResetCombinerCache();
    device->SetTextureCombiners(combiners, nullptr);
    EXPECT_EQ(gl.Count("glDisable(" + N(GL_TEXTURE_2D) + ")"), 1);
    // The handle is passed by reference and comes back null, which the next line checks.
    device->DeleteTextureCombiners(combiners);
    EXPECT_EQ(combiners, nullptr);
    // The device has 8 units, so a set of 9 is refused with a null handle.
    EXPECT_EQ(device->CreateTextureCombiners(9, nullptr, nullptr), nullptr);
}

// An environment's place in the array is its texture unit, and its texture is looked up by name in
// the property sheet. The test goes on to the reasons for which creation returns null.
TEST_F(GLESDeviceTest, TextureEnvironmentsBindTheirTexturesAndApplyTheirWords)
{
    Prismoda::PropertySheet sheet;
    sheet.GetOrCreateTextureProperty(FastPropertyName("_MainTex")).texEnv->SetTexture(21, kTexDim2D, nullptr, nullptr);
    sheet.GetOrCreateTextureProperty(FastPropertyName("_Detail")).texEnv->SetTexture(22, kTexDim2D, nullptr, nullptr);
    TextureEnvironmentRecord texEnvs[2];
    texEnvs[0].texture = FastPropertyName("_MainTex");
    texEnvs[1].texture = FastPropertyName("_Detail");
    texEnvs[1].colorCombiner = Word(1, 1, 0, 0, 0, 2);
    texEnvs[1].hasConstantColor = true;
    texEnvs[1].constantColor = Prismoda::VectorRef::Constant(0.25f, 0.5f, 0.75f, 1.0f);
    TextureCombinersHandle* combiners = device->CreateTextureCombiners(2, texEnvs, &sheet);
    ASSERT_NE(combiners, nullptr);
    device->SetTextureCombiners(combiners, &sheet);
    EXPECT_EQ(gl.Calls("glBindTexture("), (std::vector<std::string>{"glBindTexture(" + N(GL_TEXTURE_2D) + ", 21)",
                                                                   "glBindTexture(" + N(GL_TEXTURE_2D) + ", 22)"}));
    // One call, because the first environment has no constant colour.
    EXPECT_EQ(gl.Calls("glTexEnvfv("), std::vector<std::string>{"glTexEnvfv(" + N(GL_TEXTURE_ENV) + ", " +
                                                               N(GL_TEXTURE_ENV_COLOR) + ", 0.25, 0.5, 0.75, 1)"});
    EXPECT_EQ(device->GetState().units[1].colorCombiner, std::int32_t(Word(1, 1, 0, 0, 0, 2)));
    EXPECT_EQ(device->GetState().units[0].colorCombiner, std::int32_t(texEnvs[0].colorCombiner));
    EXPECT_EQ(device->GetState().activeUnit, 0);
    // Unit 1 was the last one set up, so the device has to switch back to unit 0 itself.
    EXPECT_EQ(gl.Calls("glActiveTexture(").back(), "glActiveTexture(" + N(GL_TEXTURE0) + ")");

    // Applied again: the textures are bound and the words cached already.
    gl.ClearCalls();
    device->SetTextureCombiners(combiners, &sheet);
    EXPECT_EQ(gl.Count("glBindTexture("), 0);
    EXPECT_EQ(gl.Count("glTexEnvi("), 0);
    device->DeleteTextureCombiners(combiners);

    // Interpolate with bit 13 or 14 set names no function.
    texEnvs[0].colorCombiner = 0x8000u | 0x2000u;
    EXPECT_EQ(device->CreateTextureCombiners(1, texEnvs, &sheet), nullptr);

    // A stage texture this device cannot sample: a cube map without cube
    // maps, a 3D texture always; an unknown property has no dimension to refuse.
    texEnvs[0].colorCombiner = 0x01010000u;
    // The word is valid again, 0x01010000 being Word(0, 1, 0, 0, 0, 1), so what is refused next is
    // the texture's dimension. The capability is set by hand because creation reads it at the time
    // of the call.
    GetDeviceCapabilities().hasCubeMaps = false;
    sheet.GetOrCreateTextureProperty(FastPropertyName("_MainTex")).texEnv->SetTexture(21, kTexDimCUBE, nullptr, nullptr);
    EXPECT_EQ(device->CreateTextureCombiners(1, texEnvs, &sheet), nullptr);
    GetDeviceCapabilities().hasCubeMaps = true;
    combiners = device->CreateTextureCombiners(1, texEnvs, &sheet);
    EXPECT_NE(combiners, nullptr);
    device->DeleteTextureCombiners(combiners);
    sheet.GetOrCreateTextureProperty(FastPropertyName("_MainTex")).texEnv->SetTexture(21, kTexDim3D, nullptr, nullptr);
    // Cube maps are still switched on here, so the refusal is due to the 3D texture alone.
    EXPECT_EQ(device->CreateTextureCombiners(1, texEnvs, &sheet), nullptr);
    texEnvs[0].texture = FastPropertyName("_NeverDeclared");
    combiners = device->CreateTextureCombiners(1, texEnvs, &sheet);
    EXPECT_NE(combiners, nullptr);
    device->DeleteTextureCombiners(combiners);
}

// ---- Immediate mode -------------------------------------------------------------------------------
TEST_F(GLESDeviceTest, ImmediateTrianglesFlushAt252)
{
    // The buffer flushes at 252 vertices, which divides by both 3 and 4, so that a batch ends on a
    // whole triangle or quad. The flush happens when vertex 253 arrives, not when the buffer fills
    // up.
    device->ImmediateBegin(kPrimitiveTriangles);
    for (int i = 0; i < 252; ++i)
        device->ImmediateVertex(float(i), 0.0f, 0.0f);
    EXPECT_EQ(gl.Count("glDrawArrays("), 0);
    device->ImmediateVertex(252.0f, 0.0f, 0.0f);
    EXPECT_EQ(gl.Calls("glDrawArrays("), std::vector<std::string>{"glDrawArrays(" + N(GL_TRIANGLES) + ", 0, 252)"});
    // 252 / 3 = 84.
    EXPECT_EQ(device->GetStats().counters.triangles, 84);
    EXPECT_EQ(device->GetStats().counters.drawCalls, 1);
    // The vertex that caused the flush opened the next batch. Two more complete its triangle, and
    // ImmediateEnd draws the 3.
    device->ImmediateVertex(0.0f, 0.0f, 0.0f);
    device->ImmediateVertex(0.0f, 0.0f, 0.0f);
    device->ImmediateEnd();
    EXPECT_EQ(gl.Count("glDrawArrays(" + N(GL_TRIANGLES) + ", 0, 3)"), 1);
}

// The 253rd vertex sends off 252, which are 63 quads. At 6 indices each they make 378 indices and
// 126 triangles.
TEST_F(GLESDeviceTest, ImmediateQuadsFlushAt252ThroughTheQuadList)
{
    device->ImmediateBegin(kPrimitiveQuads);
    for (int i = 0; i < 253; ++i)
        device->ImmediateVertex(float(i), 0.0f, 0.0f);
    EXPECT_EQ(gl.Calls("glDrawElements("), std::vector<std::string>{"glDrawElements(" + N(GL_TRIANGLES) + ", 378, " +
                                                                    N(GL_UNSIGNED_SHORT) + ", ptr)"});
    EXPECT_EQ(device->GetStats().counters.triangles, 126);

    std::uint16_t indices[12];
    FillQuadIndices(indices, 2);
    // Each quad is split along the edge from its first to its third vertex and written as 1, 2, 0
    // and 2, 3, 0. The second quad has the same pattern with 4 added.
    const std::uint16_t expected[12] = {1, 2, 0, 2, 3, 0, 5, 6, 4, 6, 7, 4};
    EXPECT_TRUE(std::equal(indices, indices + 12, expected));
}

TEST_F(GLESDeviceTest, ImmediateDrawSetsAndClearsTheClientArrays)
{
    device->ImmediateBegin(kPrimitiveLines);
    device->ImmediateVertex(0.0f, 0.0f, 0.0f);
    device->ImmediateVertex(1.0f, 0.0f, 0.0f);
    gl.ClearCalls();
    device->ImmediateEnd();
    // The pointers that follow are addresses in client memory. With a buffer bound, GL would read
    // them as offsets into it.
    EXPECT_EQ(gl.Count("glBindBuffer(" + N(GL_ARRAY_BUFFER) + ", 0)"), 1);
    // The stride of 92 is 12 bytes of position, 12 of normal, 4 of colour and 8 texture
    // coordinates of 8 bytes each.
    EXPECT_EQ(gl.Calls("glVertexPointer("), std::vector<std::string>{"glVertexPointer(3, " + N(GL_FLOAT) + ", 92, ptr)"});
    EXPECT_EQ(gl.Calls("glColorPointer("), std::vector<std::string>{"glColorPointer(4, " + N(GL_UNSIGNED_BYTE) + ", 92, ptr)"});
    EXPECT_EQ(gl.Count("glTexCoordPointer(2, " + N(GL_FLOAT) + ", 92, ptr)"), 8);
    // Position, normal, colour and 8 texture coordinates make 11 arrays. The same number is
    // disabled afterwards, so the client array mask is back to 0.
    EXPECT_EQ(gl.Count("glEnableClientState("), 11);
    EXPECT_EQ(gl.Count("glDisableClientState("), 11);
    EXPECT_EQ(gl.Count("glDrawArrays(" + N(GL_LINES) + ", 0, 2)"), 1);
    EXPECT_EQ(GetClientArrayMaskGLES(), 0u);

    gl.ClearCalls();
    // The batch is already drawn and the buffer empty, so ending again must not issue an empty
    // draw.
    device->ImmediateEnd();
    EXPECT_EQ(gl.Calls(), std::vector<std::string>());
}

// Units run from 0 to 7, so 8 is the first one out of range.
TEST_F(GLESDeviceTest, ImmediateTexCoordOfUnitEightIsRefused)
{
    device->ImmediateTexCoord(8, 1.0f, 2.0f, 0.0f);
    EXPECT_EQ(log.Count("Invalid unit for texcoord"), 1);
}

// ---- Client arrays ----------------------------------------------------------------------------
TEST_F(GLESDeviceTest, ChannelSetupDisablesTheArraysOfMissingSources)
{
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelNormal, kVertexCompNormal);
    ClientChannelArrays arrays;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        arrays.componentCounts[channel] = 3;
        arrays.types[channel] = GL_FLOAT;
        arrays.strides[channel] = 24;
    }
    // The last argument has a bit for each channel that the mesh lacks. Here it is 0, so both
    // bound channels get an array.
    SetupVertexChannelsGLES(channels, arrays, 0);
    EXPECT_EQ(GetClientArrayMaskGLES(), ClientArrayBit(kVertexCompVertex) | ClientArrayBit(kVertexCompNormal));
    gl.ClearCalls();
    // The next mesh has no normals: its array goes, the position array,
    // pointing where it did, is left alone.
    SetupVertexChannelsGLES(channels, arrays, 1u << kShaderChannelNormal);
    EXPECT_EQ(gl.Calls(), std::vector<std::string>{"glDisableClientState(" + N(GL_NORMAL_ARRAY) + ")"});
    // Pointing elsewhere sets the pointer, without enabling again.
    gl.ClearCalls();
    // Any other address will do: the recorder takes the call, and nothing reads vertices through
    // it.
    arrays.pointers[kShaderChannelVertex] = &arrays;
    SetupVertexChannelsGLES(channels, arrays, 1u << kShaderChannelNormal);
    EXPECT_EQ(gl.Calls(), std::vector<std::string>{"glVertexPointer(3, " + N(GL_FLOAT) + ", 24, ptr)"});
    EXPECT_EQ(GetClientArrayMaskGLES(), ClientArrayBit(kVertexCompVertex));
}

// Unit 1 generates its coordinates from positions, and the channels bind no texture coordinate for
// it. The position array is therefore given to the unit as three-component coordinates, for the
// texture matrix to work on.
TEST_F(GLESDeviceTest, ChannelSetupFeedsTexGenUnitsPositions)
{
    device->SetTexture(kShaderFragment, 1, 1, 5, kTexDim2D, 0.0f);
    device->SetTextureTransform(1, kTexDim2D, 2, true, nullptr);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    ClientChannelArrays arrays;
    arrays.componentCounts[kShaderChannelVertex] = 3;
    arrays.types[kShaderChannelVertex] = GL_FLOAT;
    arrays.strides[kShaderChannelVertex] = 12;
    gl.ClearCalls();
    SetupVertexChannelsGLES(channels, arrays, 0);
    EXPECT_EQ(gl.Calls("glClientActiveTexture("),
              std::vector<std::string>{"glClientActiveTexture(" + N(GL_TEXTURE1) + ")"});
    EXPECT_EQ(gl.Calls("glTexCoordPointer("), std::vector<std::string>{"glTexCoordPointer(3, " + N(GL_FLOAT) + ", 12, ptr)"});
    EXPECT_EQ(GetClientArrayMaskGLES(), ClientArrayBit(kVertexCompVertex) | TexCoordArrayBit(1));
}

// ---- Faults mended ---------------------------------------------------------------------------------
TEST_F(GLESDeviceTest, SharedFramebufferLivesUntilResourcesReloadAndDiesWithTheDevice)
{
    RenderSurfaceBase* color = device->CreateRenderColorSurface(1, 16, 16, 1, kTexDim2D, kRTFormatARGB32, 0);
    // Comes between the two surfaces to show that resetting state does not drop the shared
    // framebuffer: the count of generated ones stays at 1.
    device->InvalidateState();
    RenderSurfaceBase* depth = device->CreateRenderDepthSurface(0, 16, 16, 1, 0);
    EXPECT_EQ(gl.Count("glGenFramebuffersOES("), 1);
    EXPECT_NE(device->GetSharedFramebuffer(), 0u);
    EXPECT_EQ(gl.Count("glDeleteFramebuffersOES("), 0);

    // After a reload (a new context) the next render target makes a new one.
    device->ReloadResources();
    // The old name belonged to the context that is gone, so it is forgotten rather than deleted.
    EXPECT_EQ(gl.Count("glDeleteFramebuffersOES("), 0);
    EXPECT_EQ(device->GetSharedFramebuffer(), 0u);
    device->SetRenderTargets(1, &color, depth, 0);
    EXPECT_EQ(gl.Count("glGenFramebuffersOES("), 2);
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
    EXPECT_EQ(color, nullptr);

    gl.ClearCalls();
    // The global pointer is cleared first, so that it does not refer to a destroyed device. The
    // framebuffer made after the reload is then deleted along with its owner.
    SetGfxDevice(nullptr);
    device.reset();
    EXPECT_EQ(gl.Count("glDeleteFramebuffersOES("), 1);
}

// A reset cannot rely on the caches, since GL may no longer hold what they say. The calls go out
// even for settings that are at their defaults already.
TEST_F(GLESDeviceTest, InvalidateStateResetsUnitsLightsAndFog)
{
    gl.ClearCalls();
    device->InvalidateState();
    EXPECT_EQ(gl.Count("glDisable(" + N(GL_TEXTURE_2D) + ")"), 8);
    for (int light = 0; light < 8; ++light)
        EXPECT_EQ(gl.Count("glDisable(" + N(GL_LIGHT0 + light) + ")"), 1);
    EXPECT_EQ(gl.Count("glHint(" + N(GL_PERSPECTIVE_CORRECTION_HINT) + ", " + N(GL_NICEST) + ")"), 1);
    EXPECT_EQ(gl.Count("glLightModelf(" + N(GL_LIGHT_MODEL_TWO_SIDE) + ", 0)"), 1);
    // Comparing the list, not a count, also rules out a second call with the other winding.
    EXPECT_EQ(gl.Calls("glFrontFace("), std::vector<std::string>{"glFrontFace(" + N(GL_CW) + ")"});
    EXPECT_EQ(gl.Count("glFogf(" + N(GL_FOG_DENSITY) + ", 0)"), 1);
    EXPECT_EQ(device->GetFogParams().mode, kFogDisabled);
    // A cached start of -1 differs from 0, so a fog that starts at 0 still counts as a change and
    // is sent.
    EXPECT_EQ(device->GetFogParams().start, -1.0f);
    EXPECT_EQ(GetClientArrayMaskGLES(), 0u);
}
} // namespace
