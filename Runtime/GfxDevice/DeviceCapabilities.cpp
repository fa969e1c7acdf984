/*
 * Fills the parts of the capabilities record that follow from the driver's texts, the API and the
 * physical memory size. PrintGLInfo stores and logs the identification texts, with a driver
 * version and a memory estimate worked out by the helpers, while FillCapabilitiesFromExtensions
 * turns the extension text into feature flags. Both write to the record the caller passes, and
 * neither reads what the other wrote, so their order does not affect the values.
 */
#include "Runtime/GfxDevice/DeviceCapabilities.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "Runtime/Shaders/VertexBuffers/GLExtensions.h"
#include "Runtime/Utilities/LogAssert.h"

// The record is built on the first call and lives until the process exits, so the reference can be
// kept.
DeviceCapabilities& GetDeviceCapabilities()
{
    static DeviceCapabilities capabilities;
    return capabilities;
}

std::string ExtractDriverVersion(const std::string& version)
{
    // The first three blank-separated words, and where the fourth begins.
    size_t position = 0;
    std::vector<std::string> words;
    // Each round skips blanks, then takes the text up to the next blank or the end. "OpenGL ES 2.0
    // Mesa 22" yields "OpenGL", "ES" and "2.0" and leaves position at the blank before "Mesa";
    // with fewer than three words the search runs out and the result is "n/a".
    while (words.size() < 3)
    {
        position = version.find_first_not_of(' ', position);
        if (position == std::string::npos)
            return "n/a";
        const size_t end = std::min(version.find(' ', position), version.size());
        words.push_back(version.substr(position, end - position));
        position = end;
    }
    // Only the start of the second word is compared, so "ES-CM" passes as well as "ES". No
    // collected word is empty, which makes reading words[2][0] valid.
    const bool recognised = words[0] == "OpenGL" && words[1].compare(0, 2, "ES") == 0 &&
                            std::isdigit(static_cast<unsigned char>(words[2][0]));
    const size_t rest = version.find_first_not_of(' ', position);
    if (!recognised || rest == std::string::npos)
        return "n/a";
    return version.substr(rest);
}

float EstimateVideoMemoryMB(float physicalMemoryMB)
{
    // For 768 MB the power reaches 1024, and both 1024/4 and 1024 - 768 are 256, so the estimate
    // is 256. For 1000 MB the difference is only 24, so the floor of 1000/16 = 62.5 wins; at
    // exactly 512 the difference is 0 and the floor gives 32.
    float power = 1.0f;
    while (power < physicalMemoryMB)
        power *= 2.0f;
    return std::max(std::min(power / 4.0f, power - physicalMemoryMB), physicalMemoryMB / 16.0f);
}

void PrintGLInfo(DeviceCapabilities& caps, const char* renderer, const char* vendor, const char* version,
                 const char* extensions, float physicalMemoryMB)
{
    caps.rendererString = renderer != nullptr ? renderer : "<unknown>";
    caps.vendorString = vendor != nullptr ? vendor : "<unknown>";
    caps.versionString = version != nullptr ? version : "<unknown>";
    caps.fullVersionString = caps.versionString;
    // Reads the stored text, not the parameter: a null version is "<unknown>" by now, a single
    // word that yields "n/a".
    caps.driverVersionString = ExtractDriverVersion(caps.versionString);
    caps.videoMemoryMB = EstimateVideoMemoryMB(physicalMemoryMB);

    PrintfConsole("Renderer: %s\n", caps.rendererString.c_str());
    PrintfConsole("Vendor:   %s\n", caps.vendorString.c_str());
    PrintfConsole("Version:  %s\n", caps.versionString.c_str());
    PrintfConsole("%s\n", extensions != nullptr ? extensions : "glGetString(GL_EXTENSIONS) - failure");
}

bool RendererNameContains(const char* renderer, const char* name)
{
    // The match is case-sensitive; the null tests come first because strstr needs two valid
    // strings.
    return renderer != nullptr && name != nullptr && std::strstr(renderer, name) != nullptr;
}

namespace
{
// Compressed formats and the extensions that offer them; the ES 2.0 column
// adds to the shared one.
struct FormatExtensions
{
    // Used directly as an index into supportsTextureFormat, so it must stay below kTexFormatCount.
    int format;
    const char* shared[2];
    const char* es20Only;
};

const FormatExtensions kCompressedFormats[] = {
    {10, {"GL_EXT_texture_compression_s3tc", "GL_EXT_texture_compression_dxt1"}, nullptr},
    {11, {"GL_EXT_texture_compression_s3tc", nullptr}, "GL_CHROMIUM_texture_compression_dxt3"},
    {12, {"GL_EXT_texture_compression_s3tc", nullptr}, "GL_CHROMIUM_texture_compression_dxt5"},
    {30, {"GL_IMG_texture_compression_pvrtc", nullptr}, nullptr},
    {31, {"GL_IMG_texture_compression_pvrtc", nullptr}, nullptr},
    {32, {"GL_IMG_texture_compression_pvrtc", nullptr}, nullptr},
    {33, {"GL_IMG_texture_compression_pvrtc", nullptr}, nullptr},
    {34, {"GL_OES_compressed_ETC1_RGB8_texture", nullptr}, nullptr},
    {35, {"GL_AMD_compressed_ATC_texture", "GL_ATI_texture_compression_atitc"}, nullptr},
    {36, {"GL_AMD_compressed_ATC_texture", "GL_ATI_texture_compression_atitc"}, nullptr},
};
const int kFormatBGRA32 = 37;

bool HasAny(const char* extensions, const char* first, const char* second)
{
    return HasGLExtension(extensions, first) || HasGLExtension(extensions, second);
}
} // namespace

void FillCapabilitiesFromExtensions(DeviceCapabilities& caps, GLESApi api, const char* extensions,
                                    const char* renderer)
{
    const bool es20 = api == kGLES20;
    caps.shaderCaps = es20 ? 30 : 6;
    caps.maxLights = es20 ? 4 : 8;
    caps.hasAnisoFilter = HasGLExtension(extensions, "GL_EXT_texture_filter_anisotropic");
    caps.hasMipLevelBias = HasGLExtension(extensions, "GL_EXT_texture_lod_bias");
    caps.hasMipMaxLevel = HasGLExtension(extensions, "GL_APPLE_texture_max_level");
    caps.hasMultiSampleRenderTarget = es20 && HasGLExtension(extensions, "GL_APPLE_framebuffer_multisample");
    caps.hasBlendMinMax = es20 && HasGLExtension(extensions, "GL_EXT_blend_minmax");
    // Core in OpenGL ES 2.0; on 1.1 only through extensions this probe does not read.
    caps.hasBlendSquare = es20;
    caps.hasSeparateAlphaBlend = es20;
    caps.hasBlendSub = es20;

    // Either shared name is enough on both APIs. The extra name counts on ES 2.0 alone:
    // GL_CHROMIUM_texture_compression_dxt3 by itself enables format 11 there but not on ES 1.1.
    for (const FormatExtensions& row : kCompressedFormats)
        caps.supportsTextureFormat[row.format] = HasAny(extensions, row.shared[0], row.shared[1]) ||
                                                 (es20 && HasGLExtension(extensions, row.es20Only));
    caps.supportsTextureFormat[kFormatBGRA32] = !es20 || HasGLExtension(extensions, "GL_APPLE_texture_format_BGRA8888");

    const bool fullNPOT = HasAny(extensions, "GL_OES_texture_npot", "GL_ARB_texture_non_power_of_two");
    const bool limitedNPOT = HasAny(extensions, "GL_APPLE_texture_2D_limited_npot", "GL_IMG_texture_npot");
    // Full support outranks limited support. With none of the four extensions, ES 2.0 still gets 1
    // and ES 1.1 gets 0.
    caps.npot = fullNPOT ? 2 : (es20 || limitedNPOT ? 1 : 0);

    caps.hasCubeMaps = es20;
    caps.hasRenderTargets = true;
    caps.hasRenderToCubemap = es20;
    caps.hasNPOTRenderTextures = es20 || fullNPOT || limitedNPOT;
    caps.hasNativeDepthTexture = es20 && HasAny(extensions, "GL_OES_depth_texture", "GL_GOOGLE_depth_texture");
    caps.hasPackedDepthStencil = es20 && HasGLExtension(extensions, "GL_OES_packed_depth_stencil");
    // Combines two flags assigned just above, so it has to come after both.
    caps.hasDepthStencilTexture = caps.hasPackedDepthStencil && caps.hasNativeDepthTexture;
    caps.hasTwoSidedStencil = caps.hasPackedDepthStencil;
    caps.hasHalfFloatVertices = es20 && HasGLExtension(extensions, "GL_OES_vertex_half_float");

    caps.supportsRenderTextureFormat[kRTFormatARGB32] = true;
    caps.supportsRenderTextureFormat[kRTFormatDepth] = caps.hasNativeDepthTexture;

    // ES 2.0 keeps its own copies of these (the device's fields).
    caps.hasGLSL = es20;
    if (!es20)
    {
        caps.maxTexImageUnits = 0;
        caps.maxTexCoords = 2;
        caps.maxCubeMapSize = 0;
        caps.hasGLESVertexArrayObject = HasGLExtension(extensions, "GL_OES_vertex_array_object");
        caps.hasGLESDepth24 = HasGLExtension(extensions, "GL_OES_depth24");
        caps.isPowerVR = RendererNameContains(renderer, "PowerVR");
        caps.isMali = RendererNameContains(renderer, "Mali");
        caps.isAdreno = RendererNameContains(renderer, "Adreno");
    }
    caps.hasLinearColorSpaceRendering = false;
    caps.has3DTextures = false;
    caps.hasNativeShadowMap = false;
}
