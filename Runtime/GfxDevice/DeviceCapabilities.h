#pragma once
// What the graphics hardware offers: one process-wide record, zero at start,
// filled once by the device's probe before the device is built and read by
// the device, texture and render-texture creation, shader selection, the
// light manager, cameras, fonts and the mesh channel layout.
//
// Sections: the record; the shared parts of the probes.

#include <cstdint>
#include <string>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// Texture data formats are numbered up to 40 (the texture module's list).
const int kTexFormatCount = 41;

enum GLESApi
{
    kGLES11 = 1,
    kGLES20 = 2,
};

// ---- The record --------------------------------------------------------------------------
struct DeviceCapabilities
{
    std::string rendererString;
    std::string vendorString;
    std::string versionString;
    std::string fullVersionString;
    std::string driverVersionString;

    std::int32_t shaderCaps = 0;
    float videoMemoryMB = 0.0f;
    std::int32_t maxLights = 0;
    std::int32_t maxAnisoLevel = 0;
    std::int32_t maxTexImageUnits = 0;
    std::int32_t maxTexCoords = 0;
    std::int32_t maxTexUnits = 0;
    std::int32_t maxTextureSize = 0;
    std::int32_t maxCubeMapSize = 0;
    std::int32_t maxRenderTextureSize = 0;

    bool hasAnisoFilter = false;
    bool hasMipLevelBias = false;
    bool hasMipMaxLevel = false;
    bool hasMultiSampleRenderTarget = false;
    bool hasBlendMinMax = false;
    // Colour factors of a colour on its own side (source colour as the
    // source factor), separate alpha factors, subtract operations.
    bool hasBlendSquare = false;
    bool hasSeparateAlphaBlend = false;
    bool hasBlendSub = false;
    bool supportsTextureFormat[kTexFormatCount] = {};
    bool supportsRenderTextureFormat[kRTFormatCount] = {};
    bool hasCubeMaps = false;
    // 0 none, 1 restricted (no mips, clamp only), 2 full.
    std::int32_t npot = 0;
    bool hasRenderTargets = false;
    bool hasRenderToCubemap = false;
    bool hasRenderTo3D = false;
    bool hasNPOTRenderTextures = false;
    // No probe sets it: neither OpenGL ES device renders into mip chains.
    bool hasMipMappedRenderTextures = false;
    // No probe sets it: neither OpenGL ES device decodes RGBM lightmaps, so
    // lightmapped objects draw their VERTEXLM passes.
    bool hasRGBMLightmaps = false;
    bool hasNativeDepthTexture = false;
    bool hasPackedDepthStencil = false;
    bool hasDepthStencilTexture = false;
    bool hasTwoSidedStencil = false;
    bool hasHalfFloatVertices = false;
    bool hasGLESVertexArrayObject = false;
    bool hasGLESDepth24 = false;
    bool isPowerVR = false;
    bool isMali = false;
    bool isAdreno = false;

    // Constant on both OpenGL ES devices.
    bool hasLinearColorSpaceRendering = false;
    bool has3DTextures = false;
    bool hasNativeShadowMap = false;
    // Directional shadows collected into a screen-space texture, and that
    // texture blurred for soft shadows; neither OpenGL ES device does either.
    bool hasScreenSpaceShadows = false;
    bool hasSoftShadows = false;

    // Filled by the OpenGL ES 2.0 probe only.
    std::int32_t maxVertexAttribs = 0;
    std::int32_t maxVaryingVectors = 0;
    bool hasGLSL = false;
    bool hasDepth24GLES20 = false;
    bool hasVertexArrayObjectGLES20 = false;
    bool hasMapBuffer = false;
    bool hasDiscardFramebuffer = false;
    bool hasDebugMarkers = false;
    bool isPowerVROrAdreno = false;
    bool isPowerVRAdrenoOrMali = false;
    bool needsColorMaskWorkaround = false;
    bool isTegra = false;
    bool isOSVersionBelowLimit = false;
};

DeviceCapabilities& GetDeviceCapabilities();

// ---- The shared parts of the probes ------------------------------------------------------------
// The driver's own text after "OpenGL ES<x> <digit...>": for "OpenGL ES 2.0
// Mesa 22" it is "Mesa 22"; "n/a" for a version text of another form or with
// nothing after the third word.
std::string ExtractDriverVersion(const std::string& version);

// An estimate from the physical memory M in MB: with P the smallest power of
// two >= M, max(min(P/4, P - M), M/16).
float EstimateVideoMemoryMB(float physicalMemoryMB);

// Both probes begin here: the five texts ("<unknown>" for a null query) and
// the video memory, then "Renderer: ", "Vendor:   ", "Version:  " and the
// extension text on the console. A null extension text prints
// "glGetString(GL_EXTENSIONS) - failure".
void PrintGLInfo(DeviceCapabilities& caps, const char* renderer, const char* vendor, const char* version,
                 const char* extensions, float physicalMemoryMB);

// Whether the renderer text holds name anywhere ("Mali" in "Mali-400 MP"):
// renderer names are not tokens, unlike extensions (HasGLExtension).
bool RendererNameContains(const char* renderer, const char* name);

// The fields both probes fill from the extension text and the renderer text,
// and the ones that are constant per API (shader caps, light count, cube maps,
// render targets). The GL limits (texture sizes, units, anisotropy) and the
// render-to-texture formats the probe measures are the device's to fill.
void FillCapabilitiesFromExtensions(DeviceCapabilities& caps, GLESApi api, const char* extensions,
                                    const char* renderer);
