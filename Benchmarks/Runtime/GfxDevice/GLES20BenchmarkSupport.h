#pragma once
// What the OpenGL ES 2.0 benchmarks share: the device on a headless llvmpipe
// context, installed as the process's device for one benchmark and
// everything put back after it; a GLSL ES program with one matrix and one
// colour uniform.

#include <benchmark/benchmark.h>

#include <memory>

#include "PlatformDependent/Linux/HeadlessDisplay.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionProgramGLES20.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"

struct HeadlessGLES20Device
{
    // False (the benchmark skipped) when no ES 2.0 context can be made.
    bool Create(benchmark::State& state, int width, int height)
    {
        if (display.CreateContext(width, height, GfxDisplay::kRequestGLES20) != GfxDisplay::kContextGLES20)
        {
            state.SkipWithError("no OpenGL ES 2.0 context");
            return false;
        }
        functions = MakeRealGLES20Functions(&display);
        SetGLES20Functions(&functions);
        device.reset(CreateGfxDeviceGLES20(display));
        SetGfxDevice(device.get());
        return true;
    }
    ~HeadlessGLES20Device()
    {
        if (device == nullptr)
            return;
        ClearFixedFunctionProgramCacheGLES20();
        SetGfxDevice(nullptr);
        device.reset();
        SetGLES20Functions(nullptr);
        display.Destroy();
        GetDeviceCapabilities() = DeviceCapabilities();
    }
    HeadlessGLES20Device() = default;
    HeadlessGLES20Device(const HeadlessGLES20Device&) = delete;
    HeadlessGLES20Device& operator=(const HeadlessGLES20Device&) = delete;

    HeadlessDisplay display;
    GLES20Functions functions;
    std::unique_ptr<GfxDeviceGLES20> device;
};

// Uniforms "glstate_matrix_mvp" and "_Color".
const char kMatrixAndColorProgram[] = "#ifdef VERTEX\n"
                                      "attribute vec4 _glesVertex;\n"
                                      "uniform mat4 glstate_matrix_mvp;\n"
                                      "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
                                      "#endif\n"
                                      "#ifdef FRAGMENT\n"
                                      "uniform vec4 _Color;\n"
                                      "void main() { gl_FragColor = _Color; }\n"
                                      "#endif\n";
