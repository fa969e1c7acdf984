/*
 * Looks up the main surface's GL calls by name and keeps a pointer to the table in use. The
 * context must be current when the table is made, because its version and extensions are read
 * directly from GL. SetGLSurfaceFunctions does not copy, so the table must live as long as it is
 * in use. Without one, SurfaceGL gives a table of null entries, which must not be called.
 */
#include "Classes/GLSurfaceFunctions.h"

#include <string>

#include "Runtime/GfxDevice/GfxDisplay.h"

namespace
{
const GLSurfaceFunctions* gFunctions = nullptr;
const GLSurfaceFunctions kNoFunctions;

template <class Pointer>
bool LookUp(GfxDisplay& display, Pointer& out, const std::string& name)
{
    out = reinterpret_cast<Pointer>(FindGLEntryPoint(display, name.c_str()));
    return out != nullptr;
}

bool IsES3OrLater()
{
    // The ten characters "OpenGL ES " must match first, so index 10 is the major version's digit
    // or the terminator. "OpenGL ES-CM 1.1" already fails at index 9.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // "OpenGL ES 3.2 Mesa ..."; "OpenGL ES-CM 1.1" and "OpenGL ES 2.0" are older.
    return version != nullptr && std::string(version).compare(0, 10, "OpenGL ES ") == 0 && version[10] >= '3' &&
           version[10] <= '9';
}
} // namespace

bool MakeRealGLSurfaceFunctions(GfxDisplay& display, GLSurfaceFunctions& out)
{
    // Clears entries left from an earlier context, so a call this one lacks stays null.
    out = GLSurfaceFunctions();
    const bool es1 = display.GetAPI() == GfxDisplay::kContextGLES11;
    // On ES 1.1 "glGenFramebuffers" becomes "glGenFramebuffersOES"; the texture and state calls
    // further down keep their plain names.
    const std::string suffix = es1 ? "OES" : "";
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (es1 && !HasGLExtension(extensions, "GL_OES_framebuffer_object"))
        return false;
    // The chain stops at the first missing name and leaves the later entries null, so after a
    // false result the table may be half filled.
    bool ok = LookUp(display, out.GenRenderbuffers, "glGenRenderbuffers" + suffix) &&
              LookUp(display, out.BindRenderbuffer, "glBindRenderbuffer" + suffix) &&
              LookUp(display, out.RenderbufferStorage, "glRenderbufferStorage" + suffix) &&
              LookUp(display, out.DeleteRenderbuffers, "glDeleteRenderbuffers" + suffix) &&
              LookUp(display, out.GenFramebuffers, "glGenFramebuffers" + suffix) &&
              LookUp(display, out.BindFramebuffer, "glBindFramebuffer" + suffix) &&
              LookUp(display, out.FramebufferRenderbuffer, "glFramebufferRenderbuffer" + suffix) &&
              LookUp(display, out.FramebufferTexture2D, "glFramebufferTexture2D" + suffix) &&
              LookUp(display, out.CheckFramebufferStatus, "glCheckFramebufferStatus" + suffix) &&
              LookUp(display, out.DeleteFramebuffers, "glDeleteFramebuffers" + suffix);
    ok = ok && LookUp(display, out.BindTexture, "glBindTexture") && LookUp(display, out.TexParameteri, "glTexParameteri") &&
         LookUp(display, out.TexImage2D, "glTexImage2D") && LookUp(display, out.DeleteTextures, "glDeleteTextures") &&
         LookUp(display, out.GetIntegerv, "glGetIntegerv") && LookUp(display, out.GetError, "glGetError") &&
         LookUp(display, out.Viewport, "glViewport") && LookUp(display, out.PixelStorei, "glPixelStorei") &&
         LookUp(display, out.ReadPixels, "glReadPixels") && LookUp(display, out.Flush, "glFlush") &&
         LookUp(display, out.Finish, "glFinish");
    // These results are ignored on purpose: a missing optional call does not fail the table, and
    // its user has to test the pointer.
    if (!es1 && IsES3OrLater())
    {
        LookUp(display, out.RenderbufferStorageMultisample, "glRenderbufferStorageMultisample");
        LookUp(display, out.BlitFramebuffer, "glBlitFramebuffer");
    }
    if (HasGLExtension(extensions, "GL_EXT_discard_framebuffer"))
        LookUp(display, out.DiscardFramebuffer, "glDiscardFramebufferEXT");
    return ok;
}

void SetGLSurfaceFunctions(const GLSurfaceFunctions* functions) { gFunctions = functions; }

const GLSurfaceFunctions& SurfaceGL() { return gFunctions != nullptr ? *gFunctions : kNoFunctions; }
