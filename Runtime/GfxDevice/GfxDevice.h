#pragma once
// The graphics device as the engine core uses it: frames, presenting, frame
// statistics, cached state, the transform matrices, reading back the bound
// framebuffer and the capabilities queried at start-up. The OpenGL ES devices
// implement it; NullGfxDevice stands in where there is no device.
//
// Sections: capabilities; the device; the process-wide device.

#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"

// ---- Capabilities -------------------------------------------------------------------
struct DeviceCapabilities
{
    // The driver's maximum number of varying vectors (OpenGL ES 2.0); 0 when unknown.
    std::int32_t maxVaryings = 0;
    bool hasLinearColorSpaceRendering = false;
};

// ---- The device ----------------------------------------------------------------------
class GfxDevice
{
public:
    enum PresentMode
    {
        kPresentBeforeUpdate = 0, // presents at the start of the next frame
        kPresentAfterDraw = 1,    // presents right after drawing
    };

    virtual ~GfxDevice() = default;

    virtual int GetPresentMode() = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    // Read by the player's render step before it opens a frame.
    virtual bool IsInsideFrame() const = 0;
    // False while the device is lost.
    virtual bool IsValidState() = 0;
    // Called once for every frame skipped while the state is invalid.
    virtual void HandleInvalidState() = 0;
    virtual void PresentFrame() = 0;

    virtual void ResetFrameStats() = 0;
    virtual void BeginFrameStats() = 0;
    // Waits until the GPU has finished all submitted work.
    virtual void FinishRendering() = 0;
    // Forgets every cached render state.
    virtual void InvalidateState() = 0;

    virtual const Matrix4x4f& GetWorldMatrix() const = 0;
    virtual void SetWorldMatrix(const Matrix4x4f& matrix) = 0;
    virtual const Matrix4x4f& GetViewMatrix() const = 0;
    virtual void SetViewMatrix(const Matrix4x4f& matrix) = 0;
    virtual const Matrix4x4f& GetProjectionMatrix() const = 0;
    virtual void SetProjectionMatrix(const Matrix4x4f& matrix) = 0;

    // Reads a rectangle of the bound framebuffer as 4 bytes per pixel (red,
    // green, blue, alpha), bottom row first, rows packed. False when the device
    // cannot read it.
    virtual bool CaptureScreenshot(int left, int bottom, int width, int height, std::uint8_t* rgba32) = 0;

    const DeviceCapabilities& GetCapabilities() const { return m_Capabilities; }

protected:
    DeviceCapabilities m_Capabilities;
};

// ---- The process-wide device -----------------------------------------------------------
// The app shell installs the device it created (null when it is destroyed);
// the caller keeps ownership.
void SetGfxDevice(GfxDevice* device);
bool IsGfxDevice();
// Only valid while IsGfxDevice holds.
GfxDevice& GetGfxDevice();
