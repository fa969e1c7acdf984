#pragma once
// The graphics device on OpenGL ES 2.0. Every GL state it sets is cached and
// a setter whose value is already in GL issues nothing; InvalidateState
// forgets every cache. GLSL ES programs bound by SetShaders get the built-in
// uniforms before each draw. All GL goes through the ES 2.0 function table.
//
// Sections: the state record; the device; module functions.

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ImmediateMode.h"
#include "Runtime/GfxDevice/RenderStateInterning.h"
#include "Runtime/GfxDevice/opengles20/GLES20Functions.h"
#include "Runtime/GfxDevice/GLESDeviceCommon.h"

class GfxDisplay;
class GlslGpuProgramGLES20;

// ---- The state record ------------------------------------------------------------------
struct DeviceBlendStateGLES20 : DeviceBlendState
{
    GLenum src = GL_ONE, dst = GL_ZERO, srcAlpha = GL_ONE, dstAlpha = GL_ZERO;
    GLenum op = GL_FUNC_ADD, opAlpha = GL_FUNC_ADD;
    int colorMask = 15;
    int alphaFunc = kFuncDisabled;
    bool blendingOff = true;
};
struct DeviceDepthStateGLES20 : DeviceDepthState
{
    GLenum func = GL_LEQUAL; // GL_NEVER: no depth test
    int write = 1;
};
struct DeviceStencilStateGLES20 : DeviceStencilState
{
    GLenum funcFront = GL_ALWAYS, funcBack = GL_ALWAYS;
    GLenum opsFront[3] = {GL_KEEP, GL_KEEP, GL_KEEP};
    GLenum opsBack[3] = {GL_KEEP, GL_KEEP, GL_KEEP};
};
struct DeviceRasterStateGLES20 : DeviceRasterState
{
};

struct TextureUnitStateGLES20
{
    TextureID texID = -1;
    int dimension = kTexDimNone;
    std::int32_t colorCombiner = -1;
    std::int32_t alphaCombiner = -1;
    float envColor[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    int texGen = -1;
    Matrix4x4f matrix;
    bool identityMatrix = true;
    bool needsPosition = false;
    bool needsNormal = false;
};

const int kMaxTextureUnitsGLES20 = 8;
const int kMaxLightsGLES20 = 4;
// Immediate geometry flushes at this many vertices, on a primitive boundary.
const int kImmediateFlushGLES20 = 2044;
const int kImmediateQuadCount = 2048;
// The quads the index buffer holds (12288 bytes).
const int kImmediateBufferQuads = 1024;

// The shared cache (GLESStateCache.h) and what only ES 2.0 keeps.
struct DeviceStateGLES20 : GLESStateCache
{
    GLuint spareFramebuffer = 0;
    int blendOp = -1, blendOpAlpha = -1;
    bool invertWinding = false;
    int normalizationMode = -1;
    bool lightingEnabled = false, separateSpecular = false;
    float ffColor[4];
    TextureUnitStateGLES20 units[kMaxTextureUnitsGLES20];
    int unitCount = 0;
    int lightCount = 0;
    int lightTypes[8];
    Matrix4x4f worldMatrix;
    Matrix4x4f projectionMatrix;
    Matrix4x4f worldViewMatrix;
    std::uint32_t matrixDirty = 7;
    bool hasVertexColor = true;
    Prismoda::SubProgram* currentProgram = nullptr;
    const Prismoda::PropertySheet* currentProperties = nullptr;
    GLint usedProgram = -1;
    // Set by BeforeDrawCall when the fixed-function program for the draw
    // could not be built: the draw must not happen.
    bool drawSkipped = false;
    const DeviceBlendStateGLES20* currentBlend = nullptr;
    const DeviceDepthStateGLES20* currentDepth = nullptr;
    const DeviceStencilStateGLES20* currentStencil = nullptr;
    const DeviceRasterStateGLES20* currentRaster = nullptr;

    // The values the reset gives; what it keeps (spare framebuffer, intern
    // tables, world-view matrix) stays.
    void Reset();
};

// ---- The device ----------------------------------------------------------------------------
class GfxDeviceGLES20 : public GLESDeviceCommon<GLES20Functions, &GLES20, DeviceStateGLES20, 3>
{
public:
    // The display presents frames and gives the default framebuffer.
    explicit GfxDeviceGLES20(GfxDisplay& display);
    ~GfxDeviceGLES20() override;

    void InvalidateState() override;
    void Clear(std::uint32_t flags, const float color[4], float depth, int stencil) override;

    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;

    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void GetWorldViewMatrix(Matrix4x4f& outMatrix) const override;
    const Matrix4x4f& GetViewMatrix() const override;
    void SetNormalizationBackface(int mode, bool backface) override;

    void SetFFLighting(bool on, bool separateSpecular, int colorMaterial) override;
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                     const float emissive[4], float shininess) override;
    void SetColor(const float color[4]) override;

    TextureCombinersHandle* CreateTextureCombiners(int count, const TextureEnvironmentRecord* texEnvs,
                                                   const Prismoda::PropertySheet* props) override;
    void SetTextureCombiners(TextureCombinersHandle* combiners, const Prismoda::PropertySheet* props) override;
    void SetTexture(ShaderType shaderType, int unit, int samplerUnit, TextureID texture, TextureDimension dim,
                    float bias) override;
    void SetTextureParams(TextureID texture, TextureDimension texDim, TextureFilterMode filter,
                          TextureWrapMode wrap, int anisoLevel, bool hasMipMap) override;
    void SetTextureTransform(int unit, TextureDimension dim, int texGen, bool identity, const float* matrix) override;
    void SetMaterialProperties(const MaterialPropertyBlock& block) override;
    void SetShaders(GpuProgram* programs[kShaderTypeCount], const GpuProgramParameters* params[kShaderTypeCount],
                    const Prismoda::PropertySheet* props) override;
    bool IsShaderActive(ShaderType) const override { return m_State.currentProgram != nullptr; }
    void DestroySubProgram(Prismoda::SubProgram* subprogram) override;

    void DisableLights(int startLight) override;
    void SetLight(int light, const GfxVertexLight& data) override;
    void SetAmbient(const float ambient[4]) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;

    VBO* CreateVBO() override;
    DynamicVBO& GetDynamicVBO() override;

    RenderSurfaceBase* CreateRenderColorSurface(TextureID textureID, int width, int height, int samples,
                                                TextureDimension dim, int format, std::uint32_t flags) override;
    RenderSurfaceBase* CreateRenderDepthSurface(TextureID textureID, int width, int height, int depthFormat,
                                                std::uint32_t flags) override;
    void DestroyRenderSurface(RenderSurfaceBase*& surface) override;
    void SetRenderTargets(int count, RenderSurfaceBase** colorSurfaces, RenderSurfaceBase* depthSurface,
                          int cubeFace) override;
    void DiscardContents(RenderSurfaceBase* surface) override;
    RenderSurfaceBase* GetActiveRenderColorSurface() override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() override;

    void UploadTexture2D(TextureID texture, TextureDimension dimension, const std::uint8_t* srcData, int srcSize,
                         int width, int height, int format, int mipCount, std::uint32_t uploadFlags,
                         int skipMipLevels) override;
    void UploadTextureSubData2D(TextureID texture, const std::uint8_t* srcData, int srcSize, int mipLevel, int x,
                                int y, int width, int height, int format) override;
    void UploadTextureCube(TextureID texture, const std::uint8_t* srcData, int faceDataSize, int size, int format,
                           int mipCount, std::uint32_t uploadFlags) override;
    void UploadTexture3D(TextureID, const std::uint8_t*, int, int, int, int, int, std::uint32_t) override;
    void DeleteTexture(TextureID texture) override;


    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateEnd() override;

    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                       int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceBase*, RenderSurfaceBase*, int, int, int, int) override;
    void BeforeDrawCall(bool immediateMode) override;
    bool IsPositionRequiredForTexGenUnit(int unit) const override;
    bool IsNormalRequiredForTexGenUnit(int unit) const override;
    bool IsPositionRequiredForTexGen() const override;
    bool IsNormalRequiredForTexGen() const override;

    void ReloadResources() override;
    int GetDefaultRTFormat() const override;
    int GetDefaultHDRRTFormat() const override { return GetDefaultRTFormat(); }

    // Module functions and tests.
    void SetUsedProgram(GLuint program);
    void SetHasVertexColor(bool hasColor) { m_State.hasVertexColor = hasColor; }
    bool IsDrawSkipped() const { return m_State.drawSkipped; }
    const DeviceStateGLES20& GetState() const { return m_State; }
    const GfxFogParams& GetFogParams() const { return m_FogParams; }
    GfxDisplay& GetDisplay() { return m_Display; }
    // glActiveTexture through the unit cache.
    void ActivateTextureUnit(int unit);
    GLuint GetImmediateQuadBuffer() const { return m_QuadIndexBuffer; }

protected:
    GpuProgram* CreateGLESProgram(Prismoda::SubProgram* owner, const std::string& source) override;

private:
    void EnsureSpareFramebuffer();
    void ApplyFrontFace() override;
    void UploadBuiltinMatrices(const GpuProgramParameters& params);
    Matrix4x4f TextureMatrixForUnit(int unit) const;
    void DrawImmediateVertices(GfxPrimitiveType mode, int count);
    void DeleteQuadIndexBuffer();

    RenderStateInternTable<GfxBlendState, DeviceBlendStateGLES20> m_BlendStates;
    RenderStateInternTable<GfxDepthState, DeviceDepthStateGLES20> m_DepthStates;
    RenderStateInternTable<GfxStencilState, DeviceStencilStateGLES20> m_StencilStates;
    RenderStateInternTable<GfxRasterState, DeviceRasterStateGLES20> m_RasterStates;
    // The per-draw property block: entries {name, kind 1 vector / 4 matrix, offset}.
    struct PropertyBlockEntry
    {
        FastPropertyName name;
        int kind;
        int offset;
    };
    dynamic_array<PropertyBlockEntry> m_PropertyBlock{kMemDynamicArray};
    dynamic_array<float> m_PropertyValues{kMemDynamicArray};

    std::uint16_t m_QuadIndices[kImmediateQuadCount * 6];
    // Kept across InvalidateState; deleted by ReloadResources and destruction.
    GLuint m_QuadIndexBuffer = 0;

    DynamicVBO* m_DynamicVBO = nullptr;
};

// ---- Module functions --------------------------------------------------------------------------
// Fills the capability record on the current ES 2.0 context.
void InitGLES20Caps(float physicalMemoryMB);
// Probe, then device; prints "Creating OpenGLES2.0 graphics device". The
// physical memory (from the platform) feeds the video-memory estimate.
GfxDeviceGLES20* CreateGfxDeviceGLES20(GfxDisplay& display, float physicalMemoryMB = 0.0f);
// glUseProgram only when the program changes (every program use goes here).
void SetUsedProgramGLES20(GLuint program);
void SetHasVertexColorGLES20(bool hasColor);
// The live ES 2.0 device; null when there is none (the probe runs before it).
GfxDeviceGLES20* GetGfxDeviceGLES20();
// Binds texture on unit 0 through the device's SetTexture and makes unit 0
// the active unit, as uploads and surface creation need; plain GL without a device.
void BindTextureForUploadGLES20(TextureID texture, TextureDimension dimension);
// True after a BeforeDrawCall whose generated program could not be built:
// every draw checks it and draws nothing then.
bool IsDrawSkippedGLES20();
