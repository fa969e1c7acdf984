// Sections: context; framebuffer; frames.
#include "PlatformDependent/Linux/HeadlessDisplay.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include "Runtime/Utilities/LogAssert.h"

// ---- Context ----------------------------------------------------------------------------
HeadlessDisplay::~HeadlessDisplay() { Destroy(); }

GfxDisplay::ContextAPI HeadlessDisplay::CreateContext(int width, int height, bool allowGLES11Fallback)
{
    Destroy();
    if (width <= 0 || height <= 0)
    {
        ErrorString("EGL: the screen has no pixels");
        return kNoContext;
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = getPlatformDisplay != nullptr
                             ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                             : EGL_NO_DISPLAY;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
    {
        ErrorString("EGL: no surfaceless display");
        return kNoContext;
    }
    m_Display = display;
    eglBindAPI(EGL_OPENGL_ES_API);

    struct Attempt
    {
        EGLint renderable;
        EGLint clientVersion;
        ContextAPI api;
    };
    const Attempt attempts[] = {{EGL_OPENGL_ES2_BIT, 2, kContextGLES20}, {EGL_OPENGL_ES_BIT, 1, kContextGLES11}};
    for (const Attempt& attempt : attempts)
    {
        if (attempt.api == kContextGLES11 && !allowGLES11Fallback)
            break;
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, attempt.renderable,
                                           EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0)
            continue;
        const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, attempt.clientVersion, EGL_NONE};
        EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
        if (context == EGL_NO_CONTEXT)
            continue;
        m_Context = context;
        m_API = attempt.api;
        break;
    }
    if (m_Context == nullptr)
    {
        ErrorString("EGL: no OpenGL ES context");
        Destroy();
        return kNoContext;
    }
    m_Width = width;
    m_Height = height;
    MakeCurrent();
    if (!CreateFramebuffer())
    {
        ErrorString("EGL: the screen's framebuffer is incomplete");
        Destroy();
        return kNoContext;
    }
    return m_API;
}

bool HeadlessDisplay::MakeCurrent()
{
    return m_Context != nullptr && eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_Context);
}

void* HeadlessDisplay::LookupGLFunction(const char* name)
{
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

void HeadlessDisplay::Destroy()
{
    if (m_Context != nullptr)
    {
        if (m_Framebuffer != 0)
        {
            glDeleteFramebuffers(1, &m_Framebuffer);
            glDeleteRenderbuffers(1, &m_ColorBuffer);
            glDeleteRenderbuffers(1, &m_DepthBuffer);
        }
        eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_Display, m_Context);
    }
    if (m_Display != nullptr)
        eglTerminate(m_Display);
    m_Framebuffer = m_ColorBuffer = m_DepthBuffer = 0;
    m_Context = nullptr;
    m_Display = nullptr;
    m_API = kNoContext;
    m_Width = m_Height = 0;
}

// ---- Framebuffer -------------------------------------------------------------------------------
// The same calls exist in ES 1.1 under the OES extension; only the ES 2.0 context gets one here.
bool HeadlessDisplay::CreateFramebuffer()
{
    if (m_API != kContextGLES20)
        return true;
    glGenRenderbuffers(1, &m_ColorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_ColorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, m_Width, m_Height);
    glGenRenderbuffers(1, &m_DepthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_DepthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, m_Width, m_Height);
    glGenFramebuffers(1, &m_Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_ColorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_DepthBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_DepthBuffer);
    glViewport(0, 0, m_Width, m_Height);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// ---- Frames ---------------------------------------------------------------------------------------
void HeadlessDisplay::Present()
{
    if (m_Context == nullptr)
        return;
    if (m_BeforePresent)
        m_BeforePresent();
    glFlush();
}

bool HeadlessDisplay::ReadPixels(int x, int y, int width, int height, std::uint8_t* rgba32)
{
    if (m_Context == nullptr || m_API != kContextGLES20)
        return false;
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || width > m_Width - x || height > m_Height - y)
        return false;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32);
    return glGetError() == GL_NO_ERROR;
}
