#pragma once
// The Linux player's display: EGL on Mesa's surfaceless platform (no window,
// no X), an OpenGL ES context and a framebuffer object of the screen's size
// as the default framebuffer (on ES 1.1 through "GL_OES_framebuffer_object",
// a pbuffer surface when that is missing). Presenting flushes; an observer
// sees each finished frame before it is presented (frame capture).

#include <functional>

#include "Runtime/GfxDevice/GfxDisplay.h"

class HeadlessDisplay : public GfxDisplay
{
public:
    HeadlessDisplay() = default;
    ~HeadlessDisplay() override;
    HeadlessDisplay(const HeadlessDisplay&) = delete;
    HeadlessDisplay& operator=(const HeadlessDisplay&) = delete;

    ContextAPI CreateContext(int width, int height, ContextRequest request) override;
    ContextAPI GetAPI() const override { return m_API; }
    bool MakeCurrent() override;
    void Present() override;
    bool ReadPixels(int x, int y, int width, int height, std::uint8_t* rgba32) override;
    int GetWidth() const override { return m_Width; }
    int GetHeight() const override { return m_Height; }
    std::uint32_t GetDefaultFramebuffer() const override { return m_Framebuffer; }
    void* LookupGLFunction(const char* name) override;

    // Called with the finished frame bound, before each present.
    void SetBeforePresent(std::function<void()> observer) { m_BeforePresent = std::move(observer); }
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
    std::function<void()> m_BeforePresent;
};
