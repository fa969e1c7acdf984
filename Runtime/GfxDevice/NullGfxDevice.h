#pragma once
// A device that draws nothing: frames open and close, states are interned and
// remembered, matrices and lights are kept, immediate-mode and batched draws
// are counted in the statistics as a real device counts them, and nothing can
// be read back. Used where no graphics context exists (tests, the player
// until its OpenGL ES device is built).

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ImmediateMode.h"
#include "Runtime/GfxDevice/RenderStateInterning.h"

class NullGfxDevice : public GfxDevice
{
public:
    // The capabilities stand for the probe's: they are copied into the process-wide record.
    explicit NullGfxDevice(const DeviceCapabilities& capabilities = DeviceCapabilities());
    ~NullGfxDevice() override;

    // Lets tests stand in for either OpenGL ES renderer (7 or 8) in program selection.
    void SetRendererType(int renderer) { m_Renderer = renderer; }

    void InvalidateState() override;
    void Clear(std::uint32_t, const float[4], float, int) override {}

    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override { return m_BlendStates.Intern(state); }
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override { return m_DepthStates.Intern(state); }
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override { return m_StencilStates.Intern(state); }
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override { return m_RasterStates.Intern(state); }
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override { m_CurrentRaster = state; }
    void SetDepthState(const DeviceDepthState* state) override { m_CurrentDepth = state; }
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetUserBackfaceMode(bool enable) override { m_UserBackface = enable; }

    void SetWorldMatrix(const Matrix4x4f& matrix) override { m_World = matrix; }
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override { m_Projection = matrix; }
    void GetWorldViewMatrix(Matrix4x4f& outMatrix) const override;
    const Matrix4x4f& GetWorldMatrix() const override { return m_World; }
    const Matrix4x4f& GetViewMatrix() const override { return m_View; }
    const Matrix4x4f& GetProjectionMatrix() const override { return m_Projection; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return m_Projection; }
    void SetNormalizationBackface(int mode, bool backface) override;

    void SetFFLighting(bool, bool, int) override {}
    void SetMaterial(const float[4], const float[4], const float[4], const float[4], float) override {}
    void SetColor(const float color[4]) override;
    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int* outValues) const override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override { m_ScissorEnabled = false; }
    bool IsScissorEnabled() const override { return m_ScissorEnabled; }
    void GetScissorRect(int values[4]) const override;

    TextureCombinersHandle* CreateTextureCombiners(int count, const TextureEnvironmentRecord*,
                                                   const Prismoda::PropertySheet*) override;
    void DeleteTextureCombiners(TextureCombinersHandle*& combiners) override;
    void SetTextureCombiners(TextureCombinersHandle*, const Prismoda::PropertySheet*) override {}
    void SetTexture(ShaderType, int unit, int, TextureID texture, TextureDimension, float) override;
    void SetTextureParams(TextureID, TextureDimension, TextureFilterMode, TextureWrapMode, int, bool) override {}
    void SetTextureTransform(int, TextureDimension, int, bool, const float*) override {}
    void SetMaterialProperties(const MaterialPropertyBlock&) override {}
    void SetShaders(GpuProgram* [kShaderTypeCount], const GpuProgramParameters* [kShaderTypeCount],
                    const Prismoda::PropertySheet*) override {}
    bool IsShaderActive(ShaderType) const override { return false; }
    // The shaders hand their sub-programs over to be freed.
    void DestroySubProgram(Prismoda::SubProgram* subprogram) override;

    void DisableLights(int) override {}
    void SetLight(int, const GfxVertexLight&) override {}
    void SetAmbient(const float[4]) override {}
    void EnableFog(const GfxFogParams& fog) override { m_FogParams = fog; }
    void DisableFog() override { m_FogParams.mode = kFogDisabled; }

    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    DynamicVBO& GetDynamicVBO() override;

    RenderSurfaceBase* CreateRenderColorSurface(TextureID textureID, int width, int height, int samples,
                                                TextureDimension dim, int format, std::uint32_t) override;
    RenderSurfaceBase* CreateRenderDepthSurface(TextureID textureID, int width, int height, int depthFormat,
                                                std::uint32_t) override;
    void DestroyRenderSurface(RenderSurfaceBase*& surface) override;
    void SetRenderTargets(int count, RenderSurfaceBase** colorSurfaces, RenderSurfaceBase* depthSurface,
                          int) override;
    void DiscardContents(RenderSurfaceBase*) override {}
    RenderSurfaceBase* GetActiveRenderColorSurface() override { return m_ActiveColor; }
    RenderSurfaceBase* GetActiveRenderDepthSurface() override { return m_ActiveDepth; }

    void UploadTexture2D(TextureID, TextureDimension, const std::uint8_t*, int, int, int, int, int, std::uint32_t,
                         int) override {}
    void UploadTextureSubData2D(TextureID, const std::uint8_t*, int, int, int, int, int, int, int) override {}
    void UploadTextureCube(TextureID, const std::uint8_t*, int, int, int, int, std::uint32_t) override {}
    void UploadTexture3D(TextureID, const std::uint8_t*, int, int, int, int, int, std::uint32_t) override {}
    void DeleteTexture(TextureID) override {}

    void PresentFrame() override {}
    void FinishRendering() override {}

    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override { m_Immediate.SetNormal(x, y, z); }
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int unit, float x, float y, float z) override;
    void ImmediateBegin(GfxPrimitiveType mode) override { m_Immediate.Begin(mode); }
    void ImmediateEnd() override;
    const ImmediateModeData<2>& GetImmediateData() const { return m_Immediate; }

    bool CaptureScreenshot(int left, int bottom, int width, int height, std::uint8_t* rgba32) override;
    bool ReadbackImage(ImageReference&, int, int, int, int, int, int) override { return false; }
    void GrabIntoRenderTexture(RenderSurfaceBase*, RenderSurfaceBase*, int, int, int, int) override {}
    void BeforeDrawCall(bool) override {}
    bool IsPositionRequiredForTexGenUnit(int) const override { return false; }
    bool IsNormalRequiredForTexGenUnit(int) const override { return false; }
    bool IsPositionRequiredForTexGen() const override { return false; }
    bool IsNormalRequiredForTexGen() const override { return false; }

    void ReloadResources() override;

    // What the last setters received.
    const DeviceBlendState* GetCurrentBlendState() const { return m_CurrentBlend; }
    float GetCurrentAlphaRef() const { return m_CurrentAlphaRef; }
    const DeviceDepthState* GetCurrentDepthState() const { return m_CurrentDepth; }
    const DeviceStencilState* GetCurrentStencilState() const { return m_CurrentStencil; }
    const DeviceRasterState* GetCurrentRasterState() const { return m_CurrentRaster; }
    const GfxFogParams& GetFogParams() const { return m_FogParams; }
    const float* GetColor() const { return m_Color; }
    int GetNormalizationMode() const { return m_NormalizationMode; }
    bool GetBackface() const { return m_Backface; }
    size_t GetBlendStateCount() const { return m_BlendStates.size(); }

protected:
    GpuProgram* CreateGLESProgram(Prismoda::SubProgram*, const std::string&) override { return nullptr; }

private:
    RenderStateInternTable<GfxBlendState, DeviceBlendState> m_BlendStates;
    RenderStateInternTable<GfxDepthState, DeviceDepthState> m_DepthStates;
    RenderStateInternTable<GfxStencilState, DeviceStencilState> m_StencilStates;
    RenderStateInternTable<GfxRasterState, DeviceRasterState> m_RasterStates;
    const DeviceBlendState* m_CurrentBlend = nullptr;
    float m_CurrentAlphaRef = 0.0f;
    const DeviceDepthState* m_CurrentDepth = nullptr;
    const DeviceStencilState* m_CurrentStencil = nullptr;
    int m_CurrentStencilRef = 0;
    const DeviceRasterState* m_CurrentRaster = nullptr;
    bool m_UserBackface = false;

    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
    int m_NormalizationMode = 0;
    bool m_Backface = false;
    float m_Color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int m_Viewport[4] = {0, 0, 0, 0};
    int m_Scissor[4] = {0, 0, 0, 0};
    bool m_ScissorEnabled = false;
    TextureID m_BoundTextures[kMaxSupportedTextureUnits];

    DynamicVBO* m_DynamicVBO = nullptr;
    RenderSurfaceBase* m_ActiveColor = nullptr;
    RenderSurfaceBase* m_ActiveDepth = nullptr;

    // The ES 1.x contract: flush at 252 vertices on a primitive boundary.
    ImmediateModeData<2> m_Immediate{252};
};
