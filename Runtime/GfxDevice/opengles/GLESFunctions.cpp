/*
 * Builds the table of GL entry points and decides which table GLES() returns. The two lists are
 * expanded by the macro defined just before each include, so a new call needs only a line in a
 * list.
 */
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"

#include "Runtime/GfxDevice/GfxDisplay.h"

GLESFunctions MakeRealGLESFunctions(GfxDisplay* display)
{
    GLESFunctions functions;
#define OVANA_GLES_FUNCTION(ret, name, params) functions.name = &gl##name;
#include "Runtime/GfxDevice/opengles/GLESFunctionList.h"
#undef OVANA_GLES_FUNCTION
    if (display != nullptr)
    {
#define OVANA_GLES_FUNCTION(ret, name, params) \
    functions.name = reinterpret_cast<ret(GL_APIENTRY*) params>(FindGLEntryPoint(*display, "gl" #name));
#include "Runtime/GfxDevice/opengles/GLESExtensionList.h"
#undef OVANA_GLES_FUNCTION
    }
    return functions;
}

namespace
{
const GLESFunctions& LinkedFunctions()
{
    // Built at the first call and kept, so the returned reference stays valid.
    static const GLESFunctions linked = MakeRealGLESFunctions(nullptr);
    return linked;
}

const GLESFunctions* gFunctions = nullptr;
} // namespace

const GLESFunctions& GLES() { return gFunctions != nullptr ? *gFunctions : LinkedFunctions(); }

void SetGLESFunctions(const GLESFunctions* functions) { gFunctions = functions; }
