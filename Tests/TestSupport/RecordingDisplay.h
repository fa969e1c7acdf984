#pragma once
// A display for the devices' tests on recording function tables.

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/GfxDisplay.h"

// A display that presents nothing and counts presents.
class RecordingDisplay : public GfxDisplay
{
public:
    ContextAPI CreateContext(int width, int height, ContextRequest) override
    {
        m_Width = width;
        m_Height = height;
        return kContextGLES20;
    }
    ContextAPI GetAPI() const override { return kContextGLES20; }
    bool MakeCurrent() override { return true; }
    void Present() override { ++presents; }
    bool ReadPixels(int, int, int, int, std::uint8_t*) override { return false; }
    int GetWidth() const override { return m_Width; }
    int GetHeight() const override { return m_Height; }
    std::uint32_t GetDefaultFramebuffer() const override { return 0; }
    void* LookupGLFunction(const char*) override { return nullptr; }
    void Destroy() override {}
    bool NeedsMSAAResolveInto(std::uint32_t framebuffer) override { return multisampled && framebuffer != 0; }
    bool ResolveMSAAFramebufferInto(std::uint32_t framebuffer, std::uint32_t colorTexture, std::uint32_t colorBuffer,
                                    std::uint32_t depthTexture, std::uint32_t depthBuffer) override
    {
        resolves.push_back({framebuffer, colorTexture, colorBuffer, depthTexture, depthBuffer});
        return multisampled;
    }

    int presents = 0;
    // A multisampled main surface: copies from it resolve first.
    bool multisampled = false;
    // Each resolve: framebuffer, colour texture, colour renderbuffer, depth texture, depth renderbuffer.
    std::vector<std::vector<std::uint32_t>> resolves;

private:
    int m_Width = 640;
    int m_Height = 480;
};
