// Sections: context; framebuffer; frames.
#include "PlatformDependent/Linux/HeadlessDisplay.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>


#include "PlatformDependent/Linux/LoadedModules.h"
#include "Runtime/Shaders/VertexBuffers/GLExtensions.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The framebuffer-object calls: the ES 2.0 core ones, or on ES 1.1 the
// extension's, which have the same signatures and values.
struct FramebufferFunctions
{
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage;
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers;
};

// The initialiser is positional, so its order must follow the struct's fields. The generate, bind
// and delete calls for renderbuffers and framebuffers have matching signatures, so a swapped pair
// would still compile.
const FramebufferFunctions kCoreFramebufferFunctions = {
    &glGenRenderbuffers,      &glBindRenderbuffer,      &glRenderbufferStorage,
    &glGenFramebuffers,       &glBindFramebuffer,       &glFramebufferRenderbuffer,
    &glCheckFramebufferStatus, &glDeleteFramebuffers,   &glDeleteRenderbuffers,
};

template <class Pointer>
bool LookUp(Pointer& out, const char* name)
{
    out = reinterpret_cast<Pointer>(eglGetProcAddress(name));
    return out != nullptr;
}

// False when the ES 1.1 context lacks the extension.
bool GetFramebufferFunctions(GfxDisplay::ContextAPI api, FramebufferFunctions& out)
{
    if (api == GfxDisplay::kContextGLES20)
    {
        out = kCoreFramebufferFunctions;
        return true;
    }
    // The extension string is tested before any lookup because eglGetProcAddress may return a
    // non-null pointer for a function the context does not support.
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!HasGLExtension(extensions, "GL_OES_framebuffer_object"))
        return false;
    // The chain stops at the first missing entry and leaves the later fields unset, so out may be
    // used only when the result is true.
    return LookUp(out.genRenderbuffers, "glGenRenderbuffersOES") &&
           LookUp(out.bindRenderbuffer, "glBindRenderbufferOES") &&
           LookUp(out.renderbufferStorage, "glRenderbufferStorageOES") &&
           LookUp(out.genFramebuffers, "glGenFramebuffersOES") &&
           LookUp(out.bindFramebuffer, "glBindFramebufferOES") &&
           LookUp(out.framebufferRenderbuffer, "glFramebufferRenderbufferOES") &&
           LookUp(out.checkFramebufferStatus, "glCheckFramebufferStatusOES") &&
           LookUp(out.deleteFramebuffers, "glDeleteFramebuffersOES") &&
           LookUp(out.deleteRenderbuffers, "glDeleteRenderbuffersOES");
}
} // namespace

// ---- Context ----------------------------------------------------------------------------
HeadlessDisplay::~HeadlessDisplay() { Destroy(); }

// Builds the context first and then a framebuffer of the given size. A failure at either step
// leaves the display in its destroyed state, so callers see either a complete display or
// kNoContext.
GfxDisplay::ContextAPI HeadlessDisplay::CreateContext(int width, int height, ContextRequest request)
{
    Destroy();
    if (width <= 0 || height <= 0)
    {
        ErrorString("EGL: the screen has no pixels");
        return kNoContext;
    }
    if (CreateSurfacelessContext(request) == kNoContext)
        return kNoContext;
    // The size is stored only now because CreateSurfacelessContext begins with Destroy, which
    // zeroes it; CreateFramebuffer reads it next.
    m_Width = width;
    m_Height = height;
    if (!CreateFramebuffer())
    {
        ErrorString("EGL: the screen's framebuffer is incomplete");
        Destroy();
        return kNoContext;
    }
    return m_API;
}

// Tries ES 2.0 and then ES 1.1, as far as the request allows, and makes the result current without
// a surface. The width and height stay 0, so until a surface is set the size getters return 0 and
// ReadPixels refuses every rectangle.
GfxDisplay::ContextAPI HeadlessDisplay::CreateSurfacelessContext(ContextRequest request)
{
    Destroy();
    // The first EGL call loads the vendor library, the display's set-up its driver.
    const std::vector<std::string> modulesBefore = LoadedModulePaths();
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = getPlatformDisplay != nullptr
                             ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                             : EGL_NO_DISPLAY;
    // On this path m_Display has not been set yet, so there is nothing for Destroy to terminate.
    // Once it is set below, each later failure goes through Destroy.
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
    {
        ErrorString("EGL: no surfaceless display");
        return kNoContext;
    }
    KeepModulesLoadedSince(modulesBefore);
    m_Display = display;
    eglBindAPI(EGL_OPENGL_ES_API);

    struct Attempt
    {
        EGLint renderable;
        EGLint clientVersion;
        ContextAPI api;
    };
    // The order is the preference. With kRequestGLES11 the first entry is skipped and the second
    // tried; with kRequestGLES20 the loop ends before the second; any other request falls back to
    // ES 1.1 when no ES 2.0 context can be made.
    const Attempt attempts[] = {{EGL_OPENGL_ES2_BIT, 2, kContextGLES20}, {EGL_OPENGL_ES_BIT, 1, kContextGLES11}};
    for (const Attempt& attempt : attempts)
    {
        if (attempt.api == kContextGLES20 && request == kRequestGLES11)
            continue;
        if (attempt.api == kContextGLES11 && request == kRequestGLES20)
            break;
        // Colour and depth sizes matter only to the pbuffer an ES 1.1 context
        // without framebuffer objects draws into.
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, attempt.renderable,
                                           EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                           EGL_DEPTH_SIZE, attempt.api == kContextGLES11 ? 16 : 0, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        // eglChooseConfig can succeed with no match, so the count is checked too; either way the
        // next API gets its turn.
        if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0)
            continue;
        const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, attempt.clientVersion, EGL_NONE};
        EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
        if (context == EGL_NO_CONTEXT)
            continue;
        // The config is kept because CreatePbufferSurface must later create a surface compatible
        // with this context.
        m_Config = config;
        m_Context = context;
        m_API = attempt.api;
        break;
    }
    // Destroy cleared m_Context at the start, so null here means that no attempt succeeded.
    if (m_Context == nullptr)
    {
        ErrorString("EGL: no OpenGL ES context");
        Destroy();
        return kNoContext;
    }
    if (!MakeCurrent())
    {
        ErrorString("EGL: the OpenGL ES context cannot be made current");
        Destroy();
        return kNoContext;
    }
    return m_API;
}

// Binds the pbuffer when there is one and otherwise no surface at all, in which case drawing needs
// a framebuffer object. Returns false when there is no context.
bool HeadlessDisplay::MakeCurrent()
{
    EGLSurface surface = m_Surface != nullptr ? static_cast<EGLSurface>(m_Surface) : EGL_NO_SURFACE;
    return m_Context != nullptr && eglMakeCurrent(m_Display, surface, surface, m_Context);
}

void* HeadlessDisplay::LookupGLFunction(const char* name)
{
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

// Takes things down in reverse order of creation: GL objects while their context still exists,
// then the context, the pbuffer and the display connection. Every step is guarded and all handles
// are reset at the end, so repeated calls and calls after a partial set-up do no harm. The surface
// given to SetSurface is not owned and stays installed.
void HeadlessDisplay::Destroy()
{
    if (m_Context != nullptr)
    {
        FramebufferFunctions functions;
        if (m_Framebuffer != 0 && GetFramebufferFunctions(m_API, functions))
        {
            functions.deleteFramebuffers(1, &m_Framebuffer);
            functions.deleteRenderbuffers(1, &m_ColorBuffer);
            functions.deleteRenderbuffers(1, &m_DepthBuffer);
        }
        // EGL defers destroying a context that is still current, so it is released from the thread
        // first.
        eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_Display, m_Context);
    }
    if (m_Surface != nullptr)
        eglDestroySurface(m_Display, m_Surface);
    if (m_Display != nullptr)
        eglTerminate(m_Display);
    m_Framebuffer = m_ColorBuffer = m_DepthBuffer = 0;
    m_Context = nullptr;
    m_Surface = nullptr;
    m_Config = nullptr;
    m_Display = nullptr;
    m_API = kNoContext;
    m_Width = m_Height = 0;
}

// ---- Framebuffer -------------------------------------------------------------------------------
bool HeadlessDisplay::CreateFramebuffer()
{
    FramebufferFunctions gl;
    if (!GetFramebufferFunctions(m_API, gl))
        return CreatePbufferSurface();
    gl.genRenderbuffers(1, &m_ColorBuffer);
    gl.bindRenderbuffer(GL_RENDERBUFFER, m_ColorBuffer);
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, m_Width, m_Height);
    gl.genRenderbuffers(1, &m_DepthBuffer);
    gl.bindRenderbuffer(GL_RENDERBUFFER, m_DepthBuffer);
    // One packed buffer holds both depth and stencil, so it is attached at both points below.
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, m_Width, m_Height);
    gl.genFramebuffers(1, &m_Framebuffer);
    gl.bindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_ColorBuffer);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_DepthBuffer);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_DepthBuffer);
    // A context first made current without a surface starts with an empty viewport, so it has to
    // be set to the framebuffer's size.
    glViewport(0, 0, m_Width, m_Height);
    return gl.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool HeadlessDisplay::CreatePbufferSurface()
{
    const EGLint attributes[] = {EGL_WIDTH, m_Width, EGL_HEIGHT, m_Height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(m_Display, static_cast<EGLConfig>(m_Config), attributes);
    if (surface == EGL_NO_SURFACE)
        return false;
    // Stored before MakeCurrent, which reads it to choose the surface, and so that Destroy can
    // release it if that call fails. m_Framebuffer stays 0, the name of the pbuffer's own default
    // framebuffer.
    m_Surface = surface;
    if (!MakeCurrent())
        return false;
    glViewport(0, 0, m_Width, m_Height);
    return true;
}

// ---- Frames ---------------------------------------------------------------------------------------
void HeadlessDisplay::Present()
{
    if (m_Context == nullptr)
        return;
    if (m_MainSurface != nullptr)
    {
        m_MainSurface->Present();
        return;
    }
    // Nothing is shown on a screen here, so there are no buffers to swap; flushing just submits
    // the queued commands.
    glFlush();
}

// Without a main surface this reads from the currently bound framebuffer, and rgba32 must have
// room for width * height * 4 bytes. OpenGL returns the bottom row first.
bool HeadlessDisplay::ReadPixels(int x, int y, int width, int height, std::uint8_t* rgba32)
{
    if (m_Context == nullptr)
        return false;
    if (m_MainSurface != nullptr)
        return m_MainSurface->ReadPixels(x, y, width, height, rgba32);
    // Comparing with m_Width - x avoids the overflow that x + width could cause. On a
    // 640-pixel-wide display with x = 600, a width of 40 passes and 41 is refused.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || width > m_Width - x || height > m_Height - y)
        return false;
    // An error a draw left pending is not the read's: only the read's own is reported.
    for (int pending = 0; pending < 16 && glGetError() != GL_NO_ERROR; ++pending)
    {
    }
    // With an alignment of 8, a row of 3 pixels would be padded from 12 to 16 bytes; 1 keeps rows
    // tightly packed whatever was set before. The setting stays changed afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32);
    return glGetError() == GL_NO_ERROR;
}
