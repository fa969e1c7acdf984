// Sections: sizes and samples; extensions and the default framebuffer;
// buffers; present; resolves for render targets.
#include "Classes/iPhone_GlesSupport.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cmath>
#include <cstdio>

#include "Classes/GLSurfaceFunctions.h"
#include "Classes/UI/MainScreen.h"
#include "Classes/UI/Views.h"
#include "PlatformDependent/Linux/SystemInformation.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/VertexBuffers/GLExtensions.h"
#include "Runtime/Utilities/LogAssert.h"

// A macro, so that the file and line in the log are those of the call being checked. A plain
// function would report its own.
#define SURFACE_CHECK_GL() CheckGLError(__FILE__, __LINE__)

namespace
{
// Core OpenGL ES 2.0 binds one framebuffer for both reading and drawing. A resolve needs two at
// once, so these separate targets are used; binding GL_FRAMEBUFFER later sets both again.
const GLenum kReadFramebuffer = 0x8CA8;
const GLenum kDrawFramebuffer = 0x8CA9;

bool gHasDiscardFramebuffer = false;
bool gHasFramebufferMultisample = false;
bool gFirstLevelLoaded = false;
// The framebuffer the engine draws its frame into. Depending on the surface it is the layer's own,
// the lower-resolution target's or the multisampled one.
std::uint32_t gDefaultFramebuffer = 0;
void (*gDefaultFramebufferHandler)(std::uint32_t) = nullptr;

// "targetResolution" rows: scale per device generation (8, 7, others), or a fixed size.
struct TargetResolutionRow
{
    // A non-zero fixedWidth makes the row a fixed size and its scales are ignored; otherwise one
    // of the three scales applies.
    int setting;
    float generation8, generation7, others;
    std::uint32_t fixedWidth, fixedHeight;
};
// A setting with no row here, such as 0, keeps the surface's own size.
const TargetResolutionRow kTargetResolutions[] = {
    {3, 0.6f, 0.5f, 0.75f, 0, 0},
    {4, 0.8f, 0.75f, 1.0f, 0, 0},
    {5, 0, 0, 0, 320, 480},
    {6, 0, 0, 0, 640, 960},
    {7, 0, 0, 0, 768, 1024},
};
const int kGenerationIPhone3 = 8;
const int kGenerationIPad1 = 7;

void DrainGLErrors()
{
    if (SurfaceGL().GetError == nullptr)
        return;
    // The limit of 16 ends the loop even if GetError keeps reporting errors, as it may without a
    // usable context.
    for (int i = 0; i < 16 && SurfaceGL().GetError() != GL_NO_ERROR; ++i)
    {
    }
}

GLint CurrentBinding(GLenum binding)
{
    // Stays 0 when the query function is absent, so a later restore binds name 0.
    GLint name = 0;
    if (SurfaceGL().GetIntegerv != nullptr)
        SurfaceGL().GetIntegerv(binding, &name);
    return name;
}

void DeleteRenderbuffer(std::uint32_t& name)
{
    // The name is taken by reference and zeroed afterwards, so deleting twice does nothing and a
    // zero field reliably means the buffer does not exist.
    if (name != 0)
        SurfaceGL().DeleteRenderbuffers(1, &name);
    name = 0;
}

void DeleteFramebuffer(std::uint32_t& name)
{
    if (name != 0)
        SurfaceGL().DeleteFramebuffers(1, &name);
    name = 0;
}

void BindDefaultFramebuffer()
{
    SurfaceGL().BindFramebuffer(GL_FRAMEBUFFER, gDefaultFramebuffer);
    SURFACE_CHECK_GL();
}

bool CanResolve(const GLSurfaceDesc& surface)
{
    return surface.samples >= 2 && gHasFramebufferMultisample && surface.msaaFramebuffer != 0 &&
           SurfaceGL().BlitFramebuffer != nullptr;
}

// Colour only: the depth of the multisampled buffer is not needed after the frame.
void ResolveInto(const GLSurfaceDesc& surface, std::uint32_t drawFramebuffer)
{
    // Leaves the multisampled framebuffer bound for reading and the destination for drawing.
    // Callers have to bind what they need next.
    SurfaceGL().BindFramebuffer(kReadFramebuffer, surface.msaaFramebuffer);
    SurfaceGL().BindFramebuffer(kDrawFramebuffer, drawFramebuffer);
    const GLint w = GLint(surface.targetWidth), h = GLint(surface.targetHeight);
    // Source and destination rectangles are identical because a multisample resolve cannot scale.
    // Stretching to the layer's size is a separate step in PreparePresent.
    SurfaceGL().BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    SURFACE_CHECK_GL();
}
} // namespace

void CheckGLError(const char* file, int line)
{
    if (SurfaceGL().GetError == nullptr)
        return;
    // Takes a single error from GL; should several be recorded, the others stay for the next
    // check.
    const GLenum error = SurfaceGL().GetError();
    if (error != GL_NO_ERROR)
        PrintfConsole("OpenGLES error 0x%04X in %s:%i\n", unsigned(error), file, line);
}

// ---- Sizes and samples ------------------------------------------------------------------------------
void TargetSizeForResolution(int targetResolution, int deviceGeneration, std::uint32_t surfaceWidth,
                             std::uint32_t surfaceHeight, std::uint32_t& width, std::uint32_t& height)
{
    width = surfaceWidth;
    height = surfaceHeight;
    for (const TargetResolutionRow& row : kTargetResolutions)
    {
        if (row.setting != targetResolution)
            continue;
        // Fixed sizes ignore both the surface and the device: setting 6 gives 640 by 960
        // everywhere.
        if (row.fixedWidth != 0)
        {
            width = row.fixedWidth;
            height = row.fixedHeight;
            return;
        }
        const float scale = deviceGeneration == kGenerationIPhone3 ? row.generation8
                            : deviceGeneration == kGenerationIPad1 ? row.generation7
                                                                   : row.others;
        // The conversion drops the fraction. Setting 3 on a device outside the two named
        // generations scales by 0.75, so 750 by 1334 becomes 562.5 by 1000.5 and is stored as 562
        // by 1000.
        width = std::uint32_t(float(surfaceWidth) * scale);
        height = std::uint32_t(float(surfaceHeight) * scale);
        return;
    }
}

int DesiredMSAASampleCountFor(bool firstLevelLoaded, int antiAliasing)
{
    // Zero samples until the first level has loaded, whatever the quality setting says. After that
    // 8 becomes 4 and 2 stays 2; a result of 1 passes through, but the buffer code treats anything
    // below 2 as no multisampling.
    if (!firstLevelLoaded || antiAliasing < 0)
        return 0;
    return antiAliasing > 4 ? 4 : antiAliasing;
}

int GetDesiredMSAASampleCount()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return DesiredMSAASampleCountFor(gFirstLevelLoaded, quality != nullptr ? quality->GetCurrent().antiAliasing : 0);
}

void SetFirstLevelLoaded(bool loaded) { gFirstLevelLoaded = loaded; }

// ---- Extensions and the default framebuffer ----------------------------------------------------------
void ProbeGLExtensions()
{
    // The multisample pair comes from the table only where it may be used
    // (GLSurfaceFunctions.cpp); the discard call likewise.
    gHasDiscardFramebuffer = QueryGLExtension("GL_EXT_discard_framebuffer") &&
                             SurfaceGL().DiscardFramebuffer != nullptr;
    // Both calls are required: multisampled storage is of no use without the blit that resolves
    // it.
    gHasFramebufferMultisample = (QueryGLExtension("GL_APPLE_framebuffer_multisample") ||
                                  SurfaceGL().RenderbufferStorageMultisample != nullptr) &&
                                 SurfaceGL().RenderbufferStorageMultisample != nullptr &&
                                 SurfaceGL().BlitFramebuffer != nullptr;
}

bool HasDiscardFramebuffer() { return gHasDiscardFramebuffer; }
bool HasFramebufferMultisample() { return gHasFramebufferMultisample; }

void SetGLSurfaceExtensions(bool discardFramebuffer, bool framebufferMultisample)
{
    // Replaces the probed values without consulting the function table. CreateExtraBuffers calls
    // RenderbufferStorageMultisample on the strength of the flag alone, so pass true for
    // multisampling only when that entry is filled.
    gHasDiscardFramebuffer = discardFramebuffer;
    gHasFramebufferMultisample = framebufferMultisample;
}

std::uint32_t GetDefaultFramebuffer() { return gDefaultFramebuffer; }

void SetDefaultFramebuffer(std::uint32_t framebuffer)
{
    // Only records the name and tells the handler; nothing is bound. Code that wants to draw there
    // follows with BindDefaultFramebuffer.
    gDefaultFramebuffer = framebuffer;
    if (gDefaultFramebufferHandler != nullptr)
        gDefaultFramebufferHandler(framebuffer);
}

void SetDefaultFramebufferHandler(void (*handler)(std::uint32_t)) { gDefaultFramebufferHandler = handler; }

// ---- Buffers -------------------------------------------------------------------------------------------
void CreateSurface(EAGLView& view, GLSurfaceDesc& surface)
{
    // A surface is built only on its own view's layer: a mix-up is a bug, not a frame to draw.
    if (surface.layer != &view)
    {
        AssertString("eaglLayer == [view layer]");
        return;
    }
    const float scale = GetMainScreenScale();
    // The view's size in points is rounded before the scale is applied, so 319.6 points at scale 2
    // give 320 * 2 = 640 pixels, not 639.
    surface.surfaceWidth = std::uint32_t(std::lround(view.GetSurfaceWidth()) * scale);
    surface.surfaceHeight = std::uint32_t(std::lround(view.GetSurfaceHeight()) * scale);
    // A target size already set is kept. The player's resolution setting only fills in a size that
    // is still missing.
    if (surface.targetWidth == 0 || surface.targetHeight == 0)
    {
        const PlayerSettings* settings = GetPlayerSettingsPtr();
        TargetSizeForResolution(settings != nullptr ? settings->targetResolution : 0, GetDeviceGeneration(),
                                surface.surfaceWidth, surface.surfaceHeight, surface.targetWidth,
                                surface.targetHeight);
    }
    CreateMainBuffers(surface);
}

void CreateMainBuffers(GLSurfaceDesc& surface)
{
    // Needed only by the failure path below; on success the new buffers stay bound.
    const GLint previous = CurrentBinding(GL_RENDERBUFFER_BINDING);
    DestroySurfaceBuffers(surface);
    surface.colorFormat = surface.use32bitColor ? kSurfaceColorRGBA8 : kSurfaceColorRGB565;

    // Clears older errors, so that the GetError test after the allocation does not blame this
    // buffer for an earlier call.
    DrainGLErrors();
    SurfaceGL().GenRenderbuffers(1, &surface.colorRenderbuffer);
    SurfaceGL().BindRenderbuffer(GL_RENDERBUFFER, surface.colorRenderbuffer);
    // The layer's storage: a renderbuffer of the view's pixel size.
    if (surface.surfaceWidth != 0 && surface.surfaceHeight != 0)
        SurfaceGL().RenderbufferStorage(GL_RENDERBUFFER, surface.colorFormat, GLsizei(surface.surfaceWidth),
                                        GLsizei(surface.surfaceHeight));
    // An empty view counts as a failure without storage being requested. colorRenderbuffer and
    // framebuffer are then both 0, which UpdateSurfaceAfterPresent and ReadSurfacePixels recognise
    // as nothing to work on.
    if (surface.surfaceWidth == 0 || surface.surfaceHeight == 0 || SurfaceGL().GetError() != GL_NO_ERROR)
    {
        DeleteRenderbuffer(surface.colorRenderbuffer);
        SurfaceGL().BindRenderbuffer(GL_RENDERBUFFER, GLuint(previous));
        PrintfConsole("FAILED allocating render buffer storage from gles context\n");
        return;
    }
    SurfaceGL().GenFramebuffers(1, &surface.framebuffer);
    SurfaceGL().BindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
    SurfaceGL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                        surface.colorRenderbuffer);
    SURFACE_CHECK_GL();
    SetDefaultFramebuffer(surface.framebuffer);
    CreateExtraBuffers(surface);
}

void CreateExtraBuffers(GLSurfaceDesc& surface)
{
    // The layer's framebuffer becomes the default before the extras are deleted, so neither the
    // recorded default nor the current binding names a framebuffer that is about to go.
    SetDefaultFramebuffer(surface.framebuffer);
    SurfaceGL().BindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
    SurfaceGL().BindRenderbuffer(GL_RENDERBUFFER, surface.colorRenderbuffer);
    DestroyExtraBuffers(surface);
    SurfaceGL().BindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
    SurfaceGL().BindRenderbuffer(GL_RENDERBUFFER, surface.colorRenderbuffer);

    const GLsizei width = GLsizei(surface.targetWidth), height = GLsizei(surface.targetHeight);
    // An intermediate texture is needed only when the engine renders at another size than the
    // layer. With equal sizes the frame goes straight, or through the resolve, into the layer's
    // framebuffer.
    if (surface.targetWidth != surface.surfaceWidth || surface.targetHeight != surface.surfaceHeight)
    {
        // The engine's texture IDs are GL names from its own counter: the
        // target texture takes one, so it cannot collide with them.
        surface.targetTexture = std::uint32_t(GfxDevice::NextTextureID());
        SurfaceGL().BindTexture(GL_TEXTURE_2D, surface.targetTexture);
        // The texture is stretched over the layer, hence linear filtering. OpenGL ES 2.0 also
        // requires clamped edges and a filter without mipmaps for sizes that are not powers of
        // two.
        SurfaceGL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        SurfaceGL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        SurfaceGL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        SurfaceGL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (surface.use32bitColor)
            SurfaceGL().TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        else
            SurfaceGL().TexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5,
                                   nullptr);
        SurfaceGL().BindTexture(GL_TEXTURE_2D, 0);
        SurfaceGL().GenFramebuffers(1, &surface.targetFramebuffer);
        SurfaceGL().BindFramebuffer(GL_FRAMEBUFFER, surface.targetFramebuffer);
        SurfaceGL().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface.targetTexture, 0);
        SURFACE_CHECK_GL();
        SetDefaultFramebuffer(surface.targetFramebuffer);
    }
    // Comes after the target texture so that the multisampled framebuffer ends up as the default.
    // The frame then travels from it to the target, if there is one, and on to the layer.
    if (gHasFramebufferMultisample && surface.samples >= 2)
    {
        SurfaceGL().GenRenderbuffers(1, &surface.msaaRenderbuffer);
        SurfaceGL().BindRenderbuffer(GL_RENDERBUFFER, surface.msaaRenderbuffer);
        SurfaceGL().RenderbufferStorageMultisample(GL_RENDERBUFFER, surface.samples, surface.colorFormat, width, height);
        SurfaceGL().GenFramebuffers(1, &surface.msaaFramebuffer);
        SurfaceGL().BindFramebuffer(GL_FRAMEBUFFER, surface.msaaFramebuffer);
        SurfaceGL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                            surface.msaaRenderbuffer);
        SURFACE_CHECK_GL();
        SetDefaultFramebuffer(surface.msaaFramebuffer);
    }
    // Depth is attached to whichever framebuffer was made the default last, since that is where
    // the engine draws. The intermediate ones get colour only.
    BindDefaultFramebuffer();
    if (surface.depthFormat != 0)
    {
        SurfaceGL().GenRenderbuffers(1, &surface.depthRenderbuffer);
        SurfaceGL().BindRenderbuffer(GL_RENDERBUFFER, surface.depthRenderbuffer);
        // Depth needs the same sample count as the colour buffer it is attached beside, or the
        // framebuffer is incomplete.
        if (surface.msaaFramebuffer != 0)
            SurfaceGL().RenderbufferStorageMultisample(GL_RENDERBUFFER, surface.samples, surface.depthFormat, width,
                                                       height);
        else
            SurfaceGL().RenderbufferStorage(GL_RENDERBUFFER, surface.depthFormat, width, height);
        SurfaceGL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                            surface.depthRenderbuffer);
        SURFACE_CHECK_GL();
    }
}

void DestroyExtraBuffers(GLSurfaceDesc& surface)
{
    // Deletes whatever exists and zeroes each name, so it also suits a surface whose extras were
    // never built or only partly built.
    DeleteRenderbuffer(surface.depthRenderbuffer);
    if (surface.targetTexture != 0)
        SurfaceGL().DeleteTextures(1, &surface.targetTexture);
    surface.targetTexture = 0;
    DeleteFramebuffer(surface.targetFramebuffer);
    DeleteRenderbuffer(surface.msaaRenderbuffer);
    DeleteFramebuffer(surface.msaaFramebuffer);
}

void DestroySurfaceBuffers(GLSurfaceDesc& surface)
{
    // Sizes, formats and the sample count are left alone; CreateMainBuffers relies on them to
    // rebuild the surface.
    if (surface.colorRenderbuffer != 0)
    {
        SurfaceGL().BindRenderbuffer(GL_RENDERBUFFER, surface.colorRenderbuffer);
        SurfaceGL().BindRenderbuffer(GL_RENDERBUFFER, 0);
        DeleteRenderbuffer(surface.colorRenderbuffer);
    }
    DeleteFramebuffer(surface.framebuffer);
    DestroyExtraBuffers(surface);
    DeleteRenderbuffer(surface.depthRenderbuffer);
}

// ---- Present -------------------------------------------------------------------------------------------
void PreparePresent(GLSurfaceDesc& surface, LowerResBlitFunction lowerResBlit, const PresentScreenshotStep* screenshot)
{
    // Where the single-sampled frame ends up: the target's framebuffer when there is one,
    // otherwise the layer's.
    const std::uint32_t resolved = surface.targetFramebuffer != 0 ? surface.targetFramebuffer : surface.framebuffer;
    if (surface.samples >= 2 && gHasFramebufferMultisample && surface.msaaFramebuffer != 0)
        ResolveInto(surface, resolved);
    // A multisampled framebuffer cannot be read: the screenshot reads the
    // frame where the resolve put it, at the engine's own size.
    if (screenshot != nullptr && screenshot->queued())
    {
        SurfaceGL().BindFramebuffer(GL_FRAMEBUFFER, resolved);
        screenshot->read();
        BindDefaultFramebuffer();
    }
    if (surface.targetFramebuffer != 0)
    {
        // The layer's framebuffer is the default only while the stretch runs, so the blit and
        // anything that asks for the default draw to the layer.
        SetDefaultFramebuffer(surface.framebuffer);
        BindDefaultFramebuffer();
        if (lowerResBlit != nullptr)
            lowerResBlit(surface.targetTexture, surface.targetWidth, surface.targetHeight, surface.surfaceWidth,
                         surface.surfaceHeight);
        // Puts back the framebuffer for the next frame, in the same order of preference as
        // CreateExtraBuffers: multisampled first, then the target.
        SetDefaultFramebuffer(surface.msaaFramebuffer != 0 ? surface.msaaFramebuffer : surface.targetFramebuffer);
        BindDefaultFramebuffer();
    }
    if (gHasDiscardFramebuffer && SurfaceGL().DiscardFramebuffer != nullptr)
    {
        const GLenum attachments[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        // The read target is the multisampled framebuffer here: either the resolve left it bound,
        // or a later BindDefaultFramebuffer bound it for reading and drawing. Its samples have
        // been resolved, so the contents can go.
        if (surface.msaaFramebuffer != 0)
            SurfaceGL().DiscardFramebuffer(kReadFramebuffer, 3, attachments);
        if (surface.targetFramebuffer != 0)
        {
            // The target's picture has already been stretched to the layer, so its colour can be
            // dropped as well.
            SurfaceGL().BindFramebuffer(GL_FRAMEBUFFER, surface.targetFramebuffer);
            SurfaceGL().DiscardFramebuffer(GL_FRAMEBUFFER, 3, attachments);
        }
        SurfaceGL().BindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
        // Starting at attachments + 1 leaves out colour and discards depth and stencil only: the
        // layer's colour is the picture about to be shown.
        SurfaceGL().DiscardFramebuffer(GL_FRAMEBUFFER, 2, attachments + 1);
        BindDefaultFramebuffer();
    }
}

void UpdateSurfaceAfterPresent(GLSurfaceDesc& surface, bool use32BitDisplayBuffer, int screenWidth,
                               int screenHeight, int desiredSamples)
{
    // The colour format is fixed when storage is allocated, so a change of depth rebuilds the
    // layer's buffer and everything behind it.
    if (use32BitDisplayBuffer != surface.use32bitColor)
    {
        surface.use32bitColor = use32BitDisplayBuffer;
        CreateMainBuffers(surface);
        // The rebuild can leave the depth or multisampled renderbuffer bound, so the layer's
        // colour buffer is bound again. After a failed rebuild this binds 0 and the next test
        // returns.
        SurfaceGL().BindRenderbuffer(GL_RENDERBUFFER, surface.colorRenderbuffer);
    }
    if (surface.colorRenderbuffer == 0 || screenWidth <= 0 || screenHeight <= 0)
        return;
    // The screen size is compared with the target, not the layer. On a 640 by 960 layer, a change
    // to 320 by 480 keeps the layer's buffer and only adds a smaller target texture.
    const bool sizeChanged = std::uint32_t(screenWidth) != surface.targetWidth ||
                             std::uint32_t(screenHeight) != surface.targetHeight;
    // Without multisampling the wish is ignored. As samples is then stored as 0, a desired count
    // of 4 would otherwise differ on each call and rebuild the buffers every time.
    const bool samplesChanged = gHasFramebufferMultisample && desiredSamples != surface.samples;
    if (!sizeChanged && !samplesChanged)
        return;
    surface.targetWidth = std::uint32_t(screenWidth);
    surface.targetHeight = std::uint32_t(screenHeight);
    surface.samples = gHasFramebufferMultisample ? desiredSamples : 0;
    CreateExtraBuffers(surface);
}

bool ReadSurfacePixels(const GLSurfaceDesc& surface, int x, int y, int width, int height, std::uint8_t* rgba32)
{
    // Subtracting x from the surface width avoids the overflow that x + width could cause. On a
    // 640 wide surface with x = 600, a width of 40 passes and 41 is refused.
    if (surface.framebuffer == 0 || x < 0 || y < 0 || width <= 0 || height <= 0 ||
        width > int(surface.surfaceWidth) - x || height > int(surface.surfaceHeight) - y)
        return false;
    const GLint previous = CurrentBinding(GL_FRAMEBUFFER_BINDING);
    // With older errors cleared, the result depends on this read alone.
    DrainGLErrors();
    SurfaceGL().BindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
    // Rows are packed without padding, so rgba32 must hold width * height * 4 bytes: 100 by 50
    // pixels need 20000.
    SurfaceGL().PixelStorei(GL_PACK_ALIGNMENT, 1);
    SurfaceGL().ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32);
    const bool ok = SurfaceGL().GetError() == GL_NO_ERROR;
    SurfaceGL().BindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return ok;
}

// ---- Resolves for render targets ------------------------------------------------------------------------
bool NeedsMSAAResolveInto(const GLSurfaceDesc& surface, std::uint32_t framebuffer)
{
    // The multisampled framebuffer cannot be its own destination, and the layer's is left to
    // PreparePresent.
    return CanResolve(surface) && framebuffer != surface.msaaFramebuffer && framebuffer != surface.framebuffer;
}

bool ResolveMSAAFramebufferInto(const GLSurfaceDesc& surface, std::uint32_t framebuffer, std::uint32_t colorTexture,
                                std::uint32_t colorRenderbuffer, std::uint32_t depthTexture,
                                std::uint32_t depthRenderbuffer)
{
    if (!NeedsMSAAResolveInto(surface, framebuffer))
        return false;
    const GLint previous = CurrentBinding(GL_FRAMEBUFFER_BINDING);
    SurfaceGL().BindFramebuffer(kDrawFramebuffer, framebuffer);
    // A texture takes precedence over a renderbuffer. When both names are 0, the framebuffer keeps
    // the attachment it already has; depth below follows the same rule.
    if (colorTexture != 0)
        SurfaceGL().FramebufferTexture2D(kDrawFramebuffer, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
    else if (colorRenderbuffer != 0)
        SurfaceGL().FramebufferRenderbuffer(kDrawFramebuffer, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRenderbuffer);
    if (depthTexture != 0)
        SurfaceGL().FramebufferTexture2D(kDrawFramebuffer, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
    else if (depthRenderbuffer != 0)
        SurfaceGL().FramebufferRenderbuffer(kDrawFramebuffer, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRenderbuffer);
    // Copies colour only, even when a depth attachment was set above.
    ResolveInto(surface, framebuffer);
    // Binding GL_FRAMEBUFFER resets the read and draw targets together, which undoes the split
    // made by the resolve.
    SurfaceGL().BindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return true;
}
