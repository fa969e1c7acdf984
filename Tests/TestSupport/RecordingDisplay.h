#pragma once
// A display for the devices' tests on recording function tables.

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

    int presents = 0;

private:
    int m_Width = 640;
    int m_Height = 480;
};
