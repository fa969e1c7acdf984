// Sections: module state; surface creation; framebuffers; discards; binding;
// destruction; screen copies; formats; the render-to-texture probe.
#include "Runtime/GfxDevice/opengles20/RenderTextureGLES20.h"

#include <GLES2/gl2ext.h>

#include <map>
#include <utility>

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDisplay.h"
#include "Runtime/GfxDevice/opengles20/GLES20Functions.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

// ---- Module state --------------------------------------------------------------------------------
namespace
{
// One cached framebuffer object and what is known of its attachments. Surfaces of one size share
// the object, so what it holds changes with each bind while the object itself stays.
struct FramebufferEntry
{
    GLuint name = 0;
    // Whether a packed surface's stencil half is attached to it.
    bool stencilAttached = false;
};

// What the functions below share: the surfaces being drawn into, the framebuffer objects made so
// far and the main framebuffer to return to. SetRenderTargetGLES20 changes the active surfaces;
// the copy, destroy and format functions read them.
struct RenderTextureState
{
    // Not owned: DestroyRenderSurfaceGLES20 frees surfaces, and it switches away first when one of
    // them is still recorded here. Null while the main framebuffer is the target.
    RenderSurfaceGLES20* activeColor = nullptr;
    RenderSurfaceGLES20* activeDepth = nullptr;
    int activeCubeFace = -1;
    // (width, height) → framebuffer object, one per size for the context's life.
    std::map<std::pair<int, int>, FramebufferEntry> framebufferCache;
    // -1 means not recorded yet. 0 cannot serve for that, because it is a valid framebuffer
    // binding.
    GLint defaultFramebuffer = -1;
    bool incompleteReported = false;
    // The entry of the framebuffer object last bound by AttachSurfaces.
    FramebufferEntry* boundFramebuffer = nullptr;
};

RenderTextureState gState;

// The value starts at 0, so a query that GL rejects, which writes nothing, returns 0.
GLint GetInteger(GLenum name)
{
    GLint value = 0;
    GLES20().GetIntegerv(name, &value);
    return value;
}

// Binds a surface's texture on unit 0 through the device, keeping its cache right.
void BindOnUnit0(TextureID texture, TextureDimension dimension) { BindTextureForUploadGLES20(texture, dimension); }

// The three arguments TexImage2D needs for a colour format. OpenGL ES 2.0 wants the internal
// format equal to the format, so the bits per channel are chosen by the type alone.
struct ColorStorage
{
    GLint internalFormat;
    GLenum format;
    GLenum type;
};

// False for a format without a colour layout here, depth formats included; storage is then left
// unwritten and must not be read.
bool GetColorStorage(int format, ColorStorage& storage)
{
    switch (format)
    {
    case kRTFormatARGB32: storage = {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE}; return true;
    case kRTFormatRGB565: storage = {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5}; return true;
    case kRTFormatARGB4444: storage = {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4}; return true;
    case kRTFormatARGB1555: storage = {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1}; return true;
    default: return false;
    }
}

struct DepthStorage
{
    GLenum renderbufferFormat;
    GLenum textureFormat;
    GLenum textureType;
    bool hasStencil;
};

// 24-bit depth is stored as depth alone wherever the device offers it: a
// packed depth-stencil surface cleared through its depth half alone makes the
// driver keep every texel's stencil byte, a masked clear instead of a whole
// one. Where packed storage is the only 24-bit one, its stencil half is
// attached too and cleared with the depth (see AttachSurfaces).
DepthStorage GetDepthStorage(int depthFormat)
{
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    // Format 2 is the 24-bit request and is tried in order: depth alone, then packed, then the
    // 16-bit fallback at the end. Any other value, 0 included, goes straight to 16 bits, so a
    // caller that wants no depth at all has to check for 0 itself.
    if (depthFormat == 2 && caps.hasDepth24GLES20)
        return {GL_DEPTH_COMPONENT24_OES, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, false};
    if (depthFormat == 2 && caps.hasPackedDepthStencil)
        return {GL_DEPTH24_STENCIL8_OES, GL_DEPTH_STENCIL_OES, GL_UNSIGNED_INT_24_8_OES, true};
    return {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, false};
}

// Leaves the new renderbuffer bound to GL_RENDERBUFFER. The caller owns the name and has to delete
// it.
GLuint NewRenderbuffer(GLenum storage, int width, int height)
{
    GLuint name = 0;
    GLES20().GenRenderbuffers(1, &name);
    GLES20().BindRenderbuffer(GL_RENDERBUFFER, name);
    GLES20().RenderbufferStorage(GL_RENDERBUFFER, storage, width, height);
    return name;
}

// Sets the filter it is given, which is GL_LINEAR for depth textures, and clamps both axes. OpenGL
// ES 2.0 samples a texture whose sides are not powers of two only with clamped edges and a
// minification filter without mip-maps, and render targets often have such sizes.
void SetNearestClamped(GLenum target, GLint filter)
{
    GLES20().TexParameteri(target, GL_TEXTURE_MAG_FILTER, filter);
    GLES20().TexParameteri(target, GL_TEXTURE_MIN_FILTER, filter);
    GLES20().TexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    GLES20().TexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
} // namespace

// ---- Surface creation ----------------------------------------------------------------------------
RenderSurfaceGLES20* CreateRenderColorSurfaceGLES20(TextureID texture, int width, int height,
                                                    TextureDimension dimension, std::uint32_t flags, int format)
{
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    // The range test has to come before the table lookup, which format indexes. Null tells the
    // caller that no surface took the texture name, so the name is still the caller's to delete.
    if (!caps.hasRenderTargets || format < 0 || format >= kRTFormatCount || !caps.supportsRenderTextureFormat[format])
        return nullptr;
    RenderSurfaceGLES20* surface = new RenderSurfaceGLES20();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->dim = dimension;
    surface->flags = flags;
    surface->format = format;
    surface->colorSurface = true;
    if (IsDepthRTFormat(format))
    {
        // The colour attachment while rendering depth; the texture is the depth surface's.
        surface->renderbuffer = NewRenderbuffer(GL_RGBA8_OES, width, height);
        return surface;
    }
    ColorStorage storage;
    if (!GetColorStorage(format, storage))
        return surface;
    // The storage calls below act on whichever texture is bound, so the bind has to come first.
    BindOnUnit0(texture, dimension);
    if (dimension == kTexDimCUBE)
    {
        // Each face needs its own storage. The six face targets are consecutive values, so face 0
        // is positive X and face 5 negative Z. The null pixels reserve memory and leave its
        // contents undefined.
        for (int face = 0; face < 6; ++face)
            GLES20().TexImage2D(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), 0, storage.internalFormat, width, height,
                                0, storage.format, storage.type, nullptr);
        return surface;
    }
    SetNearestClamped(GL_TEXTURE_2D, GL_NEAREST);
    GLES20().TexImage2D(GL_TEXTURE_2D, 0, storage.internalFormat, width, height, 0, storage.format, storage.type,
                        nullptr);
    if (flags & kRenderSurfaceMipMaps)
    {
        PrintfConsole("WARNING: Render target created with mip-map chain - potential performance penalty!\n");
        // Allocates the smaller levels now. Their contents are made again whenever
        // SetRenderTargetGLES20 leaves this surface, as drawing changes level 0 alone.
        GLES20().GenerateMipmap(GL_TEXTURE_2D);
    }
    return surface;
}

// Three outcomes: a texture name gives a depth texture that can be sampled; no texture but a
// nonzero format gives a renderbuffer; neither gives a surface without storage, and attaching that
// one removes the depth attachment.
RenderSurfaceGLES20* CreateRenderDepthSurfaceGLES20(TextureID texture, int width, int height, int depthFormat)
{
    if (!GetDeviceCapabilities().hasRenderTargets)
        return nullptr;
    RenderSurfaceGLES20* surface = new RenderSurfaceGLES20();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->format = depthFormat;
    surface->colorSurface = false;
    const DepthStorage storage = GetDepthStorage(depthFormat);
    // AttachSurfaces relies on this to decide whether the same storage also goes on the stencil
    // attachment.
    surface->hasStencil = storage.hasStencil;
    if (texture != 0)
    {
        BindOnUnit0(texture, kTexDim2D);
        GLES20().TexImage2D(GL_TEXTURE_2D, 0, GLint(storage.textureFormat), width, height, 0, storage.textureFormat,
                            storage.textureType, nullptr);
        SetNearestClamped(GL_TEXTURE_2D, GL_LINEAR);
    }
    else if (depthFormat != 0)
        surface->renderbuffer = NewRenderbuffer(storage.renderbufferFormat, width, height);
    return surface;
}

// ---- Framebuffers ---------------------------------------------------------------------------------
void RecordDefaultFramebufferGLES20()
{
    // Only the first call reads the binding. SetRenderTargetGLES20 calls this before it binds an
    // object of its own; a later reading could take a cached framebuffer for the main one.
    if (gState.defaultFramebuffer == -1)
        gState.defaultFramebuffer = GetInteger(GL_FRAMEBUFFER_BINDING);
}

// Replaces the recorded value; unless it is -1, RecordDefaultFramebufferGLES20 then leaves it
// alone.
void SetDefaultFramebufferGLES20(GLint framebuffer) { gState.defaultFramebuffer = framebuffer; }

GLint GetDefaultFramebufferGLES20() { return gState.defaultFramebuffer; }

namespace
{
// Finds the object for a size or generates it on first use. The reference stays valid while other
// sizes are added, because std::map does not move its elements; gState.boundFramebuffer depends on
// that.
FramebufferEntry& FramebufferForSize(int width, int height)
{
    const std::pair<int, int> size(width, height);
    auto found = gState.framebufferCache.find(size);
    if (found != gState.framebufferCache.end())
        return found->second;
    FramebufferEntry entry;
    GLES20().GenFramebuffers(1, &entry.name);
    return gState.framebufferCache.emplace(size, entry).first->second;
}
} // namespace

GLuint GetFramebufferForSizeGLES20(int width, int height) { return FramebufferForSize(width, height).name; }

// Forgets the names without any GL call, so the next use of a size generates a new object.
// boundFramebuffer points into the map and has to be dropped with it.
void ClearFramebufferCacheGLES20()
{
    gState.framebufferCache.clear();
    gState.boundFramebuffer = nullptr;
}

// Besides emptying the cache, this puts the default framebuffer back to -1, so the next target
// change records it again, and lets an incomplete framebuffer be reported once more. Surfaces are
// not deleted.
void ResetRenderTextureStateGLES20() { gState = RenderTextureState(); }

// ---- Discards -----------------------------------------------------------------------------------------
namespace
{
// Acts on the bound framebuffer, so the surfaces have to be attached already. The extension call
// and the clear are independent: on the GPUs tested below, both can run.
void DiscardFramebufferGLES20(bool discardColor, bool discardDepth, const RenderSurfaceGLES20* depth)
{
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    if (caps.hasDiscardFramebuffer && GLES20().DiscardFramebufferEXT != nullptr)
    {
        static const GLenum kAttachments[3] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        // Depth and stencil go together and colour comes first in the table, so one start and one
        // count cover each case: colour alone is 1 from the start, depth alone is 2 from the
        // second entry, both are 3 from the start.
        const int count = (discardColor ? 1 : 0) + (discardDepth ? 2 : 0);
        if (count > 0)
            GLES20().DiscardFramebufferEXT(GL_FRAMEBUFFER, count, discardColor ? kAttachments : kAttachments + 1);
    }
    if (!caps.isPowerVRAdrenoOrMali)
        return;
    // Tile-based GPUs load old contents unless the whole target is cleared.
    std::uint32_t clearFlags = discardColor ? kGfxClearColor : 0;
    // A depth surface with neither texture nor renderbuffer has nothing to clear, so its flags are
    // left out.
    if (discardDepth && (depth == nullptr || depth->textureID != 0 || depth->renderbuffer != 0))
        clearFlags |= kGfxClearDepth | kGfxClearStencil;
    GfxDeviceGLES20* device = GetGfxDeviceGLES20();
    if (clearFlags != 0 && device != nullptr)
    {
        const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        device->Clear(clearFlags, black, 0.0f, 0);
    }
}
} // namespace

// Only marks the surface. The discard happens when AttachSurfaces next binds it, so marking the
// target already in use has no effect until a call that really changes the target.
void DiscardContentsGLES20(RenderSurfaceBase* surface)
{
    if (surface != nullptr)
        static_cast<RenderSurfaceGLES20*>(surface)->discard = true;
}

// ---- Binding -------------------------------------------------------------------------------------------
RenderSurfaceGLES20* GetActiveColorSurfaceGLES20() { return gState.activeColor; }

RenderSurfaceGLES20* GetActiveDepthSurfaceGLES20() { return gState.activeDepth; }

namespace
{
// With both names 0 the renderbuffer branch runs and detaches whatever was there, since binding
// renderbuffer 0 to an attachment point empties it.
void AttachDepth(GLenum attachment, TextureID texture, GLuint renderbuffer)
{
    if (texture != 0)
        GLES20().FramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, GLuint(texture), 0);
    else
        GLES20().FramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, renderbuffer);
}

// Fills the shared framebuffer object for the colour surface's size with this pair, then carries
// out pending discards. The depth surface's size is not consulted, so it has to fit the colour
// surface.
void AttachSurfaces(RenderSurfaceGLES20& color, RenderSurfaceGLES20& depth, int cubeFace)
{
    FramebufferEntry& framebuffer = FramebufferForSize(color.width, color.height);
    gState.boundFramebuffer = &framebuffer;
    GLES20().BindFramebuffer(GL_FRAMEBUFFER, framebuffer.name);
    if (!IsDepthRTFormat(color.format) && color.textureID != 0)
    {
        // A cube surface bound without a face (as a screen copy restores it) draws into its first face.
        const GLenum target = color.dim == kTexDimCUBE
                                  ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + (cubeFace >= 0 && cubeFace < 6 ? cubeFace : 0))
                                  : GLenum(GL_TEXTURE_2D);
        // Face 3 attaches negative Y, for example, while -1 or 6 falls back to positive X.
        GLES20().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, GLuint(color.textureID), 0);
    }
    else if (color.renderbuffer != 0)
        GLES20().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color.renderbuffer);
    AttachDepth(GL_DEPTH_ATTACHMENT, depth.textureID, depth.renderbuffer);
    // A packed surface's stencil half goes with it, so that clearing the depth
    // clears the whole surface; a surface without one lets go of the last one's.
    if (depth.hasStencil || framebuffer.stencilAttached)
        AttachDepth(GL_STENCIL_ATTACHMENT, depth.hasStencil ? depth.textureID : TextureID(0),
                    depth.hasStencil ? depth.renderbuffer : 0);
    // Remembered per object: when a surface without stencil next uses this size, the test above
    // sees that an old stencil attachment must be removed, and otherwise saves the call.
    framebuffer.stencilAttached = depth.hasStencil;

    // Has to follow the attaching, or it would discard what the object held before. Resetting the
    // flags afterwards makes each request count for one bind only.
    DiscardFramebufferGLES20(color.discard, depth.discard, &depth);
    color.discard = false;
    depth.discard = false;

    // Drawing into an incomplete framebuffer silently does nothing: say so, once.
    const GLenum status = GLES20().CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE && !gState.incompleteReported)
    {
        gState.incompleteReported = true;
        ErrorString(Format("RenderTexture error: framebuffer of %d x %d is incomplete (status 0x%04X)", color.width,
                           color.height, unsigned(status)));
    }
}

void BindMainFramebuffer()
{
    // When one of the cached objects is bound, its attachments are removed before leaving it.
    // Deleting a texture or renderbuffer detaches it only from the bound framebuffer, so an object
    // left filled would keep deleted storage alive. The calls act on the current binding, hence
    // their place before the bind below.
    if (GetInteger(GL_FRAMEBUFFER_BINDING) != gState.defaultFramebuffer)
    {
        GLES20().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        GLES20().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        if (gState.boundFramebuffer != nullptr && gState.boundFramebuffer->stencilAttached)
        {
            GLES20().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
            gState.boundFramebuffer->stencilAttached = false;
        }
    }
    GLES20().BindFramebuffer(GL_FRAMEBUFFER, GLuint(gState.defaultFramebuffer));
}
} // namespace

// Returns true when the target was switched and false when the same surfaces and face were already
// active. Rendering into a texture takes both surfaces; if either is null, the main framebuffer is
// bound.
bool SetRenderTargetGLES20(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth, int cubeFace)
{
    // The face is compared too, so drawing the six sides of one cube surface attaches each side in
    // turn.
    if (color == gState.activeColor && depth == gState.activeDepth && cubeFace == gState.activeCubeFace)
        return false;
    RecordDefaultFramebufferGLES20();
    if (GfxDeviceGLES20* device = GetGfxDeviceGLES20())
        ++device->GetStats().counters.renderTargetChanges;
    if (color != nullptr && depth != nullptr)
        AttachSurfaces(*color, *depth, cubeFace);
    else
        BindMainFramebuffer();

    RenderSurfaceGLES20* previous = gState.activeColor;
    // Drawing into the surface being left is finished now, so its smaller levels can be rebuilt
    // from level 0. This runs after the switch, when that texture is normally no longer attached.
    if (previous != nullptr && (previous->flags & kRenderSurfaceMipMaps) && previous->textureID != 0)
    {
        BindOnUnit0(previous->textureID, kTexDim2D);
        GLES20().GenerateMipmap(GL_TEXTURE_2D);
    }
    // Written last, because the step above still needs activeColor to name the surface being left.
    gState.activeDepth = depth;
    gState.activeColor = color;
    gState.activeCubeFace = cubeFace;
    return true;
}

// ---- Destruction ---------------------------------------------------------------------------------------
void DestroyRenderSurfaceGLES20(RenderSurfaceBase*& reference)
{
    // The caller's pointer is set to null at the end, so a second call through the same reference
    // returns here.
    if (reference == nullptr)
        return;
    RenderSurfaceGLES20* surface = static_cast<RenderSurfaceGLES20*>(reference);
    GfxDeviceGLES20* device = GetGfxDeviceGLES20();
    if (surface->textureID != 0 && device != nullptr)
        device->DeleteTexture(surface->textureID);
    // Either half of the active pair is enough to switch. Without it gState would keep a pointer
    // to freed memory, and the renderbuffer deleted below could still be the current attachment.
    if (surface == gState.activeColor || surface == gState.activeDepth)
    {
        ErrorString("RenderTexture warning: Destroying active render texture. Switching to main context.");
        SetRenderTargetGLES20(nullptr, nullptr, -1);
    }
    if (surface->renderbuffer != 0)
        GLES20().DeleteRenderbuffers(1, &surface->renderbuffer);
    delete surface;
    reference = nullptr;
}

// ---- Screen copies ---------------------------------------------------------------------------------------
namespace
{
// The source is whatever framebuffer is bound, and the rectangle lands at the texture's origin: x
// 10, y 20 with size 64 x 32 fills texels 0 to 63 across and 0 to 31 up. Only level 0 is written.
void CopyBoundFramebufferInto(const RenderSurfaceGLES20& color, int x, int y, int width, int height)
{
    BindOnUnit0(color.textureID, kTexDim2D);
    GLES20().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLES20().CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
}

bool Resolve(GfxDisplay& display, GLuint framebuffer, const RenderSurfaceGLES20& color,
             const RenderSurfaceGLES20* depth)
{
    // A depth-format surface draws colour into its renderbuffer, so its texture is not offered as
    // the colour target. Zeros stand for attachments that do not exist.
    const GLuint colorTexture = IsDepthRTFormat(color.format) ? 0 : GLuint(color.textureID);
    return display.ResolveMSAAFramebufferInto(framebuffer, colorTexture, color.renderbuffer,
                                              depth != nullptr ? GLuint(depth->textureID) : 0,
                                              depth != nullptr ? depth->renderbuffer : 0);
}
} // namespace

// Copies a rectangle of the screen into a colour surface by one of three ways: a plain copy when
// no multisample resolve is needed, a direct resolve for the full screen, or a resolve into
// temporary surfaces followed by a copy of the rectangle.
void GrabIntoRenderTextureGLES20(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth, int x, int y, int width,
                                 int height)
{
    if (color == nullptr)
        return;
    const GLuint framebuffer = GetFramebufferForSizeGLES20(color->width, color->height);
    GfxDeviceGLES20* device = GetGfxDeviceGLES20();
    GfxDisplay* display = device != nullptr ? &device->GetDisplay() : nullptr;
    if (display == nullptr || !display->NeedsMSAAResolveInto(framebuffer))
    {
        CopyBoundFramebufferInto(*color, x, y, width, height);
        return;
    }
    // The multisampled main surface is the display's surface.
    const int screenWidth = display->GetWidth(), screenHeight = display->GetHeight();
    // Only a grab of the full screen can resolve straight into the destination; a smaller
    // rectangle needs single-sampled pixels to copy from first.
    if (x == 0 && y == 0 && width == screenWidth && height == screenHeight)
    {
        Resolve(*display, framebuffer, *color, depth);
        return;
    }
    GLuint names[2] = {0, 0};
    GLES20().GenTextures(2, names);
    // Made at screen size in the destination's format and without mip-maps, so that restoring the
    // target later does not build levels for a texture about to be deleted.
    RenderSurfaceBase* temporaryColor =
        CreateRenderColorSurfaceGLES20(TextureID(names[0]), screenWidth, screenHeight, kTexDim2D, 0, color->format);
    // With no depth surface the format is 0, yet the texture name is nonzero, so a 16-bit depth
    // texture is still created.
    RenderSurfaceBase* temporaryDepth = CreateRenderDepthSurfaceGLES20(TextureID(names[1]), screenWidth, screenHeight,
                                                                       depth != nullptr ? depth->format : 0);
    if (temporaryColor != nullptr && temporaryDepth != nullptr)
    {
        RenderSurfaceGLES20* resolvedColor = static_cast<RenderSurfaceGLES20*>(temporaryColor);
        RenderSurfaceGLES20* resolvedDepth = static_cast<RenderSurfaceGLES20*>(temporaryDepth);
        Resolve(*display, framebuffer, *resolvedColor, resolvedDepth);
        // SetRenderTargetGLES20 changes both the GL binding and the active pair, so both are saved
        // here and put back after the copy. Making the temporary pair the target is what lets
        // CopyBoundFramebufferInto read the resolved pixels.
        const GLint savedBinding = GetInteger(GL_FRAMEBUFFER_BINDING);
        RenderSurfaceGLES20* savedColor = gState.activeColor;
        RenderSurfaceGLES20* savedDepth = gState.activeDepth;
        GLES20().BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        SetRenderTargetGLES20(resolvedColor, resolvedDepth, -1);
        CopyBoundFramebufferInto(*color, x, y, width, height);
        GLES20().BindFramebuffer(GL_FRAMEBUFFER, GLuint(savedBinding));
        SetRenderTargetGLES20(savedColor, savedDepth, -1);
    }
    // A surface deletes its texture; a name no surface took is deleted here.
    for (int i = 0; i < 2; ++i)
        if ((i == 0 ? temporaryColor : temporaryDepth) == nullptr)
            GLES20().DeleteTextures(1, &names[i]);
    // The earlier target is active again by now, so this does not raise the warning about
    // destroying an active surface. A surface that was not created is null and is skipped.
    DestroyRenderSurfaceGLES20(temporaryColor);
    DestroyRenderSurfaceGLES20(temporaryDepth);
}

// ---- Formats ------------------------------------------------------------------------------------------------
int GetRenderTextureFormatFromFramebufferGLES20()
{
    // The bit counts describe the framebuffer bound at the time of the call, so the result depends
    // on the current binding.
    const GLint r = GetInteger(GL_RED_BITS), g = GetInteger(GL_GREEN_BITS);
    const GLint b = GetInteger(GL_BLUE_BITS), a = GetInteger(GL_ALPHA_BITS);
    return RenderTextureFormatFromChannelBits(r, g, b, a);
}

// An active surface answers from its recorded format, with no GL query; only the main framebuffer
// is measured.
int GetCurrentRenderTextureFormatGLES20()
{
    return gState.activeColor != nullptr ? gState.activeColor->format : GetRenderTextureFormatFromFramebufferGLES20();
}

// Speaks for render textures only: it is false while the main framebuffer is the target, whatever
// stencil that has.
bool ActiveDepthSurfaceHasStencilGLES20()
{
    return gState.activeColor != nullptr && gState.activeDepth != nullptr && gState.activeDepth->hasStencil;
}

// A depth-format target counts as having no colour, although a colour renderbuffer is attached to
// it while drawing. The main framebuffer counts as having colour.
bool ActiveSurfaceHasColorGLES20()
{
    return gState.activeColor == nullptr || !IsDepthRTFormat(gState.activeColor->format);
}

// ---- The render-to-texture probe -----------------------------------------------------------------------------
void RenderToTextureProbeBeginGLES20(RenderToTextureProbeGLES20& probe)
{
    // Saved before anything is created, since the next calls replace both bindings.
    // RenderToTextureProbeEndGLES20 puts them back, so each begin needs its end.
    probe.savedFramebuffer = GetInteger(GL_FRAMEBUFFER_BINDING);
    probe.savedRenderbuffer = GetInteger(GL_RENDERBUFFER_BINDING);
    GLES20().GenFramebuffers(1, &probe.framebuffer);
    GLES20().BindFramebuffer(GL_FRAMEBUFFER, probe.framebuffer);
    probe.renderbuffer = NewRenderbuffer(GL_DEPTH_COMPONENT16, 8, 8);
    GLES20().GenTextures(1, &probe.texture);
}

// Can be called several times between begin and end, once per format: the one texture gets new 8 x
// 8 storage each time and is attached again. It relies on the probe's framebuffer still being
// bound, and it leaves the 2D texture binding at 0.
bool RenderToTextureProbeTestGLES20(RenderToTextureProbeGLES20& probe, GLint internalFormat, GLenum format,
                                    GLenum type)
{
    GLES20().BindTexture(GL_TEXTURE_2D, probe.texture);
    SetNearestClamped(GL_TEXTURE_2D, GL_NEAREST);
    GLES20().TexImage2D(GL_TEXTURE_2D, 0, internalFormat, 8, 8, 0, format, type, nullptr);
    GLES20().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, probe.texture, 0);
    GLES20().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, probe.renderbuffer);
    // Completeness is the whole test: nothing is drawn. The depth renderbuffer is attached as
    // well, so a format passes only if it works together with 16-bit depth.
    const bool complete = GLES20().CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    GLES20().BindTexture(GL_TEXTURE_2D, 0);
    return complete;
}

void RenderToTextureProbeEndGLES20(RenderToTextureProbeGLES20& probe)
{
    // Detaching comes first because it acts on the probe's framebuffer, which has to be bound
    // still.
    GLES20().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    GLES20().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    GLES20().BindFramebuffer(GL_FRAMEBUFFER, GLuint(probe.savedFramebuffer));
    GLES20().DeleteFramebuffers(1, &probe.framebuffer);
    // Restored before the deletion, because deleting a bound renderbuffer would set the binding to
    // 0.
    GLES20().BindRenderbuffer(GL_RENDERBUFFER, GLuint(probe.savedRenderbuffer));
    GLES20().DeleteRenderbuffers(1, &probe.renderbuffer);
    GLES20().DeleteTextures(1, &probe.texture);
    // Clears the names just deleted, so the struct no longer refers to them and can be used for
    // another begin.
    probe = RenderToTextureProbeGLES20();
}
