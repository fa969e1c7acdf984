// Render surfaces of the OpenGL ES 1.1 device: every render texture is
// bound through the device's one framebuffer object ("GL_OES_framebuffer_object");
// returning to the screen detaches the surfaces and rebuilds a surface's mip
// chain; the screen can be copied into a texture; the default render-texture
// format follows the framebuffer's bits.
// Sections: creation and destruction; binding; grabs; formats.
#include <limits>

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDisplay.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// Holds the three values TexImage2D needs for a colour texture. ES 1.1 wants internalFormat and
// format to be equal, so the bits per channel are chosen by type alone: GL_RGBA with
// GL_UNSIGNED_SHORT_4_4_4_4 takes 16 bits a texel, with GL_UNSIGNED_BYTE 32.
struct ColorStorageGLES
{
    GLint internalFormat;
    GLenum format, type;
};

// GL storage by render-texture format; formats outside it get none.
ColorStorageGLES ColorStorage(int format)
{
    switch (format)
    {
    case kRTFormatARGB32: return {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE};
    case kRTFormatRGB565: return {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case kRTFormatARGB4444: return {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
    case kRTFormatARGB1555: return {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
    // CreateRenderColorSurface does not test for this zero row. It relies on
    // supportsRenderTextureFormat having turned the format away earlier, so a colour format marked
    // as supported there needs its own case here.
    default: return {0, 0, 0};
    }
}

// A query that GL refuses leaves value untouched, so the result is then 0 and not garbage.
GLint GetInteger(GLenum name)
{
    GLint value = 0;
    GLES().GetIntegerv(name, &value);
    return value;
}

// The cast is unchecked: the surface must come from this device's two create functions. Null stays
// null, which BindRenderTargets and GrabIntoRenderTexture rely on when they cast before testing.
RenderSurfaceGLES* AsSurface(RenderSurfaceBase* surface) { return static_cast<RenderSurfaceGLES*>(surface); }

// Fills only what colour and depth surfaces share. renderbuffer and flags stay 0 and the colour
// path sets dim itself. The caller owns the record until DestroyRenderSurface deletes it.
RenderSurfaceGLES* NewSurface(TextureID texture, int width, int height, int format, bool color)
{
    RenderSurfaceGLES* surface = new RenderSurfaceGLES();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->format = format;
    surface->colorSurface = color;
    return surface;
}

// These two entry points stand for the whole extension: once they are present, BindRenderTargets
// calls the renderbuffer attachment and status functions without testing them.
bool HasFramebufferObjects() { return GLES().BindFramebufferOES != nullptr && GLES().FramebufferTexture2DOES != nullptr; }
} // namespace

// ---- Creation and destruction ------------------------------------------------------------------------------
RenderSurfaceBase* GfxDeviceGLES::CreateRenderColorSurface(TextureID textureID, int width, int height, int,
                                                           TextureDimension dim, int format, std::uint32_t flags)
{
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    // The range tests must come before the array lookup, since format is used as its index; -1 or
    // kRTFormatCount gives null here without touching the array.
    if (!caps.hasRenderTargets || format < 0 || format >= kRTFormatCount || !caps.supportsRenderTextureFormat[format])
        return nullptr;
    EnsureSharedFramebuffer();
    RenderSurfaceGLES* surface = NewSurface(textureID, width, height, format, true);
    surface->dim = dim;
    surface->flags = flags;
    // Such a surface is a bare record without GL storage. Its renderbuffer is 0, so binding it
    // leaves the colour attachment empty.
    if (IsDepthRTFormat(format) || textureID == 0)
        return surface;
    const ColorStorageGLES storage = ColorStorage(format);
    // Binding goes through SetTexture and not straight to GL, so that the cached texture of unit 0
    // stays in step with what GL has bound.
    SetTexture(kShaderFragment, 0, 0, textureID, dim, std::numeric_limits<float>::infinity());
    // GL's default minification filter reads mip levels, which would make a texture with level 0
    // alone incomplete. Nearest filtering needs no other level, and clamping is what limited
    // non-power-of-two support asks for.
    GLES().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    GLES().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    GLES().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    GLES().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (dim == kTexDim2D)
        GLES().TexImage2D(GL_TEXTURE_2D, 0, storage.internalFormat, width, height, 0, storage.format, storage.type,
                          nullptr);
    // Must follow TexImage2D, because the sizes of the levels come from level 0: a 256 x 256
    // texture gets levels 1 to 8. The pixels are still undefined; BindRenderTargets rebuilds the
    // chain after the surface has been drawn into.
    if ((flags & kRenderSurfaceMipMapsGLES) != 0 && GLES().GenerateMipmapOES != nullptr)
        GLES().GenerateMipmapOES(GL_TEXTURE_2D);
    return surface;
}

RenderSurfaceBase* GfxDeviceGLES::CreateRenderDepthSurface(TextureID textureID, int width, int height,
                                                           int depthFormat, std::uint32_t)
{
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    if (!caps.hasRenderTargets)
        return nullptr;
    EnsureSharedFramebuffer();
    RenderSurfaceGLES* surface = NewSurface(textureID, width, height, depthFormat, false);
    // There are three outcomes. A texture ID gives a depth texture of 16 bits whatever depthFormat
    // says; no texture but a non-zero depthFormat gives a renderbuffer; neither gives a record
    // without storage, which binds as an empty depth attachment.
    if (textureID != 0)
    {
        SetTexture(kShaderFragment, 0, 0, textureID, kTexDim2D, std::numeric_limits<float>::infinity());
        GLES().TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16_OES, width, height, 0, GL_DEPTH_COMPONENT16_OES,
                          GL_UNSIGNED_BYTE, nullptr);
    }
    else if (depthFormat != 0 && GLES().GenRenderbuffersOES != nullptr)
    {
        // 24 bits are used only when depthFormat is neither 0 nor 1 and the context has them. With
        // depthFormat 2, hasGLESDepth24 decides between 24 and 16 bits, so a surface can end up
        // with less depth precision than asked for.
        const GLenum storage = depthFormat == 1 || !caps.hasGLESDepth24 ? GL_DEPTH_COMPONENT16_OES
                                                                        : GL_DEPTH_COMPONENT24_OES;
        GLES().GenRenderbuffersOES(1, &surface->renderbuffer);
        // RenderbufferStorageOES acts on the bound renderbuffer, so the bind has to come first.
        GLES().BindRenderbufferOES(GL_RENDERBUFFER_OES, surface->renderbuffer);
        GLES().RenderbufferStorageOES(GL_RENDERBUFFER_OES, storage, width, height);
    }
    return surface;
}

// Frees the record together with its texture and renderbuffer, so the texture name must not be
// used elsewhere afterwards. The caller's pointer is set to null, which makes a second call with
// it harmless.
void GfxDeviceGLES::DestroyRenderSurface(RenderSurfaceBase*& surface)
{
    if (surface == nullptr)
        return;
    // Back to the screen before the texture goes, so rebuilding the mip chain
    // on unbinding does not bind a deleted name.
    if (surface == m_ActiveColor || surface == m_ActiveDepth)
    {
        ErrorString("RenderTexture warning: Destroying active render texture. Switching to main context.");
        // Drops both surfaces even if only one is being destroyed. The early return in
        // BindRenderTargets cannot be taken, since at least one active surface is non-null here.
        BindRenderTargets(nullptr, nullptr, m_ActiveFace);
    }
    RenderSurfaceGLES* record = AsSurface(surface);
    if (record->textureID != 0)
        DeleteTexture(record->textureID);
    if (record->renderbuffer != 0 && GLES().DeleteRenderbuffersOES != nullptr)
        GLES().DeleteRenderbuffersOES(1, &record->renderbuffer);
    delete record;
    surface = nullptr;
}

// ---- Binding ------------------------------------------------------------------------------------------------
void GfxDeviceGLES::SetRenderTargets(int count, RenderSurfaceBase** colorSurfaces, RenderSurfaceBase* depthSurface,
                                     int face)
{
    // Only the first colour surface counts. A count of 0 or a null array becomes a null colour
    // surface, which leads to the main framebuffer.
    BindRenderTargets(count > 0 && colorSurfaces != nullptr ? colorSurfaces[0] : nullptr, depthSurface, face);
}

// Surfaces are attached only when both colour and depth are given; any other combination goes to
// the main framebuffer. The order is fixed: switch the framebuffer, rebuild the mip chain of the
// surface being left, then record the new surfaces.
bool GfxDeviceGLES::BindRenderTargets(RenderSurfaceBase* color, RenderSurfaceBase* depth, int face)
{
    EnsureSharedFramebuffer();
    if (color == m_ActiveColor && depth == m_ActiveDepth && face == m_ActiveFace)
        return false;
    // m_MainFramebuffer starts at -1 and is cast to a GL name further down, so it has to hold a
    // real name before the screen branch binds it.
    LearnMainFramebuffer();
    ++GetStats().counters.renderTargetChanges;
    const GLESFunctions& gl = GLES();
    if (color != nullptr && depth != nullptr && m_SharedFramebuffer != 0 && HasFramebufferObjects())
    {
        const RenderSurfaceGLES& c = *AsSurface(color);
        const RenderSurfaceGLES& d = *AsSurface(depth);
        gl.BindFramebufferOES(GL_FRAMEBUFFER_OES, m_SharedFramebuffer);
        // The one framebuffer object keeps its attachments between targets. Attaching renderbuffer
        // 0 in the other branch therefore matters: it removes the colour texture of the previous
        // target.
        if (c.textureID != 0 && !IsDepthRTFormat(c.format))
            gl.FramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, GLuint(c.textureID), 0);
        else
            gl.FramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                          c.renderbuffer);
        // A surface with neither texture nor renderbuffer passes 0 here, which clears the depth
        // attachment left by the previous target.
        if (d.textureID != 0)
            gl.FramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_TEXTURE_2D, GLuint(d.textureID), 0);
        else
            gl.FramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                          d.renderbuffer);
        // Drawing into an incomplete framebuffer silently does nothing: say so, once.
        const GLenum status = gl.CheckFramebufferStatusOES(GL_FRAMEBUFFER_OES);
        if (status != GL_FRAMEBUFFER_COMPLETE_OES && !m_IncompleteFramebufferReported)
        {
            m_IncompleteFramebufferReported = true;
            ErrorString(Format("RenderTexture error: framebuffer of %d x %d is incomplete (status 0x%04X)", c.width,
                               c.height, unsigned(status)));
        }
    }
    else if (HasFramebufferObjects())
    {
        // Detaching acts on the bound framebuffer, so it must happen before the main one is bound.
        // The test keeps it from stripping the attachments of the screen itself.
        if (GetInteger(GL_FRAMEBUFFER_BINDING_OES) != m_MainFramebuffer)
        {
            GLint type = 0;
            gl.GetFramebufferAttachmentParameterivOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES,
                                                      GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE_OES, &type);
            // The detach call follows the kind of object attached. With nothing attached, type is
            // not GL_RENDERBUFFER_OES and the texture call with name 0 changes nothing.
            if (type == GL_RENDERBUFFER_OES)
                gl.FramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES, 0);
            else
                gl.FramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, 0, 0);
            gl.FramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, 0);
        }
        gl.BindFramebufferOES(GL_FRAMEBUFFER_OES, GLuint(m_MainFramebuffer));
    }
    // Read before m_ActiveColor is overwritten below. Drawing reached only level 0, the level that
    // was attached, so the smaller levels still show older content until they are generated again.
    RenderSurfaceGLES* previous = AsSurface(m_ActiveColor);
    if (previous != nullptr && (previous->flags & kRenderSurfaceMipMapsGLES) != 0 && previous->textureID != 0 &&
        gl.GenerateMipmapOES != nullptr)
    {
        SetTexture(kShaderFragment, 0, 0, previous->textureID, kTexDim2D, std::numeric_limits<float>::infinity());
        gl.GenerateMipmapOES(GL_TEXTURE_2D);
    }
    m_ActiveColor = color;
    m_ActiveDepth = depth;
    m_ActiveFace = face;
    // The colour mask depends on whether the target has colour.
    m_State.currentBlend = nullptr;
    return true;
}

// A null colour surface means the screen, which counts as having colour; only a depth-format
// surface does not.
bool GfxDeviceGLES::ActiveSurfaceHasColor() const
{
    return m_ActiveColor == nullptr || !IsDepthRTFormat(m_ActiveColor->format);
}

// ---- Grabs --------------------------------------------------------------------------------------------------
void GfxDeviceGLES::GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y,
                                          int width, int height)
{
    if (color == nullptr)
        return;
    const RenderSurfaceGLES& c = *AsSurface(color);
    const GLuint texture = IsDepthRTFormat(c.format) ? 0 : GLuint(c.textureID);
    // Comes before the test for a missing texture, so a surface without one still reaches the
    // resolve. Absent objects are passed as 0. The rectangle is not passed on: x, y, width and
    // height matter only for the copy below.
    if (m_Display.NeedsMSAAResolveInto(m_SharedFramebuffer))
    {
        const RenderSurfaceGLES* d = AsSurface(depth);
        m_Display.ResolveMSAAFramebufferInto(m_SharedFramebuffer, texture, c.renderbuffer,
                                             d != nullptr ? GLuint(d->textureID) : 0, d != nullptr ? d->renderbuffer : 0);
        return;
    }
    if (texture == 0)
        return;
    SetTexture(kShaderFragment, 0, 0, TextureID(texture), kTexDim2D, std::numeric_limits<float>::infinity());
    GLES().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Copies from the bound framebuffer to the texture's lower-left corner. With x 100, y 50 and a
    // size of 64 x 64, texels 0 to 63 in both directions are written. The texture must already
    // have storage at least that large, or GL refuses the copy.
    GLES().CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
}

// ---- Formats ------------------------------------------------------------------------------------------------
int GfxDeviceGLES::GetCurrentRenderTextureFormat() const
{
    if (m_ActiveColor != nullptr)
        return m_ActiveColor->format;
    // GL reports these bits for the framebuffer bound at the time of the call, so the answer can
    // change when the screen moves to another one.
    return RenderTextureFormatFromChannelBits(GetInteger(GL_RED_BITS), GetInteger(GL_GREEN_BITS),
                                              GetInteger(GL_BLUE_BITS), GetInteger(GL_ALPHA_BITS));
}

// The range is tested before the format is used as an index, so a result outside the known formats
// falls back to kRTFormatARGB32. The fallback itself is not checked against the capabilities.
int GfxDeviceGLES::GetDefaultRTFormat() const
{
    const int format = GetCurrentRenderTextureFormat();
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    return format >= 0 && format < kRTFormatCount && caps.supportsRenderTextureFormat[format] ? format
                                                                                             : kRTFormatARGB32;
}
