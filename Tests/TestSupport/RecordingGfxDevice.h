#pragma once
// A graphics device that draws nothing and records, in order, the calls that
// change what would be drawn, each as one line "Name(arguments)". Tests of
// the subsystems above the device (materials, cameras, the GUI) compare
// these lines. Everything else behaves as NullGfxDevice.

#include <string>
#include <vector>

#include "Runtime/GfxDevice/NullGfxDevice.h"

class RecordingGfxDevice : public NullGfxDevice
{
public:
    using NullGfxDevice::NullGfxDevice;

    void Clear(std::uint32_t flags, const float color[4], float depth, int stencil) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void SetNormalizationBackface(int mode, bool backface) override;
    void SetFFLighting(bool on, bool separateSpecular, int colorMaterial) override;
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                     const float emissive[4], float shininess) override;
    void SetColor(const float color[4]) override;
    void SetViewport(int x, int y, int width, int height) override;
    void SetTexture(ShaderType shaderType, int unit, int samplerUnit, TextureID texture, TextureDimension dim,
                    float bias) override;
    void DisableLights(int startLight) override;
    void SetLight(int light, const GfxVertexLight& data) override;
    void SetAmbient(const float ambient[4]) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;
    void ImmediateEnd() override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;

    std::vector<std::string> calls;

private:
    void Record(const std::string& name, const std::string& arguments = "");
};
