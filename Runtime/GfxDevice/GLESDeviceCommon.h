#pragma once
// What the OpenGL ES 1.1 and 2.0 devices do alike over the state cache they
// share (GLESStateCache.h): the viewport and scissor, the user's winding
// flip, the release of texture combiners and buffers, the frame's present
// and finish, the read-back of the bound framebuffer and the collection of
// immediate-mode vertices. A template over the device's function table and
// its accessor (the ES 1.1 and ES 2.0 tables name their entry points alike),
// its state record (derived from GLESStateCache, with the matrices) and the
// texture coordinates of its immediate vertices. Include after the device's
// GL header.

#include <cstring>

#include "Runtime/GfxDevice/GLESStateCache.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDisplay.h"
#include "Runtime/GfxDevice/ImmediateMode.h"
#include "Runtime/Utilities/LogAssert.h"

template <class Functions, const Functions& (*GL)(), class State, int TexCoords>
class GLESDeviceCommon : public GfxDevice
{
public:
    void SetUserBackfaceMode(bool enable) override
    {
        if (m_State.userBackface == enable)
            return;
        m_State.userBackface = enable;
        ApplyFrontFace();
    }
    const Matrix4x4f& GetWorldMatrix() const override { return m_State.worldMatrix; }
    const Matrix4x4f& GetProjectionMatrix() const override { return m_State.projectionMatrix; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return m_State.projectionMatrix; }

    void SetViewport(int x, int y, int width, int height) override
    {
        GLESState::SetViewport(GL(), m_State, x, y, width, height);
    }
    void GetViewport(int* outValues) const override
    {
        std::memcpy(outValues, m_State.viewport, sizeof(m_State.viewport));
    }
    void SetScissorRect(int x, int y, int width, int height) override
    {
        GLESState::SetScissorRect(GL(), m_State, x, y, width, height);
    }
    void DisableScissor() override { GLESState::DisableScissor(GL(), m_State); }
    bool IsScissorEnabled() const override { return m_State.scissorEnabled == 1; }
    void GetScissorRect(int values[4]) const override
    {
        std::memcpy(values, m_State.scissorRect, sizeof(m_State.scissorRect));
    }

    void DeleteTextureCombiners(TextureCombinersHandle*& combiners) override
    {
        delete combiners;
        combiners = nullptr;
    }
    void DeleteVBO(VBO* vbo) override { UnlinkAndDeleteVBO(vbo); }

    void PresentFrame() override { m_Display.Present(); }
    bool ReadsQueuedScreenshotInPresent() const override { return m_Display.ReadsQueuedScreenshotInPresent(); }
    void FinishRendering() override { GL().Finish(); }
    bool CaptureScreenshot(int left, int bottom, int width, int height, std::uint8_t* rgba32) override
    {
        // An error a draw left pending is not the read's; a read the GL
        // refuses (a multisampled framebuffer, say) is a failed capture.
        for (int pending = 0; pending < 16 && GL().GetError() != GL_NO_ERROR; ++pending)
        {
        }
        GL().ReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32);
        return GL().GetError() == GL_NO_ERROR;
    }

    void ImmediateVertex(float x, float y, float z) override { AppendImmediateVertex(*this, m_Immediate, x, y, z); }
    void ImmediateNormal(float x, float y, float z) override { m_Immediate.SetNormal(x, y, z); }
    void ImmediateColor(float r, float g, float b, float a) override
    {
        m_Immediate.SetColor(PackImmediateColor(r, g, b, a));
    }
    void ImmediateTexCoord(int unit, float x, float y, float z) override
    {
        const float coords[3] = {x, y, z};
        if (!m_Immediate.SetTexCoord(unit, coords))
            ErrorString("Invalid unit for texcoord");
    }
    void ImmediateBegin(GfxPrimitiveType mode) override { m_Immediate.Begin(mode); }

protected:
    // Immediate geometry flushes at immediateFlush vertices, on a primitive boundary.
    GLESDeviceCommon(GfxDisplay& display, int immediateFlush) : m_Display(display), m_Immediate(immediateFlush) {}

    // Sends the front-face winding from the device's own flip and the user's.
    virtual void ApplyFrontFace() = 0;

    GfxDisplay& m_Display;
    State m_State;
    ImmediateModeData<TexCoords> m_Immediate;
};
