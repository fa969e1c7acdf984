// The capability probe of the OpenGL ES 1.x device, on the current context,
// with the render-to-texture probe of the 16-bit colour formats.
#include <algorithm>
#include <string>

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/TexturesGLES.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
int GetInteger(GLenum name)
{
    GLint value = 0;
    GLES().GetIntegerv(name, &value);
    return value;
}

const char* GetText(GLenum name) { return reinterpret_cast<const char*>(GLES().GetString(name)); }

// Drivers whose ES-CM contexts list GL_OES_vertex_array_object but dispatch
// none of its entry points there: every call only raises GL_INVALID_OPERATION
// and makes no array. No call can find that out without raising the error,
// so the driver is known by its version text.
const char* const kVertexArraysListedWithoutEntryPoints[] = {" Mesa "};

bool ListsVertexArraysWithoutEntryPoints(const std::string& version)
{
    for (const char* driver : kVertexArraysListedWithoutEntryPoints)
        if (version.find(driver) != std::string::npos)
            return true;
    return false;
}

struct RenderTextureProbe
{
    int format;
    GLenum internalFormat, glFormat, type;
};
const RenderTextureProbe kProbedFormats[] = {
    {kRTFormatRGB565, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
    {kRTFormatARGB4444, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
    {kRTFormatARGB1555, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
};

// Renders into an 8 x 8 texture of each format; a complete framebuffer accepts it.
void ProbeRenderTextureFormats(DeviceCapabilities& caps)
{
    const GLESFunctions& gl = GLES();
    if (gl.GenFramebuffersOES == nullptr || gl.GenRenderbuffersOES == nullptr)
        return;
    const GLint savedFramebuffer = GetInteger(GL_FRAMEBUFFER_BINDING_OES);
    const GLint savedRenderbuffer = GetInteger(GL_RENDERBUFFER_BINDING_OES);
    GLuint framebuffer = 0, depth = 0, texture = 0;
    gl.GenFramebuffersOES(1, &framebuffer);
    gl.GenRenderbuffersOES(1, &depth);
    gl.BindRenderbufferOES(GL_RENDERBUFFER_OES, depth);
    gl.RenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, 8, 8);
    gl.GenTextures(1, &texture);
    gl.BindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
    for (const RenderTextureProbe& probe : kProbedFormats)
    {
        gl.BindTexture(GL_TEXTURE_2D, texture);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GLint(probe.internalFormat), 8, 8, 0, probe.glFormat, probe.type, nullptr);
        gl.FramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, texture, 0);
        gl.FramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, depth);
        caps.supportsRenderTextureFormat[probe.format] =
            gl.CheckFramebufferStatusOES(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES;
    }
    PrintfConsole("Render textures: RGB565 %s, ARGB4444 %s, ARGB1555 %s\n",
                  caps.supportsRenderTextureFormat[kRTFormatRGB565] ? "yes" : "no",
                  caps.supportsRenderTextureFormat[kRTFormatARGB4444] ? "yes" : "no",
                  caps.supportsRenderTextureFormat[kRTFormatARGB1555] ? "yes" : "no");
    gl.FramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, 0, 0);
    gl.FramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, 0);
    gl.BindFramebufferOES(GL_FRAMEBUFFER_OES, GLuint(savedFramebuffer));
    gl.BindRenderbufferOES(GL_RENDERBUFFER_OES, GLuint(savedRenderbuffer));
    gl.BindTexture(GL_TEXTURE_2D, 0);
    gl.DeleteFramebuffersOES(1, &framebuffer);
    gl.DeleteRenderbuffersOES(1, &depth);
    gl.DeleteTextures(1, &texture);
}
} // namespace

void InitGLESCaps(float physicalMemoryMB)
{
    DeviceCapabilities& caps = GetDeviceCapabilities();
    const char* extensions = GetText(GL_EXTENSIONS);
    PrintGLInfo(caps, GetText(GL_RENDERER), GetText(GL_VENDOR), GetText(GL_VERSION), extensions, physicalMemoryMB);
    FillCapabilitiesFromExtensions(caps, kGLES11, extensions, caps.rendererString.c_str());
    if (ListsVertexArraysWithoutEntryPoints(caps.versionString))
        caps.hasGLESVertexArrayObject = false;
    // Every uncompressed format the upload table stores is stored as it is.
    MarkStoredUncompressedFormats(GetUploadTableGLES(), caps.supportsTextureFormat);

    caps.maxAnisoLevel = caps.hasAnisoFilter ? GetInteger(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT) : 1;
    caps.maxTexUnits = std::clamp(GetInteger(GL_MAX_TEXTURE_UNITS), 1, 8);
    caps.maxTextureSize = GetInteger(GL_MAX_TEXTURE_SIZE);
    caps.maxRenderTextureSize = GetInteger(GL_MAX_RENDERBUFFER_SIZE_OES);
    ProbeRenderTextureFormats(caps);
}
