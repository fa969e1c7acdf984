#include "Runtime/GfxDevice/opengles20/GLES20Functions.h"

#include "Runtime/GfxDevice/GfxDisplay.h"

GLES20Functions MakeRealGLES20Functions(GfxDisplay* display)
{
    GLES20Functions functions;
#define OVANA_GLES20_FUNCTION(ret, name, params) functions.name = &gl##name;
#include "Runtime/GfxDevice/opengles20/GLES20FunctionList.h"
#undef OVANA_GLES20_FUNCTION
    functions.DiscardFramebufferEXT = nullptr;
    if (display != nullptr)
        functions.DiscardFramebufferEXT =
            reinterpret_cast<PFNGLDISCARDFRAMEBUFFEREXTPROC>(display->LookupGLFunction("glDiscardFramebufferEXT"));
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

void SetGLES20Functions(const GLES20Functions* functions) { gFunctions = functions; }
