#pragma once
// Render surfaces on OpenGL ES 2.0: every render texture is a colour and a
// depth surface bound together through one framebuffer object per size;
// binding issues discard hints for tile-based GPUs; the screen can be copied
// into a texture (resolving a multisampled main surface first); the default
// render-texture format follows the main framebuffer's bits. The module state
// (active surfaces, framebuffer cache, main framebuffer name) is process-wide
// and main-thread only, like the GL context it describes.

#include <GLES2/gl2.h>

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

struct RenderSurfaceGLES20 : RenderSurfaceBase
{
    // Set by DiscardContentsGLES20, cleared each time the surface is bound.
    bool discard = false;
    GLuint renderbuffer = 0;
    // Depth surfaces in packed depth-stencil storage: bound with their stencil half.
    bool hasStencil = false;
    // Colour surfaces: kRenderSurfaceMipMaps when the texture has a mip chain.
    std::uint32_t flags = 0;
};

const std::uint32_t kRenderSurfaceMipMaps = 2;

// Null unless the device renders to textures in this format. A depth-format
// colour surface gets an RGBA8 renderbuffer (its depth surface carries the
// depth texture).
RenderSurfaceGLES20* CreateRenderColorSurfaceGLES20(TextureID texture, int width, int height,
                                                    TextureDimension dimension, std::uint32_t flags, int format);
// Depth formats: 0 none, 1 16-bit, 2 24-bit. With a texture the surface is a
// depth texture, without one a renderbuffer (none for format 0).
RenderSurfaceGLES20* CreateRenderDepthSurfaceGLES20(TextureID texture, int width, int height, int depthFormat);
// Deletes the texture and renderbuffer and clears the reference; a bound
// surface first returns drawing to the main framebuffer (with a warning).
void DestroyRenderSurfaceGLES20(RenderSurfaceBase*& surface);

// True when the binding changed. Both surfaces given: the framebuffer object
// of the colour surface's size with both attached; otherwise the main framebuffer.
bool SetRenderTargetGLES20(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth, int cubeFace);
void DiscardContentsGLES20(RenderSurfaceBase* surface);
RenderSurfaceGLES20* GetActiveColorSurfaceGLES20();
RenderSurfaceGLES20* GetActiveDepthSurfaceGLES20();

// Copies a rectangle of the bound framebuffer into the colour surface's texture.
void GrabIntoRenderTextureGLES20(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth, int x, int y, int width,
                                 int height);

// The active colour surface's format, or the main framebuffer's.
int GetCurrentRenderTextureFormatGLES20();
// From the bound framebuffer's channel bits: 8-8-8-8 → 0, 4-4-4-4 → 5,
// 5-6-5-0 → 4, 5-5-5-1 → 6, anything else 0.
int GetRenderTextureFormatFromFramebufferGLES20();
// False only while a depth-format colour surface is bound.
bool ActiveSurfaceHasColorGLES20();
// Whether the bound render texture's depth has a stencil half, which a clear
// of its depth clears too.
bool ActiveDepthSurfaceHasStencilGLES20();

// The main framebuffer's name: learned from GL_FRAMEBUFFER_BINDING while
// unknown (-1); the shell sets it when it (re)creates the main framebuffer.
void RecordDefaultFramebufferGLES20();
void SetDefaultFramebufferGLES20(GLint framebuffer);
GLint GetDefaultFramebufferGLES20();

GLuint GetFramebufferForSizeGLES20(int width, int height);
// Forgets the cached names without deleting them (they died with the old context).
void ClearFramebufferCacheGLES20();
// A new device on a new context: no active surfaces, no cached framebuffers,
// the main framebuffer unknown.
void ResetRenderTextureStateGLES20();

// The render-to-texture probe the capability probe runs before the device exists.
struct RenderToTextureProbeGLES20
{
    GLint savedFramebuffer = 0;
    GLint savedRenderbuffer = 0;
    GLuint framebuffer = 0;
    GLuint renderbuffer = 0;
    GLuint texture = 0;
};
void RenderToTextureProbeBeginGLES20(RenderToTextureProbeGLES20& probe);
bool RenderToTextureProbeTestGLES20(RenderToTextureProbeGLES20& probe, GLint internalFormat, GLenum format,
                                    GLenum type);
void RenderToTextureProbeEndGLES20(RenderToTextureProbeGLES20& probe);
