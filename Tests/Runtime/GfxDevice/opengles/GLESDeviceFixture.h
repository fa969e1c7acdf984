#pragma once
// An OpenGL ES 1.x device on the recording function table, installed as the
// process's device, with the log captured.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/RecordingDisplay.h"
#include "Tests/TestSupport/RecordingGLESFunctions.h"

class GLESDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override { MakeDevice(); }
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        device.reset();
        GetDeviceCapabilities() = DeviceCapabilities();
    }
    // Again with the recorder's current strings and limits.
    void MakeDevice()
    {
        SetGfxDevice(nullptr);
        device.reset();
        device.reset(CreateGfxDeviceGLES(display));
        SetGfxDevice(device.get());
        gl.ClearCalls();
        log.Clear();
    }

    static std::string N(GLenum value) { return std::to_string(value); }

    LogCapture log;
    RecordingGLESFunctions gl;
    RecordingDisplay display;
    std::unique_ptr<GfxDeviceGLES> device;
};
