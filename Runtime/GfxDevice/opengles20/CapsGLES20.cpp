// The capability probe of the OpenGL ES 2.0 device, on the current context.
#include <algorithm>

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/RenderTextureGLES20.h"
#include "Runtime/GfxDevice/opengles20/TexturesGLES20.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/VertexBuffers/GLExtensions.h"

namespace
{
int GetInteger(GLenum name)
{
    GLint value = 0;
    GLES20().GetIntegerv(name, &value);
    return value;
}

const char* GetText(GLenum name) { return reinterpret_cast<const char*>(GLES20().GetString(name)); }

// The 16-bit render-texture formats the GL can draw into, by trial.
struct RenderTextureFormatTrial
{
    int format;
    GLint internalFormat;
    GLenum glFormat;
    GLenum type;
};
const RenderTextureFormatTrial kRenderTextureTrials[] = {
    {kRTFormatRGB565, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
    {kRTFormatARGB4444, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
    {kRTFormatARGB1555, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
};

void ProbeRenderTextureFormats(DeviceCapabilities& caps)
{
    RenderToTextureProbeGLES20 probe;
    RenderToTextureProbeBeginGLES20(probe);
    for (const RenderTextureFormatTrial& trial : kRenderTextureTrials)
        caps.supportsRenderTextureFormat[trial.format] =
            RenderToTextureProbeTestGLES20(probe, trial.internalFormat, trial.glFormat, trial.type);
    RenderToTextureProbeEndGLES20(probe);
}
} // namespace

void InitGLES20Caps(float physicalMemoryMB)
{
    DeviceCapabilities& caps = GetDeviceCapabilities();
    // The text of the context probed, through the token rule of QueryGLExtension
    // but not its cache: a process may probe an ES 1.1 and an ES 2.0 context.
    const char* extensions = GetText(GL_EXTENSIONS);
    PrintGLInfo(caps, GetText(GL_RENDERER), GetText(GL_VENDOR), GetText(GL_VERSION), extensions, physicalMemoryMB);
    const char* renderer = caps.rendererString.c_str();
    FillCapabilitiesFromExtensions(caps, kGLES20, extensions, renderer);
    // Every uncompressed format the upload table stores is stored as it is;
    // BGRA 32 has its extension. (5, 8 and 9 have no storage: false.)
    MarkStoredUncompressedFormats(GetUploadTableGLES20(), caps.supportsTextureFormat);

    caps.maxAnisoLevel = caps.hasAnisoFilter ? GetInteger(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT) : 1;
    caps.maxTexImageUnits = std::clamp(GetInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS), 1, 8);
    caps.maxTexCoords = caps.maxTexImageUnits;
    caps.maxTexUnits = caps.maxTexImageUnits;
    caps.maxTextureSize = GetInteger(GL_MAX_TEXTURE_SIZE);
    caps.maxCubeMapSize = GetInteger(GL_MAX_CUBE_MAP_TEXTURE_SIZE);
    caps.maxRenderTextureSize = GetInteger(GL_MAX_RENDERBUFFER_SIZE);
    ProbeRenderTextureFormats(caps);

    caps.hasDepth24GLES20 = HasGLExtension(extensions, "GL_OES_depth24");
    caps.hasVertexArrayObjectGLES20 = HasGLExtension(extensions, "GL_OES_vertex_array_object");
    caps.hasMapBuffer = HasGLExtension(extensions, "GL_OES_mapbuffer");
    caps.hasDiscardFramebuffer = HasGLExtension(extensions, "GL_EXT_discard_framebuffer");
    // The colour-mask workaround is for one tablet generation; none here.
    caps.needsColorMaskWorkaround = false;
    caps.isPowerVROrAdreno = RendererNameContains(renderer, "PowerVR") || RendererNameContains(renderer, "Adreno");
    caps.isPowerVRAdrenoOrMali = caps.isPowerVROrAdreno || RendererNameContains(renderer, "Mali");
    caps.isTegra = RendererNameContains(renderer, "Tegra");
    caps.maxVaryingVectors = GetInteger(GL_MAX_VARYING_VECTORS);
    caps.maxVertexAttribs = GetInteger(GL_MAX_VERTEX_ATTRIBS);
}
