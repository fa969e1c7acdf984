#pragma once
// A device that draws nothing: frames open and close, states are interned and
// remembered, matrices and lights are kept, immediate-mode and batched draws
// are counted in the statistics as a real device counts them, and nothing can
// be read back. Used where no graphics context exists (tests, the player
// until its OpenGL ES device is built). The idle device it builds on keeps
// the handles, matrices, rectangles and surfaces; this one adds the records
// of what the setters received and the draw counts.

#include "Runtime/GfxDevice/IdleGfxDevice.h"
#include "Runtime/GfxDevice/ImmediateMode.h"

class NullGfxDevice : public IdleGfxDevice
{
public:
    // The capabilities stand for the probe's: they are copied into the process-wide record.
    explicit NullGfxDevice(const DeviceCapabilities& capabilities = DeviceCapabilities());
    ~NullGfxDevice() override;

    // Lets tests stand in for either OpenGL ES renderer (7 or 8) in program selection.
    void SetRendererType(int renderer) { m_Renderer = renderer; }

    void InvalidateState() override;

    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override { m_CurrentRaster = state; }
    void SetDepthState(const DeviceDepthState* state) override { m_CurrentDepth = state; }
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetUserBackfaceMode(bool enable) override { m_UserBackface = enable; }

    void SetNormalizationBackface(int mode, bool backface) override;
    void SetColor(const float color[4]) override;
    void SetTexture(ShaderType, int unit, int, TextureID texture, TextureDimension, float) override;

    void EnableFog(const GfxFogParams& fog) override { m_FogParams = fog; }
    void DisableFog() override { m_FogParams.mode = kFogDisabled; }

    // Its chunks are kept in memory, and drawing one counts it.
    DynamicVBO& GetDynamicVBO() override;

    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override { m_Immediate.SetNormal(x, y, z); }
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int unit, float x, float y, float z) override;
    void ImmediateBegin(GfxPrimitiveType mode) override { m_Immediate.Begin(mode); }
    void ImmediateEnd() override;
    const ImmediateModeData<2>& GetImmediateData() const { return m_Immediate; }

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

private:
    const DeviceBlendState* m_CurrentBlend = nullptr;
    float m_CurrentAlphaRef = 0.0f;
    const DeviceDepthState* m_CurrentDepth = nullptr;
    const DeviceStencilState* m_CurrentStencil = nullptr;
    int m_CurrentStencilRef = 0;
    const DeviceRasterState* m_CurrentRaster = nullptr;
    bool m_UserBackface = false;

    int m_NormalizationMode = 0;
    bool m_Backface = false;
    float m_Color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    TextureID m_BoundTextures[kMaxSupportedTextureUnits];

    DynamicVBO* m_DynamicVBO = nullptr;

    // The ES 1.x contract: flush at 252 vertices on a primitive boundary.
    ImmediateModeData<2> m_Immediate{252};
};
