/*
 * Makes an OpenGL ES context on an off-screen pbuffer and reads frames back from it. Create drops
 * what an earlier call made, opens the display and tries ES 2.0, then ES 1.1. The surface and
 * context reach the members only once they are current, so a failed attempt leaves nothing there
 * for the next one to trip over.
 */
#include "PlatformDependent/Linux/EGLDisplayContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

namespace
{
EGLDisplay OpenSurfacelessDisplay()
{
    // Under libglvnd the platform entry point comes from eglGetProcAddress.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr)
        return EGL_NO_DISPLAY;
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    // Initialising a display that is already initialised succeeds, so Create can be called again
    // although Destroy leaves the display running.
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return EGL_NO_DISPLAY;
    return display;
}
} // namespace

EGLDisplayContext::~EGLDisplayContext()
{
    Destroy();
}

DisplayAPI EGLDisplayContext::Create(int width, int height)
{
    Destroy();
    if (width <= 0 || height <= 0)
        return kDisplayAPINone;
    m_Display = OpenSurfacelessDisplay();
    if (m_Display == EGL_NO_DISPLAY)
        return kDisplayAPINone;
    // The second attempt runs only when the first returned false, so ES 1.1 is purely a fallback.
    if (!CreateContext(kDisplayAPIGLES20, width, height) && !CreateContext(kDisplayAPIGLES11, width, height))
    {
        Destroy();
        return kDisplayAPINone;
    }
    return m_API;
}

bool EGLDisplayContext::CreateContext(DisplayAPI api, int width, int height)
{
    const EGLint renderable = api == kDisplayAPIGLES20 ? EGL_OPENGL_ES2_BIT : EGL_OPENGL_ES_BIT;
    // The sizes are minimums, not exact values: a config with 24 depth bits also satisfies the 16
    // asked for.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, renderable,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_DEPTH_SIZE, 16, EGL_NONE};
    EGLConfig config;
    EGLint configCount = 0;
    // eglChooseConfig also succeeds when nothing matches, leaving config unset; the count is what
    // tells whether there is one.
    if (!eglChooseConfig(m_Display, configAttributes, &config, 1, &configCount) || configCount < 1)
        return false;
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(m_Display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE)
        return false;
    // eglCreateContext makes a context for the API bound to the calling thread, so ES has to be
    // bound before it.
    if (!eglBindAPI(EGL_OPENGL_ES_API))
    {
        eglDestroySurface(m_Display, surface);
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, api == kDisplayAPIGLES20 ? 2 : 1, EGL_NONE};
    EGLContext context = eglCreateContext(m_Display, config, EGL_NO_CONTEXT, contextAttributes);
    // A context may have been created and still not become current. Both local handles are
    // released here because Destroy knows only the members.
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(m_Display, surface, surface, context))
    {
        if (context != EGL_NO_CONTEXT)
            eglDestroyContext(m_Display, context);
        eglDestroySurface(m_Display, surface);
        return false;
    }
    m_Surface = surface;
    m_Context = context;
    m_API = api;
    m_Width = width;
    m_Height = height;
    return true;
}

bool EGLDisplayContext::MakeCurrent()
{
    return m_Context != nullptr && eglMakeCurrent(m_Display, m_Surface, m_Surface, m_Context);
}

void EGLDisplayContext::Present()
{
    if (m_Surface != nullptr)
        eglSwapBuffers(m_Display, m_Surface);
}

bool EGLDisplayContext::ReadPixels(int x, int y, int width, int height, std::uint8_t* pixels)
{
    // The bounds are tested by subtraction because x + width could overflow. On a surface 640 wide
    // with x at 600, a width of 40 passes and 41 fails.
    if (m_Context == nullptr || x < 0 || y < 0 || width <= 0 || height <= 0 || width > m_Width - x ||
        height > m_Height - y)
        return false;
    // Rows are written without padding, whatever alignment was set before, so pixels needs width *
    // height * 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return glGetError() == GL_NO_ERROR;
}

void EGLDisplayContext::Destroy()
{
    if (m_Display != nullptr)
    {
        // EGL puts off destroying a context or surface that is still current, so both are released
        // from this thread first.
        eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_Context != nullptr)
            eglDestroyContext(m_Display, m_Context);
        if (m_Surface != nullptr)
            eglDestroySurface(m_Display, m_Surface);
        // The display stays initialised: EGL shares it with every other
        // context of the process, and terminating it would end theirs too.
    }
    // Cleared handles make a second Destroy do nothing, as when the destructor follows an explicit
    // call.
    m_Display = m_Surface = m_Context = nullptr;
    m_API = kDisplayAPINone;
    m_Width = m_Height = 0;
}
