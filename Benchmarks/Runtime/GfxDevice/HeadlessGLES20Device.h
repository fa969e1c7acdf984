#pragma once
// The OpenGL ES 2.0 device on a headless display of the given size, made
// current and installed for a benchmark's run; `ready` is false without an
// ES 2.0 context.

#include <memory>

#include "PlatformDependent/Linux/HeadlessDisplay.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"

struct HeadlessGLES20Device
{
    HeadlessGLES20Device(int width, int height)
    {
        if (display.CreateContext(width, height, false) != GfxDisplay::kContextGLES20)
            return;
        functions = MakeRealGLES20Functions(&display);
        SetGLES20Functions(&functions);
        device.reset(CreateGfxDeviceGLES20(display));
        SetGfxDevice(device.get());
        ready = true;
    }
    ~HeadlessGLES20Device()
    {
        SetGfxDevice(nullptr);
        device.reset();
        SetGLES20Functions(nullptr);
        display.Destroy();
        GetDeviceCapabilities() = DeviceCapabilities();
    }
    HeadlessGLES20Device(const HeadlessGLES20Device&) = delete;
    HeadlessGLES20Device& operator=(const HeadlessGLES20Device&) = delete;

    HeadlessDisplay display;
    GLES20Functions functions;
    std::unique_ptr<GfxDeviceGLES20> device;
    bool ready = false;
};
