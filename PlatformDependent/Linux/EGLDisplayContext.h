#pragma once
// The display on Linux: EGL on Mesa's surfaceless platform (no window system),
// rendering into a pbuffer surface, so a frame can be read back but not shown.

#include "Runtime/GfxDevice/DisplayContext.h"

class EGLDisplayContext : public DisplayContext
{
public:
    EGLDisplayContext() = default;
    ~EGLDisplayContext() override;
    EGLDisplayContext(const EGLDisplayContext&) = delete;
    EGLDisplayContext& operator=(const EGLDisplayContext&) = delete;

    DisplayAPI Create(int width, int height) override;
    DisplayAPI GetAPI() const override { return m_API; }
    bool MakeCurrent() override;
    void Present() override;
    bool ReadPixels(int x, int y, int width, int height, std::uint8_t* pixels) override;
    int GetWidth() const override { return m_Width; }
    int GetHeight() const override { return m_Height; }
    void Destroy() override;

private:
    bool CreateContext(DisplayAPI api, int width, int height);

    // EGL handles, kept opaque here so that no includer sees EGL.
    void* m_Display = nullptr;
    void* m_Surface = nullptr;
    void* m_Context = nullptr;
    DisplayAPI m_API = kDisplayAPINone;
    int m_Width = 0;
    int m_Height = 0;
};
