#pragma once
// Generated programs: one per distinct fixed-function key, made on its first
// draw and kept until resources reload. Vertex and fragment shaders are kept
// apart by the parts of the key that shape them, so keys differing only in
// fragment state share a vertex shader object and the other way round.

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/opengles20/GLES20Functions.h"

struct FixedFunctionStateGLES20;
namespace Prismoda
{
class PropertySheet;
}

struct FixedFunctionProgramGLES20
{
    // 0 when the program could not be built: draws that would use it are skipped.
    GLuint program = 0;
    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;
    // The value uniforms and the built-in table the device uploads by.
    GpuProgramParameters params;
};

// The program for a key, generated, compiled, linked and cached on first
// use. A program that could not be built is cached with GL program 0 and
// logged once, when it is made.
FixedFunctionProgramGLES20& GetFixedFunctionProgramGLES20(const FixedFunctionStateGLES20& key);
// Uses the program and uploads its value uniforms from the sheet (built-in
// names resolve to the device's values; a null sheet gives only those).
void ApplyFixedFunctionProgramGLES20(FixedFunctionProgramGLES20& program, const Prismoda::PropertySheet* sheet);
// Deletes every cached shader and program (GfxDevice::ReloadResources).
void ClearFixedFunctionProgramCacheGLES20();
