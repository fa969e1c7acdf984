#pragma once
// An OpenGL ES 2.0 device on the recording function table, installed as the
// process's device, with the log captured.

#include <gtest/gtest.h>

#include <memory>

#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/RecordingGLES20Functions.h"

class GLES20DeviceTest : public ::testing::Test
{
protected:
    void SetUp() override { MakeDevice(); }
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        device.reset();
        GetDeviceCapabilities() = DeviceCapabilities();
    }
    // Again with the recorder's current strings (the renderer, say).
    void MakeDevice()
    {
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
