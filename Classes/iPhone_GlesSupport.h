#pragma once
// The main drawing surface: a colour renderbuffer whose storage is the GL
// view's layer (here a renderbuffer of the view's pixel size) in the main
// framebuffer, and behind it, when asked for, a lower-resolution target
// texture the engine draws into (stretched onto the main framebuffer at
// present), a multisampled framebuffer (resolved at present) and a depth
// buffer. The graphics devices draw into the default framebuffer this sets.
//
// Sections: the surface record; sizes and samples; extensions and the
// default framebuffer; buffers; present; resolves for render targets.

#include <cstdint>

class EAGLView;

// ---- The surface record ----------------------------------------------------------------------------
struct GLSurfaceDesc
{
    std::uint32_t colorFormat = 0; // RGBA8 (0x8058) with 32-bit colour, else RGB565 (0x8D62)
    std::uint32_t depthFormat = 0; // 16-bit depth (0x81A5); 0: none
    int samples = 0;               // 0 without the multisample extension
    std::uint32_t framebuffer = 0;
    std::uint32_t colorRenderbuffer = 0;
    std::uint32_t targetFramebuffer = 0; // 0 when the target size is the surface size
    std::uint32_t targetTexture = 0;
    std::uint32_t msaaFramebuffer = 0; // 0 unless samples >= 2 and the extension exists
    std::uint32_t msaaRenderbuffer = 0;
    std::uint32_t depthRenderbuffer = 0;
    std::uint32_t surfaceWidth = 0; // the layer in pixels
    std::uint32_t surfaceHeight = 0;
    std::uint32_t targetWidth = 0; // what the engine renders at
    std::uint32_t targetHeight = 0;
    EAGLView* layer = nullptr;
    bool use32bitColor = false;
};

enum : std::uint32_t
{
    kSurfaceColorRGBA8 = 0x8058,
    kSurfaceColorRGB565 = 0x8D62,
    kSurfaceDepth16 = 0x81A5,
};

// ---- Sizes and samples ------------------------------------------------------------------------------
// The render size for "targetResolution" on a device generation (8: model
// "iPhone3,", 7: "iPad1,1"): scaled sizes truncated, fixed ones as written.
void TargetSizeForResolution(int targetResolution, int deviceGeneration, std::uint32_t surfaceWidth,
                             std::uint32_t surfaceHeight, std::uint32_t& width, std::uint32_t& height);
// 0 until the first level is loaded; then the anti-aliasing value within 0 to 4.
int DesiredMSAASampleCountFor(bool firstLevelLoaded, int antiAliasing);
// From the shell's first-level flag and the current quality level.
int GetDesiredMSAASampleCount();
void SetFirstLevelLoaded(bool loaded);

// ---- Extensions and the default framebuffer ----------------------------------------------------------
// "GL_EXT_discard_framebuffer"; "GL_APPLE_framebuffer_multisample", or the
// core multisample storage and framebuffer blit of an ES 3 context (never ES 1.1).
void ProbeGLExtensions();
bool HasDiscardFramebuffer();
bool HasFramebufferMultisample();
// For tests with a recording GL.
void SetGLSurfaceExtensions(bool discardFramebuffer, bool framebufferMultisample);

// The framebuffer the graphics devices treat as the screen; every change is
// handed to the handler (the devices' own record of it).
std::uint32_t GetDefaultFramebuffer();
void SetDefaultFramebuffer(std::uint32_t framebuffer);
void SetDefaultFramebufferHandler(void (*handler)(std::uint32_t framebuffer));

// ---- Buffers -------------------------------------------------------------------------------------------
// Sizes the surface from the view (points x the content scale) and the
// target (kept when already set, else by "targetResolution"), then builds it.
void CreateSurface(EAGLView& view, GLSurfaceDesc& surface);
// The colour storage and the main framebuffer, then the extra buffers. When
// the storage cannot be allocated: "FAILED allocating render buffer storage
// from gles context" and no buffers until the next recreation.
void CreateMainBuffers(GLSurfaceDesc& surface);
void CreateExtraBuffers(GLSurfaceDesc& surface);
void DestroyExtraBuffers(GLSurfaceDesc& surface);
void DestroySurfaceBuffers(GLSurfaceDesc& surface);

// ---- Present -------------------------------------------------------------------------------------------
// Draws the target texture stretched over the bound main framebuffer.
using LowerResBlitFunction = void (*)(std::uint32_t targetTexture, std::uint32_t targetWidth,
                                      std::uint32_t targetHeight, std::uint32_t surfaceWidth,
                                      std::uint32_t surfaceHeight);
// The engine's queued screenshot, read from the resolved frame while presenting.
struct PresentScreenshotStep
{
    bool (*queued)();
    void (*read)();
};
// Resolve, let a queued screenshot read the resolved frame, stretch and
// discard, leaving the main framebuffer's colour as the frame.
void PreparePresent(GLSurfaceDesc& surface, LowerResBlitFunction lowerResBlit,
                    const PresentScreenshotStep* screenshot = nullptr);
// After the present: a new colour depth rebuilds everything; a new screen
// size or sample count the extra buffers.
void UpdateSurfaceAfterPresent(GLSurfaceDesc& surface, bool use32BitDisplayBuffer, int screenWidth,
                               int screenHeight, int desiredSamples);
// The presented frame, bottom row first, from the main framebuffer.
bool ReadSurfacePixels(const GLSurfaceDesc& surface, int x, int y, int width, int height, std::uint8_t* rgba32);

// ---- Resolves for render targets ------------------------------------------------------------------------
bool NeedsMSAAResolveInto(const GLSurfaceDesc& surface, std::uint32_t framebuffer);
// Attaches the given colour (texture, else renderbuffer) and depth to
// framebuffer, resolves the multisampled buffer into it and restores the binding.
bool ResolveMSAAFramebufferInto(const GLSurfaceDesc& surface, std::uint32_t framebuffer, std::uint32_t colorTexture,
                                std::uint32_t colorRenderbuffer, std::uint32_t depthTexture,
                                std::uint32_t depthRenderbuffer);

// "OpenGLES error 0x%04X in %s:%i\n" for a pending error; reports and goes on.
void CheckGLError(const char* file, int line);
