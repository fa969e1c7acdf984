#pragma once
// The main surface's GL calls as one table, so a test can record them
// (Tests/Classes/RecordingGLSurfaceFunctions.h) and the ES 1.1 context can
// use the framebuffer extension's names.

#include <GLES2/gl2.h>

class GfxDisplay;

struct GLSurfaceFunctions
{
#define OVANA_GL_SURFACE_FUNCTION(ret, name, params) ret(GL_APIENTRY* name) params = nullptr;
#include "Classes/GLSurfaceFunctionList.h"
#undef OVANA_GL_SURFACE_FUNCTION
};

// The context's entry points: the ES 2.0 core names, on ES 1.1 the "OES"
// framebuffer names (false when the context has no framebuffer objects).
// The multisample pair is taken only from an ES 3 context's core, the
// discard call from "GL_EXT_discard_framebuffer"; either may stay null.
bool MakeRealGLSurfaceFunctions(GfxDisplay& display, GLSurfaceFunctions& out);

// The table in use (null: none).
void SetGLSurfaceFunctions(const GLSurfaceFunctions* functions);
const GLSurfaceFunctions& SurfaceGL();
