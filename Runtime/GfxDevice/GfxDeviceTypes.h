#pragma once
// The plain types of the graphics device interface: the engine's render
// enumerations, the render-state descriptors and their interned handles, the
// fog record, texture IDs and the frame statistics.
//
// Sections: enumerations; render-state descriptors; interned handles; fog;
// textures; frame statistics.

#include <cstdint>
#include <cstring>

#include "Runtime/Math/Color.h"

// ---- Enumerations --------------------------------------------------------------------
// Values index the OpenGL ES tables (GLEnumTables.h).
enum CompareFunction
{
    kFuncDisabled = 0,
    kFuncNever,
    kFuncLess,
    kFuncEqual,
    kFuncLEqual,
    kFuncGreater,
    kFuncNotEqual,
    kFuncGEqual,
    kFuncAlways,
    kFuncCount
};

enum BlendMode
{
    kBlendZero = 0,
    kBlendOne,
    kBlendDstColor,
    kBlendSrcColor,
    kBlendOneMinusDstColor,
    kBlendSrcAlpha,
    kBlendOneMinusSrcColor,
    kBlendDstAlpha,
    kBlendOneMinusDstAlpha,
    kBlendSrcAlphaSaturate,
    kBlendOneMinusSrcAlpha,
    kBlendCount
};

enum BlendOp
{
    kBlendOpAdd = 0,
    kBlendOpSub,
    kBlendOpRevSub,
    kBlendOpMin,
    kBlendOpMax,
    kBlendOpCount
};

enum StencilOp
{
    kStencilOpKeep = 0,
    kStencilOpZero,
    kStencilOpReplace,
    kStencilOpIncrSat,
    kStencilOpDecrSat,
    kStencilOpInvert,
    kStencilOpIncrWrap,
    kStencilOpDecrWrap,
    kStencilOpCount
};

enum CullMode
{
    kCullOff = 0,
    kCullFront,
    kCullBack,
    kCullCount
};

enum FogMode
{
    kFogDisabled = 0,
    kFogLinear,
    kFogExp,
    kFogExp2,
    kFogModeCount
};

enum TextureFilterMode
{
    kTexFilterNearest = 0,
    kTexFilterBilinear,
    kTexFilterTrilinear,
    kTexFilterCount
};

enum TextureWrapMode
{
    kTexWrapRepeat = 0,
    kTexWrapClamp,
    kTexWrapCount
};

enum TextureDimension
{
    kTexDimNone = 0,
    kTexDimDeprecated1D = 1,
    kTexDim2D = 2,
    kTexDim3D = 3,
    kTexDimCUBE = 4,
    kTexDimCount
};

// Vertex topologies of draws, immediate mode and batching.
enum GfxPrimitiveType
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStripDeprecated = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3,
    kPrimitiveLineStrip = 4,
    kPrimitivePoints = 5,
    kPrimitiveTypeCount
};


// Clear flag bits.
enum ClearFlags
{
    kGfxClearColor = 1,
    kGfxClearDepth = 2,
    kGfxClearStencil = 4,
    kGfxClearAll = 7
};

// Render-texture formats the device reports support for.
enum RenderTextureFormat
{
    kRTFormatARGB32 = 0,
    kRTFormatDepth = 1,
    kRTFormatARGBHalf = 2,
    kRTFormatShadowMap = 3,
    kRTFormatRGB565 = 4,
    kRTFormatARGB4444 = 5,
    kRTFormatARGB1555 = 6,
    kRTFormatCount = 16
};

// Depth-only render-texture formats (depth and shadow map).
inline bool IsDepthRTFormat(int format) { return format == kRTFormatDepth || format == kRTFormatShadowMap; }
// The render-texture format of a framebuffer with these channel bits:
// 8-8-8-8 -> 0, 4-4-4-4 -> 5, 5-6-5-0 -> 4, 5-5-5-1 -> 6, anything else 0.
inline int RenderTextureFormatFromChannelBits(int r, int g, int b, int a)
{
    if (r == 4 && g == 4 && b == 4 && a == 4)
        return kRTFormatARGB4444;
    if (r == 5 && g == 6 && b == 5 && a == 0)
        return kRTFormatRGB565;
    if (r == 5 && g == 5 && b == 5 && a == 1)
        return kRTFormatARGB1555;
    return kRTFormatARGB32;
}

// ---- Render-state descriptors ----------------------------------------------------------------
// Interned by their raw bytes, so every byte a field does not use is zero:
// each descriptor starts zeroed and its byte fields pad to whole words.
struct GfxBlendState
{
    std::int32_t srcBlend = kBlendOne;
    std::int32_t dstBlend = kBlendZero;
    std::int32_t srcBlendAlpha = kBlendOne;
    std::int32_t dstBlendAlpha = kBlendZero;
    std::int32_t blendOp = kBlendOpAdd;
    std::int32_t blendOpAlpha = kBlendOpAdd;
    std::int32_t renderTargetWriteMask = 15; // 8 red, 4 green, 2 blue, 1 alpha
    std::int32_t alphaTest = kFuncDisabled;
    std::int32_t alphaToMask = 0; // carried from the pass; no OpenGL ES device uses it
};

struct GfxDepthState
{
    std::uint8_t depthWrite = 1;
    std::uint8_t padding[3] = {0, 0, 0};
    std::int32_t depthFunc = kFuncLEqual;
};

struct GfxStencilState
{
    std::uint8_t stencilEnable = 0;
    std::uint8_t readMask = 255;
    std::uint8_t writeMask = 255;
    std::uint8_t padding = 0;
    std::int32_t stencilFuncFront = kFuncAlways;
    std::int32_t stencilFailOpFront = kStencilOpKeep;
    std::int32_t stencilZFailOpFront = kStencilOpKeep;
    std::int32_t stencilPassOpFront = kStencilOpKeep;
    std::int32_t stencilFuncBack = kFuncAlways;
    std::int32_t stencilFailOpBack = kStencilOpKeep;
    std::int32_t stencilZFailOpBack = kStencilOpKeep;
    std::int32_t stencilPassOpBack = kStencilOpKeep;
};

struct GfxRasterState
{
    std::int32_t cullMode = kCullBack;
    std::int32_t depthBias = 0;
    float slopeDepthBias = 0.0f;
};

static_assert(sizeof(GfxBlendState) == 36, "blend descriptor is nine words");
static_assert(sizeof(GfxDepthState) == 8, "depth descriptor is two words");
static_assert(sizeof(GfxStencilState) == 36, "stencil descriptor is nine words");
static_assert(sizeof(GfxRasterState) == 12, "raster descriptor is three words");

// memcmp order: the order of the intern tables.
template <class Descriptor>
struct DescriptorBytesLess
{
    bool operator()(const Descriptor& a, const Descriptor& b) const
    {
        return std::memcmp(&a, &b, sizeof(Descriptor)) < 0;
    }
};

// ---- Interned handles --------------------------------------------------------------------------
// A handle points at the descriptor copy at the start of its intern record;
// the device's translated values follow it in the device's own record type.
struct DeviceBlendState
{
    GfxBlendState sourceState;
};
struct DeviceDepthState
{
    GfxDepthState sourceState;
};
struct DeviceStencilState
{
    GfxStencilState sourceState;
};
struct DeviceRasterState
{
    GfxRasterState sourceState;
};

// ---- Fog ------------------------------------------------------------------------------------------
struct GfxFogParams
{
    std::int32_t mode = kFogDisabled;
    ColorRGBAf color = {0.0f, 0.0f, 0.0f, 0.0f};
    float start = 0.0f;
    float end = 0.0f;
    float density = 0.0f;
};

// ---- Textures ---------------------------------------------------------------------------------------
// A positive integer from one process-wide counter; the OpenGL ES devices
// use it directly as the GL texture name.
using TextureID = std::int32_t;

struct TextureUnitRecord
{
    TextureID texture = -1;
    std::uint16_t first = 0;
    std::uint16_t second = 0;
};

// A device's texture combiners for one pass; each device derives its own.
struct TextureCombinersHandle
{
    virtual ~TextureCombinersHandle() = default;
    int texEnvCount = 0;
};

// A colour or depth surface to render into; each device derives its own.
struct RenderSurfaceBase
{
    virtual ~RenderSurfaceBase() = default;
    TextureID textureID = 0;
    int width = 0;
    int height = 0;
    int samples = 1;
    int format = 0;
    TextureDimension dim = kTexDim2D;
    bool colorSurface = true;
};

// ---- Frame statistics ---------------------------------------------------------------------------------
struct GfxDeviceStats
{
    struct Counters
    {
        std::int32_t vboUploads;
        std::int32_t vboUploadBytes;
        std::int32_t ibUploads;
        std::int32_t ibUploadBytes;
        std::int32_t drawCalls;
        std::int32_t triangles;
        std::int32_t trianglesSent;
        std::int32_t vertices;
        std::int32_t batches;
        std::int32_t batchedDrawCalls;
        std::int32_t batchedTriangles;
        std::int32_t batchedVertices;
        float batchTime;    // seconds spent building batches
        float drawCallTime; // seconds inside draw calls
        std::int32_t renderTargetChanges;
        // Renderers drawn into shadow maps.
        std::int32_t shadowCasters;
    };

    GfxDeviceStats();

    void ResetCounters() { std::memset(&counters, 0, sizeof(counters)); }
    void AddDrawCall(int triangles, int vertices)
    {
        ++counters.drawCalls;
        counters.triangles += triangles;
        counters.trianglesSent += triangles;
        counters.vertices += vertices;
    }

    Counters counters;
    // Configuration values written at construction; nothing reads them.
    std::int32_t config[8];
    // Raw clock ticks (PlatformClock.h) spent in camera clears, summed.
    std::uint64_t clearTicks = 0;
    double startTime = 0.0;
    float accumulatedTime = 0.0f;
    bool timing = false;
};
