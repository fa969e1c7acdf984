/*
 * Builds tables of GL function pointers and hands out the one in use. Core entries take the
 * addresses of the linked gl functions; the six extension entries are looked up by name through a
 * display, or stay null without one. GLES20() returns the table set last, or, when none is set, a
 * table built on first need without extensions.
 */
#include "Runtime/GfxDevice/opengles20/GLES20Functions.h"

#include <type_traits>

#include "Runtime/GfxDevice/GfxDisplay.h"

GLES20Functions MakeRealGLES20Functions(GfxDisplay* display)
{
    GLES20Functions functions;
#define OVANA_GLES20_FUNCTION(ret, name, params) functions.name = &gl##name;
#include "Runtime/GfxDevice/opengles20/GLES20FunctionList.h"
#undef OVANA_GLES20_FUNCTION
    functions.DiscardFramebufferEXT = nullptr;
    functions.BindVertexArrayOES = nullptr;
    functions.DeleteVertexArraysOES = nullptr;
    functions.GenVertexArraysOES = nullptr;
    functions.MapBufferOES = nullptr;
    functions.UnmapBufferOES = nullptr;
    if (display == nullptr)
        return functions;
    const auto lookup = [display](auto& entry, const char* name) {
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(FindGLEntryPoint(*display, name));
    };
    lookup(functions.DiscardFramebufferEXT, "glDiscardFramebufferEXT");
    lookup(functions.BindVertexArrayOES, "glBindVertexArrayOES");
    lookup(functions.DeleteVertexArraysOES, "glDeleteVertexArraysOES");
    lookup(functions.GenVertexArraysOES, "glGenVertexArraysOES");
    lookup(functions.MapBufferOES, "glMapBufferOES");
    lookup(functions.UnmapBufferOES, "glUnmapBufferOES");
    return functions;
}

namespace
{
const GLES20Functions& LinkedFunctions()
{
    static const GLES20Functions linked = MakeRealGLES20Functions(nullptr);
    return linked;
}

const GLES20Functions* gFunctions = nullptr;
} // namespace

const GLES20Functions& GLES20() { return gFunctions != nullptr ? *gFunctions : LinkedFunctions(); }

// Only the pointer is kept, so the table must outlive its use here. Null goes back to the linked
// table.
void SetGLES20Functions(const GLES20Functions* functions) { gFunctions = functions; }
