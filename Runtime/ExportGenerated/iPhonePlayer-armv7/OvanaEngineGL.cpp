// The internal calls of the script classes GL (immediate-mode drawing with
// saved matrices) and Screen (size and density).
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/RenderBindings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/MatrixStack.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scripting/ScriptingExceptions.h"

namespace
{
// World, view and projection, for the life of the process.
MatrixStack gWorldStack, gViewStack, gProjectionStack;

// Script modes and the device's primitives.
struct GLModeRow
{
    // Matched by equality against the number a script passes to GL.Begin, so it must stay in step
    // with the script side's constants.
    int scriptMode;
    GfxPrimitiveType primitive;
};
// The modes need not be consecutive, so GL_Begin searches the rows and doesn't index by mode. Mode
// 7 matches the fourth row and gives kPrimitiveQuads; mode 2 matches no row and raises the
// exception.
const GLModeRow kGLModes[] = {
    {1, kPrimitiveLines},
    {4, kPrimitiveTriangles},
    {5, kPrimitiveTriangleStripDeprecated},
    {7, kPrimitiveQuads},
};

// Copies the device's current matrices onto the three stacks and leaves the device itself
// unchanged.
void GL_PushMatrix()
{
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    // Each stack gets one entry per call, so entries at the same depth belong to the same push. A
    // matrix added here needs its own stack and its own line in GL_PopMatrix.
    gViewStack.Push(device.GetViewMatrix());
    gWorldStack.Push(device.GetWorldMatrix());
    gProjectionStack.Push(device.GetProjectionMatrix());
}

void GL_PopMatrix()
{
    gWorldStack.Pop();
    gViewStack.Pop();
    gProjectionStack.Pop();
    if (!IsGfxDevice())
        return;
    // Setting the view resets the world matrix: the view goes first.
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(gViewStack.GetMatrix());
    device.SetWorldMatrix(gWorldStack.GetMatrix());
    device.SetProjectionMatrix(gProjectionStack.GetMatrix());
}

// An orthographic projection over 0 to 1 in x and y, near -1 and far 100.
void GL_LoadOrtho()
{
    // GetGfxDevice returns a reference and leaves no null to test, so the check has to come before
    // it.
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f identity;
    identity.SetIdentity();
    Matrix4x4f ortho;
    ortho.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
    // The view goes before the world matrix here too, because setting the view resets the world
    // matrix. All three are replaced without being saved; only GL_PushMatrix puts copies on the
    // stacks. With both identities in place, the point (0.5, 0.5) falls in the middle of the
    // viewport.
    device.SetViewMatrix(identity);
    device.SetWorldMatrix(identity);
    device.SetProjectionMatrix(ortho);
}

void GL_Begin(int mode)
{
    for (const GLModeRow& row : kGLModes)
        if (row.scriptMode == mode)
        {
            // A known mode without a device is silently accepted; the exception below is kept for
            // unknown modes, device or not.
            if (IsGfxDevice())
                GetGfxDevice().ImmediateBegin(row.primitive);
            return;
        }
    RaiseOvanaException("Invalid mode for GL.Begin");
}

void GL_End()
{
    if (IsGfxDevice())
        GetGfxDevice().ImmediateEnd();
}

// The vector comes by address and is read only when a device exists; there is no null check on it.
void GL_INTERNAL_CALL_Vertex(const Vector3f* vertex)
{
    if (IsGfxDevice())
        GetGfxDevice().ImmediateVertex(vertex->x, vertex->y, vertex->z);
}

void GL_INTERNAL_CALL_Color(const ColorRGBAf* color)
{
    if (IsGfxDevice())
        GetGfxDevice().ImmediateColor(color->r, color->g, color->b, color->a);
}

// The three size and density reads give 0 while there is no screen manager, so a script that
// divides by them must expect 0.
int Screen_get_width()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetWidth() : 0;
}

int Screen_get_height()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetHeight() : 0;
}

float Screen_get_dpi()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetDPI() : 0.0f;
}

// Each name pairs a script method with its function. The compiler can't compare the C++ signature
// with the script declaration, so both must be changed together.
const InternalCallEntry kGLCalls[] = {
    {"OvanaEngine.GL::PushMatrix", InternalCall(&GL_PushMatrix)},
    {"OvanaEngine.GL::PopMatrix", InternalCall(&GL_PopMatrix)},
    {"OvanaEngine.GL::LoadOrtho", InternalCall(&GL_LoadOrtho)},
    {"OvanaEngine.GL::Begin", InternalCall(&GL_Begin)},
    {"OvanaEngine.GL::End", InternalCall(&GL_End)},
    {"OvanaEngine.GL::INTERNAL_CALL_Vertex", InternalCall(&GL_INTERNAL_CALL_Vertex)},
    {"OvanaEngine.GL::INTERNAL_CALL_Color", InternalCall(&GL_INTERNAL_CALL_Color)},
};

const InternalCallEntry kScreenCalls[] = {
    {"OvanaEngine.Screen::get_width", InternalCall(&Screen_get_width)},
    {"OvanaEngine.Screen::get_height", InternalCall(&Screen_get_height)},
    {"OvanaEngine.Screen::get_dpi", InternalCall(&Screen_get_dpi)},
};
} // namespace

const InternalCallFamily kGLInternalCalls = MakeInternalCallFamily("OvanaEngine.GL", kGLCalls);
const InternalCallFamily kScreenInternalCalls = MakeInternalCallFamily("OvanaEngine.Screen", kScreenCalls);
