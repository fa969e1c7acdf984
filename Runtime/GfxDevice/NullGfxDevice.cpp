// Sections: buffers; construction; states and matrices; textures and
// surfaces; immediate mode; read-back and resources.
#include "Runtime/GfxDevice/NullGfxDevice.h"

#include <algorithm>
#include <cstring>

#include "External/prismoda/Library/Runtime/SubProgram.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- Buffers ------------------------------------------------------------------------------
namespace
{
// Chunks in memory; drawing one counts it.
class NullDynamicVBO : public DynamicVBO
{
public:
    explicit NullDynamicVBO(GfxDeviceStats& stats) : m_Stats(stats) {}

    bool GetChunk(std::uint32_t channelMask, unsigned maxVertices, unsigned maxIndices, RenderMode mode,
                  void** outVertices, void** outIndices) override
    {
        BeginChunk(channelMask, mode);
        m_Vertices.resize_uninitialized(size_t(maxVertices == 0 ? 8 : maxVertices) * size_t(m_LastChunkStride));
        m_Indices.resize_uninitialized(size_t(maxIndices));
        if (outVertices != nullptr)
            *outVertices = m_Vertices.data();
        if (outIndices != nullptr)
            *outIndices = m_Indices.data();
        return true;
    }
    void ReleaseChunk(unsigned actualVertices, unsigned actualIndices) override
    {
        std::uint32_t offsets[kShaderChannelCount];
        EndChunk(actualVertices, actualIndices, offsets);
    }
    void DrawChunk(const ChannelAssigns&) override
    {
        if (m_LastChunkChannelMask == 0)
            return;
        const int count = IsIndexedMode(m_LastRenderMode) ? int(m_LastChunkIndices) : int(m_LastChunkVertices);
        static const int kTopology[] = {kPrimitiveTriangles, kPrimitiveTriangleStripDeprecated, kPrimitiveQuads,
                                        kPrimitiveTriangleStripDeprecated};
        m_Stats.AddDrawCall(CountTrianglesInPrimitive(kTopology[m_LastRenderMode], count), int(m_LastChunkVertices));
    }

private:
    GfxDeviceStats& m_Stats;
    dynamic_array<std::uint8_t> m_Vertices{kMemDynamicGeometry};
    dynamic_array<std::uint16_t> m_Indices{kMemDynamicGeometry};
};
} // namespace

// ---- Construction ---------------------------------------------------------------------------------
NullGfxDevice::NullGfxDevice(const DeviceCapabilities& capabilities)
{
    GetDeviceCapabilities() = capabilities;
    OnCreate();
    InvalidateState();
    m_Renderer = kGfxRendererNull;
    m_UsesOpenGLTextureCoords = true;
    m_UsesHalfTexelOffset = false;
}

NullGfxDevice::~NullGfxDevice() { delete m_DynamicVBO; }

void NullGfxDevice::InvalidateState()
{
    m_CurrentBlend = nullptr;
    m_CurrentDepth = nullptr;
    m_CurrentStencil = nullptr;
    m_CurrentRaster = nullptr;
    m_CurrentStencilRef = -1;
    std::fill(std::begin(m_BoundTextures), std::end(m_BoundTextures), TextureID(-1));
}

// ---- States and matrices -------------------------------------------------------------------------------
void NullGfxDevice::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    m_CurrentBlend = state;
    m_CurrentAlphaRef = alphaRef;
}

void NullGfxDevice::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    m_CurrentStencil = state;
    m_CurrentStencilRef = stencilRef;
}

void NullGfxDevice::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_View = matrix;
    m_World.SetIdentity();
}

void NullGfxDevice::GetWorldViewMatrix(Matrix4x4f& outMatrix) const { MultiplyMatrices4x4(&m_View, &m_World, &outMatrix); }

void NullGfxDevice::SetNormalizationBackface(int mode, bool backface)
{
    m_NormalizationMode = mode;
    m_Backface = backface;
}

void NullGfxDevice::SetColor(const float color[4]) { std::memcpy(m_Color, color, sizeof(m_Color)); }

void NullGfxDevice::SetViewport(int x, int y, int width, int height)
{
    m_Viewport[0] = x;
    m_Viewport[1] = y;
    m_Viewport[2] = width;
    m_Viewport[3] = height;
}

void NullGfxDevice::GetViewport(int* outValues) const { std::memcpy(outValues, m_Viewport, sizeof(m_Viewport)); }

void NullGfxDevice::SetScissorRect(int x, int y, int width, int height)
{
    m_ScissorEnabled = true;
    m_Scissor[0] = x;
    m_Scissor[1] = y;
    m_Scissor[2] = width;
    m_Scissor[3] = height;
}

void NullGfxDevice::GetScissorRect(int values[4]) const { std::memcpy(values, m_Scissor, sizeof(m_Scissor)); }

// ---- Textures and surfaces ----------------------------------------------------------------------------------
TextureCombinersHandle* NullGfxDevice::CreateTextureCombiners(int count, const TextureEnvironmentRecord*,
                                                              const Prismoda::PropertySheet*)
{
    TextureCombinersHandle* combiners = new TextureCombinersHandle();
    combiners->texEnvCount = count;
    return combiners;
}

void NullGfxDevice::DeleteTextureCombiners(TextureCombinersHandle*& combiners)
{
    delete combiners;
    combiners = nullptr;
}

void NullGfxDevice::DestroySubProgram(Prismoda::SubProgram* subprogram) { delete subprogram; }

void NullGfxDevice::SetTexture(ShaderType, int unit, int, TextureID texture, TextureDimension, float)
{
    if (unit >= 0 && unit < kMaxSupportedTextureUnits)
        m_BoundTextures[unit] = texture;
}

RenderSurfaceBase* NullGfxDevice::CreateRenderColorSurface(TextureID textureID, int width, int height, int samples,
                                                           TextureDimension dim, int format, std::uint32_t)
{
    return NewRenderSurfaceRecord(textureID, width, height, samples, dim, format, true);
}

RenderSurfaceBase* NullGfxDevice::CreateRenderDepthSurface(TextureID textureID, int width, int height,
                                                           int depthFormat, std::uint32_t)
{
    return NewRenderSurfaceRecord(textureID, width, height, 1, kTexDim2D, depthFormat, false);
}

void NullGfxDevice::DestroyRenderSurface(RenderSurfaceBase*& surface)
{
    if (surface == m_ActiveColor)
        m_ActiveColor = nullptr;
    if (surface == m_ActiveDepth)
        m_ActiveDepth = nullptr;
    delete surface;
    surface = nullptr;
}

void NullGfxDevice::SetRenderTargets(int count, RenderSurfaceBase** colorSurfaces, RenderSurfaceBase* depthSurface,
                                     int)
{
    m_ActiveColor = count > 0 && colorSurfaces != nullptr ? colorSurfaces[0] : nullptr;
    m_ActiveDepth = depthSurface;
}

VBO* NullGfxDevice::CreateVBO()
{
    VBO* vbo = new EmptyVBO();
    LinkVBO(*vbo);
    return vbo;
}

void NullGfxDevice::DeleteVBO(VBO* vbo) { UnlinkAndDeleteVBO(vbo); }

DynamicVBO& NullGfxDevice::GetDynamicVBO()
{
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = new NullDynamicVBO(m_Stats);
    return *m_DynamicVBO;
}

// ---- Immediate mode ---------------------------------------------------------------------------------------------
void NullGfxDevice::ImmediateVertex(float x, float y, float z) { AppendImmediateVertex(*this, m_Immediate, x, y, z); }

void NullGfxDevice::ImmediateColor(float r, float g, float b, float a) { m_Immediate.SetColor(PackImmediateColor(r, g, b, a)); }

void NullGfxDevice::ImmediateTexCoordAll(float x, float y, float z)
{
    const float coords[3] = {x, y, z};
    m_Immediate.SetTexCoordAll(coords);
}

void NullGfxDevice::ImmediateTexCoord(int unit, float x, float y, float z)
{
    const float coords[3] = {x, y, z};
    if (!m_Immediate.SetTexCoord(unit, coords))
        ErrorString("Invalid unit for texcoord");
}

void NullGfxDevice::ImmediateEnd()
{
    const int count = int(m_Immediate.GetVertices().size());
    if (count == 0)
        return;
    BeforeDrawCall(true);
    m_Stats.AddDrawCall(CountImmediateTriangles(m_Immediate.GetMode(), count), count);
    m_Immediate.Clear();
}

// ---- Read-back and resources -----------------------------------------------------------------------------------------
bool NullGfxDevice::CaptureScreenshot(int, int, int, int, std::uint8_t*) { return false; }

void NullGfxDevice::ReloadResources()
{
    for (ListNode<VBO>* node = m_VBOList.GetNext(); node != &m_VBOList; node = node->GetNext())
        node->GetData()->Recreate();
    if (m_DynamicVBO != nullptr)
        m_DynamicVBO->Recreate();
    InvalidateState();
}
