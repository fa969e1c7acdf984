#pragma once
// A device that draws nothing: frames open and close, matrices are kept, and
// nothing can be read back. Used where no graphics context exists.

#include "Runtime/GfxDevice/GfxDevice.h"

class NullGfxDevice : public GfxDevice
{
public:
    explicit NullGfxDevice(const DeviceCapabilities& capabilities = DeviceCapabilities());

    int GetPresentMode() override { return kPresentAfterDraw; }
    void BeginFrame() override { m_InsideFrame = true; }
    void EndFrame() override { m_InsideFrame = false; }
    bool IsInsideFrame() const override { return m_InsideFrame; }
    bool IsValidState() override { return true; }
    void HandleInvalidState() override {}
    void PresentFrame() override {}

    void ResetFrameStats() override {}
    void BeginFrameStats() override {}
    void FinishRendering() override {}
    void InvalidateState() override {}

    const Matrix4x4f& GetWorldMatrix() const override { return m_World; }
    void SetWorldMatrix(const Matrix4x4f& matrix) override { m_World = matrix; }
    const Matrix4x4f& GetViewMatrix() const override { return m_View; }
    void SetViewMatrix(const Matrix4x4f& matrix) override { m_View = matrix; }
    const Matrix4x4f& GetProjectionMatrix() const override { return m_Projection; }
    void SetProjectionMatrix(const Matrix4x4f& matrix) override { m_Projection = matrix; }

    bool CaptureScreenshot(int left, int bottom, int width, int height, std::uint8_t* rgba32) override;

private:
    bool m_InsideFrame = false;
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};
