#pragma once
// The graphics device on OpenGL ES 1.1, the fixed-function API: matrices go
// to the model-view, projection and texture matrices, lights and materials
// to GL lighting, fog to GL fog, texture combiners to the combine texture
// environment, texture generation to texture matrices over position or
// normal arrays. GPU programs are refused. Every setter keeps a cache of
// what GL was last told; InvalidateState forgets them all. All GL goes
// through the ES 1.1 function table.
//
// Sections: the state records; the device; module functions.

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ImmediateMode.h"
#include "Runtime/GfxDevice/RenderStateInterning.h"
#include "Runtime/GfxDevice/opengles/ClientArraysGLES.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Runtime/GfxDevice/GLESDeviceCommon.h"

class GfxDisplay;

// ---- The state records -----------------------------------------------------------------------
struct DeviceBlendStateGLES : DeviceBlendState
{
    GLenum src = GL_ONE, dst = GL_ZERO, srcAlpha = GL_ONE, dstAlpha = GL_ZERO;
    GLenum alphaFunc = GL_ALWAYS;
};
struct DeviceDepthStateGLES : DeviceDepthState
{
    GLenum func = GL_LEQUAL;
};
struct DeviceStencilStateGLES : DeviceStencilState
{
    GLenum funcFront = GL_ALWAYS;
    GLenum opsFront[3] = {GL_KEEP, GL_KEEP, GL_KEEP};
    GLenum funcBack = GL_ALWAYS;
    GLenum opsBack[3] = {GL_KEEP, GL_KEEP, GL_KEEP};
};
struct DeviceRasterStateGLES : DeviceRasterState
{
};

struct TextureUnitStateGLES
{
    TextureID texID = -1;
    std::int32_t colorCombiner = -1;
    std::int32_t alphaCombiner = -1;
    int texGen = -1;
    Matrix4x4f matrix;
    float bias = 1.0e6f;
    bool identityMatrix = true;
    bool glHoldsIdentity = false;
    bool enabled = false;
    bool usesPositions = false;
    bool usesNormals = false;
};

struct LightStateGLES
{
    int enabled = -1;
    float quadAtten = -1.0f;
    float spotAngle = -1000.0f;
};

const int kMaxLightsGLES = 8;
// Immediate geometry flushes at this many vertices, on a primitive boundary;
// the quad list covers what can collect before a flush.
const int kImmediateFlushGLES = 252;
const int kImmediateQuadsGLES = 256;

// The shared cache (GLESStateCache.h) and what only ES 1.1 keeps.
struct DeviceStateGLES : GLESStateCache
{
    bool mirrored = false;
    int normalization = -1;
    int lightingEnabled = -1;
    float color[4];
    TextureUnitStateGLES units[kMaxTexUnitsGLES];
    LightStateGLES lights[kMaxLightsGLES];
    const TextureCombinersHandle* lastCombiners = nullptr;
    const Prismoda::PropertySheet* lastCombinerProps = nullptr;
    const DeviceBlendStateGLES* currentBlend = nullptr;
    const DeviceDepthStateGLES* currentDepth = nullptr;
    const DeviceStencilStateGLES* currentStencil = nullptr;
    const DeviceRasterStateGLES* currentRaster = nullptr;
    Matrix4x4f viewMatrix, worldMatrix, projectionMatrix;

    // The values after InvalidateState.
    void Reset();
};

// ---- The device --------------------------------------------------------------------------------
class GfxDeviceGLES : public GLESDeviceCommon<GLESFunctions, &GLES, DeviceStateGLES, 2>
{
public:
    // The display presents frames and gives the main framebuffer.
    explicit GfxDeviceGLES(GfxDisplay& display);
    ~GfxDeviceGLES() override;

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
    const Matrix4x4f& GetViewMatrix() const override { return m_State.viewMatrix; }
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
    void SetMaterialProperties(const MaterialPropertyBlock&) override {}
    void SetShaders(GpuProgram* programs[kShaderTypeCount], const GpuProgramParameters* params[kShaderTypeCount],
                    const Prismoda::PropertySheet* props) override;
    bool IsShaderActive(ShaderType) const override { return false; }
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
    void DiscardContents(RenderSurfaceBase*) override {}
    RenderSurfaceBase* GetActiveRenderColorSurface() override { return m_ActiveColor; }
    RenderSurfaceBase* GetActiveRenderDepthSurface() override { return m_ActiveDepth; }

    void UploadTexture2D(TextureID texture, TextureDimension dimension, const std::uint8_t* data, int dataSize,
                         int width, int height, int format, int mipCount, std::uint32_t uploadFlags,
                         int skipMipLevels) override;
    void UploadTextureSubData2D(TextureID texture, const std::uint8_t* data, int dataSize, int mipLevel, int x, int y,
                                int width, int height, int format) override;
    void UploadTextureCube(TextureID, const std::uint8_t*, int, int, int, int, std::uint32_t) override;
    void UploadTexture3D(TextureID, const std::uint8_t*, int, int, int, int, int, std::uint32_t) override;
    void DeleteTexture(TextureID texture) override;


    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateEnd() override;

    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                       int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width,
                               int height) override;
    int GetDefaultRTFormat() const override;
    int GetDefaultHDRRTFormat() const override { return GetDefaultRTFormat(); }
    // The active colour surface's format, or the one the bound framebuffer's bits give.
    int GetCurrentRenderTextureFormat() const;
    // False when the surfaces and face are the ones bound (nothing is bound then).
    bool BindRenderTargets(RenderSurfaceBase* color, RenderSurfaceBase* depth, int face);
    void BeforeDrawCall(bool immediateMode) override;
    bool IsPositionRequiredForTexGenUnit(int unit) const override;
    bool IsNormalRequiredForTexGenUnit(int unit) const override;
    bool IsPositionRequiredForTexGen() const override { return m_State.texGenPositionMask != 0; }
    bool IsNormalRequiredForTexGen() const override { return m_State.texGenNormalMask != 0; }

    void ReloadResources() override;
    void ResetCombinerCache() override;

    // The combiner words of one unit (a texture environment's colour and
    // alpha words), each applied when it differs from the unit's cache.
    void ApplyTextureCombinerWords(int unit, std::uint32_t colorWord, std::uint32_t alphaWord);
    // Set by the camera's vertex-lit loop: repeated combiners are not re-applied.
    void SetInsideVertexLitLoop(bool inside) override { m_InsideVertexLitLoop = inside; }
    // Made on the first render-target use; kept across InvalidateState.
    GLuint GetSharedFramebuffer() const { return m_SharedFramebuffer; }
    // The shell's surface moves the screen to another framebuffer (a new
    // size, a lower-resolution or multisampled target).
    void SetMainFramebuffer(GLint framebuffer) { m_MainFramebuffer = framebuffer; }
    const DeviceStateGLES& GetState() const { return m_State; }
    const GfxFogParams& GetFogParams() const { return m_FogParams; }

protected:
    GpuProgram* CreateGLESProgram(Prismoda::SubProgram*, const std::string&) override { return nullptr; }

private:
    void ApplyFrontFace() override;
    void EnsureSharedFramebuffer();
    void LearnMainFramebuffer();
    bool ActiveSurfaceHasColor() const;
    void SetActiveUnit(int unit);
    void SwitchOffUnitsFrom(int unit);
    void DeleteSharedFramebuffer();

    RenderStateInternTable<GfxBlendState, DeviceBlendStateGLES> m_BlendStates;
    RenderStateInternTable<GfxDepthState, DeviceDepthStateGLES> m_DepthStates;
    RenderStateInternTable<GfxStencilState, DeviceStencilStateGLES> m_StencilStates;
    RenderStateInternTable<GfxRasterState, DeviceRasterStateGLES> m_RasterStates;

    std::uint16_t m_QuadIndices[kImmediateQuadsGLES * 6];

    GLuint m_SharedFramebuffer = 0;
    GLint m_MainFramebuffer = -1;
    bool m_InsideVertexLitLoop = false;
    DynamicVBO* m_DynamicVBO = nullptr;
    RenderSurfaceBase* m_ActiveColor = nullptr;
    RenderSurfaceBase* m_ActiveDepth = nullptr;
    int m_ActiveFace = 0;
    bool m_IncompleteFramebufferReported = false;
};

// A colour or depth surface: a texture, a renderbuffer, or (a depth-format
// colour surface) neither.
struct RenderSurfaceGLES : RenderSurfaceBase
{
    GLuint renderbuffer = 0;
    // Colour surfaces: kRenderSurfaceMipMapsGLES when the texture has a mip chain.
    std::uint32_t flags = 0;
};
const std::uint32_t kRenderSurfaceMipMapsGLES = 2;

// ---- Module functions ------------------------------------------------------------------------------
// Fills the capability record on the current ES 1.1 context.
void InitGLESCaps(float physicalMemoryMB);
// Probe, then device; prints "Creating OpenGLES1.x graphics device". The
// physical memory (from the platform) feeds the video-memory estimate.
GfxDeviceGLES* CreateGfxDeviceGLES(GfxDisplay& display, float physicalMemoryMB = 0.0f);
// Counts one draw call of a vertex buffer in the device's frame statistics,
// with the time since startTicks (GetAbsoluteTime) as draw time.
void CountDrawGLES(int triangles, int vertices, std::uint64_t startTicks);
// Fills the quad list: quad q with first vertex v = 4q gives the triangles
// (v+1, v+2, v) and (v+2, v+3, v).
