#pragma once
// The Linux player's display: EGL on Mesa's surfaceless platform (no window,
// no X) and an OpenGL ES context. The player's main surface is the shell's
// (DisplaySurface, installed with SetSurface): the display hands it the
// presents, the size questions and the resolves. Without one (device tests
// and tools), CreateContext with a size makes a fixed framebuffer object of
// that size as the default framebuffer (on ES 1.1 through
// "GL_OES_framebuffer_object", a pbuffer surface when that is missing), and
// presenting flushes.

#include "Runtime/GfxDevice/GfxDisplay.h"

// The shell's main surface on a display's context.
class DisplaySurface
{
public:
    virtual ~DisplaySurface() = default;
    virtual void Present() = 0;
    // The size the engine draws at.
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual std::uint32_t GetDefaultFramebuffer() const = 0;
    // From the presented (main) framebuffer.
    virtual bool ReadPixels(int x, int y, int width, int height, std::uint8_t* rgba32) = 0;
    virtual bool NeedsMSAAResolveInto(std::uint32_t framebuffer) = 0;
    virtual bool ResolveMSAAFramebufferInto(std::uint32_t framebuffer, std::uint32_t colorTexture,
                                            std::uint32_t colorRenderbuffer, std::uint32_t depthTexture,
                                            std::uint32_t depthRenderbuffer) = 0;
};

class HeadlessDisplay : public GfxDisplay
{
public:
    HeadlessDisplay() = default;
    ~HeadlessDisplay() override;
    HeadlessDisplay(const HeadlessDisplay&) = delete;
    HeadlessDisplay& operator=(const HeadlessDisplay&) = delete;

    ContextAPI CreateContext(int width, int height, ContextRequest request) override;
    // The context alone, for a surface the shell builds (SetSurface).
    ContextAPI CreateSurfacelessContext(ContextRequest request);
    // Null: the fixed framebuffer's behaviour again. Not owned.
    void SetSurface(DisplaySurface* surface) { m_MainSurface = surface; }
    DisplaySurface* GetSurface() const { return m_MainSurface; }
    ContextAPI GetAPI() const override { return m_API; }
    bool MakeCurrent() override;
    void Present() override;
    // The shell's surface reads a queued screenshot while presenting.
    bool ReadsQueuedScreenshotInPresent() const override { return m_MainSurface != nullptr; }
    bool ReadPixels(int x, int y, int width, int height, std::uint8_t* rgba32) override;
    int GetWidth() const override { return m_MainSurface != nullptr ? m_MainSurface->GetWidth() : m_Width; }
    int GetHeight() const override { return m_MainSurface != nullptr ? m_MainSurface->GetHeight() : m_Height; }
    std::uint32_t GetDefaultFramebuffer() const override
    {
        return m_MainSurface != nullptr ? m_MainSurface->GetDefaultFramebuffer() : m_Framebuffer;
    }
    void* LookupGLFunction(const char* name) override;
    bool NeedsMSAAResolveInto(std::uint32_t framebuffer) override
    {
        return m_MainSurface != nullptr && m_MainSurface->NeedsMSAAResolveInto(framebuffer);
    }
    bool ResolveMSAAFramebufferInto(std::uint32_t framebuffer, std::uint32_t colorTexture,
                                    std::uint32_t colorRenderbuffer, std::uint32_t depthTexture,
                                    std::uint32_t depthRenderbuffer) override
    {
        return m_MainSurface != nullptr && m_MainSurface->ResolveMSAAFramebufferInto(framebuffer, colorTexture,
                                                                               colorRenderbuffer, depthTexture,
                                                                               depthRenderbuffer);
    }

    // Releases the framebuffer, the context and the display.
    void Destroy() override;

private:
    bool CreateFramebuffer();
    bool CreatePbufferSurface();

    void* m_Display = nullptr; // EGLDisplay
    void* m_Config = nullptr;  // EGLConfig
    void* m_Context = nullptr; // EGLContext
    void* m_Surface = nullptr; // EGLSurface: a pbuffer, only without framebuffer objects
    ContextAPI m_API = kNoContext;
    int m_Width = 0;
    int m_Height = 0;
    std::uint32_t m_Framebuffer = 0;
    std::uint32_t m_ColorBuffer = 0;
    std::uint32_t m_DepthBuffer = 0;
    DisplaySurface* m_MainSurface = nullptr; // the shell's main surface
};
