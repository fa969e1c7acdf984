#pragma once
// Every OpenGL ES 1.1 call the ES 1.x device, its buffers and its capability
// probe make goes through one table of entry points, so tests can put a
// recording table in place of the real one. The real table takes the
// entry points libGLESv1_CM links, and the extensions (framebuffer and
// vertex-array objects) through FindGLEntryPoint (the program, else the display).

#include <GLES/gl.h>
#include <GLES/glext.h>

class GfxDisplay;

struct GLESFunctions
{
#define OVANA_GLES_FUNCTION(ret, name, params) ret(GL_APIENTRY* name) params = nullptr;
#include "Runtime/GfxDevice/opengles/GLESFunctionList.h"
#include "Runtime/GfxDevice/opengles/GLESExtensionList.h"
#undef OVANA_GLES_FUNCTION
};

// The table of the linked library; the extensions looked up through the
// display (without one they stay null).
GLESFunctions MakeRealGLESFunctions(GfxDisplay* display);

// The installed table; the linked one (without extensions) until something is installed.
const GLESFunctions& GLES();
// The caller keeps ownership; null puts back the linked table.
void SetGLESFunctions(const GLESFunctions* functions);
