#pragma once
// Every OpenGL ES 2.0 call the ES 2.0 device and its programs make goes
// through one table of entry points, so tests can put a recording table in
// place of the real one. The real table takes the linked entry points, and
// the extensions through FindGLEntryPoint (the program, else the display).

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

class GfxDisplay;

struct GLES20Functions
{
#define OVANA_GLES20_FUNCTION(ret, name, params) ret(GL_APIENTRY* name) params;
#include "Runtime/GfxDevice/opengles20/GLES20FunctionList.h"
#undef OVANA_GLES20_FUNCTION
    // Extension entry points; null when absent.
    void(GL_APIENTRY* DiscardFramebufferEXT)(GLenum target, GLsizei count, const GLenum* attachments);
    void(GL_APIENTRY* BindVertexArrayOES)(GLuint array);
    void(GL_APIENTRY* DeleteVertexArraysOES)(GLsizei n, const GLuint* arrays);
    void(GL_APIENTRY* GenVertexArraysOES)(GLsizei n, GLuint* arrays);
    void*(GL_APIENTRY* MapBufferOES)(GLenum target, GLenum access);
    GLboolean(GL_APIENTRY* UnmapBufferOES)(GLenum target);
};

// The table of the linked library (extensions looked up through the display;
// without one they stay null).
GLES20Functions MakeRealGLES20Functions(GfxDisplay* display);

// The installed table; the real one (without extensions) until something is installed.
const GLES20Functions& GLES20();
// The caller keeps ownership; null puts back the linked table.
void SetGLES20Functions(const GLES20Functions* functions);
