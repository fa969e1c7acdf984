#pragma once
// The boundary between the graphics devices and the platform's GL context:
// the app shell's display makes the context and the surface the devices draw
// into, presents finished frames and reads pixels back. The devices include
// only their GL headers and this interface; the platform layer implements it
// (on Linux with EGL, headless). A display is owned by the shell.

#include <cstdint>

#include "Runtime/Shaders/VertexBuffers/GLExtensions.h"

class GfxDisplay
{
public:
    // The context kinds (the API values the device factories are chosen by).
    enum ContextAPI
    {
        kNoContext = 0,
        kContextGLES11 = 1,
        kContextGLES20 = 2,
    };

    // The contexts a caller accepts.
    enum ContextRequest
    {
        kRequestGLES20 = 0,
        // ES 2.0, and ES 1.1 only when 2.0 cannot be made.
        kRequestGLES20OrGLES11 = 1,
        kRequestGLES11 = 2,
    };

    virtual ~GfxDisplay() = default;

    // Makes a context the request accepts and a surface of width x height,
    // current on return; the API of the context made, kNoContext for an empty
    // size or when none can be made.
    virtual ContextAPI CreateContext(int width, int height, ContextRequest request) = 0;
    // The API of the context made; kNoContext before CreateContext or after Destroy.
    virtual ContextAPI GetAPI() const = 0;
    // False without a context.
    virtual bool MakeCurrent() = 0;
    // Hands the finished frame on (the default framebuffer stays bound).
    virtual void Present() = 0;
    // Whether Present itself lets the engine read a queued screenshot, from
    // the finished frame once a multisampled surface is resolved; otherwise
    // the engine reads it from the bound framebuffer before presenting.
    virtual bool ReadsQueuedScreenshotInPresent() const { return false; }
    // Reads a rectangle of the surface as 4 bytes per pixel (red, green, blue,
    // alpha), bottom row first. False without a context or outside the surface.
    virtual bool ReadPixels(int x, int y, int width, int height, std::uint8_t* rgba32) = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // The framebuffer the devices treat as the screen.
    virtual std::uint32_t GetDefaultFramebuffer() const = 0;
    // An extension entry point by name; null when the GL has none.
    virtual void* LookupGLFunction(const char* name) = 0;
    // Whether copies from the main surface into framebuffer must first resolve
    // a multisampled main surface; false for a display without one.
    virtual bool NeedsMSAAResolveInto(std::uint32_t) { return false; }
    // When NeedsMSAAResolveInto holds: attaches the targets to framebuffer,
    // resolves the main surface into them and restores the binding; true.
    virtual bool ResolveMSAAFramebufferInto(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t)
    {
        return false;
    }
    // Releases the surface and the context; CreateContext may run again.
    virtual void Destroy() = 0;
};

// An entry point of the display's GL: the program's own symbol, else the
// display's lookup (under libglvnd an extension's functions are found only there).
inline void* FindGLEntryPoint(GfxDisplay& display, const char* name)
{
    void* entry = GetGLProcAddress(name);
    return entry != nullptr ? entry : display.LookupGLFunction(name);
}
