/*
 * Stands in for the GL functions of the main surface, writing each drawing or state call to a log
 * as text and doing no rendering. One recording and one function table are shared by the whole
 * process. A RecordingGLSurfaceScope resets both, fills the table and installs it, and its
 * destructor uninstalls it, so code under test must run while the scope lives. GetIntegerv and
 * GetError go unlogged and answer from state that the other calls or the test left behind.
 */
#include "Tests/Classes/RecordingGLSurfaceFunctions.h"

#include <sstream>

namespace
{
RecordingGLSurface gRecording;
GLSurfaceFunctions gTable;

// Writes the arguments through a stream, so numbers appear in decimal, GL constants included:
// binding name 1 to target 0x8D40 gives "BindFramebuffer(36160, 1)". Expected strings in tests
// must use the decimal form.
template <class... Args>
void Record(const char* name, Args... args)
{
    std::ostringstream line;
    line << name << "(";
    // The fold below sets the comma after writing an argument, so none stands before the first or
    // after the last.
    const char* separator = "";
    ((line << separator << args, separator = ", "), ...);
    line << ")";
    gRecording.calls.push_back(line.str());
}

// Renderbuffers and framebuffers draw from one counter: a renderbuffer made first gets 1 and a
// framebuffer made next gets 2. The log holds the count asked for, not the names.
void GenNames(GLsizei n, GLuint* names, const char* name)
{
    for (GLsizei i = 0; i < n; ++i)
        names[i] = gRecording.nextName++;
    Record(name, n);
}

void GL_APIENTRY GenRenderbuffers(GLsizei n, GLuint* names) { GenNames(n, names, "GenRenderbuffers"); }
void GL_APIENTRY GenFramebuffers(GLsizei n, GLuint* names) { GenNames(n, names, "GenFramebuffers"); }
void GL_APIENTRY BindRenderbuffer(GLenum target, GLuint name)
{
    gRecording.renderbufferBinding = GLint(name);
    Record("BindRenderbuffer", target, name);
}
void GL_APIENTRY RenderbufferStorage(GLenum target, GLenum format, GLsizei width, GLsizei height)
{
    // The armed failure is spent by one call, which is logged all the same. The error waits for
    // GetError, as in GL. The multisample variant neither checks nor clears the flag.
    if (gRecording.failNextStorage)
    {
        gRecording.failNextStorage = false;
        gRecording.pendingError = GL_OUT_OF_MEMORY;
    }
    Record("RenderbufferStorage", target, format, width, height);
}
void GL_APIENTRY RenderbufferStorageMultisample(GLenum target, GLsizei samples, GLenum format, GLsizei width,
                                                GLsizei height)
{
    Record("RenderbufferStorageMultisample", target, samples, format, width, height);
}
// Logs just the first name, whatever n is, so names must hold at least one entry.
void GL_APIENTRY DeleteRenderbuffers(GLsizei n, const GLuint* names) { Record("DeleteRenderbuffers", n, names[0]); }
void GL_APIENTRY BindFramebuffer(GLenum target, GLuint name)
{
    // Other targets are logged but leave the binding that GetIntegerv reports as it was.
    if (target == 0x8D40)
        gRecording.framebufferBinding = GLint(name);
    Record("BindFramebuffer", target, name);
}
void GL_APIENTRY FramebufferRenderbuffer(GLenum target, GLenum attachment, GLenum renderbufferTarget, GLuint name)
{
    Record("FramebufferRenderbuffer", target, attachment, renderbufferTarget, name);
}
void GL_APIENTRY FramebufferTexture2D(GLenum target, GLenum attachment, GLenum textureTarget, GLuint name, GLint level)
{
    Record("FramebufferTexture2D", target, attachment, textureTarget, name, level);
}
GLenum GL_APIENTRY CheckFramebufferStatus(GLenum target)
{
    Record("CheckFramebufferStatus", target);
    // The same status for every framebuffer, whatever was attached to it.
    return 0x8CD5;
}
void GL_APIENTRY DeleteFramebuffers(GLsizei n, const GLuint* names) { Record("DeleteFramebuffers", n, names[0]); }
void GL_APIENTRY BlitFramebuffer(GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1, GLint dy1,
                                 GLbitfield mask, GLenum filter)
{
    Record("BlitFramebuffer", sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter);
}
void GL_APIENTRY DiscardFramebuffer(GLenum target, GLsizei count, const GLenum* attachments)
{
    // The attachments become one argument separated by spaces, so two of them, 1 and 2, read as "1
    // 2" after the target.
    std::ostringstream list;
    for (GLsizei i = 0; i < count; ++i)
        list << (i ? " " : "") << attachments[i];
    Record("DiscardFramebuffer", target, list.str());
}
void GL_APIENTRY BindTexture(GLenum target, GLuint name) { Record("BindTexture", target, name); }
void GL_APIENTRY TexParameteri(GLenum target, GLenum name, GLint value) { Record("TexParameteri", target, name, value); }
// The pixel pointer is left out of the line, since an address would differ from run to run.
void GL_APIENTRY TexImage2D(GLenum target, GLint level, GLint internal, GLsizei width, GLsizei height, GLint border,
                            GLenum format, GLenum type, const void*)
{
    Record("TexImage2D", target, level, internal, width, height, border, format, type);
}
void GL_APIENTRY DeleteTextures(GLsizei n, const GLuint* names) { Record("DeleteTextures", n, names[0]); }
// Reports the two bindings last recorded and 0 for any other name, so code that saves and restores
// a binding gets back what it bound.
void GL_APIENTRY GetIntegerv(GLenum name, GLint* value)
{
    *value = name == 0x8CA6 ? gRecording.framebufferBinding : name == 0x8CA7 ? gRecording.renderbufferBinding : 0;
}
GLenum GL_APIENTRY GetError()
{
    // Reading the error clears it, as GL does, so a second call returns GL_NO_ERROR.
    const GLenum error = gRecording.pendingError;
    gRecording.pendingError = GL_NO_ERROR;
    return error;
}
void GL_APIENTRY Viewport(GLint x, GLint y, GLsizei width, GLsizei height) { Record("Viewport", x, y, width, height); }
void GL_APIENTRY PixelStorei(GLenum name, GLint value) { Record("PixelStorei", name, value); }
// Leaves the caller's buffer untouched; what it held before the call is what it holds after.
void GL_APIENTRY ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void*)
{
    Record("ReadPixels", x, y, width, height, format, type);
}
void GL_APIENTRY Flush() { Record("Flush"); }
void GL_APIENTRY Finish() { Record("Finish"); }
} // namespace

std::vector<std::string> RecordingGLSurface::Matching(const std::string& prefix) const
{
    std::vector<std::string> out;
    // A plain prefix can catch more than one function: "RenderbufferStorage" also matches the
    // multisample calls, while "RenderbufferStorage(" does not.
    for (const std::string& call : calls)
        if (call.compare(0, prefix.size(), prefix) == 0)
            out.push_back(call);
    return out;
}

std::string RecordingGLSurface::Joined() const
{
    std::string out;
    for (const std::string& call : calls)
        out += call + "\n";
    return out;
}

RecordingGLSurfaceScope::RecordingGLSurfaceScope()
{
    // Wipes the log, the name counter and any armed error of an earlier scope. Because the state
    // is shared, scopes must not overlap: a second would erase the first's log, and the first to
    // end would uninstall the table for both.
    gRecording = RecordingGLSurface();
    gTable = GLSurfaceFunctions();
// The list header expands this once per function and points each table slot at the recorder of the
// same name above. A function added to the list therefore needs a recorder here with a matching
// signature.
#define OVANA_GL_SURFACE_FUNCTION(ret, name, params) gTable.name = &name;
#include "Classes/GLSurfaceFunctionList.h"
#undef OVANA_GL_SURFACE_FUNCTION
    SetGLSurfaceFunctions(&gTable);
}

RecordingGLSurfaceScope::~RecordingGLSurfaceScope() { SetGLSurfaceFunctions(nullptr); }

RecordingGLSurface& RecordingGLSurfaceScope::GL() { return gRecording; }
