#pragma once
// DisplayContext: what an OpenGL ES device needs of the platform's display,
// so that no device file includes a window-system header. The platform layer
// implements it (EGLDisplayContext, with EGL, on Linux); the
// device calls it on the thread that renders.

#include <cstdint>

enum DisplayAPI : int
{
    kDisplayAPINone = 0,
    kDisplayAPIGLES11 = 1,
    kDisplayAPIGLES20 = 2,
};

class DisplayContext
{
public:
    virtual ~DisplayContext() = default;

    // An OpenGL ES 2.0 context over a width x height RGBA8 surface with a depth
    // buffer, else an OpenGL ES 1.1 one; kDisplayAPINone when neither can be made.
    // The context is current on return.
    virtual DisplayAPI Create(int width, int height) = 0;
    virtual DisplayAPI GetAPI() const = 0;
    virtual bool MakeCurrent() = 0;
    // Shows the frame just rendered.
    virtual void Present() = 0;
    // Copies width x height RGBA8 pixels of the current frame, bottom row first,
    // from (x, y) into pixels (4 * width * height bytes). False outside the surface.
    virtual bool ReadPixels(int x, int y, int width, int height, std::uint8_t* pixels) = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // Releases the context and the surface; Create may run again.
    virtual void Destroy() = 0;
};
