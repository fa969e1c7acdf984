#pragma once
// An OpenGL ES 2.0 device on the recording function table, installed as the
// process's device, with the log captured. The generated-program caches are
// emptied around each test.

#include <gtest/gtest.h>

#include <memory>

#include "Runtime/GfxDevice/opengles20/FixedFunctionProgramGLES20.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/RecordingGLES20Functions.h"

class GLES20DeviceTest : public ::testing::Test
{
protected:
    void SetUp() override { MakeDevice(); }
    void TearDown() override
    {
        // Generated programs outlive devices; the next test starts without them.
        ClearFixedFunctionProgramCacheGLES20();
        SetGfxDevice(nullptr);
        device.reset();
        GetDeviceCapabilities() = DeviceCapabilities();
    }
    // Again with the recorder's current strings (the renderer, say).
    void MakeDevice()
    {
        ClearFixedFunctionProgramCacheGLES20();
        SetGfxDevice(nullptr);
        device.reset();
        device.reset(CreateGfxDeviceGLES20(display));
        SetGfxDevice(device.get());
        gl.ClearCalls();
    }

    LogCapture log;
    RecordingGLES20Functions gl;
    RecordingDisplay display;
    std::unique_ptr<GfxDeviceGLES20> device;
};
